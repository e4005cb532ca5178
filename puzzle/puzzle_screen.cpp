#include "puzzle/puzzle_screen.h"

namespace puzzle {

PuzzleScreen::PuzzleScreen(shell::App& app, std::string name)
    : ui::Screen(std::move(name)), app_(app), board_(app, *this), frame_(app, *this, board_) {}

void PuzzleScreen::key(const std::string& name) {
    if (name == "Escape") return on_escape();
    if (name == "Backspace") {
        board_.press_last_slot();
        return;
    }
    // The space bar types the space tile of a surname that has one.
    board_.press_letter(name == "Space" ? " " : name);
}

}  // namespace puzzle
