#pragma once
// A short moment over a screen that marks a milestone (a level complete, a level or the two
// modes open): a card that comes in with a pulse, gone with a tap anywhere or a key. It lives
// in the screen's layout as the included `moment` node.

#include <string>
#include <vector>

#include "platform/ui/screen.h"

namespace shell {

class Moment {
  public:
    // reduce_motion: the card appears as it is, without its pulse.
    Moment(ui::Screen& screen, const ui::Theme& theme, bool reduce_motion);
    // The title, an optional text and the portraits (image paths) shown in a row.
    void show(const std::string& title, const std::string& text,
              const std::vector<std::string>& portraits);
    bool showing();
    void dismiss();

  private:
    ui::Screen& screen_;
    const ui::Theme& theme_;
    bool reduce_motion_;
};

}  // namespace shell
