#pragma once
// Reading a save record's JSON text: a fast parser for the text the game writes, with the
// JSON library's own parser as the judge of anything the fast one refuses.

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace progress {

class RecordParser {
  public:
    RecordParser();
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
    bool parse_object_into(std::string_view text, nlohmann::json& record);
    // Gives back the parser's buffers, which grow to the largest text parsed.
    void release();

  private:
    struct Buffers;
    std::unique_ptr<Buffers> buffers_;
};

}  // namespace progress
