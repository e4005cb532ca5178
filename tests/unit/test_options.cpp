// The player's options file and what the choices do: text drawn larger, motions held still.

#include <gtest/gtest.h>

#include "headless_app.h"
#include "platform/headless/headless.h"
#include "platform/ui/motion.h"
#include "shell/options.h"

namespace {

using shell::Options;
using shell::TextSize;

TEST(Options, FileContentsAreReadMemberByMember) {
    struct Case {
        const char* file;
        TextSize size;
        bool reduced_motion;
        bool relaxed;
        bool complains;
    };
    const Case cases[] = {
        {R"({"text_size":"largest","reduced_motion":true,"relaxed_time_attack":true})",
         TextSize::Largest, true, true, false},
        {R"({"text_size":"large"})", TextSize::Large, false, false, false},
        // A strange member leaves the others as chosen.
        {R"({"text_size":"huge","relaxed_time_attack":true})", TextSize::Normal, false, true,
         false},
        {R"({"text_size":3,"reduced_motion":"yes"})", TextSize::Normal, false, false, false},
        {"[1,2]", TextSize::Normal, false, false, true},
        {"{broken", TextSize::Normal, false, false, true},
        {"", TextSize::Normal, false, false, true},
    };
    for (const Case& c : cases) {
        headless::MemoryFiles files;
        headless::RecordingConsole console;
        files.files[Options::kFileName] = c.file;
        Options options(files, console, false);
        options.load();
        EXPECT_EQ(options.text_size(), c.size) << c.file;
        EXPECT_EQ(options.reduced_motion(), c.reduced_motion) << c.file;
        EXPECT_EQ(options.relaxed_time_attack(), c.relaxed) << c.file;
        EXPECT_EQ(!console.lines.empty(), c.complains) << c.file;
    }
}

TEST(Options, AnOversizedFileIsRefusedAndTheDefaultsHold) {
    headless::MemoryFiles files;
    headless::RecordingConsole console;
    files.files[Options::kFileName] =
        R"({"text_size":"largest","pad":")" + std::string(Options::kMaxBytes, 'x') + R"("})";
    Options options(files, console, false);
    options.load();
    EXPECT_EQ(options.text_size(), TextSize::Normal);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_TRUE(console.lines[0].error);
}

TEST(Options, TheSystemsReducedMotionHoldsUntilThePlayerChooses) {
    headless::MemoryFiles files;
    headless::RecordingConsole console;
    Options options(files, console, true);
    options.load();
    EXPECT_TRUE(options.reduced_motion());
    // Saving another choice does not turn the system's preference into the player's own.
    options.set_text_size(TextSize::Large);
    EXPECT_EQ(files.content(Options::kFileName)->find("reduced_motion"), std::string::npos);
    options.set_reduced_motion(false);
    Options again(files, console, true);
    again.load();
    EXPECT_FALSE(again.reduced_motion());
    EXPECT_EQ(again.text_size(), TextSize::Large);
}

TEST(Options, AFailedSaveKeepsTheChoiceForThisRun) {
    headless::MemoryFiles files;
    headless::RecordingConsole console;
    files.fail_with = platform::FileProblem::Full;
    Options options(files, console, false);
    options.set_relaxed_time_attack(true);
    EXPECT_TRUE(options.relaxed_time_attack());
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].text.find("Cannot save the options"), std::string::npos);
}

TEST(Options, TheAppStartsFromTheSystemsPreferenceAndTheFile) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    hp.control.reduced_motion = true;
    hp.files.files[Options::kFileName] = R"({"text_size":"largest"})";
    game::Game app(hp.platform);
    app.start();
    EXPECT_TRUE(app.options().reduced_motion());
    // Every caption of the screen is measured and drawn at the larger size.
    app.frame();
    app.screen()->root().walk([](ui::Control& c) { EXPECT_FLOAT_EQ(c.text_scale, 1.4f); });
}

TEST(ReducedMotion, MotionsHoldStillButTheirColourAndRisenNumberShow) {
    ui::Control c(ui::Kind::Label, "Coins");
    auto red = ui::parse_color("#d64545");
    for (ui::Motion m : {ui::Motion::Shake, ui::Motion::Pulse, ui::Motion::Rise}) {
        ui::play(c, m, 1'000'000, 1.0, red);
        for (int64_t at : {1'100'000, 1'300'000, 1'500'000, 1'900'000}) {
            ui::advance_motions(c, at, true);
            EXPECT_EQ(c.nudge.x, 0);
            EXPECT_EQ(c.nudge.y, 0);
            EXPECT_EQ(c.zoom, 1);
            EXPECT_EQ(c.opacity, 1);
            EXPECT_EQ(c.tint, red);
            EXPECT_TRUE(c.visible);
        }
        ui::advance_motions(c, 2'100'000, true);
        EXPECT_FALSE(c.tint);
        EXPECT_EQ(c.visible, m != ui::Motion::Rise);
        c.visible = true;
    }
    // The same motions move when nobody asked for less.
    ui::play(c, ui::Motion::Shake, 0, 1.0);
    ui::advance_motions(c, 100'000, false);
    EXPECT_NE(c.nudge.x, 0);
}

}  // namespace
