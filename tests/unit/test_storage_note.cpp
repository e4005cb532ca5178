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

namespace {

// A browser's storage that refuses, later, what was told kept: the save's notice says so at
// once, without waiting for the player's next move, and says when it is kept again.
TEST(StorageChange, ARefusalAfterTheWriteIsToldAndSoIsItsEnd) {
    fixtures::HeadlessApp a;
    a.run(1);
    a.app.press(a.get("Ok"));
    a.run(3);
    ASSERT_EQ(a.screen(), "MainMenu");
    a.run(5);  // any notice of the first save gone
    auto notice = [&]() -> std::string {
        ui::Control* text = a.find("SaveNoticeText");
        return text && text->is_visible_in_tree() ? a.app.shown_text(*text) : "";
    };
    EXPECT_EQ(notice(), "");
    a.hp.files.fail_with = platform::FileProblem::Full;
    a.hp.files.storage_change = false;
    a.frame();
    a.frame();
    EXPECT_NE(notice().find(a.app.translator().tr("save.reason.full")), std::string::npos)
        << notice();
    a.hp.files.fail_with = platform::FileProblem::None;
    a.hp.files.storage_change = true;
    a.frame();
    a.frame();
    EXPECT_EQ(notice(), a.app.translator().tr("save.again"));
}

}  // namespace
