// The transfer panel with the longest code there is, in every language, laid out with the real
// faces: ten years of dailies to show and scan, a full-length code typed into the field and a
// reason under it, and still every part of the card on the canvas and the field in its box.
// Built only where the unit tests link the SDL platform (QUIZ_TESTS_WITH_SDL).
#ifdef QUIZ_TESTS_WITH_SDL

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/sdl/ttf_fonts.h"
#include "progress/transfer.h"

namespace {

struct RealFontPlatform {
    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    platform::TtfFonts fonts{hp.assets};
    platform::Platform platform{hp.clock,   hp.random,  hp.files,    hp.device,    hp.assets,
                                hp.sound,   hp.browser, hp.console,  hp.http,      hp.ads,
                                hp.control, fonts,      hp.calendar, hp.clipboard, hp.text_input};
};

bool inside(const ui::Rect& inner, const ui::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

std::string where(const ui::Rect& r) {
    std::string out = "(";
    out += std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.w) + " x " +
           std::to_string(r.h);
    return out;
}

class TransferPanelFit : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override { TTF_Quit(); }
};

TEST_F(TransferPanelFit, TheLongestCodeFitsTheScreenInEveryLanguage) {
    RealFontPlatform p;
    const int kDailies = 3650;
    p.hp.calendar.set_local_day(progress::kFirstDaily + kDailies);
    game::Game app(p.platform);
    app.start();
    auto& save = app.save_system();
    save.load();
    for (int key = 10; key <= 339; ++key) {
        save.set_player_field(key, "INDOVINATO", "true");
        if (key % 3 == 0) save.set_player_field(key, "VIAFALSE", "true");
    }
    for (int i = 0; i < kDailies; ++i)
        for (int k = 0; k < 5; ++k)
            app.daily().history.record_answer(progress::kFirstDaily + i, (i + k) % 3 != 0,
                                              {(progress::kFirstDaily + i) * 86400 + 3600, 0});
    ASSERT_TRUE(app.daily().save());
    const ui::Rect canvas{0, 0, 1080, 1920};
    for (const auto& code : app.translator().offered()) {
        SCOPED_TRACE(code);
        save.set_locale(code);
        save.save();
        app.change_screen("MainMenu");
        app.frame();
        app.press(app.screen()->get("Options"));
        app.press(app.screen()->get("Transfer"));
        ui::Screen& s = *app.screen();
        ASSERT_TRUE(s.get("TransferPanel").is_visible_in_tree());
        // A full-length code typed in, without its spaces, and a refusal shown under it.
        ui::Control& field = s.get("ImportField");
        std::string typed;
        while (typed.size() < field.max_length)
            typed += "MW1GT0007504001S8100S00040ZR9R2";
        ui::append_to_field(field, typed);
        ASSERT_EQ(field.text.size(), field.max_length);
        app.press(s.get("ImportButton"));
        ASSERT_TRUE(s.get("ImportError").is_visible_in_tree());
        app.layout_now();

        const ui::Control& card = s.get("TransferCard");
        EXPECT_TRUE(inside(card.rect, canvas)) << "card at " << where(card.rect);
        s.get("TransferCard").walk([&](ui::Control& c) {
            if (!c.is_visible_in_tree()) return;
            EXPECT_TRUE(inside(c.rect, card.rect))
                << c.name << " at " << where(c.rect) << " outside the card at " << where(card.rect);
        });
        // The field keeps its width and its three lines, whatever it holds.
        EXPECT_LE(field.rect.w, field.min_size.x + 0.5f);
        EXPECT_LT(field.rect.h, 260);
        // The QR code is large enough to scan: at least five canvas units a module.
        const ui::Control& qr = s.get("ExportQr");
        ASSERT_GT(qr.bitmap_width, 0);
        EXPECT_GE(qr.rect.w / static_cast<float>(qr.bitmap_width), 4.9f);
        // The whole code goes on the clipboard, however it is shown.
        app.press(s.get("ExportCopy"));
        auto read = progress::read_code(p.hp.clipboard.content,
                                        progress::limits_of(save, p.hp.calendar.wall_now()));
        ASSERT_TRUE(read.progress);
        EXPECT_EQ(read.progress->daily.finished_count(), kDailies);
        app.press(s.get("TransferBack"));
    }
}

}  // namespace

#endif  // QUIZ_TESTS_WITH_SDL
