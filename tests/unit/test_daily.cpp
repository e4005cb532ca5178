// The date function of the daily five, the history's streak rules and its file.

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/daily.h"
#include "progress/daily_store.h"
#include "progress/save_system.h"

using nlohmann::json;
using progress::DailyHistory;
using progress::Day;
using progress::WallTime;

namespace {

json default_record() {
    std::ifstream in(std::string(QUIZ_SOURCE_DIR) + "/assets/default_record.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str());
}

Day D(const char* text) {
    auto d = progress::parse_date(text);
    EXPECT_TRUE(d) << text;
    return d.value_or(0);
}

// Noon local time of a date, in a zone `hours` east of UTC.
WallTime noon(const char* date, int hours = 0) {
    return {D(date) * 86400 + 12 * 3600 - hours * 3600, hours * 3600};
}

void finish(DailyHistory& h, const char* date, const std::string& marks, WallTime at) {
    for (char m : marks)
        h.record_answer(D(date), m == 'S', at);
}

TEST(DailyDates, CivilDaysRoundTripAndKnownPoints) {
    EXPECT_EQ(progress::day_from_civil(1970, 1, 1), 0);
    EXPECT_EQ(progress::day_from_civil(2000, 3, 1), 11017);
    EXPECT_EQ(progress::date_text(progress::day_from_civil(2024, 2, 29)), "2024-02-29");
    for (Day d = -800000; d <= 2900000; d += 997) {
        auto c = progress::civil_from_day(d);
        EXPECT_EQ(progress::day_from_civil(c.year, c.month, c.day), d);
    }
}

TEST(DailyDates, OnlyRealDatesParse) {
    for (const char* bad : {"2026-02-29", "2025-04-31", "2026-13-01", "2026-00-10", "2026-1-01",
                            "26-01-01", "2026/01/01", "2026-01-01 ", "", "abcd-ef-gh"})
        EXPECT_FALSE(progress::parse_date(bad)) << bad;
    EXPECT_EQ(progress::date_text(D("2028-02-29")), "2028-02-29");
}

TEST(DailyDates, LocalDayAndCountdownFollowTheOffset) {
    // 23:30 UTC on 1 March is already 2 March an hour east, and 1 March to the west.
    WallTime t{D("2026-03-01") * 86400 + 23 * 3600 + 1800, 3600};
    EXPECT_EQ(progress::date_text(progress::local_day(t)), "2026-03-02");
    EXPECT_EQ(progress::seconds_to_next_day(t), 23 * 3600 + 1800);
    t.offset_seconds = -5 * 3600;
    EXPECT_EQ(progress::date_text(progress::local_day(t)), "2026-03-01");
    EXPECT_EQ(progress::seconds_to_next_day(t), 5 * 3600 + 1800);
    EXPECT_EQ(progress::seconds_to_next_day({D("2026-03-01") * 86400, 0}), 86400);
}

class DailyFive : public ::testing::Test {
  protected:
    json record = default_record();
};

TEST_F(DailyFive, TheSaveNeverChangesTheFive) {
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    progress::SaveSystem fresh(files, device, console, record);
    progress::SaveSystem played(files, device, console, record);
    for (int key = 10; key <= 200; key += 3)
        played.set_player_field(key, "INDOVINATO", "true");
    played.set_coins(5);
    // A record from the file may even change the catalogue: the five come from the built-in one.
    json changed = played.record();
    changed["100"]["URL"] = "https://example.com/another";
    changed.erase("57");
    played.replace_record(changed);
    for (Day d = D("2026-01-01"); d < D("2026-03-01"); ++d)
        EXPECT_EQ(progress::todays_players(fresh, d), progress::todays_players(played, d));
}

TEST_F(DailyFive, EveryDateOfTenYearsGivesFiveDifferentPeople) {
    auto people = progress::distinct_people(record);
    ASSERT_EQ(people.size(), 312u);
    std::set<std::string> urls;
    for (int key : people)
        urls.insert(record[std::to_string(key)]["URL"].get<std::string>());
    ASSERT_EQ(urls.size(), 312u);

    std::map<int, int> shown;
    for (Day d = D("2026-01-01"); d < D("2036-01-01"); ++d) {
        auto five = progress::daily_players(d, people);
        std::set<std::string> seen;
        for (int key : five) {
            ASSERT_TRUE(record.contains(std::to_string(key))) << progress::date_text(d);
            seen.insert(record[std::to_string(key)]["URL"].get<std::string>());
            ++shown[key];
        }
        ASSERT_EQ(seen.size(), 5u) << progress::date_text(d);
        ASSERT_NE(progress::daily_players(d, people), progress::daily_players(d + 1, people));
    }
    // Ten years reach every person, none far more often than the rest.
    EXPECT_EQ(shown.size(), people.size());
    for (auto& [key, n] : shown)
        EXPECT_LT(n, 120) << key;
}

TEST_F(DailyFive, TheDocumentedExampleHolds) {
    // docs/daily.md works this date through by hand; a change here changes every device's daily.
    auto five = progress::daily_players(D("2026-03-01"), progress::distinct_people(record));
    EXPECT_EQ(five, (std::array<int, 5>{239, 321, 30, 231, 130}));
}

TEST(DailyStreak, TableOfHistories) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, WallTime>> finished;
        WallTime now;
        int current, best;
    };
    const std::vector<Case> cases = {
        {"nothing played", {}, noon("2026-03-01"), 0, 0},
        {"three days in a row",
         {{"2026-03-01", noon("2026-03-01")},
          {"2026-03-02", noon("2026-03-02")},
          {"2026-03-03", noon("2026-03-03")}},
         noon("2026-03-03"),
         3,
         3},
        {"yesterday's run is alive today",
         {{"2026-03-01", noon("2026-03-01")}, {"2026-03-02", noon("2026-03-02")}},
         noon("2026-03-03"),
         2,
         2},
        {"a date skipped breaks it",
         {{"2026-03-01", noon("2026-03-01")}, {"2026-03-02", noon("2026-03-02")}},
         noon("2026-03-04"),
         0,
         2},
        {"a new run after a gap",
         {{"2026-03-01", noon("2026-03-01")},
          {"2026-03-02", noon("2026-03-02")},
          {"2026-03-04", noon("2026-03-04")}},
         noon("2026-03-04"),
         1,
         2},
        // Played at 22:00 in UTC-10, then a night flight west to east over the date line:
        // 2 March never happened where the player was.
        {"a journey over the date line",
         {{"2026-03-01", {D("2026-03-01") * 86400 + 32 * 3600, -10 * 3600}},
          {"2026-03-03", {D("2026-03-01") * 86400 + 50 * 3600, 12 * 3600}}},
         {D("2026-03-01") * 86400 + 51 * 3600, 12 * 3600},
         2,
         2},
        {"flying west shows the same date again",
         {{"2026-03-01", noon("2026-03-01", 1)}},
         noon("2026-03-01", -8),
         1,
         1},
        {"flying back west to a date before the last one played",
         {{"2026-03-01", noon("2026-03-01", -8)}, {"2026-03-02", noon("2026-03-02", 9)}},
         {D("2026-03-02") * 86400 + 5 * 3600, -8 * 3600},
         2,
         2},
        {"the clock set back shows that date's run",
         {{"2026-03-01", noon("2026-03-01")},
          {"2026-03-02", noon("2026-03-02")},
          {"2026-03-05", noon("2026-03-05")}},
         noon("2026-03-02"),
         2,
         2},
        {"the clock set back to a date not played",
         {{"2026-03-04", noon("2026-03-04")}, {"2026-03-05", noon("2026-03-05")}},
         noon("2026-03-01"),
         0,
         2},
    };
    for (const Case& c : cases) {
        DailyHistory h;
        for (auto& [date, at] : c.finished)
            finish(h, date, "SSMSM", at);
        EXPECT_EQ(h.current_streak(c.now), c.current) << c.what;
        EXPECT_EQ(h.best_streak(), c.best) << c.what;
    }
}

