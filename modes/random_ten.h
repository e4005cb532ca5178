#pragma once
// Random ten: ten players already guessed, asked in a row on the letter board, then a grid of
// their portraits with a thumb up or down each.

#include <string>
#include <vector>

#include "modes/run_screen.h"
#include "platform/services.h"

namespace modes {

// The walk over the guessed keys in ascending order: each is appended, the whole list is
// shuffled, and only the first ten are kept. It leans hard towards the keys met last.
std::vector<int> random_ten_list(const std::vector<int>& guessed_keys, platform::Random& random);

// "[indovinato, passato, ...]", as the outcome list goes to the console.
std::string outcome_line(const std::vector<std::string>& outcomes);

class RandomTen : public RunScreen {
  public:
    static constexpr int kQuestions = 10;

    explicit RandomTen(shell::Services& services);
    void open() override;

    // The board's solved step.
    void on_solved();
    void pass_player();
    void next_question();
    void game_over();

  private:
    void make_result_tiles();
    // The next key, with its question number shown in the header first.
    int numbered_key();
    void _on_PassSx_pressed();
    void _on_PassDx_pressed();
    void _on_NextQuestionButton_pressed();
};

}  // namespace modes
