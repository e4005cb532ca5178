#pragma once
// The first screen: loads the save record and applies its language, or on the very first
// start waits on the first-run panel.

#include "platform/ui/screen.h"

namespace shell {

struct Services;

class Splash : public ui::Screen {
  public:
    explicit Splash(Services& services) : ui::Screen("Splash"), services_(services) {}
    void open() override;

  private:
    void _on_Terms_pressed();
    void _on_Ok_pressed();
    void _on_Timer_timeout();
    Services& services_;
};

}  // namespace shell
