#pragma once
// The level screen: the chosen level's ten portraits with their check marks, the level's
// guessed count, and the ways on to a player's puzzle and back to the map.

#include <memory>
#include <string>

#include "platform/ui/screen.h"
#include "shell/moment.h"

namespace shell {
struct Services;
}

namespace modes {

class SingleLvl : public ui::Screen {
  public:
    explicit SingleLvl(shell::Services& services) : ui::Screen("SingleLvl"), services_(services) {}
    void open() override;
    // Keeps the check marks in step with the record.
    void update() override;
    void key(const std::string& name) override;

  private:
    void show_level_count();
    // A portrait button, by its index in the level.
    void button_pressed(int index);
    void _on_Timer_timeout();
    void go_to_player();
    void _on_BackMain_pressed();
    void _on_Timer2back_timeout();
    void go_back_to_levels();
    void leave();
    // "Level N complete" with its ten portraits, once, when the last guess finished it.
    void show_completion();

    shell::Services& services_;
    int lvl_ = 0;
    ui::Control* checks_[10] = {};
    bool leaving_ = false;
    std::unique_ptr<shell::Moment> moment_;
};

}  // namespace modes
