#pragma once
// The levels mode's puzzle: the player chosen on the level screen, on the letter board with
// the coin hints, and the delayed way back to the level screen.

#include <string>

#include "puzzle/hints.h"
#include "puzzle/puzzle_screen.h"

namespace modes {

class Player : public puzzle::PuzzleScreen {
  public:
    explicit Player(shell::Services& services);
    void open() override;
    void update() override;

    // The solve step: solved panel, the effect, the guess saved.
    void solve();

  protected:
    void on_escape() override;
    const char* go_on_button() const override { return "Back"; }

  private:
    int player_key() const;
    void note_moments(int before, int after);
    void _on_Back_pressed();
    void _on_BackButton_pressed();
    void start_way_back();

    puzzle::Hints hints_;
    int level_ = 0;
    int index_ = -1;
};

}  // namespace modes
