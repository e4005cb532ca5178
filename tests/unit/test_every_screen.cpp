// Every screen opens on its own layout, and every layout file builds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless_app.h"
#include "platform/ui/layout_loader.h"

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Opens the screen on a record where every player is guessed, as a full game would be.
void open_screen(const std::string& name) {
    fixtures::HeadlessApp t;
    t.guess(10, 339);
    t.app.global().chosen_level = 12;
    t.app.global().chosen_index = 3;
    t.open(name);
    ASSERT_NE(t.app.screen(), nullptr);
    // Run a few seconds of frames so per-frame updates and timers touch their controls too.
    t.run(5);
}

TEST(EveryScreen, OpensOnItsLayout) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    auto names = app.screens().names();
    ASSERT_GE(names.size(), 8u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(open_screen(name));
    }
}

TEST(EveryLayout, Builds) {
    auto dir = std::filesystem::path(QUIZ_SOURCE_DIR) / "assets/layouts";
    ui::Theme theme = ui::parse_theme(slurp(dir / "theme.json"));
    int built = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json" || entry.path().filename() == "theme.json")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string text = slurp(entry.path());
        // Shared fragments have no screen of their own but must build all the same.
        auto include = [&dir](const std::string& n) { return slurp(dir / (n + ".json")); };
        EXPECT_NO_THROW(ui::parse_layout(text, theme, include));
        ++built;
    }
    EXPECT_GT(built, 0);
}

}  // namespace
