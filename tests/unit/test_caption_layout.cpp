// Every caption on every button of every screen, in every language, laid out with the real
// faces at the width the renderer wraps it: a line may end only between words (at a space,
// or at the zero-width space that marks a word's end in Japanese and Chinese), and a price
// never stands alone on a line. Every label, title and caption fits its line: no text is
// wider than the room its control has, and no control reaches out of the box around it.
// And the daily's question counter reads as one "3/5".
// Built only where the unit tests link the SDL platform (QUIZ_TESTS_WITH_SDL).
#ifdef QUIZ_TESTS_WITH_SDL

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/sdl/ttf_fonts.h"
#include "platform/ui/layout_engine.h"

namespace {

constexpr std::string_view kZeroWidthSpace = "\u200b";

// The headless platform with the real faces, so lines break as they are drawn.
struct RealFontPlatform {
    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    platform::TtfFonts fonts{hp.assets};
    platform::Platform platform{hp.clock,   hp.random,  hp.files,    hp.device,    hp.assets,
                                hp.sound,   hp.browser, hp.console,  hp.http,      hp.ads,
                                hp.control, fonts,      hp.calendar, hp.clipboard, hp.text_input};
};

bool is_break_space(const std::string& gap) {
    return gap.find(' ') != std::string::npos || gap.find('\n') != std::string::npos ||
           gap.find(kZeroWidthSpace) != std::string::npos;
}

// A line that holds nothing but a price and the marks around it ("· 20", "・20").
bool is_lone_price(std::string line) {
    for (const char* mark : {"\u00a0", "\u00b7", "\u30fb", "\u2022", " "})
        for (size_t at; (at = line.find(mark)) != std::string::npos;)
            line.erase(at, std::string(mark).size());
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

// What is wrong with the lines a caption broke into, or "" when nothing is.
std::string fault(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The zero-width marks stay in the lines; compare without them.
        const std::string& line = lines[i];
        if (line.empty()) continue;
        size_t found = text.find(line, at);
        if (found == std::string::npos) return "line \"" + line + "\" is not in the caption";
        bool after_mark = i > 0 && lines[i - 1].ends_with(kZeroWidthSpace);
        if (i > 0 && !after_mark && !is_break_space(text.substr(at, found - at)))
            return "breaks inside a word before \"" + line + "\"";
        if (lines.size() > 1 && is_lone_price(line))
            return "leaves the price \"" + line + "\" alone on a line";
        at = found + line.size();
    }
    return "";
}

class CaptionLayout : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }

    // Checks every visible text of the current screen: button captions break between
    // words, and every text fits its line.
    void check(shell::App& app, RealFontPlatform& p, const std::string& where) {
        app.layout_now();
        app.screen()->root().walk([&](ui::Control& c) {
            if (c.kind == ui::Kind::TextField || !c.is_visible_in_tree() || !c.font) return;
            std::string text = app.shown_text(c);
            if (text.empty()) return;
            bool button = c.kind == ui::Kind::Button;
            float pads = button ? 2 * ui::kButtonPadX : 0;
            float wrap =
                c.wrap ? std::max(0.0f, c.min_size.x - c.margin[0] - c.margin[2] - pads) : 0;
            const auto& block = p.fonts.block(c.font->file, c.font->size, text, wrap);
            std::string label = where + " " + c.name + ": \"" + text + "\"";
            if (button) {
                EXPECT_EQ(fault(text, block.lines), "") << label;
            }
            EXPECT_EQ(overflow(c, block.w + pads), "") << label;
            ++checked_;
        });
    }

    // What reaches out of its room: the text wider than its control, or the control out of
    // the box of one of the controls around it or of the canvas; "" when nothing does.
    static std::string overflow(const ui::Control& c, float text_w) {
        constexpr float kSlack = 1;
        float room = c.rect.w - c.margin[0] - c.margin[2];
        if (text_w > room + kSlack)
            return "text " + std::to_string(int(text_w)) + " wide in " + std::to_string(int(room));
        float left = c.rect.x + c.margin[0] + (room - text_w) / 2, right = left + text_w;
        if (left < -kSlack || right > 1080 + kSlack) return "text out of the canvas";
        for (const ui::Control* a = c.parent(); a; a = a->parent()) {
            if (a->kind == ui::Kind::ScrollGrid) break;
            float box_left = a->rect.x + a->margin[0],
                  box_right = a->rect.x + a->rect.w - a->margin[2];
            if (a->rect.w > 0 && (left < box_left - kSlack || right > box_right + kSlack))
                return "text " + std::to_string(int(right - left)) + " wide out of " + a->name +
                       " (" + std::to_string(int(box_right - box_left)) + ")";
        }
        return "";
    }

    int checked_ = 0;
};

