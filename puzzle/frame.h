#pragma once
// The frame every puzzle screen puts around its board: the question (portrait, flag,
// first name), the solved panel with the article button, and the pause popup.

#include <functional>
#include <string>

#include "platform/ui/screen.h"
#include "puzzle/board.h"

namespace shell {
class App;
}

namespace puzzle {

// What each mode fills in.
struct FrameHooks {
    // The key of the player to show; called once by every dammi_info.
    std::function<int()> current_key;
    // True when the player is shown solved at once, with no board.
    std::function<bool(int key)> shows_solved;
};

// A flag code is used as a file name only when it is two or three capitals A to Z.
bool is_flag_code(const std::string& iso);

class Frame {
  public:
    Frame(shell::App& app, ui::Screen& screen, Board& board);
    FrameHooks hooks;

    // Wires the popup and the article button, hides the solved panel and the popup, sets the
    // sound icon and the language font.
    void open();
    void dammi_info();
    // The display steps of a solved player.
    void indovinato();
    void prepara_next_question();

    int key() const { return key_; }
    ui::Control& main_area();

    void _on_WikiButton_pressed();
    void _on_PauseButton_pressed();
    void _on_Resume_pressed();
    void _on_Sound_pressed();
    void _on_Main_pressed();

  private:
    ui::Control& popup_button(const char* name);

    shell::App& app_;
    ui::Screen& screen_;
    Board& board_;
    int key_ = 0;
};

}  // namespace puzzle
