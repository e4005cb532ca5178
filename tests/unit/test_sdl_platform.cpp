// The SDL platform's pure parts: text runs and line breaks, typed letters, addresses,
// asset paths and the device identifier. None of it needs a display.

// Built only where the unit tests link the SDL platform (QUIZ_TESTS_WITH_SDL).
#ifdef QUIZ_TESTS_WITH_SDL

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "offscreen_video.h"
#include "platform/sdl/first_pictures.h"
#include "platform/sdl/input.h"
#include "platform/sdl/machine_device_id.h"
#include "platform/sdl/physfs_assets.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_browser.h"
#include "platform/sdl/shapes.h"
#include "platform/sdl/text_shaping.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/ttf_fonts.h"
#include "puzzle/board.h"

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

TEST(SdlText, ArabicCaptionWithPriceKeepsTheDotBesideTheWords) {
    // "reveal a letter · 10": the dot and gaps take the line's direction, the price ends it.
    const std::string caption = "اكشف حرفاً · 10";
    auto l = platform::shape_line(caption);
    EXPECT_TRUE(l.rtl);
    auto texts = run_texts(l);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "10");  // drawn leftmost, where a right-to-left line ends
    EXPECT_EQ(texts[1], "اكشف حرفاً · ");
}

TEST(SdlText, ScriptsOfIndicTextAndNeutrals) {
    struct Case {
        char32_t cp;
        const char* script;
    } cases[] = {{U'क', "Deva"},  {U'ক', "Beng"},  {U'ب', "Arab"},  {U'A', "Latn"},
                 {U'é', "Latn"},  {U'٣', "Latn"},  {U' ', nullptr}, {U',', nullptr},
                 {U'।', nullptr}, {U'·', nullptr}, {U'×', nullptr}};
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

// The game's asset files as they lie in the source tree, counting what is read.
class SourceAssets : public platform::Assets {
  public:
    bool mount(const std::string&) override { return false; }
    bool exists(const std::string& path) const override { return read(path).has_value(); }
    std::optional<std::string> read(const std::string& path) const override {
        ++reads;
        std::ifstream in(std::string(QUIZ_SOURCE_DIR) + "/" + path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    mutable int reads = 0;
};

const std::string kBebas = "assets/fonts/BebasNeue-Regular.ttf";
const std::string kZcool = "assets/fonts/ZCOOLKuaiLe-Regular.ttf";
const std::string kKosugi = "assets/fonts/KosugiMaru-Regular.ttf";
const std::string kMangal = "assets/fonts/Mangal_Regular.ttf";
const std::string kHind = "assets/fonts/HindSiliguri-Regular.ttf";
const std::string kArial = "assets/fonts/arial.ttf";
// The faces the game hands the platform for characters a control's face lacks.
const platform::FallbackFaces kShippedFallback{kMangal, kHind, kKosugi, kZcool, kArial};

// "[text|face]" per run in drawing order; the control's own face shows as "own".
std::string faced(const platform::ShapedLine& l) {
    std::string out;
    for (auto& r : l.runs)
        out += "[" + r.text + "|" + (r.face.empty() ? "own" : r.face) + "]";
    return out;
}

class SdlFallback : public ::testing::Test {
  protected:
    SourceAssets assets_;
    platform::TtfFonts fonts_{assets_};
    void SetUp() override { fonts_.set_fallback_faces(kShippedFallback); }
    platform::ShapedLine line(const std::string& face, const std::string& text) {
        return fonts_.faced_line(face, text, platform::has_kana(text));
    }
};

TEST_F(SdlFallback, RunsTheDisplayFaceLacksGoToTheFaceOfTheirScript) {
    struct Case {
        std::string face, text, expected;
    } cases[] = {
        {kBebas, "LEVEL 12 - 330", "[LEVEL 12 - 330|own]"},
        {kBebas, "设置", "[设置|" + kZcool + "]"},
        // Han in a text with kana is Japanese: one face for the whole caption.
        {kBebas, "設定を開く", "[設定を開く|" + kKosugi + "]"},
        {kBebas, "स्तर पूरा", "[स्तर पूरा|" + kMangal + "]"},
        {kBebas, "স্তর সম্পূর্ণ।", "[স্তর সম্পূর্ণ।|" + kHind + "]"},
        {kBebas, "مرحبا بك", "[مرحبا بك|" + kArial + "]"},
        // Digits stay in the control's face between CJK characters.
        {kBebas, "第3关", "[第|" + kZcool + "][3|own][关|" + kZcool + "]"},
        {kBebas, "3/10 已猜中", "[3/10 |own][已猜中|" + kZcool + "]"},
        // Right to left: the number is drawn first, left of the words.
        {kBebas, "المستوى 12", "[12|own][المستوى |" + kArial + "]"},
        // A face that has the script keeps it.
        {kZcool, "设置 12", "[设置 12|own]"},
        {kArial, "مرحبا", "[مرحبا|own]"},
        {"assets/fonts/OpenSans-Regular.ttf", "Привет", "[Привет|own]"},
    };
    for (auto& c : cases)
        EXPECT_EQ(faced(line(c.face, c.text)), c.expected) << c.text;
}

TEST_F(SdlFallback, KanjiAloneFollowTheLanguageTheGameSpeaks) {
    // "pause": Han only, no kana; Chinese by default, Japanese when the game speaks Japanese.
    auto face_of = [&](const char* text) {
        const auto& b = fonts_.block(kBebas, 60, text, 0);
        return b.shaped.empty() || b.shaped[0].runs.empty() ? std::string()
                                                            : b.shaped[0].runs[0].face;
    };
    EXPECT_EQ(face_of("一時停止"), kZcool);
    fonts_.prefer_japanese(true);
    EXPECT_EQ(face_of("一時停止"), kKosugi);
    fonts_.prefer_japanese(false);
    EXPECT_EQ(face_of("一時停止"), kZcool);
}

TEST(SdlFallbackRuns, RightToLeftPiecesAreDrawnLastFirst) {
    // The own face has only 'a'; everything else is in the last-resort face.
    platform::GlyphProbe probe = [](const std::string& face, char32_t cp) {
        return face == "own.ttf" ? cp == 'a' : true;
    };
    platform::ShapedLine l;
    l.rtl = true;
    l.runs.push_back({"aab", "Arab", true, ""});
    platform::split_faces(l, "own.ttf", false, kShippedFallback, probe);
    EXPECT_EQ(faced(l), "[b|" + kArial + "][aa|own]");
    // A face that lacks a space hands it to the next face that has it.
    platform::ShapedLine gap;
    gap.runs.push_back({"a a", "Latn", false, ""});
    platform::split_faces(gap, "own.ttf", false, kShippedFallback, probe);
    EXPECT_EQ(faced(gap), "[a|own][ |" + kArial + "][a|own]");
}

TEST_F(SdlFallback, MeasuresMissingGlyphsInTheFallbackFace) {
    auto direct = fonts_.measure_text(kZcool, 60, "设置");
    auto under_bebas = fonts_.measure_text(kBebas, 60, "设置");
    ASSERT_GT(direct.w, 0);
    EXPECT_NEAR(under_bebas.w, direct.w, 1.0f);
    EXPECT_GE(under_bebas.h, direct.h - 1) << "the line is as tall as the face that draws it";
    // Mixed text: each piece in its own face, summed.
    float digit = fonts_.measure_text(kBebas, 60, "3").w;
    float han = fonts_.measure_text(kZcool, 60, "第关").w;
    EXPECT_NEAR(fonts_.measure_text(kBebas, 60, "第3关").w, digit + han, 2.0f);
    // Devanagari shaped in its face is narrower than its letters side by side would be.
    EXPECT_NEAR(fonts_.measure_text(kBebas, 50, "स्तर").w, fonts_.measure_text(kMangal, 50, "स्तर").w,
                1.0f);
}

TEST_F(SdlFallback, SizesClosedAtAScreenChangeMeasureTheSameAfterwardsWithoutRereading) {
    const std::string texts[] = {"LEVEL 12 - 330", "设置", "مرحبا بك", "स्तर पूरा"};
    std::vector<platform::Fonts::Size> before;
    for (const auto& t : texts)
        before.push_back(fonts_.measure_text(kBebas, 55, t));
    int reads = fonts_.face_reads();
    fonts_.close_sizes();
    for (size_t i = 0; i < std::size(texts); ++i) {
        // A wrap width of its own, so the measure is made anew and not taken from a cache.
        auto again = fonts_.block(kBebas, 55, texts[i], 5000);
        EXPECT_EQ(again.w, before[i].w) << texts[i];
        EXPECT_EQ(again.h, before[i].h) << texts[i];
        ASSERT_NE(fonts_.font(kBebas, 55), nullptr);
    }
    EXPECT_EQ(fonts_.face_reads(), reads);
}

TEST_F(SdlFallback, FallbackFacesAreReadOnlyWhenNeededAndOnce) {
    fonts_.measure_text(kBebas, 60, "LEVEL 1");
    EXPECT_EQ(fonts_.face_reads(), 1) << "Latin text needs no other face";
    fonts_.measure_text(kBebas, 60, "设置");
    fonts_.measure_text(kBebas, 40, "关卡");
    fonts_.measure_text(kZcool, 55, "设置");
    EXPECT_EQ(fonts_.face_reads(), 2);
    EXPECT_EQ(assets_.reads, 2);
}

TEST_F(SdlFallback, WrappedCjkLinesFitTheirWidthInTheFallbackFace) {
    std::string text = "猜出每位足球运动员的姓氏，一关接一关地前进";
    auto lines = fonts_.block(kBebas, 55, text, 400).lines;
    ASSERT_GT(lines.size(), 1u);
    std::string rejoined;
    for (auto& l : lines) {
        EXPECT_LE(fonts_.faced_width(kBebas, 55, line(kBebas, l)), 400) << l;
        rejoined += l;
    }
    EXPECT_EQ(rejoined, text);
}

// Draws text through the texture cache on a software renderer and reads it back.
class SdlFallbackDrawing : public SdlFallback {
  protected:
    void SetUp() override {
        SdlFallback::SetUp();
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 800, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        cache_.emplace(renderer_, assets_, fonts_);
    }
    void TearDown() override {
        cache_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (target_) SDL_FreeSurface(target_);
    }
    const platform::Texture& text(const std::string& face, int size, const std::string& text) {
        return cache_->text(ui::Font{face, size}, text, 0, ui::Align::Begin, 1.0f);
    }
    // The whole texture in white on black at the target's corner; the coverage of (x, y).
    std::function<int(int, int)> paint(const platform::Texture& t) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst{0, 0, t.tw, t.th};
        SDL_SetTextureColorMod(t.tex, 255, 255, 255);
        SDL_RenderCopy(renderer_, t.tex, nullptr, &dst);
        SDL_RenderPresent(renderer_);
        return [this, &t](int x, int y) -> int {
            if (x >= std::min(t.tw, target_->w) || y >= std::min(t.th, target_->h)) return 0;
            return static_cast<const uint32_t*>(target_->pixels)[y * (target_->pitch / 4) + x] &
                   0xFF;
        };
    }
    // The drawn texture's size and the sum of its coverage.
    struct Drawn {
        int w = 0, h = 0;
        long ink = 0;
    };
    Drawn draw(const std::string& face, int size, const std::string& words) {
        const platform::Texture& t = text(face, size, words);
        Drawn d{t.w, t.h, 0};
        if (!t.tex) return d;
        auto coverage = paint(t);
        for (int y = 0; y < t.th; ++y)
            for (int x = 0; x < t.tw; ++x)
                d.ink += coverage(x, y);
        return d;
    }
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::optional<platform::TextureCache> cache_;
};

TEST_F(SdlFallbackDrawing, DrawsWhatItMeasuredWithTheGlyphsOfTheFallbackFace) {
    struct Case {
        std::string face, text, own;
    } cases[] = {{kBebas, "设置", kZcool},
                 {kBebas, "स्तर पूरा", kMangal},
                 {kBebas, "স্তর", kHind},
                 {kBebas, "مرحبا بك", kArial}};
    for (auto& c : cases) {
        Drawn under = draw(c.face, 55, c.text);
        Drawn own = draw(c.own, 55, c.text);
        auto measured = fonts_.measure_text(c.face, 55, c.text);
        EXPECT_EQ(under.w, static_cast<int>(measured.w)) << c.text;
        EXPECT_EQ(under.h, static_cast<int>(measured.h)) << c.text;
        ASSERT_GT(own.ink, 0) << c.text;
        // The same glyphs, not the display face's empty boxes.
        EXPECT_NEAR(static_cast<double>(under.ink), static_cast<double>(own.ink),
                    0.02 * static_cast<double>(own.ink))
            << c.text;
    }
}

// The coverage SDL_ttf itself gives a line's runs, each in the face that draws it: all of
// their ink, whatever the faces' ascents and descents say.
long direct_ink(platform::TtfFonts& fonts, const std::string& face, int size,
                const std::string& text) {
    long ink = 0;
    for (auto& run : fonts.faced_line(face, text, false).runs) {
        TTF_Font* f = fonts.run_font(face, size, run);
        platform::apply_run(f, run);
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                ink += static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] >> 24;
        SDL_FreeSurface(s);
    }
    return ink;
}

// A long paste into a field that shows its last lines: only those lines become a texture,
// not one taller than a phone's GPU takes.
TEST_F(SdlFallbackDrawing, AFieldsLastLinesAloneAreDrawn) {
    std::string code;
    for (int i = 0; i < 400; ++i)
        code += "MW1GT " + std::to_string(1000 + i) + " ";
    const float wrap = 300;
    const platform::Texture& whole =
        cache_->text(ui::Font{kArial, 40}, code, wrap, ui::Align::Begin, 1.0f);
    const platform::Texture& last =
        cache_->text(ui::Font{kArial, 40}, code, wrap, ui::Align::Begin, 1.0f, 3);
    auto three_lines = fonts_.measure_text(kArial, 40, "X\nX\nX");
    ASSERT_NE(last.tex, nullptr);
    EXPECT_EQ(last.h, static_cast<int>(three_lines.h));
    EXPECT_GT(whole.h, 50 * last.h);
    EXPECT_LE(last.w, whole.w);
    // Fewer lines than asked for: the text as it is.
    const platform::Texture& short_one =
        cache_->text(ui::Font{kArial, 40}, "MW1GT 1000", wrap, ui::Align::Begin, 1.0f, 3);
    EXPECT_EQ(short_one.h, static_cast<int>(fonts_.measure_text(kArial, 40, "X").h));
}

TEST_F(SdlFallbackDrawing, KeepsTheInkThatReachesBeyondTheFacesLineBox) {
    // Dots and tails below the fallback face's descent, accents above the display face's
    // ascent, harakat above and letters below at once; a line of two faces; two lines.
    struct Case {
        std::string face;
        int size;
        std::string text;
    } cases[] = {{kBebas, 60, "تم النسخ"},           {kBebas, 30, "التالي بعد"},
                 {kBebas, 110, "خمسة اليوم"},        {kBebas, 60, "DIÁRIO"},
                 {kArial, 60, "أُضيف تحدٍّ يومي واحد"}, {kBebas, 56, "خمّن 80 لاعباً"},
                 {kBebas, 60, "SEQUÊNCIA\nتم النسخ"}};
    for (auto& c : cases) {
        Drawn drawn = draw(c.face, c.size, c.text);
        long whole = 0;
        size_t at = 0;
        while (at <= c.text.size()) {
            size_t nl = std::min(c.text.find('\n', at), c.text.size());
            whole += direct_ink(fonts_, c.face, c.size, c.text.substr(at, nl - at));
            at = nl + 1;
        }
        ASSERT_GT(whole, 0) << c.text;
        EXPECT_NEAR(static_cast<double>(drawn.ink), static_cast<double>(whole),
                    0.01 * static_cast<double>(whole))
            << c.text;
        // The layout's room is still the faces' line box, whatever the ink does.
        EXPECT_EQ(drawn.h, static_cast<int>(fonts_.measure_text(c.face, c.size, c.text).h))
            << c.text;
    }
}

TEST_F(SdlFallbackDrawing, AccentsAboveTheAscentLeaveTheLineOnItsBaseline) {
    // The lowest ink of capitals is the baseline; an accent above the face's ascent must not
    // move it.
    struct Case {
        std::string accented, plain;
    } cases[] = {{"DIÁRIO", "DIARIO"}, {"SEQUÊNCIA ATUAL", "SEQUENCIA ATUAL"}, {"ÉTÉ 5", "ETE 5"}};
    auto baseline = [&](const std::string& words) {
        const platform::Texture& t = text(kBebas, 60, words);
        int lowest = -1;
        if (!t.tex) return lowest;
        auto coverage = paint(t);
        for (int y = 0; y < t.th; ++y)
            for (int x = 0; x < t.tw; ++x)
                if (coverage(x, y) > 128) lowest = y;
        return lowest - t.above;
    };
    for (auto& c : cases) {
        int accented = baseline(c.accented);
        ASSERT_GT(accented, 0) << c.accented;
        EXPECT_EQ(accented, baseline(c.plain)) << c.accented;
    }
}

// The first frame's pictures, decoded ahead on workers, come out as the same pixels as
// when each is decoded as it is drawn: drawn on a software renderer and read back. The ways
// a picture reaches the cache: decoded as drawn, decoded ahead by the frame, or decoded
// before the cache existed, at the size the last run drew it or at a size gone stale.
class SdlImagesAhead : public SdlFallback {
  protected:
    enum class Way { AsDrawn, InTheFrame, Early, EarlyStale };
    struct Drawn {
        std::vector<uint32_t> pixels;
        int taken_early = 0;
    };
    Drawn draw(Way way, const std::string& path, SDL_FPoint drawn) {
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, 600, 1000, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        Drawn out;
        {
            platform::TextureCache cache(renderer, assets_, fonts_);
            auto size = [drawn](float iw, float ih) {
                float k = std::max(drawn.x / iw, drawn.y / ih);
                return SDL_FPoint{iw * k, ih * k};
            };
            if (way == Way::InTheFrame) cache.decode_ahead(path, size);
            if (way == Way::Early || way == Way::EarlyStale) {
                // The size the texture gets when drawn, as the last run noted it.
                auto bytes = assets_.read(path);
                SDL_Surface* own =
                    bytes
                        ? IMG_Load_RW(
                              SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)
                        : nullptr;
                EXPECT_NE(own, nullptr) << path;
                if (!own) return out;
                SDL_FPoint at = size(static_cast<float>(own->w), static_cast<float>(own->h));
                platform::FirstPicture noted{
                    path, std::min(own->w, static_cast<int>(std::ceil(at.x - 0.01f))),
                    std::min(own->h, static_cast<int>(std::ceil(at.y - 0.01f)))};
                SDL_FreeSurface(own);
                if (way == Way::EarlyStale) noted.w = std::max(1, noted.w - 7);
                platform::PicturesAhead ahead;
                ahead.start(assets_, noted);
                EXPECT_EQ(ahead.size(), 1u);
                ahead.wait();
                cache.take(std::move(ahead));
            }
            const platform::Texture& t = cache.image(path, size);
            EXPECT_NE(t.tex, nullptr) << path;
            SDL_SetRenderDrawColor(renderer, 8, 36, 23, 255);
            SDL_RenderClear(renderer);
            SDL_FRect dst{3, 5, drawn.x, drawn.y};
            if (t.tex) SDL_RenderCopyF(renderer, t.tex, nullptr, &dst);
            SDL_RenderPresent(renderer);
            auto* px = static_cast<const uint32_t*>(target->pixels);
            out.pixels.assign(px, px + target->pitch / 4 * target->h);
            out.taken_early = cache.taken_early();
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
        return out;
    }
};

TEST_F(SdlImagesAhead, DecodedAheadTheyDrawTheSamePixels) {
    struct Case {
        std::string path;
        SDL_FPoint drawn;
    } cases[] = {{"assets/pics/background.webp", {540, 960}},
                 {"assets/pics/splash.webp", {380, 380}},
                 {"assets/pics/logo.webp", {400, 400}},
                 {"assets/pics/coin.webp", {37.5f, 41.2f}}};
    for (const Case& c : cases) {
        Drawn as_drawn = draw(Way::AsDrawn, c.path, c.drawn);
        for (Way way : {Way::InTheFrame, Way::Early, Way::EarlyStale}) {
            Drawn ahead = draw(way, c.path, c.drawn);
            ASSERT_EQ(as_drawn.pixels.size(), ahead.pixels.size());
            EXPECT_TRUE(as_drawn.pixels == ahead.pixels) << c.path << " way " << int(way);
            // An early decode is taken only when it was made for the size drawn.
            EXPECT_EQ(ahead.taken_early, way == Way::Early ? 1 : 0) << c.path;
        }
    }
}

TEST(SdlFirstPictures, TheListReadsBackAndAnythingElseReadsAsNone) {
    std::vector<platform::FirstPicture> two{{"assets/pics/background.webp", 540, 960},
                                            {"pg.zip:100.webp", 1, 16384}};
    std::string good = platform::first_pictures_text(two);
    EXPECT_EQ(platform::parse_first_pictures(good), two);
    EXPECT_TRUE(platform::parse_first_pictures(platform::first_pictures_text({})).empty());

    std::string head = platform::first_pictures_text({});
    std::string many = head;
    for (int i = 0; i < 17; ++i)
        many += "assets/pics/p" + std::to_string(i) + ".webp 10 10\n";
    struct Case {
        const char* why;
        std::string text;
    } bad[] = {
        {"empty", ""},
        {"another header", "surname-quiz first frame 2\nassets/a.webp 1 1\n"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a side of 0", head + "assets/a.webp 0 5\n"},
        {"a side too large", head + "assets/a.webp 5 16385\n"},
        {"a negative side", head + "assets/a.webp -5 5\n"},
        {"a side with more after it", head + "assets/a.webp 5 5x\n"},
        {"one side", head + "assets/a.webp 5\n"},
        {"three sides", head + "assets/a.webp 5 5 5\n"},
        {"a step up", head + "assets/../secret 5 5\n"},
        {"from the root", head + "/etc/passwd 5 5\n"},
        {"a space in the path", head + "assets/a b.webp 5 5\n"},
        {"a control character", head + "assets/a\tb.webp 5 5\n"},
        {"too many", many},
        {"too long", head + std::string(5000, 'a') + " 5 5\n"},
    };
    for (const Case& c : bad) {
        auto got = platform::parse_first_pictures(c.text);
        EXPECT_TRUE(got.empty()) << c.why;
        // A bad line after good ones costs the whole list: nothing of a damaged file is used.
        if (c.text.rfind(head, 0) == 0 && c.text.size() > head.size()) {
            auto after_good = platform::parse_first_pictures(good + c.text.substr(head.size()));
            EXPECT_TRUE(after_good.empty()) << c.why;
        }
    }
}

// A rounded picture is drawn wherever it stands: a rounding error in a corner's texture
// coordinate must not make SDL refuse the whole picture, as it did for the left column of
// the level screen in the browser.
TEST(SdlShapes, RoundedPicturesAreDrawnAtEveryPosition) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1100, 1100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, red);
    platform::ShapeBatch shapes(renderer);
    struct Case {
        SDL_FRect r;
        float radius;
    } cases[] = {
        {{256, 503, 233, 233}, 23.8f},              // the level screen's left column
        {{317.3f, 465.1f, 436.3f, 436.3f}, 37.7f},  // the player's portrait
        {{583, 503, 233, 233}, 23.8f},              // the right column, drawn before the fix too
        {{0.5f, 0.5f, 99.7f, 61.3f}, 30.0f},
        {{731.9f, 12.2f, 340.1f, 340.1f}, 170.05f},
    };
    for (const Case& c : cases) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        shapes.picture(c.r, c.radius, tex, SDL_Rect{0, 0, 8, 8}, 8, 8, 255);
        SDL_RenderPresent(renderer);
        int x = static_cast<int>(c.r.x + c.r.w / 2), y = static_cast<int>(c.r.y + c.r.h / 2);
        Uint32 px = static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
        Uint8 pr = 0, pg = 0, pb = 0;
        SDL_GetRGB(px, target->format, &pr, &pg, &pb);
        EXPECT_EQ(pr, 255) << "picture at " << c.r.x << "," << c.r.y << " size " << c.r.w;
        EXPECT_EQ(pg, 0) << "picture at " << c.r.x << "," << c.r.y;
    }
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(red);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// An opaque picture has no pixel that lets what is under it show; nothing else counts.
TEST(SdlPictures, OnlyPicturesWithEveryPixelOpaqueCountAsOpaque) {
    struct Case {
        const char* what;
        Uint32 format;
        Uint8 one_alpha;  // the alpha of one pixel, where the format has alpha
        bool keyed, opaque;
    } cases[] = {
        {"no alpha channel", SDL_PIXELFORMAT_RGB24, 255, false, true},
        {"alpha 255 everywhere", SDL_PIXELFORMAT_ARGB8888, 255, false, true},
        {"alpha 255 everywhere, other order", SDL_PIXELFORMAT_ABGR8888, 255, false, true},
        {"one pixel at 254", SDL_PIXELFORMAT_ARGB8888, 254, false, false},
        {"one pixel clear", SDL_PIXELFORMAT_ABGR8888, 0, false, false},
        {"a colour key", SDL_PIXELFORMAT_RGB24, 255, true, false},
        {"a palette", SDL_PIXELFORMAT_INDEX8, 255, false, false},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 7, 5, 32, c.format);
        ASSERT_NE(s, nullptr) << c.what;
        if (!SDL_ISPIXELFORMAT_INDEXED(c.format)) {
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
            if (s->format->Amask) {
                SDL_Rect one{6, 4, 1, 1};  // the last pixel, so a scan must reach it
                SDL_FillRect(s, &one, SDL_MapRGBA(s->format, 10, 200, 30, c.one_alpha));
            }
        }
        if (c.keyed) SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 1, 2, 3));
        EXPECT_EQ(platform::every_pixel_opaque(s), c.opaque) << c.what;
        SDL_FreeSurface(s);
    }
}