TEST(DailyStreak, AnUnfinishedDateBreaksItAndKeepsItsAnswers) {
    DailyHistory h;
    finish(h, "2026-03-01", "SSSSS", noon("2026-03-01"));
    finish(h, "2026-03-02", "SM", noon("2026-03-02"));
    finish(h, "2026-03-03", "MMMMM", noon("2026-03-03"));
    EXPECT_EQ(h.streak_ending(D("2026-03-03")), 1);
    EXPECT_EQ(h.entry(D("2026-03-02"))->marks, "SM");
    EXPECT_EQ(h.finished_count(), 2);
    EXPECT_EQ(h.score_counts(), (std::array<int, 6>{1, 0, 0, 0, 0, 1}));
    // A finished date takes no more answers.
    EXPECT_FALSE(h.record_answer(D("2026-03-01"), false, noon("2026-03-01")));
    EXPECT_EQ(h.entry(D("2026-03-01"))->marks, "SSSSS");
}

TEST(DailyStreak, BestIsKeptWhenTheRunIsGone) {
    DailyHistory h;
    h.best_kept = 9;
    finish(h, "2026-03-01", "SSSSS", noon("2026-03-01"));
    EXPECT_EQ(h.best_streak(), 9);
}

TEST(DailyHistoryFile, RoundTripAndRulesOnRead) {
    DailyHistory h;
    finish(h, "2026-03-01", "SSMSM", noon("2026-03-01", 2));
    finish(h, "2026-03-02", "SM", noon("2026-03-02"));
    EXPECT_EQ(DailyHistory::from_json(h.to_json()), h);

    json j = h.to_json();
    j["days"]["2026-02-30"] = {{"marks", "SSSSS"}};
    j["days"]["2026-02-10"] = {{"marks", "SSSSSS"}};
    j["days"]["2026-02-11"] = {{"marks", "SXS"}};
    j["days"]["2026-02-12"] = {{"marks", 5}};
    j["days"]["2026-02-13"] = {{"marks", "SSSSS"}, {"utc", 1}, {"offset", 999999}};
    j["best"] = -4;
    DailyHistory back = DailyHistory::from_json(j);
    EXPECT_EQ(back.days.size(), 3u);
    EXPECT_FALSE(back.entry(D("2026-02-13"))->finished_at);
    EXPECT_EQ(back.best_kept, 0);
    EXPECT_EQ(DailyHistory::from_json(json::array()), DailyHistory{});
}

