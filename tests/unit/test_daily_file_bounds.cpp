// daily.json read within bounds: dates from the first daily to tomorrow, times that can be
// dates, a best streak no longer than the dates there have been, and a file's size that
// costs no more than its entries.

#include <climits>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/daily.h"
#include "progress/daily_store.h"
#include "progress/transfer.h"

using nlohmann::json;
using progress::DailyHistory;
using progress::Day;

namespace {

Day D(const char* text) {
    return *progress::parse_date(text);
}

TEST(DailyFileBounds, TableOfOutOfRangeFields) {
    EXPECT_EQ(progress::kFirstDaily, D("2026-01-01"));
    EXPECT_EQ(progress::kLastDailyDate, D("9999-12-31"));
    const Day tomorrow = D("2026-03-02");
    struct Case {
        const char* what;
        json entry;
        const char* date;
        bool kept;    // in play
        bool ahead;   // kept in the file for later
        bool timed;   // its finish time kept
        int dropped;  // what the console line counts
    };
    const json finished = {
        {"marks", "SSMSM"}, {"utc", D("2026-03-01") * 86400 + 50000}, {"offset", 3600}};
    auto with = [&](const char* key, json value) {
        json e = finished;
        e[key] = std::move(value);
        return e;
    };
    const std::vector<Case> cases = {
        {"a finished daily", finished, "2026-03-01", true, false, true, 0},
        {"the first daily itself", finished, "2026-01-01", true, false, true, 0},
        {"before the first daily", finished, "2025-12-31", false, false, false, 1},
        {"tomorrow (a zone ahead)", finished, "2026-03-02", true, false, true, 0},
        {"after tomorrow: a clock set back", finished, "2026-03-03", false, true, true, 0},
        {"the last date there is", finished, "9999-12-31", false, true, true, 0},
        {"past year 9999", finished, "10000-01-01", false, false, false, 1},
        {"utc at INT64_MAX", with("utc", INT64_MAX), "2026-03-01", true, false, false, 1},
        {"utc at INT64_MIN", with("utc", INT64_MIN), "2026-03-01", true, false, false, 1},
        {"utc past 9999", with("utc", int64_t{253402387200} + 86400 * 2), "2026-03-01", true, false,
         false, 1},
        {"utc as a fraction", with("utc", 1.5e9), "2026-03-01", true, false, false, 1},
        {"utc past INT64_MAX", with("utc", UINT64_MAX), "2026-03-01", true, false, false, 1},
        {"offset past any zone", with("offset", 19 * 3600), "2026-03-01", true, false, false, 1},
        {"six answers", with("marks", "SSSSSS"), "2026-03-01", false, false, false, 1},
        {"no answers", with("marks", ""), "2026-03-01", false, false, false, 1},
        {"marks as a number", with("marks", 5), "2026-03-01", false, false, false, 1},
        {"an entry that is no object", json::array(), "2026-03-01", false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = {{"version", 1}, {"days", {{c.date, c.entry}}}};
        DailyHistory::Read read = DailyHistory::read_json(j, tomorrow);
        auto d = progress::parse_date(c.date);
        EXPECT_EQ(read.history.days.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(read.ahead.size(), c.ahead ? 1u : 0u);
        EXPECT_EQ(read.dropped, c.dropped);
        const progress::DailyEntry* e = c.kept    ? read.history.entry(*d)
                                        : c.ahead ? &read.ahead.at(*d)
                                                  : nullptr;
        if (e) {
            EXPECT_EQ(e->finished_at.has_value(), c.timed);
        }
        // Whatever was read is safe to use: streaks, stats and the transfer code.
        const platform::WallTime now{tomorrow * 86400, 0};
        read.history.current_streak(now);
        read.history.best_streak();
        progress::Portable p;
        p.daily = read.history;
        EXPECT_TRUE(
            progress::read_code(progress::export_code(p), {100, progress::kFirstDaily, tomorrow})
                .progress);
    }
}

TEST(DailyFileBounds, BestStreakNoLongerThanTheDatesThereHaveBeen) {
    const Day tomorrow = D("2026-01-10");
    for (json best : {json(INT64_MAX), json(1000000), json(UINT64_MAX), json(-3)}) {
        SCOPED_TRACE(best.dump());
        json j = {{"version", 1}, {"best", best}, {"days", json::object()}};
        int kept = DailyHistory::read_json(j, tomorrow).history.best_kept;
        EXPECT_GE(kept, 0);
        EXPECT_LE(kept, 10);
    }
    json j = {{"best", 7}, {"days", json::object()}};
    EXPECT_EQ(DailyHistory::read_json(j, tomorrow).history.best_kept, 7);
}

class DailyFileOnDisk : public ::testing::Test {
  protected:
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    headless::ManualClock clock;
    headless::ManualCalendar calendar{clock};

    void write_days(int n, Day from) {
        progress::DailyStore store(files, device, console);
        for (int i = 0; i < n; ++i)
            store.history.days[from + i].marks = i % 2 ? "SSMSM" : "SM";
        ASSERT_TRUE(store.save());
    }
};

TEST_F(DailyFileOnDisk, AClockSetBackKeepsLaterDatesInTheFile) {
    write_days(3, D("2026-03-01"));
    calendar.set_local_day(D("2026-02-26"));
    progress::DailyStore back(files, device, console, &calendar);
    back.load();
    EXPECT_TRUE(back.history.days.empty());
    back.history.record_answer(D("2026-02-26"), true, calendar.wall_now());
    ASSERT_TRUE(back.save());

    calendar.set_local_day(D("2026-03-03"));
    progress::DailyStore forward(files, device, console, &calendar);
    forward.load();
    EXPECT_EQ(forward.history.days.size(), 4u);
    EXPECT_EQ(forward.history.entry(D("2026-03-03"))->marks, "SM");
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(DailyFileOnDisk, AHugeFileIsBoundedByTheDatesThereHaveBeen) {
    // A file of 60,000 dates, most of them in years no one reached yet.
    write_days(60000, D("2026-01-01"));
    calendar.set_local_day(D("2026-03-01"));
    progress::DailyStore store(files, device, console, &calendar);
    store.load();
    EXPECT_EQ(store.history.days.size(),
              static_cast<size_t>(D("2026-03-02") - D("2026-01-01") + 1));
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].text,
              "Left out " + std::to_string(60000 - 61 - progress::kMaxAheadDates) +
                  " daily entries outside 2026-01-01 … 2026-03-02 or with a time that is no date");
    // The code of it stays a code.
    progress::Portable p;
    p.daily = store.history;
    EXPECT_LT(progress::export_code(p).size(), 300u);
}

}  // namespace
