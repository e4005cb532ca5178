// What a screen reader hears: one line per event of a puzzle, read off the screen's controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_app.h"
#include "modes/player.h"
#include "puzzle/board.h"
#include "shell/announcements.h"

namespace {

struct Heard : ::testing::Test, fixtures::HeadlessApp {
    void SetUp() override {
        app.listen_for_announcements();
        app.save_system().load();
    }
    void open(int key) {
        app.save_system().save();
        hp.random.seed(1);
        app.global().chosen_level = key / 10;
        app.global().chosen_index = key % 10;
        app.change_screen("Player");
        frame();
    }
    std::vector<std::string> take() {
        frame();
        std::vector<std::string> out;
        for (auto& a : app.announcements().take())
            out.push_back(a.text + (a.region.empty() ? "" : " [" + a.region + "]"));
        return out;
    }
    void press_letter(const std::string& letter) {
        auto& board = dynamic_cast<modes::Player&>(*app.screen()).board();
        for (int n = 0; board.tile(n); ++n)
            if (board.tile(n)->text == letter && !board.tile(n)->disabled) {
                ASSERT_TRUE(app.press(*board.tile(n)));
                return;
            }
        FAIL() << "no tile " << letter;
    }
};

TEST_F(Heard, AQuestionAWrongBoardASolveAndARefusedHintEachOnce) {
    auto& save = app.save_system();
    save.set_player_field(10, "NAME", "LIONEL");
    save.set_player_field(10, "SURNAME", "MESSI");
    save.set_player_field(10, "ISO", "AR");
    save.set_coins(5);
    open(10);
    EXPECT_EQ(take(), (std::vector<std::string>{"{country}, first name LIONEL, 5 letters [AR]"}));
    // Letters placed one by one say nothing of themselves.
    for (const char* l : {"M", "E", "S", "S"})
        press_letter(l);
    EXPECT_TRUE(take().empty());
    // The fifth makes a full board that is wrong, if a decoy is there; else take one back.
    auto& board = dynamic_cast<modes::Player&>(*app.screen()).board();
    std::string decoy;
    for (int n = 0; board.tile(n); ++n)
        if (!board.tile(n)->disabled && board.tile(n)->text != "I") decoy = board.tile(n)->text;
    ASSERT_FALSE(decoy.empty());
    press_letter(decoy);
    EXPECT_EQ(take(), (std::vector<std::string>{"Not quite: M, E, S, S, " + decoy}));
    EXPECT_TRUE(take().empty());
    app.key("Backspace");
    press_letter("I");
    EXPECT_EQ(take(), (std::vector<std::string>{"Well done: LIONEL MESSI"}));

    // Five coins buy no hint: the refusal is heard with the balance, each time.
    open(11);
    take();
    for (int time = 0; time < 2; ++time) {
        app.press(app.screen()->get("MettiUna"));  // refused: false or true alike
        run(0.1);
        EXPECT_EQ(take(), (std::vector<std::string>{"Not enough coins for this hint: you have 5"}));
    }
}

// Every language's question line is filled but for the country, which the page names in its
// own language; a field a translation spells differently would be heard as written.
TEST_F(Heard, TheQuestionLeavesOnlyTheCountryForThePageInEveryLanguage) {
    auto& save = app.save_system();
    save.set_player_field(10, "NAME", "LIONEL");
    save.set_player_field(10, "SURNAME", "MESSI");
    for (const std::string& code : app.translator().offered()) {
        SCOPED_TRACE(code);
        app.translator().set_locale(code);
        for (const char* iso : {"AR", ""}) {
            save.set_player_field(10, "ISO", iso);
            open(10);
            std::vector<std::string> heard = take();
            ASSERT_EQ(heard.size(), 1u);
            const std::string& line = heard[0];
            std::string rest = line;
            if (*iso) {
                size_t at = rest.find("{country}");
                ASSERT_NE(at, std::string::npos) << line;
                rest.erase(at, 9);
            }
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << line;
            EXPECT_NE(line.find("LIONEL"), std::string::npos) << line;
            EXPECT_NE(line.find('5'), std::string::npos) << line;
        }
    }
}

// The share line as a reader hears it: the daily's number as the line writes it, never a
// count in the language's marks, and each answer in words in order.
TEST(ShareLineWords, TheNumberAndEachAnswerInTheLanguagePlayed) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    ui::Translator& tr = app.translator();
    struct Case {
        const char* language;
        int64_t number;
        const char* marks;
        const char* heard;
    } cases[] = {
        {"en", 60, "SMSSM",
         "Surname Quiz, daily number 60. 3 of 5: right, wrong, right, right, wrong"},
        {"en", 1, "MMMMM",
         "Surname Quiz, daily number 1. 0 of 5: wrong, wrong, wrong, wrong, wrong"},
        {"en", 1234, "SSSSS",
         "Surname Quiz, daily number 1234. 5 of 5: right, right, right, right, right"},
        {"ru", 1234, "SMMMM",
         "Угадай фамилию, задание дня номер 1234. 1 из 5: верно, неверно, неверно, неверно, "
         "неверно"},
        {"ru", 22, "SSMSS",
         "Угадай фамилию, задание дня номер 22. 4 из 5: верно, верно, неверно, верно, верно"},
        {"ar", 3, "MSMMS",
         "مسابقة الألقاب، التحدي اليومي رقم 3. 2 من 5: خطأ، صحيح، خطأ، خطأ، صحيح"},
        {"ja", 11, "SMMMS",
         "名字クイズ、デイリー第11回。5 問中 2 問正解：正解、不正解、不正解、不正解、正解"},
    };
    for (const Case& c : cases) {
        tr.set_locale(c.language);
        const std::string heard = shell::share_line_words(c.number, c.marks, tr);
        EXPECT_EQ(heard, c.heard) << c.language << " " << c.marks;
        // Nothing of the line's emoji reaches the reader.
        EXPECT_EQ(heard.find("\u2705"), std::string::npos);
        EXPECT_EQ(heard.find("\u274C"), std::string::npos);
    }
}

