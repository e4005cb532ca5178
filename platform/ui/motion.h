#pragma once
// Short movements that answer a press: a shake, a pulse, a number that rises and fades.

#include <cstdint>
#include <optional>

#include "platform/ui/control.h"

namespace ui {

// Starts (or restarts) a motion on the control from now_us.
void play(Control& c, Motion kind, int64_t now_us, double seconds,
          std::optional<Color> tint = std::nullopt);
// Sets what every playing motion in the tree shows at now_us; a finished one leaves its
// control as it was, and a rise hides its control. still: for a player who asked for less
// motion, nothing moves, grows or fades; the change of colour (and a risen number, in place)
// shows for the motion's length all the same.
void advance_motions(Control& root, int64_t now_us, bool still = false);

}  // namespace ui
