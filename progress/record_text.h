#pragma once
// The save record as JSON text: how deep it may nest, and the compact text it is saved as.

#include <stdexcept>
#include <string>
#include <string_view>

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

}  // namespace progress
