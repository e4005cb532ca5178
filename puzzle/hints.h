#pragma once
// The levels mode's two coin hints on top of the board: remove the wrong letters (20) and
// reveal the next letter (10), both kept in the player record and restored on every opening.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/screen.h"
#include "puzzle/board.h"
#include "puzzle/frame.h"

namespace shell {
class App;
}

namespace puzzle {

class Hints {
  public:
    static constexpr int kRemovePrice = 20;
    static constexpr int kRevealPrice = 10;
    static constexpr const char* kCoinLabel = "CoinLabel";

    // solve: the screen's solve step, which also saves the record.
    Hints(shell::App& app, ui::Screen& screen, Board& board, Frame& frame,
          std::function<void()> solve);

    // Full tile set: every drawn letter, while VIAFALSE is "false".
    std::vector<std::string> lista_sotto_bot_noviafalse, lista_sotto_let_noviafalse;
    // Reduced tile set: the surname's characters only, once VIAFALSE is "true".
    std::vector<std::string> lista_sotto_bottoni_per_singola, lista_sotto_lettere_per_singola;

    // Wires the two buttons and takes over the board's build.
    void open();
    void genero_bottoni();
    void check_singole();
    // Locks the surname's character x into slot x, taking the first listed tile bearing it.
    void reveal(int x);
    void _on_TogliSbagliate_pressed();
    void _on_MettiUna_pressed();
    // Per frame: the removal can be bought once per player.
    void update();
    void show_coins();

  private:
    bool reduced() const;

    shell::App& app_;
    ui::Screen& screen_;
    Board& board_;
    Frame& frame_;
    std::function<void()> solve_;
};

}  // namespace puzzle