// A control with words of its own for a reader is named by them, not by what it shows.
TEST(AccessibleName, SpokenWordsStandForTheShownText) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    ui::Control line(ui::Kind::Label, "ShareLine");
    line.text = "Surname Quiz #60 2026-03-01: 3/5";
    line.spoken = "Surname Quiz, daily number 60. 3 of 5: right, wrong, right, right, wrong";
    EXPECT_EQ(shell::accessible_name(line, line.text, app.translator()), line.spoken);
    line.spoken.clear();
    EXPECT_EQ(shell::accessible_name(line, line.text, app.translator()), line.text);
}

TEST(AccessibleName, PictureButtonsSlotsAndLockedLevels) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    ui::Translator& tr = app.translator();
    ui::Control back(ui::Kind::Button, "BackButton");
    back.image = "assets/pics/back.webp";
    EXPECT_EQ(shell::accessible_name(back, "", tr), "Back");
    ui::Control slot(ui::Kind::Button, "ButtonU2");
    EXPECT_EQ(shell::accessible_name(slot, "", tr), "3: blank");
    slot.text = "M";
    EXPECT_EQ(shell::accessible_name(slot, "M", tr), "3: M");
    slot.disabled = true;  // a letter bought
    EXPECT_EQ(shell::accessible_name(slot, "M", tr), "3: M, revealed");
    ui::Control level(ui::Kind::Button, "7");
    level.disabled = true;
    EXPECT_EQ(shell::accessible_name(level, "7", tr), "7, locked");
    ui::Control used(ui::Kind::Button, "ButtonD4");
    used.disabled = true;
    EXPECT_EQ(shell::accessible_name(used, "A", tr), "A");
    ui::Control space(ui::Kind::Button, "ButtonD5");
    EXPECT_EQ(shell::accessible_name(space, " ", tr), "space");
    ui::Control plain(ui::Kind::Label, "Spacer");
    EXPECT_EQ(shell::accessible_name(plain, "", tr), "");
}

}  // namespace

namespace {

TEST_F(Heard, TheTimeAttacksLastTenSecondsOnceEach) {
    guess(10, 89);
    app.change_screen("TimeAttack");
    frame();
    take();
    run(49.5);
    EXPECT_EQ(take(), std::vector<std::string>{}) << "nothing before the last ten seconds";
    run(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"10 seconds left"}));
    run(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"9 seconds left"}));
    run(0.3);  // within the same second: said once
    EXPECT_TRUE(take().empty());
}

// The last seconds take the plural form the language's rule picks for their number.
TEST(SecondsLeft, ThePluralFormOfTheNumber) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    ui::Translator& tr = app.translator();
    struct Case {
        const char* language;
        long long n;
        const char* heard;
    } cases[] = {
        {"en", 1, "1 second left"},      {"en", 2, "2 seconds left"},
        {"ru", 1, "осталась 1 секунда"}, {"ru", 3, "осталось 3 секунды"},
        {"ru", 5, "осталось 5 секунд"},  {"ar", 1, "بقيت ثانية واحدة"},
        {"ar", 2, "بقيت ثانيتان"},       {"ar", 7, "بقيت 7 ثوانٍ"},
        {"fr", 1, "plus que 1 seconde"}, {"fr", 4, "plus que 4 secondes"},
    };
    for (const Case& c : cases) {
        tr.set_locale(c.language);
        EXPECT_EQ(tr.tr("say.seconds", {{"n", c.n}}), c.heard) << c.language << " " << c.n;
    }
}

}  // namespace
