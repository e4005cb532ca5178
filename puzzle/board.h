#pragma once
// The letter board shared by the three puzzle screens: tiles ButtonD<n> in GridSotto,
// slots ButtonU<n> in GridSopra, and what a press on either does.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/screen.h"

namespace shell {
class App;
}

namespace puzzle {

// One entry per Unicode code point: a surname's characters, each one tile and one slot.
std::vector<std::string> characters(std::string_view utf8);

// A press as a finger makes it: refused on a hidden or disabled control.
bool press_as_finger(ui::Control& c);

// What differs between the screens that show a board.
struct BoardVariant {
    // The two buttons beside the grid that are shown and hidden with it.
    std::vector<std::string> action_buttons;
    // The screen's solved handler, called once per correct completion.
    std::function<void()> solved;
    // Replaces the plain tile and slot build (the levels mode builds from its hint state).
    std::function<void()> genero_bottoni;
};

class Board {
  public:
    struct Entry {
        std::string bottone_sotto, lettera;
    };

    Board(shell::App& app, ui::Screen& screen);
    BoardVariant variant;

    std::vector<std::string> lettere_alfabeto;
    std::string surname;
    std::vector<std::string> lista_lettere_giuste;
    std::vector<std::string> lista_lettere_aggiuntive;
    std::vector<std::string> lista_lettere_totali;
    std::map<int, Entry> answer_dict;
    std::map<int, std::string> dict_bot_vis;

    // Draws the pool from `surname`, then builds the tiles and slots.
    void lettere();
    void genero_bottoni();
    // The building blocks of a build: tiles from a pool, then the empty slots.
    void make_tiles(const std::vector<std::string>& pool);
    void make_slots();

    void button_toggled_1(ui::Control& tile);
    void button_toggled_2(ui::Control& slot);
    // Gives slot k's letter back to its tile: no effect, no change of visibility.
    void return_letter(int k);
    // Empties the slot contents and destroys every tile and slot at once.
    void clear();
    void apply_full_rule();
    bool answer_is_right() const;

    int length() const { return static_cast<int>(characters(surname).size()); }
    ui::Control* tile(int n);
    ui::Control* slot(int n);
    ui::Control& grid_sotto() { return screen_.get("GridSotto"); }
    ui::Control& grid_sopra() { return screen_.get("GridSopra"); }

    // Keyboard play: the lowest-numbered pressable tile showing ch; the last pressable filled slot.
    bool press_letter(const std::string& ch);
    bool press_last_slot();

  private:
    std::unique_ptr<ui::Control> from_template(const char* setting, const std::string& name);
    void set_columns(ui::Control& grid, int count, const char* setting, double fallback);

    shell::App& app_;
    ui::Screen& screen_;
};

}  // namespace puzzle