// What an opaque picture covering the whole canvas hides is not drawn; whenever any pixel
// of the canvas could show through, it is. Drawn by the game's renderer in a window of SDL's
// offscreen driver, read back from the PNG it writes.
class SdlCoveringPicture : public SdlFallback {
  protected:
    struct Drawn {
        uint64_t hidden = 0;
        SDL_Color corner{}, middle{}, bottom{};
    };
    static constexpr int kW = 108, kH = 192;
    void SetUp() override {
        SdlFallback::SetUp();
        video_.emplace();
    }
    void TearDown() override { video_.reset(); }
    // Root: red, then the picture over the whole canvas, changed by how.
    Drawn draw(const std::function<void(ui::Control& root, ui::Control& picture)>& how) {
        Drawn out;
        ui::Control root(ui::Kind::Control, "Root");
        root.style.bg = ui::Color{255, 0, 0, 255};
        root.rect = {0, 0, 1080, 1920};
        ui::Control& holder = root.add(ui::Kind::Control, "Holder");
        holder.rect = root.rect;
        ui::Control& picture = holder.add(ui::Kind::TextureRect, "Picture");
        picture.image = "assets/pics/background.webp";
        picture.image_cover = true;
        picture.rect = root.rect;
        how(root, picture);
        std::string png = testing::TempDir() + "covering.png";
        {
            platform::Renderer renderer(assets_, fonts_, {1080, 1920}, ui::Theme{},
                                        platform::WindowOptions{kW, kH, "test", nullptr});
            EXPECT_TRUE(renderer.save_png(
                root, [](const ui::Control&) { return std::string(); }, png));
            out.hidden = renderer.controls_hidden();
        }
        SDL_Surface* shot = IMG_Load(png.c_str());
        EXPECT_NE(shot, nullptr);
        if (!shot) return out;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        auto at = [rgba](int x, int y) {
            Uint32 px = static_cast<const Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x];
            SDL_Color c{};
            SDL_GetRGBA(px, rgba->format, &c.r, &c.g, &c.b, &c.a);
            return c;
        };
        out.corner = at(3, 3);
        out.middle = at(kW / 2, kH / 2);
        // A few rows in: the root's edge is smoothed.
        out.bottom = at(kW / 2, kH - 4);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
        return out;
    }
    std::optional<fixtures::OffscreenVideo> video_;
};

