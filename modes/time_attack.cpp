/*
 * Runs a timed quiz over the players already guessed and scores it as a percentage. open() builds
 * the shuffled questions, starts the clock and hands the board its callbacks; a question then ends
 * in on_solved() or pass_player(), which record its outcome. A solved question pauses the clock
 * until the next-question button resumes it, while a pass moves on by itself. The run closes in
 * game_over() or show_game_beaten(), and both go through show_results_alone(), which stops the
 * clock and offers the score as a best.
 */
#include "modes/time_attack.h"

#include <cmath>
#include <cstdio>

#include "modes/random_ten.h"
#include "platform/ui/motion.h"
#include "progress/best_store.h"
#include "shell/services.h"

namespace modes {

// The last shuffle alone already mixes the whole list; the earlier ones draw more numbers from
// random, so dropping them would change the order a given seed yields. No guessed keys gives an
// empty list, which open() checks for.
std::vector<int> time_attack_list(const std::vector<int>& guessed_keys, platform::Random& random) {
    std::vector<int> keys;
    for (int key : guessed_keys) {
        keys.push_back(key);
        random.shuffle(keys);
    }
    return keys;
}

double percentage(int guessed, int asked) {
    if (asked <= 0) return 0.0;
    // For 2 of 3, p is 66.666..., p / 0.01 + 0.5 is about 6667.17, its floor is 6667, and the
    // result is 66.67.
    double p = static_cast<double>(guessed) / static_cast<double>(asked) * 100.0;
    // Divided by 0.01, not multiplied by 100: the quotient decides which halves go up.
    return std::floor(p / 0.01 + 0.5) * 0.01;
}

std::string percentage_text(double rounded) {
    char buf[64];
    // Six decimals hide the tiny error of the binary fraction: 66.67 prints as 66.670000 and is
    // trimmed back to 66.67, while 80.000000 loses its zeros and then its point.
    std::snprintf(buf, sizeof buf, "%f", rounded);
    std::string s = buf;
    // Only zeros behind a point may go; without this test a plain 100 would shrink to 1.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string score_text(int guessed, int asked, const ui::LocaleTable& numbers) {
    return std::to_string(guessed) + "/" + std::to_string(asked) + "=" +
           ui::format_percent(numbers, percentage(guessed, asked), 2);
}

bool beats_the_game(const shell::TimeAttackRules& rules, int guessed, int asked) {
    // The rounded value is compared, so the score shown and the verdict agree: one that rounds to
    // 80 meets a target of 80.
    return percentage(guessed, asked) >= rules.beat_percentage;
}

TimeAttack::TimeAttack(shell::Services& services) : RunScreen(services, "TimeAttack") {}

void TimeAttack::open() {
    services_.platform.assets.mount("pg.zip");
    auto& save = services_.save_system;
    save.load();
    services_.platform.random.seed_from_clock();
    seconds_left_ = static_cast<int>(setting_number("time_left", 60));
    // Created in practice too but not started there, so later calls to stop or pause it need no
    // null check.
    clock_ =
        &timers().create(setting_number("tick_seconds", 1), false, [this] { _on_Timer_timeout(); });
    practice_ = services_.options.relaxed_time_attack();
    if (!practice_) clock_->start();
    set_questions(time_attack_list(save.guessed_keys(), services_.platform.random));
    // The menu's gate keeps this from happening; with nobody to ask there is no run.
    if (questions().empty()) {
        // The clock may already be running here, and its tick would otherwise end a run that has
        // no questions.
        clock_->stop();
        services_.change_screen("MainMenu");
        return;
    }

    board_.variant.action_buttons = {"PassSx", "PassDx"};
    board_.variant.solved = [this] { on_solved(); };
    frame_.hooks.current_key = [this] { return next_key(); };
    frame_.open();
    follow_language(services_.locale, *this,
                    {"CounterCaption", "PassSx", "PassDx", "NextQuestionButton", "ResultsTitle",
                     "ScoreCaption", "BeatTitle", "BeatText", "HomeButton", "Button"});
    get("Results").visible = false;
    get("BeatGame").visible = false;
    // The target is a rule: the words show the percentage the rules ask for.
    get("BeatText").text_args = {
        {"percent", services_.translator.percent(services_.rules.time_attack.beat_percentage, 2)}};
    // Kept before the first show_time(), which overwrites the colour and needs this one to go back
    // to.
    clock_colour_ = get("CounterLabel").style.fg;
    show_time();

    on_pressed("PassSx", [this] { _on_PassSx_pressed(); });
    on_pressed("PassDx", [this] { _on_PassDx_pressed(); });
    on_pressed("NextQuestionButton", [this] { _on_NextQuestionButton_pressed(); });
    wire_exits();

    frame_.show_question();
}

void TimeAttack::show_time() {
    ui::Control& counter = get("CounterLabel");
    if (practice_) {
        counter.text = "timeattack.practice";
        counter.translate = true;
        return;
    }
    counter.text = std::to_string(seconds_left_);
    counter.translate = false;
    // The last seconds are told by colour as well as by the countdown's sound.
    bool hurry = seconds_left_ <= static_cast<int>(setting_number("hurry_seconds", 10));
    auto warning = ui::parse_color(setting_text("hurry_colour", "#ff6b5a"));
    // With the fallback of 10, the number changes colour at 10 seconds and returns to its own once
    // a guess lifts it above that. A warning colour that does not parse leaves the original in
    // place.
    counter.style.fg = hurry && warning ? warning : clock_colour_;
}

void TimeAttack::show_change(int seconds) {
    if (practice_) return;
    // The clock's number moves on the tick; the change shows at once beside it.
    ui::Control& change = get("TimeChange");
    change.text = std::to_string(seconds);
    if (seconds > 0) change.text.insert(0, 1, '+');
    change.translate = false;
    change.style.fg = ui::parse_color(setting_text(seconds > 0 ? "gain_colour" : "loss_colour",
                                                   seconds > 0 ? "#7ed957" : "#ff6b5a"));
    ui::play(change, ui::Motion::Rise, timers().now(), 0.9);
}

void TimeAttack::_on_Timer_timeout() {
    --seconds_left_;
    if (seconds_left_ >= 1 && seconds_left_ <= services_.rules.time_attack.countdown_from)
        services_.audio.play(shell::effect::Countdown);
    // Tests for zero or below, because a pass can jump past zero: with 5 left and a penalty of 10
    // the count stands at -5, and the next tick ends the run.
    if (seconds_left_ <= 0) {
        clock_->stop();
        game_over();
    }
    show_time();
}

void TimeAttack::on_solved() {
    seconds_left_ += services_.rules.time_attack.guess_bonus;
    show_change(services_.rules.time_attack.guess_bonus);
    ++guessed_count_;
    services_.audio.play(shell::effect::InGameIndovinato);
    frame_.show_solved();
    // Time spent looking at the answer is free; _on_NextQuestionButton_pressed() resumes the
    // clock.
    clock_->pause();
    add_outcome(kGuessed);
}

void TimeAttack::_on_PassSx_pressed() {
    seconds_left_ -= services_.rules.time_attack.pass_penalty;
    show_change(-services_.rules.time_attack.pass_penalty);
    pass_player();
}

void TimeAttack::_on_PassDx_pressed() {
    seconds_left_ -= services_.rules.time_attack.pass_penalty;
    show_change(-services_.rules.time_attack.pass_penalty);
    pass_player();
}

void TimeAttack::pass_player() {
    services_.audio.play(shell::effect::Vento);
    add_outcome(kPassed);
    if (all_asked()) {
        game_over();
        return;
    }
    // With questions left, this takes the branch that goes on to the next one. A pass does not
    // pause the clock, so the resume there finds it still running.
    _on_NextQuestionButton_pressed();
}

void TimeAttack::_on_NextQuestionButton_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    if (all_asked()) {
        // Without the clock nothing is beaten: practice ends in its results.
        if (!practice_ && beats_the_game(services_.rules.time_attack, guessed_count_, asked()))
            show_game_beaten();
        else
            game_over();
        return;
    }
    if (!practice_) clock_->resume();
    show_next_question();
}

