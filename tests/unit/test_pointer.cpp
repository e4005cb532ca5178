// Pointer sequences as a finger makes them: a press fires on release inside the control it
// went down on; a move past the drag threshold in a scrolling grid scrolls instead, and the
// scroll stops at both ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_app.h"

namespace {

enum class Act { Down, Move, Up };

// A pointer event at an offset from the target control's centre, in canvas units.
struct Event {
    Act act;
    float dx, dy;
};

void play(fixtures::HeadlessApp& t, const ui::Control& target, const std::vector<Event>& events) {
    float cx = target.rect.x + target.rect.w / 2, cy = target.rect.y + target.rect.h / 2;
    for (const Event& e : events) {
        float x = cx + e.dx, y = cy + e.dy;
        if (e.act == Act::Down) t.app.pointer_down(x, y);
        if (e.act == Act::Move) t.app.pointer_move(x, y);
        if (e.act == Act::Up) t.app.pointer_up(x, y);
    }
}

TEST(Pointer, APressFiresOnlyOnReleaseInsideTheControlItWentDownOn) {
    struct Case {
        const char* what;
        std::vector<Event> events;
        bool pressed;
    } cases[] = {
        {"down and up inside", {{Act::Down, 0, 0}, {Act::Up, 0, 0}}, true},
        {"up near the edge, still inside", {{Act::Down, 0, 0}, {Act::Up, 0, 20}}, true},
        {"released outside", {{Act::Down, 0, 0}, {Act::Up, 0, 400}}, false},
        {"down outside, up inside", {{Act::Down, 0, 400}, {Act::Up, 0, 0}}, false},
        {"wanders off and comes back",
         {{Act::Down, 0, 0}, {Act::Move, 0, 400}, {Act::Move, 0, 0}, {Act::Up, 0, 0}},
         true},
        {"wanders off and is released there",
         {{Act::Down, 0, 0}, {Act::Move, 0, 400}, {Act::Up, 0, 400}},
         false},
        {"up with no down", {{Act::Up, 0, 0}}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::HeadlessApp t;
        t.app.press(t.get("Ok"));
        t.frame();
        ASSERT_EQ(t.screen(), "MainMenu");
        ui::Control& play_button = *t.app.screen()->get("Basso").find("Play");
        play(t, play_button, c.events);
        t.frame();
        EXPECT_EQ(t.get("PressedPlay").visible, c.pressed);
        EXPECT_EQ(t.get("Basso").visible, !c.pressed);
        // Nothing else was pressed either: the options panel stays closed.
        for (auto& panel : t.get("Menu").children())
            if (panel->name == "Options") {
                EXPECT_FALSE(panel->visible);
            }
    }
}

// The results of a time attack run of 21 questions: a grid taller than its viewport.
struct LongResults : fixtures::HeadlessApp {
    LongResults() {
        guess(10, 339);
        open("TimeAttack");
        for (int i = 0; i < 20; ++i)
            app.press(get("PassSx"));
        run(1.1);  // the clock, long since below zero, ends the run at its next tick
    }
    ui::Control& grid() { return get("ScrollCont"); }
    ui::Control& tile(int i) { return get("Rettangolo" + std::to_string(i)); }
};

TEST(Pointer, ADragScrollsOnlyPastTheThresholdAndStopsAtBothEnds) {
    LongResults probe;
    ASSERT_TRUE(probe.get("Results").visible);
    ASSERT_GT(probe.tile(20).rect.y + probe.tile(20).rect.h,
              probe.grid().rect.y + probe.grid().rect.h)
        << "the grid must be taller than its viewport";
    const float t = probe.app.rules().drag_threshold;

    struct Case {
        const char* what;
        std::vector<Event> events;
        // Where the scroll must stand; -1: at the end, the last tile's bottom on the viewport's.
        float scroll;
    } cases[] = {
        {"a move up to the threshold is no drag", {{Act::Down, 0, 0}, {Act::Move, 0, -t}}, 0},
        {"a move down to the threshold is no drag", {{Act::Down, 0, 0}, {Act::Move, 0, t}}, 0},
        {"just past the threshold", {{Act::Down, 0, 0}, {Act::Move, 0, -(t + 1)}}, t + 1},
        {"a drag follows the finger",
         {{Act::Down, 0, 0}, {Act::Move, 0, -(t + 1)}, {Act::Move, 0, -300}},
         300},
        {"past the top", {{Act::Down, 0, 0}, {Act::Move, 0, -300}, {Act::Move, 0, 600}}, 0},
        {"past the end", {{Act::Down, 0, 0}, {Act::Move, 0, -20000}}, -1},
        {"past the end and back a little",
         {{Act::Down, 0, 0},
          {Act::Move, 0, -20000},
          {Act::Up, 0, -20000},
          {Act::Down, 0, 0},
          {Act::Move, 0, 100}},
         -2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        LongResults r;
        play(r, r.grid(), c.events);
        ui::Control& grid = r.grid();
        ui::Control& first = r.tile(0);
        ui::Control& last = r.tile(20);
        float bottom = grid.rect.y + grid.rect.h;
        if (c.scroll >= 0) {
            EXPECT_FLOAT_EQ(grid.scroll, c.scroll);
        } else {
            float from_end = c.scroll == -1 ? 0 : 100;
            EXPECT_NEAR(last.rect.y + last.rect.h, bottom + from_end, 0.5f);
        }
        EXPECT_LE(first.rect.y, grid.rect.y + 0.5f) << "scrolled above the first row";
        EXPECT_GE(last.rect.y + last.rect.h, bottom - 0.5f) << "scrolled below the last row";
        r.app.pointer_up(0, 0);
    }
}

}  // namespace
