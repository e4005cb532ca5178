#pragma once
// The save record as JSON text: how deep it may nest, and the compact text it is saved as.

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace progress {

// Arrays and objects nest no deeper than this (the record itself is depth 1). A deeper text
// reads as unreadable, and the writer refuses a deeper record, so neither recurses unbounded.
inline constexpr int kMaxRecordDepth = 64;

// True when the JSON text nests arrays and objects deeper than max_depth. A linear scan that
// skips strings, run before any parser sees the text.
bool nests_deeper_than(std::string_view json_text, int max_depth);

// Thrown by record_text for a record deeper than kMaxRecordDepth.
struct RecordTooDeep : std::length_error {
    RecordTooDeep() : std::length_error("the record nests deeper than 64 levels") {}
};

// The JSON text a record is saved as: compact, and bad UTF-8 replaced instead of thrown.
std::string record_text(const nlohmann::json& record);

// Keeps the text of each top-level member of the record last written, so a save after one
// changed field serialises that member alone. Its text is always byte for byte
// record_text() of the record it is given, provided every change made to that record since
// the last call was announced with changed() or forget().
class RecordTextCache {
  public:
    // Throws as record_text does; the cache is then forgotten.
    const std::string& text(const nlohmann::json& record);
    // The member was set, replaced or erased.
    void changed(const std::string& member) { changed_.insert(member); }
    // The record was replaced whole, or changed in ways not announced.
    void forget();
    // The text last returned, if nothing changed since and a load of that text gives a
    // record whose text it is again; then a load of it may keep the member texts.
    const std::string* current() const;
    // The members of the text last returned, in key order: each one's key and its text,
    // "key":value.
    size_t member_count() const { return members_.size(); }
    std::string_view member_key(size_t i) const { return members_[i].key; }
    std::string_view member_text(size_t i) const {
        return std::string_view(whole_).substr(members_[i].at, members_[i].size);
    }

  private:
    // A member's text, "key":value, lies in the whole text at [at, at + size).
    struct Member {
        std::string key;
        size_t at = 0, size = 0;
    };
    void rebuild(const nlohmann::json& record);
    void build(const nlohmann::json::object_t& record);
    void splice(const nlohmann::json::object_t& record);

    std::vector<Member> members_;  // in key order, as the text lists them
    std::set<std::string, std::less<>> changed_;
    std::string whole_;
    bool built_ = false;  // members_ and whole_ are the record's as of the last text()
    bool valid_ = false;
};

}  // namespace progress
