// The UI core: timers, strict lookups, the layout loader's refusals and the layout engine.

#include <gtest/gtest.h>

#include "platform/ui/layout_engine.h"
#include "platform/ui/layout_loader.h"
#include "platform/ui/motion.h"
#include "platform/ui/screen.h"
#include "platform/ui/timers.h"

namespace {

// The set's clock is an absolute count of microseconds given to advance, while a timer's interval
// is in seconds. Here the 1.0 s timer repeats because its second argument, the one-shot flag, is
// false.
TEST(Timers, RepeatingPauseResumeKeepsTheRestOfTheInterval) {
    ui::TimerSet set(0);
    int fired = 0;
    ui::Timer& t = set.create(1.0, false, [&] { ++fired; });
    t.start();
    // One jump of 2.5 s has to deliver both expiries it passes, at 1.0 s and 2.0 s, and leaves
    // half an interval still to run.
    set.advance(2'500'000);
    EXPECT_EQ(fired, 2);
    t.pause();
    set.advance(10'000'000);
    EXPECT_EQ(fired, 2);
    // Resuming at 10.0 s with 0.5 s left puts the next expiry at 10.5 s. Restarting the whole
    // interval would give 11.0 s, and counting the paused time would have fired long before, so
    // the checks at 10.4 s and 10.5 s tell the three apart.
    t.resume();
    set.advance(10'400'000);
    EXPECT_EQ(fired, 2);
    set.advance(10'500'000);
    EXPECT_EQ(fired, 3);
}

TEST(Timers, OneShotFiresOnceAndHaltStopsLaterTimers) {
    ui::TimerSet set(0);
    int a = 0, b = 0;
    bool halt = false;
    set.create(1.0, true, [&] { ++a, halt = true; }).start();
    set.create(1.5, true, [&] { ++b; }).start();
    set.advance(5'000'000, [&] { return halt; });
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // a switch asked for by the first handler stops the rest
}

// Its open asks for a control that the test's layout lacks, so the strict lookup throws while the
// manager is applying the switch.
class Probe : public ui::Screen {
  public:
    Probe() : ui::Screen("Probe") {}
    void open() override { get("Missing"); }
};

TEST(Screen, StrictLookupNamesTheScreenAndControl) {
    ui::Theme theme;
    // The loader returns the same one-control layout whatever name it is asked for, so no asset
    // files are read.
    ui::ScreenManager m(
        [](const std::string&) { return std::string(R"({"root": {"name": "Root"}})"); }, theme);
    m.add("Probe", [] { return std::make_unique<Probe>(); });
    m.request("Probe");
    try {
        // The request by itself does not open the screen in this test's flow; the exception is
        // expected from apply, which is why only that call sits in the try block.
        m.apply(0);
        FAIL() << "no exception";
    } catch (const ui::MissingControl& e) {
        EXPECT_STREQ(e.what(), "screen Probe: its layout has no control named Missing");
    }
}

TEST(LayoutLoader, RefusesBadInputWithWhere) {
    ui::Theme theme;
    struct Case {
        const char* text;
        const char* part;
    };
    // Each text breaks one rule, and the part is a piece of the message that must appear, not the
    // whole of it. The min_size case also pins the path format: control names joined from the
    // layout root down to the offender, here layout/A/B.
    const Case cases[] = {
        {"[]", "must be an object"},
        {"{\"root\": {\"type\": \"Wobble\"}}", "unknown control type Wobble"},
        {"{\"root\": {\"name\": \"A\", \"children\": [{\"name\": \"B\", \"min_size\": [1]}]}}",
         "layout/A/B: min_size"},
        {"{\"root\": {\"style\": {\"bg\": \"red\"}}}", "bg must be #rrggbb"},
        {"{\"root\": {\"class\": \"nope\"}}", "unknown style class nope"},
        {"{\"root\": {\"font\": [\"f.ttf\", 100000]}}", "font size out of range"},
        {"{\"root\": {\"colour\": 1}}", "unknown key colour"},
        {"not json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            ui::parse_layout(c.text, theme);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ui::LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
        }
    }
    // A hundred nested children arrays, with every bracket closed and only a known key used, so
    // the text is valid JSON and the depth alone is what gets refused.
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "{\"children\": [";
    deep += "{}";
    for (int i = 0; i < 100; ++i)
        deep += "]}";
    EXPECT_THROW(ui::parse_layout("{\"root\": " + deep + "}", theme), ui::LayoutError);
}

// Text and images measure as zero, so sizes in these tests come only from the layouts' min_size,
// margins and gaps, and no font or picture is needed.
class FixedMeasurer : public ui::Measurer {
  public:
    ui::Vec2 text(const ui::Font&, std::string_view, float) override { return {0, 0}; }
    ui::Vec2 image(const std::string&) override { return {0, 0}; }
};

TEST(LayoutEngine, BoxesGridsAndOverlays) {
    ui::Theme theme;
    auto layout =
        ui::parse_layout(R"({"root": {"type": "VBox", "name": "V", "separation": 10, "children": [
        {"name": "A", "min_size": [100, 50]},
        {"name": "Hidden", "min_size": [100, 500], "visible": false},
        {"name": "B", "min_size": [100, 50], "expand": "v"},
        {"type": "Grid", "name": "G", "columns": 3, "separation": 5, "align": "center", "children": [
            {"name": "c0", "min_size": [100, 100]}, {"name": "c1", "min_size": [100, 100]},
            {"name": "c2", "min_size": [100, 100]}, {"name": "c3", "min_size": [100, 100]}]},
        {"name": "Over", "place": "bottom_right", "min_size": [40, 40]}]}})",
                         theme);
    FixedMeasurer m;
    ui::layout(*layout.root, {0, 0, 1080, 1920}, m, [](const ui::Control& c) { return c.text; });
    ui::Control& root = *layout.root;
    EXPECT_FLOAT_EQ(root.find("A")->rect.y, 0);
    EXPECT_FLOAT_EQ(root.find("A")->rect.w, 1080);  // boxes fill the cross axis by default
    // The hidden child takes no room; B takes what is left over.
    EXPECT_FLOAT_EQ(root.find("B")->rect.y, 60);
    float grid_h = 2 * 100 + 5;
    // Only two gaps are subtracted, A to B and B to the grid: neither the hidden child nor the
    // overlay adds one. B gets 1920 - 50 - 20 - 205 = 1645.
    EXPECT_FLOAT_EQ(root.find("B")->rect.h, 1920 - 50 - 10 - 10 - grid_h);
    ui::Control& c3 = *root.find("c3");
    // Wraps to the second row; a centred grid centres that short row under the full one.
    EXPECT_FLOAT_EQ(c3.rect.x, (1080 - 100) / 2.0f);
    // The full row is 3 * 100 + 2 * 5 = 310 wide, so it starts at 385, while the lone c3 below it
    // starts at 490.
    EXPECT_FLOAT_EQ(root.find("c0")->rect.x, (1080 - 310) / 2.0f);
    EXPECT_FLOAT_EQ(c3.rect.y, root.find("c0")->rect.y + 105);
    // An overlay is placed against the box's own rectangle, outside the flow: 1080 - 40 and 1920 -
    // 40.
    EXPECT_FLOAT_EQ(root.find("Over")->rect.x, 1040);
    EXPECT_FLOAT_EQ(root.find("Over")->rect.y, 1880);
}

