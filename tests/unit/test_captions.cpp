// Captions from the rules and the language: named fields filled by the formatter, plural
// forms by each language's CLDR rule, numbers in the language's marks, and prices, the
// modes gate and the time attack's target taken from the rules in every language.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/game.h"
#include "modes/time_attack.h"
#include "platform/headless/headless.h"
#include "platform/ui/translator.h"

namespace {

using ui::Plural;

TEST(PluralRules, WholeNumbersFallInTheLanguagesCategories) {
    struct Case {
        const char* code;
        long long n;
        Plural category;
    };
    // The Russian and Arabic rows probe the last two digits: in Russian 21 is One like 1, but 11
    // and 111 are Many; in Arabic 103 is Few like 3, and 111 is Many like 11, while 100 and 102
    // are Other.
    const Case cases[] = {
        {"en", 0, Plural::Other},      {"en", 1, Plural::One},        {"en", 2, Plural::Other},
        {"fr", 0, Plural::One},        {"fr", 1, Plural::One},        {"fr", 2, Plural::Other},
        {"fr", 1000000, Plural::Many}, {"es", 1000000, Plural::Many}, {"it", 2000000, Plural::Many},
        {"pt", 0, Plural::One},        {"de", 1, Plural::One},        {"hi", 0, Plural::One},
        {"ru", 1, Plural::One},        {"ru", 2, Plural::Few},        {"ru", 4, Plural::Few},
        {"ru", 5, Plural::Many},       {"ru", 11, Plural::Many},      {"ru", 12, Plural::Many},
        {"ru", 21, Plural::One},       {"ru", 22, Plural::Few},       {"ru", 111, Plural::Many},
        {"ru", 0, Plural::Many},       {"ar", 0, Plural::Zero},       {"ar", 1, Plural::One},
        {"ar", 2, Plural::Two},        {"ar", 3, Plural::Few},        {"ar", 10, Plural::Few},
        {"ar", 11, Plural::Many},      {"ar", 99, Plural::Many},      {"ar", 100, Plural::Other},
        {"ar", 102, Plural::Other},    {"ar", 103, Plural::Few},      {"ar", 111, Plural::Many},
        {"ja", 1, Plural::Other},      {"zh", 2, Plural::Other},      {"bn", 1, Plural::One},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.n));
        // Compared by name, so a failure prints the categories as words instead of bare enum
        // values.
        EXPECT_EQ(ui::plural_name(ui::locale_table(c.code).plural(c.n)),
                  ui::plural_name(c.category));
    }
}

TEST(Numbers, EachLanguageWritesItsOwnMarks) {
    struct Case {
        const char* code;
        double value;
        bool percent;
        const char* shown;
    };
    // Two decimals are a maximum, not a fixed width: 80 stays "80" and 12.5 keeps one decimal.
    // Hindi groups the last three digits and then pairs, so 1234567 becomes 12,34,567. The minus
    // sign does not count as a digit when grouping.
    const Case cases[] = {
        {"en", 77.78, true, "77.78%"},
        {"fr", 77.78, true, "77,78\u00a0%"},
        {"de", 80, true, "80\u00a0%"},
        {"it", 12.5, true, "12,5%"},
        {"ru", 0.3, true, "0,3\u00a0%"},
        {"ar", 66.67, true, "66.67%"},
        {"en", 1234567, false, "1,234,567"},
        {"hi", 1234567, false, "12,34,567"},
        {"fr", 12345, false, "12\u202f345"},
        // Spanish groups only from five digits.
        {"es", 1234, false, "1234"},
        {"es", 12345, false, "12.345"},
        {"en", 999, false, "999"},
        {"en", -1500, false, "-1,500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.shown);
        const auto& t = ui::locale_table(c.code);
        EXPECT_EQ(c.percent ? ui::format_percent(t, c.value, 2) : ui::format_number(t, c.value, 0),
                  c.shown);
    }
    // 7 of 9 is 77.777..., rounded to 77.78 and then written with the French comma and no-break
    // space. The "7/9=" in front is the same in any language.
    EXPECT_EQ(modes::score_text(7, 9, ui::locale_table("fr")), "7/9=77,78\u00a0%");
}

TEST(Formatter, PluralFormsFollowTheLanguagesRule) {
    headless::DirAssets assets(QUIZ_SOURCE_DIR);
    ui::Translator t(assets, {});
    struct Case {
        const char* code;
        long long count;
        const char* shown;
    };
    // The rule picks a whole sentence, not just a noun ending: the Arabic form for 2 has no digit
    // at all, since the word itself is dual. The texts are the shipped ones, so rewording
    // transfer.players_added in these languages means changing this table too.
    const Case cases[] = {
        {"en", 1, "1 player added"},      {"en", 3, "3 players added"},
        {"ru", 1, "Добавлен 1 игрок"},    {"ru", 3, "Добавлено 3 игрока"},
        {"ru", 5, "Добавлено 5 игроков"}, {"ru", 21, "Добавлен 21 игрок"},
        {"ar", 2, "أُضيف لاعبان"},         {"ar", 3, "أُضيف 3 لاعبين"},
        {"ar", 11, "أُضيف 11 لاعبًا"},      {"ar", 100, "أُضيف 100 لاعب"},
        {"fr", 0, "0 joueur ajouté"},     {"ja", 1, "1人の選手を追加"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.count));
        t.set_locale(c.code);
        EXPECT_EQ(t.tr("transfer.players_added", {{"count", c.count}}), c.shown);
    }
}