TEST(DailyHistoryFile, UnreadableFileIsReportedAndKeptAside) {
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    progress::DailyStore store(files, device, console);
    finish(store.history, "2026-03-01", "SSSSS", noon("2026-03-01"));
    ASSERT_TRUE(store.save());

    progress::DailyStore again(files, device, console);
    again.load();
    EXPECT_EQ(again.history, store.history);

    files.files[progress::DailyStore::kFileName][80] ^= 0x40;
    progress::DailyStore damaged(files, device, console);
    damaged.load();
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].text, "Corrupted daily data!");
    EXPECT_TRUE(damaged.history.days.empty());
    std::string bad = files.files[progress::DailyStore::kFileName];
    ASSERT_TRUE(damaged.save());
    EXPECT_EQ(files.files["daily.json.unreadable"], bad);

    damaged.reset();
    EXPECT_FALSE(files.exists(progress::DailyStore::kFileName));
}

TEST(DailyShare, LineHasNumberMarksAndLinkButNoName) {
    DailyHistory h;
    finish(h, "2026-03-01", "SSMSM", noon("2026-03-01"));
    finish(h, "2026-01-01", "MMMMM", noon("2026-01-01"));
    const std::string marks = "\u2705\u2705\u274C\u2705\u274C";
    struct Case {
        const char* date;
        const char* link;
        std::string line;
    } cases[] = {
        {"2026-03-01", "https://quiz.example.org/play/",
         "Surname Quiz #60 2026-03-01: 3/5 " + marks + " https://quiz.example.org/play/"},
        {"2026-03-01", "", "Surname Quiz #60 2026-03-01: 3/5 " + marks},
        {"2026-01-01", "", "Surname Quiz #1 2026-01-01: 0/5 \u274C\u274C\u274C\u274C\u274C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progress::share_line("Surname Quiz", D(c.date), *h.entry(D(c.date)), c.link),
                  c.line)
            << c.date;
}

TEST(DailyArchive, WindowIsTheLastSixtyDatesFromTheFirstDaily) {
    struct Case {
        const char* today;
        const char* first;
    } cases[] = {
        {"2026-06-30", "2026-05-02"}, {"2026-01-20", "2026-01-01"}, {"2026-01-01", "2026-01-01"}};
    for (const Case& c : cases) {
        progress::DateWindow w = progress::archive_window(D(c.today));
        EXPECT_EQ(w.first, D(c.first)) << c.today;
        EXPECT_EQ(w.last, D(c.today)) << c.today;
        EXPECT_FALSE(w.holds(D(c.today) + 1));
        EXPECT_FALSE(w.holds(w.first - 1));
    }
    EXPECT_EQ(progress::archive_window(D("2026-06-30")).last -
                  progress::archive_window(D("2026-06-30")).first + 1,
              60);
    // Before the first daily there is nothing to play again.
    progress::DateWindow before = progress::archive_window(D("2025-12-31"));
    EXPECT_GT(before.first, before.last);
}

TEST(DailyWrongBoards, CountSurvivesTheFileAndAnAnswerClearsIt) {
    DailyHistory h;
    Day d = D("2026-03-01");
    EXPECT_EQ(h.record_wrong(d), 1);
    EXPECT_EQ(h.record_wrong(d), 2);
    DailyHistory back = DailyHistory::from_json(h.to_json());
    EXPECT_EQ(back.wrong_on(d), 2);
    back.record_answer(d, false, noon("2026-03-01"));
    EXPECT_EQ(back.wrong_on(d), 0);
    EXPECT_FALSE(back.to_json().contains("wrong"));
    // Nonsense counts and counts on finished dates are no counts.
    nlohmann::json j = h.to_json();
    j["wrong"] = {{"2026-03-02", -1}, {"2026-03-03", "2"}, {"2026-02-30", 1}, {"2026-03-04", 1}};
    finish(h, "2026-03-05", "SSSSS", noon("2026-03-05"));
    j["days"] = h.to_json()["days"];
    j["wrong"]["2026-03-05"] = 2;
    DailyHistory read = DailyHistory::from_json(j);
    EXPECT_EQ(read.wrong_boards, (std::map<Day, int>{{D("2026-03-04"), 1}}));
    EXPECT_EQ(read.record_wrong(D("2026-03-05")), 0);
}

}  // namespace
