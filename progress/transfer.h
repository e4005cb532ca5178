#pragma once
// The transfer code: everything a player would miss on another device, as short text to read
// aloud or scan, and its merge into this device's progress. The format is in
// docs/transfer-code.md.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "progress/daily.h"
#include "progress/save_system.h"

namespace progress {

// What a code carries. No device identifier, nothing of the catalogue's content.
struct Portable {
    std::set<int> guessed;
    std::set<int> wrong_removed;  // VIAFALSE
    std::map<int, int> revealed;  // singole_comprate, only counts above 0
    int coins = 0;
    std::string locale;
    DailyHistory daily;
    bool operator==(const Portable&) const = default;
};

Portable portable_of(const SaveSystem& save, const DailyHistory& daily);

namespace transfer {
inline constexpr uint8_t MAGIC = 0xA7;
// Version 1 carried every daily with its finish time and grew without end; it is still read.
inline constexpr uint8_t VERSION = 2;
// Longest text a code field takes, and longest body a code may declare.
inline constexpr size_t MAX_TEXT = 6000;
inline constexpr size_t MAX_BODY = 3000;
// The most dates a code carries, the latest ones: twenty years of dailies.
inline constexpr int64_t MAX_SPAN = 7305;
// The latest dates of a code's history carry each answer in order; older ones their score.
inline constexpr int64_t ORDER_WINDOW = 64;
}  // namespace transfer

// Crockford's base32 in groups of four, joined by spaces (a long code then wraps).
std::string export_code(const Portable& p);
// What a code keeps of a history: its dates, scores and best streak; answers in order for
// the latest dates only (older ones come back solved ones first); finish times only where a
// journey links two dates of a streak.
DailyHistory carried_daily(const DailyHistory& h);

// Why a code was refused; each has a plain sentence in the translations.
enum class CodeError { Empty, Foreign, Truncated, Mistyped, Newer, Invalid, Future };
// The translation key of a reason.
const char* reason_key(CodeError e);

// What play can reach on this device: a code holding more was made by hand.
struct CodeLimits {
    int max_coins = 0;  // coins are only spent: the starting balance
    Day first_daily = kFirstDaily;
    Day tomorrow = kFirstDaily;
};
CodeLimits limits_of(const SaveSystem& save, const WallTime& now);

struct CodeRead {
    std::optional<Portable> progress;
    CodeError error = CodeError::Empty;
};
// Reads a code as typed or pasted: case, spaces, dots and dashes do not matter (also their
// full-width and invisible forms), O reads as 0 and I or L as 1. Nothing outside the
// record's rules or past what play can reach gets through.
CodeRead read_code(std::string_view text, const CodeLimits& limits);

struct MergeReport {
    int players_added = 0;
    int coins_spent = 0;  // spent on the other device: this balance went down by as much
    int hints_added = 0;
    int dailies_added = 0;
    int best_streak = 0;  // the code's longer best streak, taken; 0 when none
    bool language_set = false;
    // The daily file needs writing: a date added or gone further, or the best streak longer.
    bool history_changed = false;
    bool changed() const {
        return players_added || coins_spent || hints_added || dailies_added || best_streak ||
               language_set || history_changed;
    }
};

// Guessed is the union, hints per player the larger, coins the smaller (they are only ever
// spent), the daily history the union and the longer streak kept; the language only where
// this device has none. Changes the record in memory only: the caller saves once.
MergeReport merge(SaveSystem& save, DailyHistory& daily, const Portable& incoming,
                  const std::vector<std::string>& languages);

}  // namespace progress
