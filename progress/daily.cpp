/*
 * Does the calendar arithmetic of the daily five, draws a date's players, and keeps the history
 * from which streaks are worked out. A WallTime becomes a Day through local_day, and that number
 * is the seed of the draw, the key of the history map and, through date_text, the key in the JSON.
 * record_answer adds marks to an entry; the streak methods walk the ordered map and ask linked
 * whether two finished dates join. read_json takes back what to_json writes and makes the range
 * checks the other methods rely on.
 */
#include "progress/daily.h"

#include <algorithm>
#include <set>

#include "progress/save_system.h"

namespace progress {

namespace {

using nlohmann::json;

constexpr int64_t kDaySeconds = 86400;
// No place on earth is further than this from UTC; anything else is not a real offset.
constexpr int32_t kMaxOffset = 18 * 3600;
constexpr int kMaxBest = 1000000;
constexpr int64_t kMaxWrong = 100;

// C++ division rounds towards zero, which would put times before 1970 on the wrong date.
// floor_div(-1, 86400) gives -1, not 0; b is positive in the calls here.
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Steele and Vigna's SplitMix64: small, fixed, and the same on every machine.
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool valid_marks(const std::string& m) {
    return m.size() <= static_cast<size_t>(kDailyQuestions) &&
           m.find_first_not_of("SM") == std::string::npos;
}

std::optional<int64_t> integer(const json& j) {
    if (j.is_number_integer()) return j.get<int64_t>();
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(v);
    }
    return std::nullopt;
}

}  // namespace

