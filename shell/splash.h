#pragma once
// The first screen: loads the save record and applies its language, or on the very first
// start waits on the first-run panel.

#include "platform/ui/screen.h"

namespace shell {

class App;

class Splash : public ui::Screen {
  public:
    explicit Splash(App& app) : ui::Screen("Splash"), app_(app) {}
    void open() override;

  private:
    void _on_Terms_pressed();
    void _on_Ok_pressed();
    void _on_Timer_timeout();
    App& app_;
};

}  // namespace shell
