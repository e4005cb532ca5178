#include "platform/ui/motion.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kShakeWidth = 18;  // canvas units either side
constexpr float kShakeTurns = 4;
constexpr float kPulseGrowth = 0.25f;
constexpr float kRiseHeight = 70;

void rest(Control& c) {
    c.nudge = {};
    c.zoom = 1;
    c.opacity = 1;
    c.tint.reset();
}

void show(Control& c, float t, bool still) {
    rest(c);
    c.tint = c.motion.tint;
    if (still) return;
    switch (c.motion.kind) {
        case Motion::Shake:
            // Dies away, so the row comes to rest where it belongs.
            c.nudge.x = kShakeWidth * (1 - t) * std::sin(2 * kPi * kShakeTurns * t);
            break;
        case Motion::Pulse:
            c.zoom = 1 + kPulseGrowth * std::sin(kPi * t);
            break;
        case Motion::Rise:
            c.nudge.y = -kRiseHeight * t;
            c.opacity = t < 0.6f ? 1 : std::max(0.0f, (1 - t) / 0.4f);
            break;
        case Motion::None:
            break;
    }
}

}  // namespace

void play(Control& c, Motion kind, int64_t now_us, double seconds, std::optional<Color> tint) {
    c.motion = MotionState{kind, now_us, std::max<int64_t>(1, std::llround(seconds * 1e6)), tint};
    if (kind == Motion::Rise) c.visible = true;
    show(c, 0, false);
}

void advance_motions(Control& root, int64_t now_us, bool still) {
    root.walk([now_us, still](Control& c) {
        if (c.motion.kind == Motion::None) return;
        int64_t gone = now_us - c.motion.start_us;
        if (gone >= c.motion.length_us) {
            if (c.motion.kind == Motion::Rise) c.visible = false;
            c.motion = {};
            rest(c);
            return;
        }
        show(
            c,
            static_cast<float>(std::max<int64_t>(0, gone)) / static_cast<float>(c.motion.length_us),
            still);
    });
}

}  // namespace ui