TEST(LayoutEngine, AShortBoxShrinksWhatMayShrinkKeepingItSquareAndWhatLiesOverIt) {
    ui::Theme theme;
    // A square picture in a frame, in an inner box, above a fixed block, in a box 700 tall.
    auto layout = ui::parse_layout(R"({"root": {"type": "VBox", "name": "V", "separation": 10,
        "children": [
        {"type": "VBox", "name": "Inner", "children": [
            {"type": "Panel", "name": "Frame", "margin": 10, "cross": "center",
             "shrink_to": [120, 120], "children": [{"name": "Pic", "min_size": [380, 380], "children": [
                {"name": "Badge", "place": "bottom_right", "min_size": [100, 50],
                 "offset": [-10, -10]}]}]},
            {"name": "Caption", "min_size": [100, 50]}]},
        {"name": "Fixed", "min_size": [100, 300]}]}})",
                                   theme);
    FixedMeasurer m;
    auto shown = [](const ui::Control& c) { return c.text; };
    ui::Control& root = *layout.root;
    // The frame wants 380 plus a margin of 10 on each side, 400. With the caption's 50, the gap of
    // 10 and the fixed 300, the column needs 760. A room of 400 is 360 short, but the frame can
    // give only 280 before its least of 120, so the column still takes 480.
    struct Case {
        float room, frame;
    } cases[] = {
        {1000, 400},  // room enough: nothing shrinks
        {700, 340},   // 60 short: the frame gives the 60 up
        {400, 120},   // more than it can give: it stops at its least and the rest runs over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        ui::layout(root, {0, 0, 1080, c.room}, m, shown);
        const ui::Rect& f = root.find("Frame")->rect;
        EXPECT_FLOAT_EQ(f.h, c.frame);
        EXPECT_FLOAT_EQ(f.w, c.frame);
        EXPECT_FLOAT_EQ(f.x, (1080 - c.frame) / 2);
        EXPECT_FLOAT_EQ(root.find("Pic")->rect.w, c.frame - 20);
        EXPECT_FLOAT_EQ(root.find("Pic")->rect.h, c.frame - 20);
        EXPECT_FLOAT_EQ(root.find("Caption")->rect.y, c.frame);
        EXPECT_FLOAT_EQ(root.find("Fixed")->rect.h, 300);
        // What lies over the picture shrinks as much, and keeps its corner.
        const ui::Rect& b = root.find("Badge")->rect;
        // The scale is that of the frame, margin included, not of the picture. At a frame of 340
        // it is 0.85, so the badge is 85 wide and its offset 8.5, while the frame's margin stays
        // 10.
        float scale = c.frame / 400;
        EXPECT_FLOAT_EQ(b.w, 100 * scale);
        EXPECT_FLOAT_EQ(b.x + b.w, f.x + f.w - 10 - 10 * scale);
    }
}

