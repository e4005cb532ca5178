#pragma once
// The page's reading of the canvas: a hidden copy of the current screen in the page, one
// element per button, tile, slot and text in reading order, each over its control's place,
// so assistive technology can read and press what the canvas shows; and the page's one polite
// live region for what happens. The copy is rebuilt only when what it shows changes.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace platform {

// Canvas units to page pixels: page = (canvas - origin) * scale.
struct PageView {
    float origin_x = 0, origin_y = 0, scale_x = 1, scale_y = 1;
};

class WebMirror {
  public:
    // What a reader calls a control; empty leaves it out.
    using NameOf = std::function<std::string(const ui::Control&)>;

    // Builds the copy of the screen; sends it to the page when it differs from the last.
    void follow(ui::Control& root, const NameOf& name_of, bool rtl, const std::string& language,
                const PageView& view);
    // The control the page's element stands for, or null when it has gone since.
    ui::Control* control(ui::Control& root, int id) const;
    // One line for the live region; the page puts a country's name for "{country}".
    void announce(const std::string& text, const std::string& region);

  private:
    std::vector<const ui::Control*> shown_;  // by element id; compared, never followed
    std::string last_;
};

}  // namespace platform