TEST(Formatter, ATextThatCannotBeFilledIsShownUnfilledAndNeverThrows) {
    headless::DirAssets assets(QUIZ_SOURCE_DIR);
    // No locale is set here, and the texts expected below are the English ones.
    ui::Translator t(assets, {});
    // No field "price" given: the text stays as written.
    EXPECT_EQ(t.tr("player.hint_remove", {{"cost", 5}}), t.tr("player.hint_remove"));
    // A name that is no key is shown as itself, with or without fields.
    EXPECT_EQ(t.tr("Messi {x", {{"x", 1}}), "Messi {x");
    // A field's value goes in as it is: braces inside it are not read as another field.
    EXPECT_EQ(t.tr("save.failed", {{"reason", std::string("{braces} stay")}}),
              "Progress can't be saved: {braces} stay.");
}

// The shipped tables, one of them not here until it "arrives", as in the browser, where
// another language's table is fetched when the game starts in it.
class LateTableAssets : public headless::DirAssets {
  public:
    LateTableAssets() : DirAssets(QUIZ_SOURCE_DIR) {}
    // Counts each request for the German table, answered or not, so the test can tell a table kept
    // in memory from one read again. Other paths go straight to the shipped files.
    std::optional<std::string> read(const std::string& path) const override {
        if (path == "assets/translations/de.json") {
            ++asked;
            if (!arrived) return std::nullopt;
        }
        return DirAssets::read(path);
    }
    bool arrived = false;
    // Mutable because read() is const in the base class and still has to count.
    mutable int asked = 0;
};

TEST(Formatter, ATableThatArrivesLateIsReadOnceTheMissingAreForgotten) {
    LateTableAssets assets;
    ui::Translator t(assets, {});
    t.set_locale("de");
    // Asked for as the locale is set, before any text needs it.
    EXPECT_EQ(assets.asked, 1);
    // While the German table is missing, the English text is shown in its place.
    EXPECT_EQ(t.tr("menu.play"), "PLAY");
    EXPECT_EQ(assets.asked, 1) << "a missing table is not asked for again on every text";
    assets.arrived = true;
    // Arrival alone changes nothing, since the miss is remembered. Forgetting it lets the table be
    // asked for a second time, and this time it is read.
    t.forget_missing();
    EXPECT_EQ(t.tr("menu.play"), "SPIELEN");
    // Forgetting again must leave the loaded German table alone, so the count stays at 2.
    t.forget_missing();
    EXPECT_EQ(t.tr("menu.play"), "SPIELEN");
    EXPECT_EQ(assets.asked, 2) << "a table that was read is kept";
}

// The shipped assets, with the rules' prices, gate and target retuned.
class RetunedAssets : public headless::DirAssets {
  public:
    RetunedAssets() : DirAssets(QUIZ_SOURCE_DIR) {}
    // Rewrites only the settings, and passes on a missing file as missing. The new values differ
    // from the 20, 10 and 80 that the test below looks for as leftovers, so a number written into
    // a caption instead of taken from the rules shows up.
    std::optional<std::string> read(const std::string& path) const override {
        auto text = DirAssets::read(path);
        if (path != "assets/settings.json" || !text) return text;
        auto j = nlohmann::json::parse(*text);
        // Indexing with [] adds a key that is not there, so if a rule is renamed in the settings,
        // this line adds the old name beside it instead of failing.
        j["rules"]["hints"]["remove_wrong_price"] = 30;
        j["rules"]["hints"]["reveal_letter_price"] = 7;
        j["rules"]["modes_gate"] = 21;
        j["rules"]["time_attack"]["beat_percentage"] = 75.5;
        return j.dump();
    }
};

