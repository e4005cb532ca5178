#pragma once
// The daily five: calendar dates, the players of a date, and the history of finished dailies
// with the streak rules. How the five are chosen is written down in docs/daily.md.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services.h"

namespace progress {

// A local calendar date as days since 1970-01-01 (proleptic Gregorian; negative before).
using Day = int64_t;

Day day_from_civil(int year, int month, int day);
struct Civil {
    int year = 1970, month = 1, day = 1;
};
Civil civil_from_day(Day d);
// "YYYY-MM-DD" for years 0 .. 9999.
std::string date_text(Day d);
// Strict "YYYY-MM-DD" of a real date; nothing for anything else.
std::optional<Day> parse_date(std::string_view text);

using WallTime = platform::WallTime;
Day local_day(const WallTime& t);
// Seconds from t until the next local midnight, 1 .. 86400.
int64_t seconds_to_next_day(const WallTime& t);

inline constexpr int kDailyQuestions = 5;
// The first daily of all, number 1 of the share line: no history or archive holds an earlier date.
inline constexpr Day kFirstDaily = 20454;  // 2026-01-01
// The daily played at t: its local date, or the first daily while a clock stands before it,
// so a day played then is kept rather than dropped as older than every daily.
Day daily_date(const WallTime& t);
// The share line's number of a date: 1 on the first daily.
int64_t daily_number(Day d);
inline constexpr int kArchiveDates = 60;
// The archive's dates on `today`: the last 60, today included, none before the first daily.
// Empty (first > last) before the first daily.
struct DateWindow {
    Day first = 0, last = -1;
    bool holds(Day d) const { return d >= first && d <= last; }
};
DateWindow archive_window(Day today);

// The keys of the built-in catalogue with one key per person (the lowest of a repeated
// person's keys, a person being one article address), in ascending order.
std::vector<int> distinct_people(const nlohmann::json& catalogue);
// The five keys of a date, drawn from `people` by the date alone.
std::array<int, kDailyQuestions> daily_players(Day day, const std::vector<int>& people);

class SaveSystem;
// The five of a date from the built-in catalogue: the save never changes them.
std::array<int, kDailyQuestions> todays_players(const SaveSystem& save, Day day);

// One date of the history: the answers so far, and when the fifth was given.
struct DailyEntry {
    // One mark per answered question, in order: 'S' solved, 'M' missed.
    std::string marks;
    // Set when the daily was finished; without it only the dates link a streak.
    std::optional<WallTime> finished_at;

    bool finished() const { return marks.size() == static_cast<size_t>(kDailyQuestions); }
    int score() const;
    bool operator==(const DailyEntry&) const = default;
};

class DailyHistory {
  public:
    std::map<Day, DailyEntry> days;
    // The longest streak known, kept apart so that one brought in with a code survives.
    int best_kept = 0;
    // Wrong full boards on the question a date asks now, so that leaving and coming back
    // does not wipe them; an answer clears its date's count.
    std::map<Day, int> wrong_boards;

    const DailyEntry* entry(Day d) const;
    // Adds the next answer of date d (ignored once the date is finished); true when added.
    bool record_answer(Day d, bool solved, const WallTime& now);
    // One more wrong full board on date d's question now asked; its count after (0 once the
    // date is finished).
    int record_wrong(Day d);
    int wrong_on(Day d) const;

    // The run of linked finished dates that ends with d (0 when d is not finished).
    int streak_ending(Day d) const;
    // The run through date d as it stands at `now`: later dates count when they were really
    // played before now (flying back west), not when the clock was only set back.
    int streak_at(Day d, const WallTime& now) const;
    // The run that is still alive at `now`: the one ending today, or yesterday's.
    int current_streak(const WallTime& now) const;
    int best_streak() const;
    int finished_count() const;
    // How many finished dailies scored 0, 1, ... 5.
    std::array<int, kDailyQuestions + 1> score_counts() const;

    nlohmann::json to_json() const;
    // Reads what it can: entries that break the rules are left out, never trusted.
    static DailyHistory from_json(const nlohmann::json& j);

    struct Read;
    // The same with the dates bounded to the first daily … `tomorrow`; entries dated later
    // (a clock set back) are handed back apart, for the file to keep.
    static Read read_json(const nlohmann::json& j, Day tomorrow);
    bool operator==(const DailyHistory&) const = default;

  private:
    // Two finished dates in a row of the history belong to one streak.
    bool linked(Day earlier, Day later) const;
};

// The last date a history may hold: its text has four digits of year.
inline constexpr Day kLastDailyDate = 2932896;  // 9999-12-31
// Entries a file keeps past tomorrow, for a clock set back as far as ten years.
inline constexpr size_t kMaxAheadDates = 3660;

struct DailyHistory::Read {
    DailyHistory history;
    std::map<Day, DailyEntry> ahead;  // dated after tomorrow, kept for when they come
    int dropped = 0;                  // entries or finish times outside what play can make
};

// "TITLE #N YYYY-MM-DD: S/5 MARKS LINK", marks ✅ and ❌ in question order; no LINK when it
// is empty. Nothing in it tells who the five were.
std::string share_line(const std::string& title, Day d, const DailyEntry& e,
                       const std::string& link);
// The share line's words between its title and its marks: "#N YYYY-MM-DD: S/5".
std::string share_heading(Day d, const DailyEntry& e);

}  // namespace progress