void TimeAttack::show_results_alone() {
    clock_->stop();
    show_best();
    // A run can end under the pause popup; the results then show alone, with nothing to resume.
    get("PopupSettings").visible = false;
    frame_.main_area().visible = false;
    get("Results").visible = true;
}

// The run is offered as the best one; the best so far shows under the score either way.
void TimeAttack::show_best() {
    if (best_shown_) return;
    // Set at once, so a run that reaches its results twice is offered only one time.
    best_shown_ = true;
    auto& p = services_.platform;
    progress::BestStore store(p.files, p.device, p.console);
    store.offer_time_attack({guessed_count_, asked()});
    std::optional<progress::TimeAttackRun> best = store.time_attack();
    get("BestRow").visible = best.has_value();
    if (!best) return;
    ui::Control& score = get("BestScore");
    score.text = score_text(best->guessed, best->asked);
    score.translate = false;
}

void TimeAttack::game_over() {
    show_results_alone();
    if (practice_) get("ResultsTitle").text = "timeattack.results_practice";
    ui::Control& score = get("Percentage");
    score.text = score_text(guessed_count_, asked(), services_.translator.numbers());
    score.translate = false;

    ui::Control& grid = get("ScrollCont");
    // Emptied first, so filling the grid again would not double the tiles.
    grid.clear_children();
    for (int i = 0; i < asked(); ++i) {
        auto idx = static_cast<size_t>(i);
        auto tile = from_template("result_tile", "Rettangolo" + std::to_string(i));
        tile->image = portrait_of(services_.platform.assets, questions()[idx]);
        auto thumb = from_template("result_thumb", "Thumb" + std::to_string(i));
        // The question still open when the time ran out counts as missed.
        lay_thumb(services_.platform.fonts, *thumb, guessed_at(idx));
        tile->add(std::move(thumb));
        // Done while tile still owns the control; after the move into the grid the pointer is
        // empty.
        add_reveal(*tile, questions()[idx], std::to_string(i));
        grid.add(std::move(tile));
    }
}

void TimeAttack::show_game_beaten() {
    services_.platform.console.out("BEAT GAME");
    show_results_alone();
    get("HboxC").visible = false;
    get("ScrollCont").visible = false;
    // The panel carries its own headline.
    get("ResultsTitle").visible = false;
    get("BeatGame").visible = true;
}

}  // namespace modes
