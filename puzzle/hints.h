#pragma once
// The levels mode's two coin hints on top of the board: remove the wrong letters (20) and
// reveal the next letter (10), both kept in the player record and restored on every opening.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "platform/ui/screen.h"
#include "progress/save_system.h"
#include "puzzle/board.h"
#include "puzzle/frame.h"
#include "shell/audio.h"
#include "shell/rules.h"

namespace puzzle {

class Hints {
  public:
    static constexpr const char* kCoinLabel = "CoinLabel";
    // Says in words why a hint was refused: "HintNote" shows its price and the balance.
    static constexpr const char* kShortOfCoinsKey = "puzzle.short_of_coins";
    std::function<std::string(const std::string& key)> translate;

    // solve: the screen's solve step, which also saves the record.
    Hints(const shell::HintRules& prices, progress::SaveSystem& save_system,
          platform::Random& random, shell::Audio& audio, ui::Screen& screen, Board& board,
          Frame& frame, std::function<void()> solve);

    // Wires the two buttons and takes over the board's build.
    void open();
    // The tiles from the hint state (all drawn letters, or the surname's alone once the wrong
    // ones are removed), the slots, and the letters already bought.
    void build();
    // Locks the surname's character x into slot x, taking the first listed tile bearing it.
    void reveal(int x);
    void _on_TogliSbagliate_pressed();
    void _on_MettiUna_pressed();
    // Per frame: the removal can be bought once per player.
    void update();
    // A press the balance cannot pay for: the coin label pulses in the warning colour.
    void refuse(int price);
    void show_coins();

  private:
    // The tiles still free to give a bought letter, by name and letter, in tile order.
    struct FreeTiles {
        std::vector<std::string> names, letters;
        void fill(const std::vector<std::string>& pool);
    };

    bool reduced() const;
    FreeTiles& free_tiles() { return reduced() ? reduced_set_ : full_set_; }
    void reveal_bought();

    const shell::HintRules& prices_;
    progress::SaveSystem& save_system_;
    platform::Random& random_;
    shell::Audio& audio_;
    ui::Screen& screen_;
    Board& board_;
    Frame& frame_;
    std::function<void()> solve_;
    std::optional<ui::Color> remove_fg_, reveal_fg_;
    ui::Color short_of_coins_;
    // Every drawn letter, while VIAFALSE is "false".
    FreeTiles full_set_;
    // The surname's characters only, once VIAFALSE is "true".
    FreeTiles reduced_set_;
};

}  // namespace puzzle