TEST(CaptionFaults, CatchBrokenWordsAndLonePrices) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        bool broken;
    };
    const Case cases[] = {
        {"REMOVE WRONG\u00a0·\u00a020", {"REMOVE", "WRONG\u00a0·\u00a020"}, false},
        {"REMOVE WRONG · 20", {"REMOVE WRONG", "· 20"}, true},
        {"不要な文字を消す・20", {"不要な文字を消", "す・20"}, true},
        {"不要な\u200b文字を\u200b消す・20", {"不要な\u200b文字を", "消す・20"}, false},
        {"不要な文字を消す・20", {"不要な文字を消す", "・20"}, true},
        {"TOGLI LE SBAGLIATE", {"TOGLI LE SBAGLI", "ATE"}, true},
        {"PLAY", {"PLAY"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(!fault(c.text, c.lines).empty(), c.broken);
    }
}

TEST_F(CaptionLayout, EveryButtonCaptionInEveryLanguageBreaksBetweenWords) {
    RealFontPlatform p;
    game::Game app(p.platform);
    app.start();
    auto& save = app.save_system();
    save.load();
    for (int key = 10; key <= 109; ++key)
        save.set_player_field(key, "INDOVINATO", "true");
    save.set_player_field(110, "INDOVINATO", "false");
    for (const auto& code : app.translator().offered()) {
        SCOPED_TRACE(code);
        save.set_locale(code);
        save.save();
        auto open = [&](const std::string& screen) {
            app.change_screen(screen);
            app.frame();
        };
        auto show = [&](const char* name) {
            if (ui::Control* c = app.screen()->find(name)) c->visible = true;
        };
        open("Splash");
        show("FirstRun");
        check(app, p, code + " Splash");
        for (const char* panel : {"", "Play", "Options"}) {
            open("MainMenu");
            if (*panel) app.press(app.screen()->get(panel));
            check(app, p, code + " MainMenu " + panel);
        }
        open("Levels");
        check(app, p, code + " Levels");
        app.global().chosen_level = 11;
        open("SingleLvl");
        check(app, p, code + " SingleLvl");
        app.global().chosen_index = 0;
        for (const char* screen : {"Player", "10Player", "TimeAttack"}) {
            open(screen);
            check(app, p, code + " " + screen);
            show("ContRisolto");
            check(app, p, code + " " + screen + " solved");
            show("PopupSettings");
            check(app, p, code + " " + screen + " popup");
        }
        open("NoConnection");
        check(app, p, code + " NoConnection");
        for (const char* panel : {"Stats", "Transfer"}) {
            open("MainMenu");
            app.press(app.screen()->get("Options"));
            app.press(app.screen()->get(panel));
            check(app, p, code + " MainMenu " + panel);
        }
        open("MainMenu");
        show("ConfirmInfoReset");
        check(app, p, code + " MainMenu reset");
        open("TimeAttack");
        show("Results");
        show("BeatGame");
        check(app, p, code + " TimeAttack beaten");
        open("Daily");
        check(app, p, code + " Daily");
        show("DailyResults");
        check(app, p, code + " Daily results");
    }
    EXPECT_GT(checked_, 13 * 20);
}

// Where a label's text is drawn inside its rectangle, as the renderer places it: its
// horizontal span and its baseline, in canvas units.
struct TextPlace {
    float left, right, baseline;
};

TextPlace place_of(RealFontPlatform& p, const ui::Control& c, const std::string& text) {
    const auto& block = p.fonts.block(c.font->file, c.font->size, text, 0);
    platform::LineMetrics m = p.fonts.metrics(c.font->file, c.font->size, block.shaped);
    float x = c.rect.x + c.margin[0], room = c.rect.w - c.margin[0] - c.margin[2];
    ui::Align align = c.text_align;
    if (block.shaped.front().rtl && align != ui::Align::Center)
        align = align == ui::Align::End ? ui::Align::Begin : ui::Align::End;
    if (align == ui::Align::End)
        x += room - block.w;
    else if (align != ui::Align::Begin)
        x += (room - block.w) / 2;
    float area_h = c.rect.h - c.margin[1] - c.margin[3];
    return {x, x + block.w,
            c.rect.y + c.margin[1] + (area_h - block.h) / 2 + static_cast<float>(m.ascent)};
}

TEST_F(CaptionLayout, QuestionCountersReadAsOneNumberBesideTheirTitleInEveryLanguage) {
    RealFontPlatform p;
    game::Game app(p.platform);
    app.start();
    app.save_system().load();
    // Random ten opens at 80 guessed.
    for (int key = 10; key < 90; ++key)
        app.save_system().set_player_field(key, "INDOVINATO", "true");
    struct Case {
        const char* screen;
        std::vector<const char*> numbers;
    } cases[] = {{"Daily", {"1", "3", "5"}}, {"10Player", {"1", "7", "10"}}};
    for (const Case& c : cases)
        for (const auto& code : app.translator().offered()) {
            app.locale().choose_language(code);
            app.change_screen(c.screen);
            app.frame();
            ui::Control& number = app.screen()->get("CounterLabel");
            ui::Control& of = app.screen()->get("CounterOf");
            ui::Control& title = app.screen()->get("CounterCaption");
            for (const char* n : c.numbers) {
                SCOPED_TRACE(std::string(c.screen) + " " + code + " question " + n);
                number.text = n;
                app.layout_now();
                TextPlace digit = place_of(p, number, n), total = place_of(p, of, of.text),
                          caption = place_of(p, title, app.shown_text(title));
                // "3/5" or "7/10" left to right in every script, with no gap inside it.
                EXPECT_GE(total.left, digit.right - 1);
                EXPECT_LE(total.left - digit.right, 2.0f);
                EXPECT_NEAR(total.baseline, digit.baseline, 1.0f);
                // Beside the title on the side the language reads towards, a word's gap away.
                bool rtl = code == "ar";
                float gap = rtl ? caption.left - total.right : digit.left - caption.right;
                EXPECT_GT(gap, 8.0f);
                EXPECT_LT(gap, 30.0f);
            }
        }
}

}  // namespace

#endif
