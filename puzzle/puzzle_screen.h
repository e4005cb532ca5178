#pragma once
// Base of the three puzzle screens: the board and its frame, and keyboard play on them.

#include <string>

#include "platform/ui/screen.h"
#include "puzzle/board.h"
#include "puzzle/frame.h"
#include "shell/services.h"

namespace puzzle {

class PuzzleScreen : public ui::Screen {
  public:
    PuzzleScreen(shell::Services& services, std::string name);

    Board& board() { return board_; }
    Frame& frame() { return frame_; }

    // A letter presses its tile, Backspace the last slot it can, Escape the way back, Enter
    // goes on from the solved panel.
    void key(const std::string& name) override;

  protected:
    // What Escape does on this screen.
    virtual void on_escape() {}
    // The button that goes on from the solved panel, which Enter presses.
    virtual const char* go_on_button() const { return "NextQuestionButton"; }

    shell::Services& services_;
    Board board_;
    Frame frame_;
};

// The surname the current screen asks to spell; "" when no board is on show.
std::string surname_on_show(ui::Screen* screen);

}  // namespace puzzle
