#pragma once
// The frame every puzzle screen puts around its board: the question (portrait, flag,
// first name), the solved panel with the article button, and the pause popup.

#include <functional>
#include <string>

#include "platform/services.h"
#include "platform/ui/screen.h"
#include "progress/save_system.h"
#include "puzzle/board.h"
#include "shell/audio.h"
#include "shell/locale.h"

namespace puzzle {

// What each mode fills in.
struct FrameHooks {
    // The key of the player to show; called once by every show_question.
    std::function<int()> current_key;
    // True when the player is shown solved at once, with no board.
    std::function<bool(int key)> shows_solved;
};

// A flag code is used as a file name only when it is two or three capitals A to Z.
bool is_flag_code(const std::string& iso);

// The services the frame uses.
struct FrameServices {
    progress::SaveSystem& save_system;
    shell::Audio& audio;
    shell::Locale& locale;
    platform::Assets& assets;
    platform::Browser& browser;
    platform::Console& console;
    // For the popup's way to the main menu.
    ui::ScreenManager& screens;
};

class Frame {
  public:
    Frame(FrameServices services, ui::Screen& screen, Board& board);
    FrameHooks hooks;

    // Wires the popup and the article button, hides the solved panel and the popup, sets the
    // sound icon and the language font.
    void open();
    // Portrait, flag, first name and a fresh deal of the current key's player.
    void show_question();
    // The display steps of a solved player: the question gives way to the solved panel.
    void show_solved();
    // The solved panel gives way to the next question.
    void show_next_question();

    int key() const { return key_; }
    ui::Control& main_area();

    void _on_WikiButton_pressed();
    void _on_PauseButton_pressed();
    void _on_Resume_pressed();
    void _on_Sound_pressed();
    void _on_Main_pressed();

  private:
    ui::Control& popup_button(const char* name);

    FrameServices services_;
    ui::Screen& screen_;
    Board& board_;
    int key_ = 0;
};

}  // namespace puzzle
