#pragma once
// The levels mode's puzzle: the player chosen on the level screen, on the letter board with
// the coin hints, and the delayed way back to the level screen.

#include <string>

#include "puzzle/hints.h"
#include "puzzle/puzzle_screen.h"

namespace modes {

class Player : public puzzle::PuzzleScreen {
  public:
    explicit Player(shell::App& app);
    void open() override;
    void update() override;

    // The solve step: solved panel, the effect, the guess saved.
    void giusta_risposta();

    int lvl = 0;
    std::string indice_domanda;

  protected:
    void on_escape() override;

  private:
    int player_key() const;
    void _on_Back_pressed();
    void _on_BackButton_pressed();
    void start_way_back();

    puzzle::Hints hints_;
};

}  // namespace modes
