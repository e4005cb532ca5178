#pragma once
// Places a control tree in the canvas: minimum sizes up the tree, rectangles down.

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/control.h"

namespace ui {

class Measurer {
  public:
    virtual ~Measurer() = default;
    virtual Vec2 text(const Font& font, std::string_view text, float wrap_width) = 0;
    virtual Vec2 image(const std::string& path) = 0;
};

// Padding a button puts around its caption.
inline constexpr float kButtonPadX = 28, kButtonPadY = 14;

using ShownText = std::function<std::string(const Control&)>;

Vec2 minimum_size(Control& c, Measurer& m, const ShownText& shown);
void layout(Control& root, Rect area, Measurer& m, const ShownText& shown);

}  // namespace ui
