#pragma once
// The daily five: the same five players for everyone on a local date, one run per date,
// then the results with the streak, a countdown and a share line. It never touches the save
// record.

#include <array>
#include <string>

#include "progress/daily.h"
#include "puzzle/puzzle_screen.h"

namespace modes {

// "HH:MM:SS" of a number of seconds.
std::string clock_text(int64_t seconds);

class Daily : public puzzle::PuzzleScreen {
  public:
    explicit Daily(shell::Services& services);
    void open() override;
    void update() override;

    void on_solved();
    void pass_player();
    void next_question();
    void show_results();

  private:
    // Answers given so far on this run's date.
    size_t answered() const;
    void answer(bool solved);
    void on_escape() override;
    void _on_Pass_pressed();
    void _on_NextQuestionButton_pressed();
    void _on_Back_pressed();
    void _on_Share_pressed();
    // "Copied" only once the line is on the clipboard; after the share sheet, nothing.
    void follow_share();

    progress::Day day_ = 0;
    std::array<int, progress::kDailyQuestions> keys_{};
    bool results_ = false;
    int64_t shown_countdown_ = -1;
    bool sharing_ = false;
};

}  // namespace modes
