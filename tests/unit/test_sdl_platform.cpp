// The SDL platform's pure parts: text runs and line breaks, typed letters, addresses,
// asset paths and the device identifier. None of it needs a display.

// Built only where the unit tests link the SDL platform (QUIZ_TESTS_WITH_SDL).
#ifdef QUIZ_TESTS_WITH_SDL

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/input.h"
#include "platform/sdl/machine_device_id.h"
#include "platform/sdl/physfs_assets.h"
#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/text_shaping.h"

namespace {

std::vector<std::string> run_texts(const platform::ShapedLine& l) {
    std::vector<std::string> out;
    for (auto& r : l.runs)
        out.push_back(r.text);
    return out;
}

TEST(SdlText, LatinLineIsOneLeftToRightRun) {
    auto l = platform::shape_line("LEVEL 12 - ÉDOUARD");
    EXPECT_FALSE(l.rtl);
    ASSERT_EQ(l.runs.size(), 1u);
    EXPECT_STREQ(l.runs[0].script, "Latn");
    EXPECT_FALSE(l.runs[0].rtl);
}

TEST(SdlText, ArabicLineRunsRightToLeftWithNumbersLeftToRight) {
    // "welcome 330 player": the number stays a left-to-right run, the gaps stay between runs.
    auto l = platform::shape_line("مرحبا 330 لاعب");
    EXPECT_TRUE(l.rtl);
    // Drawing order is left to right: the last logical word comes first.
    auto texts = run_texts(l);
    std::string joined;
    for (auto& t : texts)
        joined += "[" + t + "]";
    ASSERT_GE(texts.size(), 3u) << joined;
    EXPECT_EQ(texts.front(), "لاعب") << joined;
    EXPECT_EQ(texts.back().substr(0, std::string("مرحبا").size()), "مرحبا") << joined;
    for (auto& r : l.runs) {
        if (r.text.find("330") != std::string::npos) {
            EXPECT_FALSE(r.rtl) << joined;
            EXPECT_EQ(r.text, "330") << "the gaps belong to the Arabic side: " << joined;
        }
    }
    std::string all;
    for (auto& t : texts)
        all += t;
    EXPECT_EQ(all.size(), std::string("مرحبا 330 لاعب").size()) << "no byte lost or doubled";
}

TEST(SdlText, ScriptsOfIndicTextAndNeutrals) {
    struct Case {
        char32_t cp;
        const char* script;
    } cases[] = {{U'क', "Deva"}, {U'ক', "Beng"}, {U'ب', "Arab"},  {U'A', "Latn"},
                 {U'é', "Latn"}, {U'٣', "Latn"}, {U' ', nullptr}, {U',', nullptr}};
    for (auto& c : cases) {
        const char* s = platform::script_of(c.cp);
        EXPECT_STREQ(s ? s : "(neutral)", c.script ? c.script : "(neutral)")
            << static_cast<uint32_t>(c.cp);
    }
    auto l = platform::shape_line("स्तर 5");
    ASSERT_FALSE(l.runs.empty());
    EXPECT_STREQ(l.runs[0].script, "Deva");
    EXPECT_FALSE(l.rtl);
}

class SdlLines : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        std::ifstream in(std::string(QUIZ_SOURCE_DIR) + "/assets/fonts/OpenSans-Regular.ttf",
                         std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(bytes_.empty());
        font_ = TTF_OpenFontRW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())),
                               1, 40);
        ASSERT_NE(font_, nullptr);
    }
    void TearDown() override {
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    std::string bytes_;
    TTF_Font* font_ = nullptr;
};

TEST_F(SdlLines, WrapsAtSpacesWithinTheWidthAndLosesNoWord) {
    std::string text = "Guess the surnames of football players level by level";
    auto lines = platform::break_lines(font_, text, 300);
    ASSERT_GT(lines.size(), 1u);
    std::string rejoined;
    for (auto& l : lines) {
        EXPECT_LE(platform::line_width(font_, platform::shape_line(l)), 300) << l;
        EXPECT_NE(l.front(), ' ');
        EXPECT_NE(l.back(), ' ');
        rejoined += (rejoined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(rejoined, text);
}

TEST_F(SdlLines, NewlinesSplitAndNoWrapKeepsOneLinePerParagraph) {
    auto lines = platform::break_lines(font_, "ONE TWO\nTHREE", 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"ONE TWO", "THREE"}));
    // A word wider than the room stays whole on its own line.
    auto long_word = platform::break_lines(font_, "A SUPERCALIFRAGILISTIC B", 60);
    EXPECT_EQ(long_word, (std::vector<std::string>{"A", "SUPERCALIFRAGILISTIC", "B"}));
}

TEST(SdlKeys, TypedLettersBecomeCapitalKeyNames) {
    struct Case {
        const char* typed;
        std::vector<std::string> keys;
    } cases[] = {
        {"a", {"A"}}, {"Z", {"Z"}}, {"é", {"É"}},        {"ñü", {"Ñ", "Ü"}}, {"ÿ", {"Ÿ"}},
        {"ł", {"Ł"}}, {"ž", {"Ž"}}, {"1", {}},           {" ", {}},          {"÷", {}},
        {"\xff", {}}, {"ß", {}},    {"hi!", {"H", "I"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::letter_keys(c.typed), c.keys) << c.typed;
}

TEST(SdlBrowser, OnlyHttpAndHttpsAddressesOpen) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {{"https://en.wikipedia.org/wiki/X", true},
                 {"HTTP://example.com/", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://", false},
                 {"https:///path", false},
                 {"https://exa mple.com", false},
                 {"https://example.com/\n", false},
                 {"", false}};
    for (auto& c : cases)
        EXPECT_EQ(platform::is_http_address(c.url), c.ok) << c.url;
}

TEST(SdlAssets, PackPathsMapIntoTheirMountPoint) {
    EXPECT_EQ(platform::virtual_path("pg.zip:100.webp"), "pg.zip/100.webp");
    EXPECT_EQ(platform::virtual_path("assets/pics/check.webp"), "assets/pics/check.webp");
}

TEST(SdlDevice, IdentifierIsTrimmedAndFallsBackInOrder) {
    EXPECT_EQ(platform::trim_id("  abc123\n"), "abc123");
    EXPECT_EQ(platform::trim_id(" \n"), "");
    std::string dir = ::testing::TempDir();
    std::string empty = dir + "/empty-id", full = dir + "/machine-id";
    std::ofstream(empty) << "\n";
    std::ofstream(full) << "0123456789abcdef\n";
    platform::MachineDeviceId id({dir + "/missing", empty, full});
    EXPECT_EQ(id.device_id(), "0123456789abcdef");
    platform::MachineDeviceId host({dir + "/missing"});
    EXPECT_FALSE(host.device_id().empty()) << "the host name is the last resort";
}

}  // namespace

#endif  // QUIZ_TESTS_WITH_SDL