TEST(LayoutEngine, AGridsRowIsAsTallAsItsTallestCell) {
    ui::Theme theme;
    // A row of short heads over two rows of taller cells, one of them taller still.
    auto layout = ui::parse_layout(R"({"root": {"type": "Grid", "name": "G", "columns": 2,
        "separation": 10, "children": [
        {"name": "h0", "min_size": [100, 40]}, {"name": "h1", "min_size": [100, 40]},
        {"name": "a", "min_size": [100, 100]}, {"name": "b", "min_size": [100, 140]},
        {"name": "c", "min_size": [100, 100]}]}})",
                                   theme);
    FixedMeasurer m;
    ui::Control& root = *layout.root;
    // The minimum is asked for before any layout has run, so it must come from the cells alone.
    // Row heights 40, 140 and 100 plus two gaps make 300.
    EXPECT_FLOAT_EQ(ui::minimum_size(root, m, [](const ui::Control& c) { return c.text; }).y,
                    40 + 140 + 100 + 2 * 10);
    ui::layout(root, {0, 0, 1080, 1920}, m, [](const ui::Control& c) { return c.text; });
    EXPECT_FLOAT_EQ(root.find("h1")->rect.y, 0);
    EXPECT_FLOAT_EQ(root.find("a")->rect.y, 50 + 20);  // centred in its row of 140
    EXPECT_FLOAT_EQ(root.find("b")->rect.y, 50);
    EXPECT_FLOAT_EQ(root.find("c")->rect.y, 50 + 140 + 10);
}

