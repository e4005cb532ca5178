// A row mirrored for a right-to-left language runs right to left inside its own rectangle,
// wherever that rectangle sits on the canvas.

#include <gtest/gtest.h>

#include "platform/ui/layout_engine.h"
#include "platform/ui/layout_loader.h"

namespace {

class NoTextMeasurer : public ui::Measurer {
  public:
    ui::Vec2 text(const ui::Font&, std::string_view, float) override { return {0, 0}; }
    ui::Vec2 image(const std::string&) override { return {0, 0}; }
};

TEST(MirroredLayout, ARowMirrorsAboutItsOwnPlace) {
    struct Case {
        const char* what;
        float area_x;        // where the canvas area starts
        float outer_margin;  // the left margin of the box around the row
        float row_margin;    // the row's own left and right margins
    } cases[] = {
        {"at the canvas edge", 0, 0, 0},
        {"in an area further right", 250, 0, 0},
        {"inside a box with a margin", 0, 40, 0},
        {"with its own margins", 0, 0, 30},
        {"all three", 120, 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Theme theme;
        std::string m = std::to_string(c.outer_margin), r = std::to_string(c.row_margin);
        auto layout = ui::parse_layout(R"({"root": {"type": "VBox", "name": "Outer", "margin": [)" +
                                           m + R"(, 0, 0, 0],
                "children": [{"type": "HBox", "name": "Row", "mirror_rtl": true,
                              "margin": [)" +
                                           r + ", 0, " + r + R"(, 0], "min_size": [360, 50],
                "children": [{"name": "Caption", "min_size": [100, 50]},
                             {"type": "HBox", "name": "Number", "children": [
                                {"name": "Count", "min_size": [40, 50]},
                                {"name": "Of", "min_size": [60, 50]}]}]}]}})",
                                       theme);
        ui::Control& root = *layout.root;
        ui::Control& row = *root.find("Row");
        row.mirrored = true;
        NoTextMeasurer measurer;
        ui::layout(root, {c.area_x, 0, 360 + c.outer_margin + 2 * c.row_margin, 50}, measurer,
                   [](const ui::Control& k) { return k.text; });
        // The row's room for its children, right edge first.
        float left = row.rect.x + c.row_margin;
        float right = row.rect.x + row.rect.w - c.row_margin;
        EXPECT_FLOAT_EQ(row.rect.x, c.area_x + c.outer_margin);
        EXPECT_FLOAT_EQ(root.find("Caption")->rect.x, right - 100);
        EXPECT_FLOAT_EQ(root.find("Number")->rect.x, right - 200);
        // A row inside keeps its order: numbers read left to right in any language.
        EXPECT_FLOAT_EQ(root.find("Count")->rect.x, right - 200);
        EXPECT_FLOAT_EQ(root.find("Of")->rect.x, right - 160);
        EXPECT_GE(root.find("Number")->rect.x, left);
    }
}

}  // namespace
