#pragma once
// The app: the platform it runs on, the five app-wide services, the screen manager, the
// frame and the pointer. Which screens exist is the game's to say (see game/).

#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/ui/screen.h"
#include "platform/ui/translator.h"
#include "progress/daily_store.h"
#include "progress/save_system.h"
#include "shell/announcements.h"
#include "shell/audio.h"
#include "shell/check_n_connection.h"
#include "shell/global.h"
#include "shell/locale.h"
#include "shell/save_notice.h"
#include "shell/services.h"

namespace shell {

class App {
  public:
    explicit App(platform::Platform& platform);
    ~App();
    // The rules as the App reads them, for what must know them before it is built (the
    // window's canvas).
    static Rules shipped_rules(platform::Assets& assets);

    // Opens the first screen.
    void start();
    // One frame at the clock's time: timers, probe, the screen's update, layout.
    void frame();
    // A press released inside the control, as a person would make it; false when the
    // control (or an ancestor) is hidden or it is disabled or cannot be pressed.
    bool press(ui::Control& control);
    // A key by name: a letter, "Backspace", "Escape", "Enter", "Space", "Tab", "Shift+Tab",
    // "Up", "Down", "Left", "Right". Tab and the arrows move the focus ring; Enter and Space
    // press what it is on.
    void key(const std::string& name);
    // The focus ring is shown: a moving key was used since the last pointer press.
    bool ring_shown() const { return ring_shown_; }
    // Shows the ring on the control, as when a page's reader moved its own focus there.
    void ring_to(ui::Control& control);
    // What a screen reader should hear; watched each frame only once someone listens.
    Announcements& announcements() { return announcements_; }
    void listen_for_announcements() { listening_ = true; }
    // Text typed on a keyboard (one or more characters) into the focused text field.
    void text(const std::string& utf8);
    // A text field has the keyboard.
    bool typing() const { return focused_ != nullptr; }
    void focus(ui::Control* field);
    // Pointer in canvas units; a press fires on release inside the pressed control.
    void pointer_down(float x, float y);
    void pointer_move(float x, float y);
    void pointer_up(float x, float y);
    // The pointer that went down presses nothing (a pinch began); a scroll stays where it is.
    void pointer_cancel();
    ui::Control* hit(float x, float y);

    void change_screen(const std::string& name) { screens_.request(name); }
    ui::Screen* screen() { return screens_.current(); }
    ui::ScreenManager& screens() { return screens_; }
    void layout_now();
    std::string shown_text(const ui::Control& c) const;

    platform::Platform& platform;
    ui::Translator& translator() { return translator_; }
    progress::SaveSystem& save_system() { return *save_; }
    // The daily history, beside the save record and apart from it.
    progress::DailyStore& daily() { return *daily_; }
    Audio& audio() { return audio_; }
    Locale& locale() { return *locale_; }
    Global& global() { return global_; }
    CheckNConnection& connection() { return *connection_; }
    // The player's reading and playing settings, in their own file beside the record.
    Options& options() { return options_; }
    // What the screens are handed: every service above, and the screen switches.
    Services& services() { return services_; }
    // App-level settings from assets/settings.json, and the rules among them.
    const nlohmann::json& settings() const { return settings_; }
    const Rules& rules() const { return rules_; }

  private:
    void apply_pending();
    bool move_ring(const std::string& name);
    bool press_ring();
    // The ring never rests on a control that went hidden, disabled or covered.
    void keep_ring_reachable();
    nlohmann::json settings_;
    Rules rules_;
    ui::Translator translator_;
    std::unique_ptr<progress::SaveSystem> save_;
    std::unique_ptr<progress::DailyStore> daily_;
    Audio audio_;
    std::unique_ptr<Locale> locale_;
    Global global_;
    ui::TimerSet app_timers_;
    std::unique_ptr<CheckNConnection> connection_;
    ui::ScreenManager screens_;
    Options options_;
    Announcements announcements_{translator_};
    Services services_;
    std::unique_ptr<SaveNotice> save_notice_;
    ui::Control* pressed_ = nullptr;
    ui::Control* focused_ = nullptr;
    float down_x_ = 0, down_y_ = 0, scroll_start_ = 0;
    bool dragging_ = false;
    ui::Control* drag_target_ = nullptr;
    bool ring_shown_ = false;
    bool listening_ = false;
    const ui::Screen* heard_screen_ = nullptr;
    size_t ring_index_ = 0;  // where the ring stood in the reading order, for when it must move
    std::vector<ui::Control*> ring_order_;  // the reachable controls of the last frame
};

}  // namespace shell
