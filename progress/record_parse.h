#pragma once
// Reading a save record's JSON text: a fast parser for the text the game writes, with the
// JSON library's own parser as the judge of anything the fast one refuses. The browser build
// has only the library's: one JSON parser less to download.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace progress {

class RecordTextCache;

// Which parser reads the text. The desktop reads with simdjson, whose loads of a big record
// are the quicker; where it is not linked (QUIZ_RECORD_SIMDJSON unset) only the JSON
// library's is there. Both give the same records.
enum class RecordReader {
    Library,
#if QUIZ_RECORD_SIMDJSON
    Simdjson,
#endif
};

#if QUIZ_RECORD_SIMDJSON
inline constexpr RecordReader kDefaultRecordReader = RecordReader::Simdjson;
#else
inline constexpr RecordReader kDefaultRecordReader = RecordReader::Library;
#endif

// What a load may keep of the record in memory. The caller vouches that the record is exactly
// what this parser made of the cache's member texts, bar the members listed as unparsed.
struct KnownRecord {
    const RecordTextCache* texts = nullptr;  // used when it is current()
    const std::set<std::string, std::less<>>* unparsed = nullptr;
    // Set by the load. kept: only the members in `changed` (set, added or erased) were
    // touched. exact: the record is now what this parser made of the text, so its own text
    // reads back as it.
    // as_written (with kept): every member's text was the cache's, so the file is the one
    // the cache was made for, bar the space between members.
    bool kept = false;
    bool exact = false;
    bool as_written = false;
    std::vector<std::string> changed;

    // Before a load: nothing is known of its result yet.
    void clear_result() {
        kept = false;
        exact = false;
        as_written = false;
        changed.clear();
    }
};

class RecordParser {
  public:
    explicit RecordParser(RecordReader reader = kDefaultRecordReader);
    ~RecordParser();
    RecordParser(const RecordParser&) = delete;
    RecordParser& operator=(const RecordParser&) = delete;

    // The value of the text, exactly as nlohmann::json::parse gives it; a discarded value
    // when the text is not JSON.
    nlohmann::json parse(std::string_view text);
    // When the text is a JSON object nesting no deeper than kMaxRecordDepth, makes `record`
    // that object and returns true; else leaves it untouched. The members and texts `record`
    // already holds are reused, so a load of a record much like the one in memory allocates and
    // frees little.
    // With `known`, the members whose text is the one the record was last written as are
    // kept as they are and only the others are parsed, when the text allows it.
    bool parse_object_into(std::string_view text, nlohmann::json& record,
                           KnownRecord* known = nullptr);
    // Gives back the parser's buffers, which grow to the largest text parsed.
    void release();

  private:
    struct Buffers;
    // A changed member's text, "key":value, read into `value`; false when the parser does
    // not take it as that one member.
    bool parse_member(std::string_view key, std::string_view member, nlohmann::json& value);
    // The whole-text path of parse_object_into.
    bool parse_whole_into(std::string_view text, nlohmann::json& record, KnownRecord* known);
    // The hot path of parse_object_into; false, with the record untouched, when the text is
    // not one it takes.
    bool parse_changes_into(std::string_view text, nlohmann::json& record, KnownRecord& known);
    RecordReader reader_;
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace progress