// Contrast with a plain hidden child, which gives up its room: with keep_room the 300 units stay
// reserved, so Below does not jump when Kept is hidden.
TEST(LayoutEngine, AHiddenControlThatKeepsItsRoomMovesNothing) {
    ui::Theme theme;
    auto layout = ui::parse_layout(R"({"root": {"type": "VBox", "name": "V", "children": [
        {"name": "Kept", "min_size": [100, 300], "keep_room": true},
        {"name": "Below", "min_size": [100, 50]}]}})",
                                   theme);
    FixedMeasurer m;
    auto shown = [](const ui::Control& c) { return c.text; };
    ui::Control& root = *layout.root;
    ui::layout(root, {0, 0, 1080, 1920}, m, shown);
    float before = root.find("Below")->rect.y;
    root.find("Kept")->visible = false;
    ui::layout(root, {0, 0, 1080, 1920}, m, shown);
    EXPECT_FLOAT_EQ(before, 300);
    EXPECT_FLOAT_EQ(root.find("Below")->rect.y, before);
}

TEST(LayoutEngine, AMirroredRowRunsRightToLeftAndKeepsItsInnerRowsInOrder) {
    ui::Theme theme;
    auto layout = ui::parse_layout(R"({"root": {"type": "HBox", "name": "Row", "mirror_rtl": true,
        "children": [{"name": "Caption", "min_size": [100, 50]},
                     {"type": "HBox", "name": "Number", "children": [
                        {"name": "Count", "min_size": [40, 50]}, {"name": "Of", "min_size": [60, 50]}]}]}})",
                                   theme);
    FixedMeasurer m;
    ui::Control& root = *layout.root;
    // The flag must be set before the layout runs. The caption, first in the row, takes the right
    // end at 200 to 300, and the inner row takes 100 to 200. That row is not mirrored itself, so
    // Count still comes before Of.
    root.mirrored = true;
    ui::layout(root, {0, 0, 300, 50}, m, [](const ui::Control& c) { return c.text; });
    EXPECT_FLOAT_EQ(root.find("Caption")->rect.x, 200);
    EXPECT_FLOAT_EQ(root.find("Count")->rect.x, 100);
    EXPECT_FLOAT_EQ(root.find("Of")->rect.x, 140);
}

TEST(Motion, PlaysThenLeavesTheControlAsItWas) {
    ui::Control c(ui::Kind::Label, "L");
    const ui::Color red{200, 0, 0, 255};
    ui::play(c, ui::Motion::Shake, 1'000'000, 0.5, red);
    ui::advance_motions(c, 1'060'000);
    EXPECT_NE(c.nudge.x, 0);
    EXPECT_EQ(c.tint, red);
    // Exactly start plus duration, 1.0 s + 0.5 s, already counts as finished. The end must clear
    // the offset, the tint and the motion kind, or the control would stay displaced or coloured.
    ui::advance_motions(c, 1'500'000);
    EXPECT_EQ(c.nudge.x, 0);
    EXPECT_FALSE(c.tint);
    EXPECT_EQ(c.motion.kind, ui::Motion::None);
    EXPECT_TRUE(c.visible);

    // Played on the same control without a colour. The check at 2.2 s falls at the middle of the
    // 0.4 s pulse, where the zoom must be clearly above 1.
    ui::play(c, ui::Motion::Pulse, 2'000'000, 0.4);
    ui::advance_motions(c, 2'200'000);
    EXPECT_GT(c.zoom, 1.1f);
    ui::advance_motions(c, 2'400'000);
    EXPECT_FLOAT_EQ(c.zoom, 1);
}

// Unlike a shake, a rise changes visibility: play shows the hidden control at once and the end
// hides it again. Upward is negative, as y grows down the canvas.
TEST(Motion, ARiseShowsItsControlRisingAndHidesItAtTheEnd) {
    ui::Control c(ui::Kind::Label, "Float");
    c.visible = false;
    ui::play(c, ui::Motion::Rise, 0, 1.0);
    EXPECT_TRUE(c.visible);
    ui::advance_motions(c, 500'000);
    EXPECT_LT(c.nudge.y, 0);
    ui::advance_motions(c, 900'000);
    EXPECT_LT(c.opacity, 0.5f);
    ui::advance_motions(c, 1'000'000);
    EXPECT_FALSE(c.visible);
    // Opacity returns to 1 although the control ends hidden, so it is not left faded if it is
    // shown again.
    EXPECT_FLOAT_EQ(c.opacity, 1);
}

}  // namespace