TEST_F(SdlCoveringPicture, HidesWhatIsUnderItOnlyWhenNothingCanShowThrough) {
    auto red = [](SDL_Color c) { return c.r == 255 && c.g == 0 && c.b == 0; };
    Drawn covered = draw([](ui::Control&, ui::Control&) {});
    // The root's face and the holder's are under the picture.
    EXPECT_EQ(covered.hidden, 2u);
    EXPECT_FALSE(red(covered.corner));
    EXPECT_FALSE(red(covered.middle));

    struct Case {
        const char* what;
        std::function<void(ui::Control&, ui::Control&)> how;
        bool corner_red;  // where the root shows through: near the top left corner, or else
                          // near the bottom edge's middle
    } cases[] = {
        {"a margin", [](ui::Control&, ui::Control& p) { p.margin[0] = 60; }, true},
        {"rounded corners", [](ui::Control&, ui::Control& p) { p.style.picture_radius = 200; },
         true},
        {"smaller than the canvas",
         [](ui::Control&, ui::Control& p) {
             p.rect = {60, 60, 1020, 1860};
         },
         true},
        {"moved",
         [](ui::Control&, ui::Control& p) {
             p.nudge = {40, 0};
         },
         true},
        {"in a moving parent", [](ui::Control&, ui::Control& p) { p.parent()->zoom = 0.5f; }, true},
        {"in a clipping parent",
         [](ui::Control&, ui::Control& p) {
             p.parent()->clip = true;
             p.parent()->rect = {0, 0, 1080, 1000};
         },
         false},
        {"letterboxed, not cover",
         [](ui::Control&, ui::Control& p) {
             p.image_cover = false;
             p.rect = {0, 0, 1080, 1080};
         },
         false},
        {"with see-through pixels",
         [](ui::Control&, ui::Control& p) { p.image = "assets/pics/coin.webp"; }, true},
        {"hidden", [](ui::Control&, ui::Control& p) { p.visible = false; }, true},
    };
    for (const Case& c : cases) {
        Drawn d = draw(c.how);
        EXPECT_EQ(d.hidden, 0u) << c.what;
        EXPECT_TRUE(red(c.corner_red ? d.corner : d.bottom)) << c.what;
    }
}

