#pragma once
// The level map: 33 level buttons on two pages, their guessed counts, the completed
// levels' check image and the locks that open as the guessed total grows.

#include <memory>
#include <string>

#include "platform/ui/screen.h"
#include "progress/level_rule.h"
#include "shell/moment.h"

namespace shell {
struct Services;
}

namespace modes {

class Levels : public ui::Screen {
  public:
    static constexpr const char* kCheckImage = "assets/pics/check.webp";
    static constexpr const char* kCountFont = "assets/fonts/arial.ttf";
    static constexpr int kCountFontSize = 35;

    explicit Levels(shell::Services& services) : ui::Screen("Levels"), services_(services) {}
    void open() override;
    void key(const std::string& name) override;

    // Guessed total a level needs before it opens; levels 1 and 2 need none.
    static int guessed_needed(int level) { return progress::guessed_needed(level); }

  private:
    void treat_page(ui::Control& page);
    void lock_levels();
    // A press on a locked level: its lock shakes and its "- k" label flashes.
    void show_why_locked(int level);
    void done_number(ui::Control& button, int level);
    ui::Control& count_label(ui::Control& button, int level, bool locked);
    void button_pressed(ui::Control& button);
    void _on_Timer_timeout();
    void go_to_level();
    void _on_Page2sx_pressed();
    void _on_Page2dx_pressed();
    void change_page();
    void _on_BackMain_pressed();

    shell::Services& services_;
    ui::Control* page1_ = nullptr;
    ui::Control* page2_ = nullptr;
    int page_ = 1;
    int guessed_total_ = 0;
    bool leaving_ = false;
    std::unique_ptr<shell::Moment> moment_;
};

}  // namespace modes
