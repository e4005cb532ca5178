// The options panel says when the browser refused to keep the save for good, and nowhere
// else: not on a desktop's disk, nor before the browser answered, nor once it agreed.

#include <gtest/gtest.h>

#include "headless_app.h"

namespace {

TEST(StorageNote, ShownOnlyWhenTheBrowserRefusedToKeepTheSave) {
    struct Case {
        std::optional<bool> kept;
        bool shown;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.kept ? (*c.kept ? "kept" : "refused") : "not asked");
        fixtures::HeadlessApp a;
        a.hp.files.kept = c.kept;
        a.open("MainMenu");
        a.app.press(a.get("Options"));
        a.frame();
        ui::Control& note = a.get("StorageNote");
        EXPECT_EQ(note.is_visible_in_tree(), c.shown);
        EXPECT_EQ(a.app.shown_text(note).empty(), false);
    }
}

}  // namespace
