// The menu's top spacer, the one save per language press, and which language the
// translation service shows for codes that have no table of their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_app.h"

namespace {

class Menu : public ::testing::Test, protected fixtures::HeadlessApp {
  protected:
    void SetUp() override {
        press("Ok");
        frame();
        ASSERT_EQ(app.screen()->name(), "MainMenu");
    }

    // A button by path: each step is a descendant of the one before, buttons preferred.
    ui::Control& control(const std::string& path) {
        ui::Control* at = &app.screen()->root();
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string step =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            std::vector<ui::Control*> found;
            at->find_all(step, found);
            EXPECT_FALSE(found.empty()) << step;
            if (found.empty()) throw std::runtime_error("no " + step);
            at = found.front();
            for (ui::Control* c : found)
                if (c->is_pressable()) at = c;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return *at;
    }

    void press(const std::string& path) { ASSERT_TRUE(app.press(control(path))) << path; }
    float spacer_height() { return control("SpazioAlto").min_size.y; }
};

TEST_F(Menu, TopSpacerFollowsTheViews) {
    struct Step {
        const char* press;
        float height;
    };
    // Fewer than 80 guessed: Random10 and TimeAttack show the info panel.
    const Step steps[] = {
        {nullptr, 900},
        {"Play", 900},
        {"Random10", 850},
        {"Ok", 900},
        {"TimeAttack", 850},
        {"Ok", 900},
        {"PressedPlay/MainMenu", 900},
        // The options take the logo's room.
        {"Basso/Options", 260},
        {"ResetProgress", 850},
        {"NoButton", 260},
        {"Language", 260},
        {"en", 260},
    };
    for (const Step& s : steps) {
        if (s.press) press(s.press);
        frame();
        EXPECT_EQ(spacer_height(), s.height) << (s.press ? s.press : "opening");
        EXPECT_EQ(control("SpazioAlto").min_size.x, 1080) << (s.press ? s.press : "opening");
    }
}

TEST_F(Menu, OneSavePerLanguagePressHoweverOftenThePanelOpened) {
    for (int opening = 0; opening < 3; ++opening) {
        press("Basso/Options");
        press("Language");
        app.key("Escape");  // a fresh menu
    }
    press("Basso/Options");
    press("Language");
    int before = hp.files.writes;
    press("ru");
    EXPECT_EQ(hp.files.writes - before, 1);
    press("Language");
    before = hp.files.writes;
    press("ru");
    EXPECT_EQ(hp.files.writes - before, 1) << "the same code is saved again";
}

TEST_F(Menu, NoButtonWritesNothing) {
    press("Basso/Options");
    press("ResetProgress");
    std::string file = *hp.files.content(progress::SaveSystem::kFileName);
    int before = hp.files.writes;
    press("NoButton");
    EXPECT_EQ(hp.files.writes, before);
    EXPECT_EQ(*hp.files.content(progress::SaveSystem::kFileName), file);
}

TEST(TranslatorFallback, SystemLanguagesAndRegionCodes) {
    struct Case {
        std::vector<std::string> system;
        std::string code;
        std::string language;
    };
    const Case cases[] = {
        {{"it"}, "", "it"},
        {{"de-AT", "en"}, "", "de"},
        {{"pt_BR"}, "", "pt"},
        {{"ru-RU"}, "", "ru"},
        // Scripts that only their own face draws are not shown in the shared face.
        {{"zh-CN", "fr"}, "", "fr"},
        {{"ja"}, "", "en"},
        {{"ar-EG", "hi-IN"}, "", "en"},
        {{"sv", "nl-BE"}, "", "nl"},
        {{}, "", "en"},
        {{"it"}, "es", "es"},
        {{"it"}, "zh", "zh"},
        {{"it"}, "pt-BR", "pt"},
        {{"it"}, "RU", "ru"},
        {{"it"}, "zh-CN", "en"},
        {{"it"}, "bn_BD", "en"},
        {{"it"}, "xx", "en"},
        {{"it"}, "../en", "en"},
    };
    for (const Case& c : cases) {
        headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
        ui::Translator t(hp.assets, c.system);
        t.set_locale(c.code);
        EXPECT_EQ(t.language(), c.language) << "code '" << c.code << "'";
        EXPECT_EQ(t.locale(), c.code);
    }
}

TEST(TranslatorFallback, TextsComeFromTheResolvedTable) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    ui::Translator t(hp.assets, {"zh-TW", "es-MX"});
    EXPECT_EQ(t.tr("menu.play"), "JUGAR");
    t.set_locale("zh");
    EXPECT_EQ(t.tr("menu.play"), "开始");
    t.set_locale("zh-Hans");
    EXPECT_EQ(t.tr("menu.play"), "PLAY");
    EXPECT_EQ(t.tr("no.such.key"), "no.such.key");
}

}  // namespace
