#pragma once
// The hub screen: the three modes behind the gate of guessed players, sound, language,
// progress reset, the store and terms pages, and quitting.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/screen.h"
#include "shell/access_panel.h"
#include "shell/moment.h"
#include "shell/stats_panel.h"
#include "shell/transfer_panel.h"

namespace shell {

struct Services;

class MainMenu : public ui::Screen {
  public:
    explicit MainMenu(Services& services) : ui::Screen("MainMenu"), services_(services) {}
    void open() override;
    void update() override;
    void key(const std::string& name) override;

    int guessed_count() const { return guessed_count_; }

  private:
    void find_controls();
    void wire_handlers();
    void wire_click(ui::Control& panel);
    void collect_font_users();

    void _on_Play_pressed();
    void _on_Options_pressed();
    void _on_Levels_pressed();
    void _on_Random10_pressed();
    void _on_TimeAttack_pressed();
    void _on_Daily_pressed();
    void _on_MainMenu_pressed();
    void _on_Ok_pressed();
    void _on_Sound_pressed();
    void _on_Language_pressed();
    void _on_LanguageButton_pressed(const std::string& code);
    void _on_LanguagesBack_pressed();
    void _on_ResetProgress_pressed();
    void _on_NoButton_pressed();
    void _on_YesButton_pressed();
    void _on_RateTheGame_pressed();
    void _on_InstallBack_pressed();
    void _on_Stats_pressed();
    void _on_StatsBack_pressed();
    void _on_Transfer_pressed();
    void _on_TransferBack_pressed();
    void _on_Access_pressed();
    void _on_AccessBack_pressed();
    void _on_Terms_pressed();
    void _on_Quit_pressed();

    void gate(const std::string& mode_screen);
    void mark_locked(ui::Control& button);
    // Today's daily on its button: a mark once it is played, and the streak alive now.
    void show_daily_state();
    // With the click: hides (or shows again) what lies under the stats and transfer panels.
    void cover_menu(bool covered);
    void set_spacer(const char* setting);
    // The play panel's four buttons, or the options panel's five.
    void show_buttons(ui::Control& panel, ui::Control& except, bool shown);

    Services& services_;
    int guessed_count_ = 0;
    ui::Control* top_spacer_ = nullptr;
    ui::Control* start_panel_ = nullptr;
    ui::Control* pressed_play_ = nullptr;
    ui::Control* info_ = nullptr;
    ui::Control* info_label_ = nullptr;
    ui::Control* options_ = nullptr;
    ui::Control* confirm_ = nullptr;
    ui::Control* languages_ = nullptr;
    ui::Control* sound_texture_ = nullptr;
    // The two panels over the menu, reached from the options panel.
    std::unique_ptr<StatsPanel> stats_;
    std::unique_ptr<TransferPanel> transfer_;
    // "Random 10 and Time Attack are open", once, after the guess that opened them.
    std::unique_ptr<Moment> moment_;
    std::unique_ptr<AccessPanel> access_;
    // Controls that follow the language's face and size, every frame.
    std::vector<ui::Control*> font_users_;
};

}  // namespace shell
