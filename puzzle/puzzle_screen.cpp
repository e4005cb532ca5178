/*
 * Joins a board and its frame into one screen and turns key names into presses on them. The
 * constructor hands the frame this screen and the board, so the board has to be declared, and thus
 * built, before the frame. A key is tried in a fixed order: pause popup, Escape, Enter, Backspace,
 * then letters.
 */
#include "puzzle/puzzle_screen.h"

namespace puzzle {

PuzzleScreen::PuzzleScreen(shell::Services& services, std::string name)
    : ui::Screen(std::move(name)),
      services_(services),
      board_(services.platform.random, services.audio, services.screens.theme(), *this),
      frame_({services.save_system, services.audio, services.locale, services.platform.assets,
              services.platform.browser, services.platform.console, services.screens},
             *this, board_) {
    board_.set_keyboard(services.platform.text_input.has_keyboard() ||
                        services.global.keyboard_used);
}

void PuzzleScreen::key(const std::string& name) {
    // Escape first closes the pause popup, as its Resume button would.
    if (name == "Escape" && get("PopupSettings").is_visible_in_tree()) {
        frame_._on_Resume_pressed();
        return;
    }
    if (name == "Escape") return on_escape();
    // The flag is shared between screens, so puzzle screens built after the first such key start
    // with the keyboard on.
    if (!services_.global.keyboard_used) {
        services_.global.keyboard_used = true;
        board_.set_keyboard(true);
    }
    if (name == "Enter") {
        ui::Control* on = find(go_on_button());
        if (get("ContRisolto").is_visible_in_tree() && on && on->is_visible_in_tree() &&
            !on->disabled && on->on_pressed) {
            // Copied first, as the handler may replace the screen that owns the button.
            auto handler = on->on_pressed;
            handler();
        }
        return;
    }
    if (name == "Backspace") {
        board_.press_last_slot();
        return;
    }
    // The space bar types the space tile of a surname that has one.
    board_.press_letter(name == "Space" ? " " : name);
}

std::string surname_on_show(ui::Screen* screen) {
    auto* puzzle = dynamic_cast<PuzzleScreen*>(screen);
    return puzzle ? puzzle->board().surname() : "";
}

}  // namespace puzzle
