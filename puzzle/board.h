#pragma once
// The letter board shared by the three puzzle screens: tiles ButtonD<n> in GridSotto,
// slots ButtonU<n> in GridSopra, and what a press on either does.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "platform/ui/control.h"
#include "platform/ui/screen.h"
#include "shell/audio.h"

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
    // Called once each time the board fills up wrong.
    std::function<void()> wrong;
    // Replaces the plain tile and slot build (the levels mode builds from its hint state).
    std::function<void()> build;
};

class Board {
  public:
    // What a slot holds: the tile its letter came from and the letter; both empty when empty.
    struct SlotContent {
        std::string tile, letter;
    };

    Board(platform::Random& random, shell::Audio& audio, const ui::Theme& theme,
          ui::Screen& screen);
    BoardVariant variant;

    void set_surname(std::string surname) { surname_ = std::move(surname); }
    const std::string& surname() const { return surname_; }
    int length() const { return static_cast<int>(characters(surname_).size()); }

    // Draws the pool (the surname's characters and four random letters, shuffled), then builds.
    void deal();
    // The tiles and slots, from the pool or as the variant builds them.
    void build();
    // The pool of the last deal, in tile order.
    const std::vector<std::string>& pool() const { return pool_; }
    // The building blocks of a build: tiles from a pool, then the empty slots.
    void make_tiles(const std::vector<std::string>& pool);
    void make_slots();

    void press_tile(ui::Control& tile);
    void press_slot(ui::Control& slot);
    // Gives slot k's letter back to its tile: no effect, no change of visibility.
    void return_letter(int k);
    // Slot k shows `letter`, taken from `tile`, and can no longer be pressed (a bought letter).
    void lock_slot(int k, const std::string& tile, const std::string& letter);
    // Empties the slot contents and destroys every tile and slot at once.
    void clear();
    // Clear, and forget the last deal: the board as before the next question.
    void reset();
    void apply_full_rule();
    bool answer_is_right() const;

    // The content of slot k, or nullptr when the board has no such slot.
    const SlotContent* slot_content(int k) const;
    // The filled slots' letters by slot index.
    const std::map<int, std::string>& filled() const { return filled_; }

    ui::Control* tile(int n);
    ui::Control* slot(int n);
    ui::Control& tile_grid() { return screen_.get("GridSotto"); }
    ui::Control& slot_grid() { return screen_.get("GridSopra"); }

    // Keyboard play: the lowest-numbered pressable tile showing ch (a plain capital falls back
    // to the first accented tile written on it); the last pressable filled slot.
    bool press_letter(const std::string& ch);
    // Whether the board is full and wrong, which it shows until a letter is taken back.
    bool shows_wrong() const { return wrong_; }
    bool press_last_slot();
    // With a keyboard the wrong board's line names Backspace too; by touch only the tap.
    void set_keyboard(bool keyboard);

  private:
    std::unique_ptr<ui::Control> from_template(const char* setting, const std::string& name);
    void set_columns(ui::Control& grid, int count, const char* setting, double fallback);
    // The full, wrong board: slots in the error look, the row shaken, the way out told.
    void show_wrong(bool wrong);
    // The wrong board's line: what this device takes a letter back with.
    void tell_way_back();

    platform::Random& random_;
    shell::Audio& audio_;
    const ui::Theme& theme_;
    ui::Screen& screen_;

    std::string surname_;
    std::vector<std::string> pool_;
    std::map<int, SlotContent> slots_;
    std::map<int, std::string> filled_;
    ui::Style slot_style_;
    bool wrong_ = false;
    bool keyboard_ = true;
};

}  // namespace puzzle