TEST(SdlLineBreaks, ClosingMarksNeverBeginALineNorOpeningBracketsEndOne) {
    // Ten units a character, five characters to a line.
    platform::LineWidth width = [](std::string_view line) {
        return 10 * static_cast<int>(puzzle::characters(line).size());
    };
    auto lines = platform::break_lines(width, "あいうえお。かきくけこ", 50);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "あいうえ");
    EXPECT_EQ(lines[1], "お。かきく");
    EXPECT_EQ(lines[2], "けこ");
    auto quoted = platform::break_lines(width, "あいうえ「かきくけ」", 50);
    for (auto& l : quoted) {
        EXPECT_NE(l.substr(l.size() - 3), "「") << l;
        EXPECT_NE(l.substr(0, 3), "」") << l;
    }
}

TEST(SdlKeys, TypedLettersBecomeCapitalKeyNames) {
    struct Case {
        const char* typed;
        std::vector<std::string> keys;
    } cases[] = {
        {"a", {"A"}}, {"Z", {"Z"}}, {"é", {"É"}}, {"ñü", {"Ñ", "Ü"}},  {"ÿ", {"Ÿ"}},
        {"ł", {"Ł"}}, {"ž", {"Ž"}}, {"1", {}},    {" ", {" "}},        {"-", {"-"}},
        {"÷", {}},    {"\xff", {}}, {"ß", {}},    {"hi!", {"H", "I"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::letter_keys(c.typed), c.keys) << c.typed;
}

TEST(SdlKeys, TheKeysThatMoveTheRingAndPressHaveTheirNames) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        const char* name;
    } cases[] = {
        {SDLK_TAB, KMOD_NONE, "Tab"},         {SDLK_TAB, KMOD_LSHIFT, "Shift+Tab"},
        {SDLK_TAB, KMOD_RSHIFT, "Shift+Tab"}, {SDLK_RETURN, KMOD_NONE, "Enter"},
        {SDLK_KP_ENTER, KMOD_NONE, "Enter"},  {SDLK_SPACE, KMOD_NONE, "Space"},
        {SDLK_UP, KMOD_NONE, "Up"},           {SDLK_DOWN, KMOD_NONE, "Down"},
        {SDLK_LEFT, KMOD_NONE, "Left"},       {SDLK_RIGHT, KMOD_NONE, "Right"},
        {SDLK_a, KMOD_NONE, nullptr},         {SDLK_ESCAPE, KMOD_NONE, nullptr},
    };
    for (auto& c : cases) {
        SDL_Keysym k{};
        k.sym = c.sym;
        k.mod = c.mod;
        const char* got = platform::moving_key(k);
        EXPECT_STREQ(got ? got : "none", c.name ? c.name : "none") << c.sym;
    }
}

// With no display SDL would pick a driver that shows nothing; the game then refuses to run.
TEST(SdlWindow, ADriverThatShowsNothingCountsOnlyWhenAskedFor) {
    struct Case {
        const char* driver;
        const char* asked_for;
        bool shows;
    } cases[] = {
        {"x11", nullptr, true},    {"wayland", nullptr, true},  {"offscreen", nullptr, false},
        {"dummy", nullptr, false}, {"evdev", nullptr, false},   {"offscreen", "offscreen", true},
        {"dummy", "DUMMY", true},  {"offscreen", "x11", false}, {nullptr, nullptr, true}};
    for (auto& c : cases)
        EXPECT_EQ(platform::shows_a_window(c.driver, c.asked_for), c.shows)
            << (c.driver ? c.driver : "none") << " asked " << (c.asked_for ? c.asked_for : "-");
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
