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
inline constexpr uint8_t VERSION = 1;
// Longest text a code field takes, and longest body a code may declare.
inline constexpr size_t MAX_TEXT = 6000;
inline constexpr size_t MAX_BODY = 3000;
}  // namespace transfer

// Crockford's base32 in groups of four, joined by spaces (a long code then wraps).
std::string export_code(const Portable& p);

// Why a code was refused; each has a plain sentence in the translations.
enum class CodeError { Empty, Foreign, Truncated, Mistyped, Newer, Invalid };
// The translation key of a reason.
const char* reason_key(CodeError e);

struct CodeRead {
    std::optional<Portable> progress;
    CodeError error = CodeError::Empty;
};
// Reads a code as typed or pasted: case, spaces and dashes do not matter, O reads as 0 and I
// or L as 1. Nothing outside the record's rules gets through.
CodeRead read_code(std::string_view text);

struct MergeReport {
    int players_added = 0;
    int coins_gained = 0;
    int hints_added = 0;
    int dailies_added = 0;
    bool language_set = false;
    bool changed() const {
        return players_added || coins_gained || hints_added || dailies_added || language_set;
    }
};

// Guessed is the union, coins and hints per player the larger, the daily history the union
// and the longer streak kept; the language only where this device has none. Changes the
// record in memory only: the caller saves once.
MergeReport merge(SaveSystem& save, DailyHistory& daily, const Portable& incoming,
                  const std::vector<std::string>& languages);

}  // namespace progress
