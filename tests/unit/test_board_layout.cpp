// The puzzle layout: boards from 3 to 16 characters fit the canvas without overlap, and the
// layout include that the puzzle screens share their parts with.

#include <gtest/gtest.h>

#include <map>

#include "headless_app.h"
#include "platform/ui/layout_loader.h"
#include "puzzle/board.h"

namespace {

using nlohmann::json;

// Strict comparisons let boxes share an edge: a tile ending at x = 120 beside one starting at x =
// 120 gives 120 < 120, which is false, so they do not overlap.
bool overlap(const ui::Rect& a, const ui::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(BoardLayout, TilesAndSlotsFitTheCanvasWithoutOverlap) {
    for (const char* surname :
         {"ABC", "VAN DIJK", "IBRAHIMOVIC", "ABCDEFGHIJKLMN", "WWWWWWWWWWWWWWWW"}) {
        SCOPED_TRACE(surname);
        fixtures::HeadlessApp t;
        auto& app = t.app;
        app.save_system().load();
        // Level 1, index 0 below opens the puzzle with key 10, so its surname has to be replaced
        // before the screen is changed to.
        app.save_system().set_player_field(10, "SURNAME", surname);
        app.save_system().save();
        app.global().chosen_level = 1;
        app.global().chosen_index = 0;
        app.change_screen("Player");
        app.frame();
        auto* s = app.screen();
        // Counted with puzzle::characters rather than the string's byte length, because n decides
        // which ButtonD and ButtonU names are looked up below.
        int n = static_cast<int>(puzzle::characters(surname).size());

        std::vector<ui::Control*> boxes;
        // A board has four tiles more than slots: "ABC" gives ButtonD0 to ButtonD6 over ButtonU0
        // to ButtonU2.
        for (int i = 0; i < n + 4; ++i)
            boxes.push_back(&s->get("ButtonD" + std::to_string(i)));
        for (int i = 0; i < n; ++i)
            boxes.push_back(&s->get("ButtonU" + std::to_string(i)));
        // The picture, hints and header join the same list, so a board that grows with a long
        // surname cannot slide under them unnoticed.
        for (const char* other : {"Img", "Name", "TogliSbagliate", "MettiUna", "Header"})
            boxes.push_back(&s->get(other));
        // Starting j at i + 1 compares each pair once and keeps a box from being compared with
        // itself, which would count as an overlap.
        for (size_t i = 0; i < boxes.size(); ++i) {
            const ui::Rect& r = boxes[i]->rect;
            // A box with no width could still pass the four bounds checks below, so the width is
            // checked first.
            ASSERT_GT(r.w, 0) << boxes[i]->name;
            ASSERT_GE(r.x, 0) << boxes[i]->name;
            ASSERT_GE(r.y, 0) << boxes[i]->name;
            ASSERT_LE(r.x + r.w, app.rules().canvas.x) << boxes[i]->name;
            ASSERT_LE(r.y + r.h, app.rules().canvas.y) << boxes[i]->name;
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                ASSERT_FALSE(overlap(r, boxes[j]->rect))
                    << boxes[i]->name << " and " << boxes[j]->name;
            }
        }
        // Slots a thumb can hit take at most three rows and stay in one while they fit.
        std::map<float, int> rows;
        // Rows are told apart by the exact y of their slots, so slots of one row must share the
        // very same float. Only the number of distinct values is used, not how many slots each
        // holds.
        for (int i = 0; i < n; ++i)
            ++rows[s->get("ButtonU" + std::to_string(i)).rect.y];
        EXPECT_LE(rows.size(), 3u);
        if (n <= 7) {
            EXPECT_EQ(rows.size(), 1u);
        }
        // A tile is at least its minimum size, the space tile included.
        EXPECT_GE(s->get("ButtonD0").rect.w, 120);
        EXPECT_GE(s->get("ButtonD0").rect.h, 120);
        EXPECT_GE(s->get("ButtonU0").rect.w, 110);
    }
}

// Layout files held in memory for the include reader.
struct Files {
    // The reader captures this, so a Files object must outlive the readers it hands out. Texts are
    // looked up at each call, so one added after reader() is still found.
    std::map<std::string, std::string> texts;
    ui::IncludeReader reader() {
        return [this](const std::string& name) {
            auto it = texts.find(name);
            if (it == texts.end()) throw ui::LayoutError("no layout " + name);
            return it->second;
        };
    }
};

// The including node's own keys win: name becomes "Mine" and visible false, while type and
// separation come from the part. Settings merge the same way: wait is 2 over the part's 1, and
// size 5 is kept.
TEST(LayoutInclude, SplicesTheRootWithOwnKeysOverItAndChildrenAfter) {
    Files f;
    f.texts["part"] = R"({"settings": {"wait": 1, "size": 5},
        "root": {"type": "VBox", "name": "Part", "separation": 4,
                 "children": [{"type": "Label", "name": "A", "text": "a"}]}})";
    std::string screen = R"({"settings": {"include": "part", "wait": 2},
        "root": {"type": "Control", "name": "Root", "children": [
            {"include": "part", "name": "Mine", "visible": false,
             "children": [{"type": "Button", "name": "B"}]}]}})";
    auto layout = ui::parse_layout(screen, ui::Theme{}, f.reader());
    ui::Control* mine = layout.root->find("Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->kind, ui::Kind::VBox);
    EXPECT_FALSE(mine->visible);
    EXPECT_EQ(mine->separation, 4);
    ASSERT_EQ(mine->children().size(), 2u);
    EXPECT_EQ(mine->children()[0]->name, "A");
    EXPECT_EQ(mine->children()[1]->name, "B");
    // The part's root takes the place of the including node instead of being nested under it, and
    // its name was overridden, so nothing called "Part" remains.
    EXPECT_EQ(layout.root->find("Part"), nullptr);
    EXPECT_EQ(layout.settings, (json{{"wait", 2}, {"size", 5}}));
}

TEST(LayoutInclude, RefusesWhatItCannotReadSafely) {
    Files f;
    // This part includes itself through a child and "loop" does so through its settings. Both
    // would recurse without end if the depth were not limited.
    f.texts["self"] = R"({"root": {"type": "VBox", "children": [{"include": "self"}]}})";
    f.texts["loop"] = R"({"settings": {"include": "loop"}, "root": {}})";
    f.texts["bare"] = R"({"settings": {}})";
    f.texts["list"] = R"([1, 2])";
    // The second text is a fragment the error must contain, which shows that the right check
    // refused the input. "../theme" has to fail on its name: had it reached the reader, the
    // message would be "no layout ../theme", which does not contain "layout name".
    const std::pair<std::string, std::string> cases[] = {
        {R"({"root": {"include": "self"}})", "too deeply"},
        {R"({"settings": {"include": "loop"}, "root": {}})", "too deeply"},
        {R"({"root": {"include": "../theme"}})", "layout name"},
        {R"({"root": {"include": "a/b"}})", "layout name"},
        {R"({"root": {"include": ""}})", "layout name"},
        {R"({"root": {"include": 3}})", "include must be a text"},
        {R"({"root": {"include": "missing"}})", "no layout missing"},
        {R"({"root": {"include": "bare"}})", "no root"},
        {R"({"root": {"include": "list"}})", "must be an object"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            ui::parse_layout(text, ui::Theme{}, f.reader());
            ADD_FAILURE() << "built";
        } catch (const ui::LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // Without a reader an include is an error, not an empty node.
    EXPECT_THROW(ui::parse_layout(R"({"root": {"include": "self"}})", ui::Theme{}),
                 ui::LayoutError);
}

}  // namespace
