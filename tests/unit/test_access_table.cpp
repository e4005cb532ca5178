// Every screen in every language at a 360 x 740 phone's size and the largest text size: no
// caption cut off or pushed off the canvas, text against its background at its contrast
// ratio (computed from the theme's and the layouts' colours), and targets a thumb can hit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "headless_app.h"
#include "platform/ui/focus.h"
#include "puzzle/board.h"
#include "puzzle/puzzle_screen.h"

namespace {

// A 360 x 740 phone shows the 1080 x 1920 canvas at a third: three canvas units a CSS pixel.
constexpr float kUnitsPerCssPx = 3;

// One sRGB channel, 0 to 255, turned into linear light from 0 to 1. The dark end is a straight
// line: 10 gives 10 / 255 = 0.039 and is divided by 12.92, while 11 gives 0.043 and already takes
// the power curve.
double channel(uint8_t v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// Relative luminance, from 0 for black to 1 for white, since the three weights add up to 1. Alpha
// is ignored, so a translucent colour has to be laid over what is under it first.
double luminance(ui::Color c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// The order of the two colours does not matter, because the lighter one always goes on top of the
// fraction. Black and white give 1.05 / 0.05 = 21, two equal colours give 1.
double contrast(ui::Color a, ui::Color b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
// Lays a translucent colour over an opaque one, weighted by the top one's alpha and rounded: 255
// at alpha 128 over 0 gives 128. Alpha 0 leaves the lower colour, 255 replaces it. The result is
// opaque, so it can serve as the lower colour of the next call.
ui::Color over(ui::Color top, ui::Color below) {
    auto mix = [&](uint8_t t, uint8_t b) {
        return static_cast<uint8_t>(std::lround((t * top.a + b * (255 - top.a)) / 255.0));
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 255};
}

// What lies under a control's text: the screen's backdrop (its picture is the theme's dark
// green, the letterbox colour), then each face drawn from the root down to the control.
ui::Color backdrop(const ui::Control& c, const ui::Theme& theme) {
    // Collected from the control up to the root, then walked backwards, because blending depends
    // on order: an opaque panel must hide what its ancestors painted and not the other way round.
    std::vector<const ui::Control*> line;
    for (const ui::Control* p = &c; p; p = p->parent())
        line.push_back(p);
    ui::Color under = theme.colors.bars;
    for (auto it = line.rbegin(); it != line.rend(); ++it) {
        const ui::Control& p = **it;
        std::optional<ui::Color> face = p.style.bg;
        // A button that is not flat has a face even when its style names none. The disabled face
        // replaces either one, so it is tested last. Other kinds of control, and flat buttons,
        // count only if they have a background of their own.
        if (p.kind == ui::Kind::Button && !p.flat) {
            if (!face) face = theme.colors.button_face;
            if (p.disabled && p.style.bg_disabled) face = p.style.bg_disabled;
        }
        if (face) under = over(*face, under);
    }
    return under;
}

// The control's own colour wins over the theme's. Whatever is not a label is taken for a button,
// which holds because the only caller passes just these two kinds.
ui::Color text_colour(const ui::Control& c, const ui::Theme& theme) {
    if (c.style.fg) return *c.style.fg;
    return c.kind == ui::Kind::Label ? theme.colors.label_text : theme.colors.button_text;
}

// A scrolled grid's rows leave the canvas by design.
bool in_scroller(const ui::Control& c) {
    // Starts at the parent, so the scroll grid itself must still lie on the canvas; only what is
    // inside it is excused.
    for (const ui::Control* p = c.parent(); p; p = p->parent())
        if (p->kind == ui::Kind::ScrollGrid) return true;
    return false;
}

struct Finding {
    std::string where, what;
};

// Findings pile up over every screen, language and text size and are judged once at the end of a
// test, so one run lists them all. The framework builds a new fixture for each test, so the lists
// and the app start afresh.
struct Table : ::testing::Test, fixtures::HeadlessApp {
    std::vector<Finding> clipped, low_contrast, small_targets, crowded;

    void inspect(const std::string& where) {
        // Everything below is measured from the controls' rects, so the layout has to be current
        // before the first one is read.
        app.layout_now();
        ui::Control& root = app.screen()->root();
        const ui::Theme& theme = app.screens().theme();
        auto texts = ui::reachable_controls(root, [](const ui::Control& c) {
            return c.kind == ui::Kind::Label || c.kind == ui::Kind::Button;
        });
        // Captions are checked here and touch targets in a second walk, since a target may have no
        // caption and a label need not be a target.
        for (ui::Control* c : texts) {
            std::string shown = app.shown_text(*c);
            if (shown.empty() || shown == " " || !c->font) continue;
            std::string at = where + " " + c->name + " \"" + shown + "\"";
            // Off the canvas, or taller than its box: part of it is not seen.
            ui::Font f = ui::drawn_font(*c);
            // A wrapping caption is measured at its control's width, never below zero, so the
            // height compared further down includes its extra lines. The others are measured with
            // 0 as the width.
            auto size = hp.fonts.measure_text(f.file, f.size, shown,
                                              c->wrap ? std::max(0.0f, c->rect.w) : 0);
            // One unit of slack around the 1080 x 1920 canvas, and two on the text's height, keep
            // rounding from counting as a cut.
            if (c->rect.x < -1 || c->rect.x + c->rect.w > 1081 || c->rect.y < -1 ||
                c->rect.y + c->rect.h > 1921)
                clipped.push_back({at, "off the canvas"});
            else if (size.h > c->rect.h + 2)
                clipped.push_back({at, "text " + std::to_string(size.h) + " tall in " +
                                           std::to_string(c->rect.h)});
            if (c->disabled) continue;  // an inactive control needs no contrast
            double ratio = contrast(text_colour(*c, theme), backdrop(*c, theme));
            // Large text may have the lower ratio. The limit is 24 CSS pixels, which is a font
            // size of 72 canvas units: 72 / 3 = 24 needs 3.0, 71 / 3 = 23.7 needs 4.5.
            double needed = f.size / kUnitsPerCssPx >= 24 ? 3.0 : 4.5;
            // The tiny allowance lets a ratio that equals the limit pass despite floating-point
            // error. The figures are cut, not rounded, so 4.499 is reported as 4.49 and not as
            // 4.50.
            if (ratio + 1e-9 < needed)
                low_contrast.push_back({at, std::to_string(ratio).substr(0, 4) + " < " +
                                                std::to_string(needed).substr(0, 3)});
        }
        auto targets = ui::focusable_controls(root);
        for (ui::Control* t : targets) {
            float w = t->rect.w / kUnitsPerCssPx, h = t->rect.h / kUnitsPerCssPx;
            if (!in_scroller(*t) && (t->rect.x < -1 || t->rect.x + t->rect.w > 1081 ||
                                     t->rect.y < -1 || t->rect.y + t->rect.h > 1921))
                clipped.push_back({where + " " + t->name, "a target off the canvas"});
            // The shorter side decides, and 44 CSS pixels are 132 canvas units. The sizes are cut
            // to whole numbers, so 43.9 is reported as 43.
            if (std::min(w, h) < 44)
                small_targets.push_back(
                    {where + " " + t->name, std::to_string(int(w)) + "x" + std::to_string(int(h))});
            for (ui::Control* o : targets) {
                // Skips the control itself and takes each pair from one side only, so a crowded
                // pair is reported once.
                if (o <= t) continue;
                // The free space between the two along x, whichever is on the left; it is negative
                // when their spans overlap.
                float gx = std::max(o->rect.x - (t->rect.x + t->rect.w),
                                    t->rect.x - (o->rect.x + o->rect.w));
                float gy = std::max(o->rect.y - (t->rect.y + t->rect.h),
                                    t->rect.y - (o->rect.y + o->rect.h));
                // The larger of the two axis gaps counts. Buttons side by side with 18 units
                // between them have a negative gy, so the gap is 18 / 3 = 6 and they are crowded.
                // Targets that overlap are negative on both axes and are reported as well.
                float gap = std::max(gx, gy) / kUnitsPerCssPx;
                if (gap < 8)
                    crowded.push_back(
                        {where + " " + t->name + "/" + o->name, std::to_string(int(gap)) + " px"});
            }
        }
    }
    // Hides the base class's version, which runs a single frame. Three seconds of frames let the
    // opening of the screen play out before anything is measured.
    void open(const std::string& screen) {
        app.change_screen(screen);
        run(3);
    }
    // False if the screen has no control of that name or the app does not take the press. The half
    // second of frames runs in either case.
    bool press(const std::string& name) {
        ui::Control* c = app.screen()->find(name);
        bool done = c && app.press(*c);
        run(0.5);
        return done;
    }
};

// Every finding starts on a new line, so the list hangs below the count that the failing check
// prints.
std::string report(const std::vector<Finding>& found) {
    std::ostringstream out;
    for (size_t i = 0; i < found.size() && i < 400; ++i)
        out << "\n  " << found[i].where << ": " << found[i].what;
    if (found.size() > 40) out << "\n  ... " << found.size() - 40 << " more";
    return out.str();
}

TEST_F(Table, EveryScreenInEveryLanguageAtNormalAndLargestTextSize) {
    // Keys 10 to 339 are levels 1 to 33 with ten players each. The runs ask guessed players, so
    // they now have the whole catalogue to draw from.
    guess(10, 339);
    auto languages = app.translator().offered();
    // Adding or dropping a language stops the test here until the number is changed with it.
    ASSERT_EQ(languages.size(), 13u);
    for (shell::TextSize size : {shell::TextSize::Normal, shell::TextSize::Largest})
        for (const std::string& code : languages) {
            // Size and language are set before the first screen of the pass is opened, and the
            // language goes to both the save and the translator.
            app.options().set_text_size(size);
            app.save_system().set_locale(code);
            app.translator().set_locale(code);
            std::string at = code + (size == shell::TextSize::Largest ? " largest " : " normal ");
            open("MainMenu");
            inspect(at + "MainMenu");
            press("Play");
            inspect(at + "MainMenu/Play");
            open("MainMenu");
            press("Options");
            inspect(at + "MainMenu/Options");
            for (const char* panel : {"Access", "Stats", "Transfer"}) {
                press(panel);
                inspect(at + "MainMenu/" + panel);
                app.key("Escape");
                run(0.2);
                // Escape leaves the panel, so the options are opened again for the next one, and
                // after the last panel for the Language button.
                press("Options");
            }
            press("Language");
            inspect(at + "MainMenu/Language");
            for (const char* screen : {"Levels", "SingleLvl", "Player", "10Player", "TimeAttack",
                                       "Daily", "NoConnection"}) {
                // Level 3, index 2 is the player with key 32. Both are set again before each
                // screen, so nothing an earlier screen chose carries over.
                app.global().chosen_level = 3;
                app.global().chosen_index = 2;
                open(screen);
                inspect(at + screen);
            }
            // The daily passed through to its results, its stats and its archive.
            open("Daily");
            for (int i = 0; i < 5; ++i)
                press("Pass");
            inspect(at + "Daily/Results");
            for (const char* part : {"Stats", "Archive"}) {
                if (press(part)) inspect(at + "Daily/" + part);
                app.key("Escape");
                run(0.2);
            }
            // The results of a run, passed through to the end.
            for (const char* screen : {"10Player", "TimeAttack"}) {
                open(screen);
                // Each turn presses whichever pass button is visible and runs one frame, far
                // quicker than press() with its half second. The limit of 100 turns keeps a run
                // that never reaches its results from looping for ever.
                for (int i = 0; i < 100 && !app.screen()->get("Results").is_visible_in_tree();
                     ++i) {
                    for (const char* pass : {"PassDx", "NextQuestionButton"})
                        if (ui::Control* c = app.screen()->find(pass); c && c->is_visible_in_tree())
                            app.press(*c);
                    frame();
                }
                run(1);
                inspect(at + screen + "/Results");
            }
        }
    EXPECT_TRUE(clipped.empty()) << clipped.size() << " captions cut off:" << report(clipped);
    EXPECT_TRUE(low_contrast.empty())
        << low_contrast.size() << " texts below their contrast:" << report(low_contrast);
    EXPECT_TRUE(small_targets.empty())
        << small_targets.size() << " targets under 44 CSS px:" << report(small_targets);
    EXPECT_TRUE(crowded.empty()) << crowded.size() << " targets within 8 px:" << report(crowded);
}

// The longest surnames make the tallest boards: three rows of slots over three of tiles.
TEST_F(Table, LongestSurnamesInEveryLanguageAtNormalAndLargestTextSize) {
    // Keys are ten times the level plus the index, so 257 is level 25, index 7.
    const int longest[] = {257, 231, 56};  // 16, 16 and 14 letters
    auto each_language = [&](const std::function<void(const std::string&)>& look) {
        for (shell::TextSize size : {shell::TextSize::Normal, shell::TextSize::Largest})
            for (const std::string& code : app.translator().offered()) {
                app.options().set_text_size(size);
                app.save_system().set_locale(code);
                app.translator().set_locale(code);
                look(code + (size == shell::TextSize::Largest ? " largest " : " normal "));
            }
    };
    each_language([&](const std::string& at) {
        for (int key : longest) {
            app.global().chosen_level = key / 10;
            app.global().chosen_index = key % 10;
            open("Player");
            // Makes sure the board on show belongs to this surname, with one slot a character,
            // before it is measured. A failed ASSERT leaves only the lambda, so the remaining
            // languages are still looked at.
            ASSERT_EQ(app.screen()->get("GridSopra").children().size(),
                      puzzle::characters(app.save_system().surname(key)).size());
            inspect(at + "Player " + std::to_string(key));
        }
    });
    // The runs ask guessed players in a random order: pass on until a long one shows.
    guess(10, 27);
    // None of the three lies within 10 to 27, so the pool is 21 players. Keeping it small makes a
    // long surname turn up often.
    for (int key : longest)
        guess(key, key);
    // Leaves the screen standing at the long surname when it returns true, ready for inspect().
    // The first question is looked at before any pass, and a pass that cannot be pressed ends this
    // run and starts another. 14 is the length of the shortest of the three.
    auto long_one_on_show = [&](const char* screen) {
        for (int run = 0; run < 40; ++run) {
            open(screen);
            for (int i = 0; i < 12; ++i) {
                if (puzzle::characters(puzzle::surname_on_show(app.screen())).size() >= 14)
                    return true;
                if (!press("PassDx")) break;
            }
        }
        return false;
    };
    each_language([&](const std::string& at) {
        for (const char* screen : {"10Player", "TimeAttack"}) {
            ASSERT_TRUE(long_one_on_show(screen)) << screen;
            inspect(at + screen);
        }
    });
    EXPECT_TRUE(clipped.empty()) << clipped.size() << " captions cut off:" << report(clipped);
    EXPECT_TRUE(small_targets.empty())
        << small_targets.size() << " targets under 44 CSS px:" << report(small_targets);
    EXPECT_TRUE(crowded.empty()) << crowded.size() << " targets within 8 px:" << report(crowded);
}

}  // namespace
