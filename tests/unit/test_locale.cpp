// The language tells the platform's fonts what the game's tables say: the fallback faces
// and whether Han text is Japanese.

#include <gtest/gtest.h>

#include "headless_app.h"

namespace {

TEST(Locale, HandsTheFontsTheFallbackFacesAndTheJapanesePreference) {
    fixtures::HeadlessApp t;
    const auto& fallback = t.hp.fonts.fallback;
    EXPECT_EQ(fallback.last_resort, "assets/fonts/arial.ttf");
    EXPECT_EQ(fallback.japanese, "assets/fonts/KosugiMaru-Regular.ttf");
    EXPECT_EQ(fallback.chinese, "assets/fonts/ZCOOLKuaiLe-Regular.ttf");
    EXPECT_FALSE(t.hp.fonts.japanese);
    struct Step {
        const char* code;
        bool japanese;
    } steps[] = {{"ja", true}, {"zh", false}, {"ja", true}, {"en", false}};
    for (auto& s : steps) {
        t.app.locale().choose_language(s.code);
        EXPECT_EQ(t.hp.fonts.japanese, s.japanese) << s.code;
    }
    // A relaunch applies the saved language to the fonts too.
    t.app.locale().choose_language("ja");
    fixtures::HeadlessApp again;
    again.hp.files = t.hp.files;
    again.app.save_system().load();
    again.app.locale().apply_saved_language();
    EXPECT_TRUE(again.hp.fonts.japanese);
}

TEST(Locale, EachLanguageHasItsFaceAndTheRestShareOne) {
    fixtures::HeadlessApp t;
    const auto& table = t.app.locale().table();
    EXPECT_EQ(table.for_locale("hi").file, "assets/fonts/Mangal_Regular.ttf");
    EXPECT_EQ(table.for_locale("hi").size, 50);
    EXPECT_EQ(table.for_locale("it").file, "assets/fonts/BebasNeue-Regular.ttf");
    EXPECT_EQ(table.for_locale("").size, 60);
    EXPECT_EQ(table.for_locale("zh-TW").file, "assets/fonts/BebasNeue-Regular.ttf")
        << "the match is on the whole code";
}

}  // namespace