// The order of members matters: platform is built from hp and assets, and app from platform, so
// each must be declared after what it uses. The platform gets the retuned assets in place of the
// ones hp holds.
struct RetunedGame {
    headless::HeadlessPlatform hp{QUIZ_SOURCE_DIR};
    RetunedAssets assets;
    platform::Platform platform{hp.clock,   hp.random,  hp.files,    hp.device,    assets,
                                hp.sound,   hp.browser, hp.console,  hp.http,      hp.ads,
                                hp.control, hp.fonts,   hp.calendar, hp.clipboard, hp.text_input};
    game::Game app{platform};
    void open(const std::string& screen) {
        app.change_screen(screen);
        app.frame();
    }
    std::string shown(const std::string& name) { return app.shown_text(app.screen()->get(name)); }
};

// Finds a number only where it stands whole: "7" is not found in "17" or "75". A rejected match
// does not end the search, so "20" is still found in "120 · 20" at its second place.
bool has_number(const std::string& text, const std::string& number) {
    for (size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
        // Captions hold UTF-8 bytes above 127, which may be negative as char, and isdigit is
        // undefined for those without the cast.
        bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        size_t end = at + number.size();
        bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!before && !after) return true;
    }
    return false;
}

TEST(CaptionsFromTheRules, RetunedPricesGateAndTargetShowInEveryLanguage) {
    RetunedGame g;
    g.app.start();
    auto& save = g.app.save_system();
    save.load();
    // Keys 10 to 24 make 15 guessed, fewer than the gate of 21, so Random10 stays locked and
    // pressing it gives the info text read below.
    for (int key = 10; key < 25; ++key)
        save.mark_guessed(key);
    save.save();
    const auto& tr = g.app.translator();
    for (const auto& code : tr.offered()) {
        SCOPED_TRACE(code);
        g.app.locale().choose_language(code);
        g.app.global().chosen_level = 1;
        g.app.global().chosen_index = 5;
        g.open("Player");
        for (auto [button, price] : {std::pair{"TogliSbagliate", "30"}, {"MettiUna", "7"}}) {
            std::string text = g.shown(button);
            EXPECT_TRUE(has_number(text, price)) << button << ": " << text;
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
        }
        EXPECT_FALSE(has_number(g.shown("TogliSbagliate"), "20"));
        EXPECT_FALSE(has_number(g.shown("MettiUna"), "10"));

        g.open("MainMenu");
        EXPECT_EQ(g.shown("Random10LockNeed"), "21");
        // 15 guessed of the 21 the gate asks for: the info panel tells both.
        g.app.press(g.app.screen()->get("Play"));
        g.app.press(g.app.screen()->get("Random10"));
        std::string info = g.shown("InfoLabel");
        EXPECT_TRUE(has_number(info, "21")) << info;
        EXPECT_TRUE(has_number(info, "15")) << info;
        EXPECT_FALSE(has_number(info, "80")) << info;
        // The form the language's rule picks for 21 ("21 футболиста", "21 لاعبًا").
        std::string form = "menu.info." + std::string(ui::plural_name(tr.numbers().plural(21)));
        // tr returns the key itself when there is no text for it, so an equal result means the
        // language has no separate form for 21 and the "other" form applies.
        std::string written = tr.tr(form) == form ? tr.tr("menu.info.other") : tr.tr(form);
        for (auto [field, value] : {std::pair{"{need}", "21"}, {"{count}", "15"}})
            if (auto at = written.find(field); at != std::string::npos)
                written.replace(at, std::string(field).size(), value);
        // The expected text was filled by plain replacement, not by the formatter, so this checks
        // both the chosen form and the way its fields are filled.
        EXPECT_EQ(info, written);

        g.open("TimeAttack");
        std::string beat = g.shown("BeatText");
        // The target is compared as the language writes it, because the decimal mark of 75.5 and
        // the space before the percent sign vary.
        EXPECT_NE(beat.find(tr.percent(75.5, 2)), std::string::npos) << beat;
        EXPECT_FALSE(has_number(beat, "80")) << beat;
    }
}

TEST(CaptionsFromTheRules, APriceAboveTheBalanceIsRefusedAndOneWithinItPaid) {
    RetunedGame g;
    g.app.start();
    auto& save = g.app.save_system();
    save.load();
    g.app.global().chosen_level = 1;
    g.app.global().chosen_index = 0;
    g.open("Player");
    // One coin short of the retuned price of 30: the press must neither take coins nor mark the
    // letters as removed.
    save.set_coins(29);
    g.app.press(g.app.screen()->get("TogliSbagliate"));
    EXPECT_EQ(save.coins(), 29);
    EXPECT_FALSE(save.wrong_letters_removed(10));
    // Exactly the price is enough: 30 coins pay for the hint and leave 0, so the balance check has
    // to include equality.
    save.set_coins(30);
    g.app.press(g.app.screen()->get("TogliSbagliate"));
    EXPECT_EQ(save.coins(), 0);
    EXPECT_TRUE(save.wrong_letters_removed(10));
}

}  // namespace
