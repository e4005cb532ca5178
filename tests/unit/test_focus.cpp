// Keyboard focus: what the ring can reach, in which order, and where the arrows take it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/focus.h"

namespace {

ui::Control& button(ui::Control& parent, const std::string& name, ui::Rect r) {
    ui::Control& b = parent.add(ui::Kind::Button, name);
    b.rect = r;
    return b;
}

std::string names(const std::vector<ui::Control*>& order) {
    std::string out;
    for (ui::Control* c : order)
        out += (out.empty() ? "" : " ") + c->name;
    return out;
}

// A screen as a phone shows it: a header row, a grid of two rows (one tile a little lower than
// its neighbours), a disabled and a hidden button, and a footer row.
struct Screen {
    ui::Control root{ui::Kind::Panel, "Root"};
    Screen() {
        root.rect = {0, 0, 1080, 1920};
        button(root, "Back", {20, 20, 150, 130});
        button(root, "Pause", {900, 20, 150, 130});
        ui::Control& grid = root.add(ui::Kind::Grid, "Grid");
        button(grid, "B", {400, 400, 120, 130});
        button(grid, "A", {200, 410, 120, 130});
        button(grid, "C", {600, 400, 120, 130});
        button(grid, "D", {200, 600, 120, 130});
        button(grid, "E", {400, 600, 120, 130}).disabled = true;
        button(grid, "F", {600, 600, 120, 130}).visible = false;
        root.add(ui::Kind::Label, "Title").rect = {0, 200, 1080, 100};
        button(root, "Terms", {100, 1700, 400, 120});
        button(root, "Quit", {560, 1700, 400, 120});
    }
    std::vector<ui::Control*> order(bool rtl) {
        std::vector<ui::Control*> o = ui::focusable_controls(root);
        ui::sort_reading_order(o, rtl);
        return o;
    }
};

TEST(Focus, ReadingOrderSkipsHiddenAndDisabledAndMirrorsRightToLeft) {
    Screen s;
    EXPECT_EQ(names(s.order(false)), "Back Pause A B C D Terms Quit");
    EXPECT_EQ(names(s.order(true)), "Pause Back C B A D Quit Terms");
}

TEST(Focus, AnOverlayPanelKeepsTheRingOnItsOwnButtons) {
    Screen s;
    ui::Control& popup = s.root.add(ui::Kind::Panel, "Popup");
    popup.rect = s.root.rect;
    button(popup, "No", {600, 900, 300, 140});
    button(popup, "Yes", {180, 900, 300, 140});
    EXPECT_EQ(names(s.order(false)), "Yes No");
    popup.visible = false;
    EXPECT_EQ(names(s.order(false)), "Back Pause A B C D Terms Quit");
    // A panel smaller than the screen covers nothing.
    popup.visible = true;
    popup.rect = {100, 800, 880, 400};
    EXPECT_EQ(names(s.order(false)), "Back Pause A B C D Yes No Terms Quit");
}

TEST(Focus, AScrollingGridsItemsStayTogetherWhereTheGridStands) {
    ui::Control root{ui::Kind::Panel, "Root"};
    root.rect = {0, 0, 1080, 1920};
    button(root, "Top", {20, 20, 150, 130});
    ui::Control& grid = root.add(ui::Kind::ScrollGrid, "List");
    grid.rect = {0, 300, 1080, 1000};
    // Scrolled: one item above the viewport, one far below, but read in the grid's order.
    button(grid, "First", {100, -200, 800, 150});
    button(grid, "Second", {100, 400, 800, 150});
    button(grid, "Third", {100, 2400, 800, 150});
    button(root, "Bottom", {100, 1700, 800, 120});
    std::vector<ui::Control*> o = ui::focusable_controls(root);
    ui::sort_reading_order(o, false);
    EXPECT_EQ(names(o), "Top First Second Third Bottom");
    ui::scroll_into_view(*o[3]);
    EXPECT_EQ(grid.scroll, 2400 + 150 - 1300);
}

TEST(Focus, StepsByTabAndByArrow) {
    Screen s;
    std::vector<ui::Control*> ltr = s.order(false), rtl = s.order(true);
    auto find = [&s](const char* name) { return s.root.find(name); };
    struct Case {
        const char* from;
        ui::FocusMove move;
        bool rtl;
        const char* to;
    };
    const Case cases[] = {
        {nullptr, ui::FocusMove::Next, false, "Back"},
        {nullptr, ui::FocusMove::Previous, false, "Quit"},
        {"Quit", ui::FocusMove::Next, false, "Back"},  // round the end
        {"Back", ui::FocusMove::Previous, false, "Quit"},
        {"A", ui::FocusMove::Right, false, "B"},
        {"A", ui::FocusMove::Down, false, "D"},
        {"D", ui::FocusMove::Up, false, "A"},
        {"C", ui::FocusMove::Down, false, "Quit"},  // nearest below, past the hidden tile
        {"Pause", ui::FocusMove::Left, false, "Back"},
        // Nothing further right: onwards in reading order.
        {"C", ui::FocusMove::Right, false, "D"},
        // Right to left the arrows still go where they point; at the edge they follow the
        // mirrored reading order, so Left goes onwards.
        {"B", ui::FocusMove::Left, true, "A"},
        {"A", ui::FocusMove::Left, true, "D"},
        {"C", ui::FocusMove::Right, true, "Back"},
        {"Pause", ui::FocusMove::Next, true, "Back"},
    };
    for (const Case& c : cases) {
        ui::Control* from = c.from ? find(c.from) : nullptr;
        ui::Control* to = ui::focus_step(c.rtl ? rtl : ltr, from, c.move, c.rtl);
        ASSERT_NE(to, nullptr) << (c.from ? c.from : "none");
        EXPECT_EQ(to->name, c.to) << (c.from ? c.from : "none") << " move "
                                  << static_cast<int>(c.move) << (c.rtl ? " rtl" : "");
    }
    EXPECT_EQ(ui::focus_step({}, nullptr, ui::FocusMove::Next, false), nullptr);
}

}  // namespace
