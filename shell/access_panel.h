#pragma once
// The menu's accessibility panel: text size, less motion and the time attack's clock, each a
// button that shows its state in words and changes it when pressed.

#include "platform/ui/screen.h"
#include "shell/services.h"

namespace shell {

class AccessPanel {
  public:
    AccessPanel(Services& services, ui::Screen& screen);
    // Wires the three choices; the panel's BACK is the menu's to wire.
    void wire();
    void show();
    void hide();

  private:
    void show_state();

    Services& services_;
    ui::Screen& screen_;
};

}  // namespace shell
