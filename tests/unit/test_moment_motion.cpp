// A moment comes in with a pulse, unless the player asked for less motion: then the card
// stands still from its first frame. Either way it shows the same thing and a tap ends it.

#include <gtest/gtest.h>

#include "headless_app.h"

namespace {

TEST(MomentMotion, PulsesOnlyWhileMotionIsWanted) {
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "motion on");
        fixtures::HeadlessApp t;
        t.app.options().set_reduced_motion(reduce);
        t.app.global().modes_opened = true;
        t.open("MainMenu");
        ASSERT_TRUE(t.get("Moment").is_visible_in_tree());
        EXPECT_EQ(t.get("MomentCard").motion.kind, reduce ? ui::Motion::None : ui::Motion::Pulse);
        ASSERT_TRUE(t.app.press(t.get("MomentDismiss")));
        EXPECT_FALSE(t.get("Moment").visible);
        // Shown once: the menu opened again has nothing to say.
        t.open("MainMenu");
        EXPECT_FALSE(t.get("Moment").visible);
    }
}

}  // namespace
