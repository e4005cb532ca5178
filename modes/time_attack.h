#pragma once
// Time attack: every guessed player once, in random order, against a clock that a guess lifts
// by ten and a pass cuts by ten; four of five right at the end beats the game.

#include <optional>
#include <string>
#include <vector>

#include "modes/run_screen.h"
#include "platform/services.h"
#include "platform/ui/locale_tables.h"
#include "platform/ui/timers.h"
#include "shell/rules.h"

namespace modes {

// Every guessed key, appended and the whole list shuffled each time: a uniform order of all.
std::vector<int> time_attack_list(const std::vector<int>& guessed_keys, platform::Random& random);

// guessed / asked as a percentage, rounded to the nearest hundredth in doubles, halves up.
double percentage(int guessed, int asked);
// The rounded value with at most two decimals and no trailing zeros or point: "66.67", "80".
std::string percentage_text(double rounded);
// "<guessed>/<asked>=<percentage>%", the percentage in the language's marks ("2/3=66,67 %").
std::string score_text(int guessed, int asked,
                       const ui::LocaleTable& numbers = ui::locale_table("en"));
// Whether a finished run with `guessed` of `asked` right beats the game: the rounded
// percentage at least the rules' target.
bool beats_the_game(const shell::TimeAttackRules& rules, int guessed, int asked);

class TimeAttack : public RunScreen {
  public:
    explicit TimeAttack(shell::Services& services);
    void open() override;

    int guessed_count() const { return guessed_count_; }
    int seconds_left() const { return seconds_left_; }

    // The board's solved step.
    void on_solved();
    void pass_player();
    void game_over();
    void show_game_beaten();

  private:
    void show_time();
    // A short floating "+10" or "-10" beside the clock.
    void show_change(int seconds);
    void show_results_alone();
    void show_best();
    void _on_Timer_timeout();
    void _on_PassSx_pressed();
    void _on_PassDx_pressed();
    void _on_NextQuestionButton_pressed();

    int guessed_count_ = 0;
    int seconds_left_ = 0;
    bool best_shown_ = false;
    std::optional<ui::Color> clock_colour_;
    ui::Timer* clock_ = nullptr;
    // Practice: the player switched the clock off; nothing counts down and no time is won or
    // lost, and the results say it was practice.
    bool practice_ = false;
};

}  // namespace modes
