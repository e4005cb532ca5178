#pragma once
// The daily five: the same five players for everyone on a local date, one run per date,
// three wrong boards to a player, then the results with the five revealed, the streak, a
// countdown and a share line. A past date from the archive plays as practice, apart from
// the history. It never touches the save record.

#include <array>
#include <memory>
#include <string>

#include "progress/daily.h"
#include "puzzle/puzzle_screen.h"
#include "shell/stats_panel.h"

namespace modes {

// "HH:MM:SS" of a number of seconds.
std::string clock_text(int64_t seconds);

class Daily : public puzzle::PuzzleScreen {
  public:
    explicit Daily(shell::Services& services);
    void open() override;
    void update() override;

    void on_solved();
    void on_wrong_board();
    void pass_player();
    void next_question();
    void show_results();
    void show_share_line(const progress::DailyEntry* e);

  private:
    // The run's answers so far: the history's for today, the screen's own for practice.
    const progress::DailyEntry* run_entry() const;
    size_t answered() const;
    void answer(bool solved);
    void fill_answer_rows(const std::string& marks);
    void show_archive();
    void on_escape() override;
    void _on_Pass_pressed();
    void _on_NextQuestionButton_pressed();
    void _on_Back_pressed();
    void _on_Share_pressed();
    void _on_Stats_pressed();
    void _on_StatsBack_pressed();
    void _on_Archive_pressed();
    void _on_ArchiveBack_pressed();
    void _on_ArchiveDate_pressed(progress::Day day);
    void _on_DailyWiki_pressed(size_t index);
    // "Copied" only once the line is on the clipboard; after the share sheet, nothing.
    void follow_share();

    progress::Day day_ = 0;
    progress::Day today_ = 0;
    // A past date played again: its answers live here and nowhere else.
    bool practice_ = false;
    progress::DailyEntry practice_entry_;
    int practice_wrong_ = 0;
    std::array<int, progress::kDailyQuestions> keys_{};
    bool results_ = false;
    int64_t shown_countdown_ = -1;
    bool sharing_ = false;
    std::unique_ptr<shell::StatsPanel> stats_;
    ui::Control* tries_ = nullptr;
};

}  // namespace modes
