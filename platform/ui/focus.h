#pragma once
// Keyboard focus over a laid-out control tree: which controls a keyboard can reach, in
// reading order, and where a key moves the focus ring. Works on any screen from its rects.

#include <functional>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

enum class FocusMove { Next, Previous, Up, Down, Left, Right };

// The controls a player could tap now: pressable, shown, enabled, and not under an overlay
// (a full-canvas panel drawn after them, such as a popup's dim backdrop).
std::vector<Control*> focusable_controls(Control& root);
// The same test of what a player could see, for any kind of control the predicate takes:
// shown, with room, and not under an overlay. In tree order.
std::vector<Control*> reachable_controls(Control& root,
                                         const std::function<bool(const Control&)>& wanted);
// Controls sorted as the eye reads them: rows from top to bottom, each row left to right
// (right to left when rtl). A scrolling grid's items stay together where the grid stands.
void sort_reading_order(std::vector<Control*>& controls, bool rtl);
// The control carrying the focus ring, or null.
Control* ring_holder(Control& root);
// Where the ring goes from `from` (null: nowhere yet) among `order`. Next/Previous walk the
// reading order round; an arrow picks the nearest control that way in the ring's row (or
// column), and where none lies there goes on or back in reading order, which runs leftwards
// when rtl.
Control* focus_step(const std::vector<Control*>& order, Control* from, FocusMove move, bool rtl);
// Scrolls every scrolling grid above c so that c lies inside its viewport.
void scroll_into_view(Control& c);

}  // namespace ui