// Howard Hinnant's days_from_civil.
Day day_from_civil(int year, int month, int day) {
    // Years are counted from 1 March, so a leap day falls at the end and January and February
    // belong to the year before. For 2026-01-01: y = 2025, era = 5, yoe = 25, mp = 10, doy = 306,
    // doe = 9437, and 5 * 146097 + 9437 - 719468 = 20454, which is kFirstDaily.
    int64_t y = year - (month <= 2 ? 1 : 0);
    int64_t era = floor_div(y, 400);
    int64_t yoe = y - era * 400;
    int64_t mp = (month + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of day_from_civil, by the same March-based years. The terms in yoe take out the leap
// days before the division by 365: 20454 leads back to doe 9437, yoe 25 and mp 10, which is
// January 2026.
Civil civil_from_day(Day z) {
    z += 719468;
    int64_t era = floor_div(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), m, d};
}

std::string date_text(Day d) {
    Civil c = civil_from_day(d);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", std::clamp(c.year, 0, 9999), c.month, c.day);
    return buf;
}

std::optional<Day> parse_date(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t len) -> int {
        int v = 0;
        for (size_t i = from; i < from + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    // Month lengths are checked by a round trip: 2026-04-31 comes back as 1 May and is refused.
    Day day = day_from_civil(y, m, d);
    Civil back = civil_from_day(day);
    if (back.year != y || back.month != m || back.day != d) return std::nullopt;  // 31 April
    return day;
}

Day local_day(const WallTime& t) {
    return floor_div(t.utc_seconds + t.offset_seconds, kDaySeconds);
}

int64_t seconds_to_next_day(const WallTime& t) {
    int64_t local = t.utc_seconds + t.offset_seconds;
    return kDaySeconds - (local - floor_div(local, kDaySeconds) * kDaySeconds);
}

std::vector<int> distinct_people(const json& catalogue) {
    std::vector<int> keys;
    std::set<std::string> seen;
    if (!catalogue.is_object()) return keys;
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        auto it = catalogue.find(std::to_string(key));
        if (it == catalogue.end() || !it->is_object()) continue;
        auto url = it->find("URL");
        // A record without an address is a person of its own (keys are not addresses).
        std::string person = std::to_string(key);
        if (url != it->end() && url->is_string() && !url->get<std::string>().empty())
            person = url->get<std::string>();
        if (seen.insert(person).second) keys.push_back(key);
    }
    return keys;
}

// A partial shuffle: each step swaps a pick from the part not yet drawn into place i, so no key
// comes twice if people has none twice. The result hangs on the size and order of people as well
// as on the date, so a change to either can alter the five of past dates too. With fewer than five
// people it is five zeros.
std::array<int, kDailyQuestions> daily_players(Day day, const std::vector<int>& people) {
    std::array<int, kDailyQuestions> out{};
    std::vector<int> pool = people;
    if (pool.size() < static_cast<size_t>(kDailyQuestions)) return out;
    uint64_t state = static_cast<uint64_t>(day);
    for (size_t i = 0; i < out.size(); ++i) {
        uint64_t left = pool.size() - i;
        size_t j = i + static_cast<size_t>(splitmix64(state) % left);
        std::swap(pool[i], pool[j]);
        out[i] = pool[i];
    }
    return out;
}

std::array<int, kDailyQuestions> todays_players(const SaveSystem& save, Day day) {
    return daily_players(day, distinct_people(save.default_record()));
}

Day daily_date(const WallTime& t) {
    return std::max(kFirstDaily, local_day(t));
}

int64_t daily_number(Day d) {
    return d - kFirstDaily + 1;
}

// Both ends count, hence the minus one: on day 20600 the window is 20541 to 20600, 60 dates; on
// day 20460 it starts at 20454.
DateWindow archive_window(Day today) {
    return {std::max(kFirstDaily, today - (kArchiveDates - 1)), today};
}

int DailyEntry::score() const {
    return static_cast<int>(std::count(marks.begin(), marks.end(), 'S'));
}

const DailyEntry* DailyHistory::entry(Day d) const {
    auto it = days.find(d);
    return it == days.end() ? nullptr : &it->second;
}

bool DailyHistory::record_answer(Day d, bool solved, const WallTime& now) {
    DailyEntry& e = days[d];
    // finished() means exactly five marks, so a sixth would reopen the date; this guard prevents
    // it.
    if (e.finished()) return false;
    e.marks += solved ? 'S' : 'M';
    wrong_boards.erase(d);
    if (e.finished()) {
        // finished_at has to be set before streak_ending runs, as linked reads it. Only the run up
        // to d goes into best_kept: finish the 2nd with the 1st and 3rd already done, and this
        // offers 2 while best_streak finds the run of 3.
        e.finished_at = now;
        best_kept = std::max(best_kept, streak_ending(d));
    }
    return true;
}

int DailyHistory::record_wrong(Day d) {
    if (const DailyEntry* e = entry(d); e && e->finished()) return 0;
    return ++wrong_boards[d];
}

int DailyHistory::wrong_on(Day d) const {
    auto it = wrong_boards.find(d);
    return it == wrong_boards.end() ? 0 : it->second;
}

// Consecutive dates join whatever their finish times. A wider gap needs both times: finish the
// 10th at 20:00 in UTC-10, then the 12th at 10:00 in UTC+9, and the second finish is 15:00 on the
// 11th in the first zone, one date on, so they join.
bool DailyHistory::linked(Day earlier, Day later) const {
    if (later - earlier == 1) return true;
    const DailyEntry* a = entry(earlier);
    const DailyEntry* b = entry(later);
    if (!a || !b || !a->finished_at || !b->finished_at) return false;
    // A journey may jump over a date the player never lived through: had the clock stayed in
    // the earlier date's zone, the later daily would have fallen on the next date.
    if (b->finished_at->utc_seconds <= a->finished_at->utc_seconds) return false;
    WallTime there{b->finished_at->utc_seconds, a->finished_at->offset_seconds};
    return local_day(there) - earlier <= 1;
}

int DailyHistory::streak_ending(Day d) const {
    auto it = days.find(d);
    if (it == days.end() || !it->second.finished()) return 0;
    int run = 1;
    Day later = d;
    while (it != days.begin()) {
        --it;
        // An unfinished entry does not end the run by itself; linked decides whether the finished
        // dates on either side of it still join.
        if (!it->second.finished()) continue;
        if (!linked(it->first, later)) break;
        ++run;
        later = it->first;
    }
    return run;
}

// Moves forward from d to the last date that still joins, then counts back from it. The forward
// walk stops at an entry with no finish time or one later than now, so with the clock set back,
// dates finished after now add nothing.
int DailyHistory::streak_at(Day d, const WallTime& now) const {
    auto it = days.find(d);
    if (it == days.end() || !it->second.finished()) return 0;
    Day last = d;
    for (++it; it != days.end(); ++it) {
        if (!it->second.finished()) continue;
        const auto& at = it->second.finished_at;
        if (!at || at->utc_seconds > now.utc_seconds || !linked(last, it->first)) break;
        last = it->first;
    }
    return streak_ending(last);
}

int DailyHistory::current_streak(const WallTime& now) const {
    Day today = daily_date(now);
    if (const DailyEntry* e = entry(today); e && e->finished()) return streak_at(today, now);
    // Today is still open: the run that ended yesterday is alive until today ends.
    auto it = days.lower_bound(today);
    // Only the latest finished date before today is judged. Its run is alive if that date was
    // yesterday, or if in the zone where it was finished the date is now at most one later.
    while (it != days.begin()) {
        --it;
        if (!it->second.finished()) continue;
        Day last = it->first;
        bool alive = today - last == 1;
        if (!alive && it->second.finished_at &&
            now.utc_seconds > it->second.finished_at->utc_seconds) {
            WallTime there{now.utc_seconds, it->second.finished_at->offset_seconds};
            alive = local_day(there) - last <= 1;
        }
        return alive ? streak_ending(last) : 0;
    }
    return 0;
}

// Starts from best_kept, so the result never falls below it even when the days that made that run
// are not in the map. A first date or a break sets run back to 1.
int DailyHistory::best_streak() const {
    int best = best_kept, run = 0;
    std::optional<Day> previous;
    for (auto& [d, e] : days) {
        if (!e.finished()) continue;
        run = previous && linked(*previous, d) ? run + 1 : 1;
        best = std::max(best, run);
        previous = d;
    }
    return best;
}

int DailyHistory::finished_count() const {
    int n = 0;
    for (auto& [d, e] : days)
        n += e.finished() ? 1 : 0;
    return n;
}

std::array<int, kDailyQuestions + 1> DailyHistory::score_counts() const {
    std::array<int, kDailyQuestions + 1> counts{};
    for (auto& [d, e] : days)
        if (e.finished()) ++counts[static_cast<size_t>(e.score())];
    return counts;
}

// DailyStore::save writes the entries it holds apart with the same marks, utc and offset members,
// so a change of shape must be made there and in read_json too.
json DailyHistory::to_json() const {
    json out_days = json::object();
    for (auto& [d, e] : days) {
        json entry = {{"marks", e.marks}};
        if (e.finished_at) {
            entry["utc"] = e.finished_at->utc_seconds;
            entry["offset"] = e.finished_at->offset_seconds;
        }
        out_days[date_text(d)] = std::move(entry);
    }
    json out = {{"version", 1}, {"best", best_kept}, {"days", std::move(out_days)}};
    if (!wrong_boards.empty()) {
        json wrong = json::object();
        for (auto& [d, n] : wrong_boards)
            wrong[date_text(d)] = n;
        out["wrong"] = std::move(wrong);
    }
    return out;
}

DailyHistory DailyHistory::from_json(const json& j) {
    return read_json(j, kLastDailyDate).history;
}

DailyHistory::Read DailyHistory::read_json(const json& j, Day tomorrow) {
    Read read;
    DailyHistory& h = read.history;
    if (!j.is_object()) return read;
    tomorrow = std::clamp(tomorrow, kFirstDaily, kLastDailyDate);
    // A finish instant the dates could hold, with a zone's worth either side: anything else
    // cannot be a date, and would overflow the local date's arithmetic.
    const int64_t earliest = (kFirstDaily - 2) * kDaySeconds - kMaxOffset;
    const int64_t latest = (kLastDailyDate + 1) * kDaySeconds + kMaxOffset;
    auto list = j.find("days");
    if (list != j.end() && list->is_object()) {
        for (auto& [text, value] : list->items()) {
            auto d = parse_date(text);
            if (!d || !value.is_object()) {
                ++read.dropped;
                continue;
            }
            auto marks = value.find("marks");
            if (marks == value.end() || !marks->is_string()) {
                ++read.dropped;
                continue;
            }
            DailyEntry e;
            e.marks = marks->get<std::string>();
            // A json object runs through its keys in sorted order, which for these texts is date
            // order, so when ahead is full the nearest dates are the ones kept.
            bool ahead = *d > tomorrow;
            if (!valid_marks(e.marks) || e.marks.empty() || *d < kFirstDaily ||
                (ahead && read.ahead.size() >= kMaxAheadDates)) {
                ++read.dropped;
                continue;
            }
            auto utc = value.find("utc");
            auto offset = value.find("offset");
            // A finish time out of range counts as dropped but costs only the time: the entry
            // stays, and then joins only neighbouring dates. If utc or offset is absent, the time
            // is passed over without a count.
            if (e.finished() && utc != value.end() && offset != value.end()) {
                auto u = integer(*utc);
                auto o = integer(*offset);
                if (u && o && *o >= -kMaxOffset && *o <= kMaxOffset && *u >= earliest &&
                    *u <= latest)
                    e.finished_at = WallTime{*u, static_cast<int32_t>(*o)};
                else
                    ++read.dropped;
            }
            (ahead ? read.ahead : h.days)[*d] = std::move(e);
        }
    }
    if (auto best = j.find("best"); best != j.end()) {
        // No streak is longer than the dates there have been.
        Day last = read.ahead.empty() ? tomorrow : std::max(tomorrow, read.ahead.rbegin()->first);
        // Dates ahead raise the limit, so a clock set back does not cut the best down while they
        // are kept. With tomorrow at 2026-01-10 and nothing ahead there are 10 dates, and a best
        // of 50 is read as 10.
        int64_t dates = last - kFirstDaily + 1;
        if (auto v = integer(*best))
            h.best_kept =
                static_cast<int>(std::clamp<int64_t>(*v, 0, std::min<int64_t>(dates, kMaxBest)));
    }
    // Wrong boards count only on a date still open; any other value is no count.
    if (auto wrong = j.find("wrong"); wrong != j.end() && wrong->is_object()) {
        // The days must have been read by now, since a count for a finished date is refused by
        // looking its entry up.
        for (auto& [text, value] : wrong->items()) {
            auto d = parse_date(text);
            auto n = integer(value);
            const DailyEntry* e = d ? h.entry(*d) : nullptr;
            if (d && n && *n > 0 && *n < kMaxWrong && !(e && e->finished()))
                h.wrong_boards[*d] = static_cast<int>(*n);
        }
    }
    return read;
}

// With three solved on 2026-01-01 this gives "#1 2026-01-01: 3/5".
std::string share_heading(Day d, const DailyEntry& e) {
    std::string line = "#";
    line.append(std::to_string(daily_number(d))).append(" ").append(date_text(d));
    line.append(": ").append(std::to_string(e.score())).append("/");
    return line.append(std::to_string(kDailyQuestions));
}

std::string share_line(const std::string& title, Day d, const DailyEntry& e,
                       const std::string& link) {
    std::string line = title;
    line.append(" ").append(share_heading(d, e)).append(" ");
    for (char m : e.marks)
        line += m == 'S' ? "\u2705" : "\u274C";
    if (!link.empty()) line += " " + link;
    return line;
}

}  // namespace progress
