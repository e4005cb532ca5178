#include "progress/record_parse.h"

#if QUIZ_RECORD_SIMDJSON
#include <simdjson.h>
#endif

#include <algorithm>
#include <optional>

#include "progress/record_text.h"

namespace progress {

using nlohmann::json;

#if QUIZ_RECORD_SIMDJSON
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

json to_json(element e) {
    switch (e.type()) {
        case element_type::OBJECT: {
            json o = json::object();
            auto& members = o.get_ref<json::object_t&>();
            simdjson::dom::object source = e.get_object().value_unsafe();
            // A repeated key keeps its last value, as the library's parser does.
            for (simdjson::dom::key_value_pair m : source)
                members.insert_or_assign(std::string(m.key), to_json(m.value));
            return o;
        }
        case element_type::ARRAY: {
            json a = json::array();
            auto& items = a.get_ref<json::array_t&>();
            simdjson::dom::array source = e.get_array().value_unsafe();
            items.reserve(source.size());
            for (element item : source)
                items.push_back(to_json(item));
            return a;
        }
        case element_type::STRING:
            return std::string(e.get_string().value_unsafe());
        case element_type::INT64: {
            // The library keeps every number without a sign as unsigned.
            int64_t v = e.get_int64().value_unsafe();
            return v >= 0 ? json(static_cast<uint64_t>(v)) : json(v);
        }
        case element_type::UINT64:
            return e.get_uint64().value_unsafe();
        case element_type::DOUBLE:
            return e.get_double().value_unsafe();
        case element_type::BOOL:
            return e.get_bool().value_unsafe();
        case element_type::NULL_VALUE:
            break;
    }
    return nullptr;
}

void assign(json& target, element e);

// Members in ascending order, as the game writes them, are merged into the object's own in
// one pass; any other order is rare enough to be built afresh.
bool merge_sorted(json::object_t& members, simdjson::dom::object source) {
    auto at = members.begin();
    std::string_view previous;
    bool first = true;
    for (simdjson::dom::key_value_pair m : source) {
        if (!first && m.key <= previous) return false;
        first = false;
        previous = m.key;
        int order = 1;
        while (at != members.end() && (order = std::string_view(at->first).compare(m.key)) < 0)
            at = members.erase(at);
        if (at == members.end() || order != 0)
            at = members.emplace_hint(at, std::string(m.key), nullptr);
        assign(at->second, m.value);
        ++at;
    }
    members.erase(at, members.end());
    return true;
}

// Makes target equal to to_json(e), keeping what of it can be kept.
void assign(json& target, element e) {
    switch (e.type()) {
        case element_type::OBJECT: {
            simdjson::dom::object source = e.get_object().value_unsafe();
            if (!target.is_object() || !merge_sorted(target.get_ref<json::object_t&>(), source))
                target = to_json(e);
            return;
        }
        case element_type::ARRAY: {
            simdjson::dom::array source = e.get_array().value_unsafe();
            if (!target.is_array()) target = json::array();
            auto& items = target.get_ref<json::array_t&>();
            items.resize(source.size());
            size_t i = 0;
            for (element item : source)
                assign(items[i++], item);
            return;
        }
        case element_type::STRING: {
            std::string_view text = e.get_string().value_unsafe();
            if (target.is_string()) {
                target.get_ref<std::string&>().assign(text);
            } else {
                target = std::string(text);
            }
            return;
        }
        default:
            target = to_json(e);
            return;
    }
}

// What the fast parser takes nests no deeper than a record may, so a load needs no scan of
// its own before it. Its limit does not count an empty array or object innermost, so it is
// set a level lower, and a text it refuses for depth is left to the scan and the library.
constexpr size_t kParserDepth = kMaxRecordDepth;
constexpr size_t kFirstCapacity = 64 * 1024;

}  // namespace
#endif

struct RecordParser::Buffers {
    std::string member;  // one member's text as an object of its own, padded for the parser
#if QUIZ_RECORD_SIMDJSON
    explicit Buffers(RecordReader reader) {
        if (reader != RecordReader::Simdjson) return;
        parser.emplace();
        depth_limited = parser->allocate(kFirstCapacity, kParserDepth) == simdjson::SUCCESS;
    }
    std::optional<simdjson::dom::parser> parser;
    // False when the buffers could not be had at the start: the parser then grows them
    // with its own depth limit, and the text is scanned before it is trusted.
    bool depth_limited = false;

    bool limited() const {
        return depth_limited && parser->max_depth() == kParserDepth;
    }
#else
    explicit Buffers(RecordReader) {}
#endif
};

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t skip_space(std::string_view t, size_t at) {
    while (at < t.size() && is_space(t[at]))
        ++at;
    return at;
}

// Where the member value starting at `at` ends: the first ',' or '}' outside strings and at
// depth 0, or npos. Only the bounds are found here; the value is judged by the parser.
size_t value_end(std::string_view t, size_t at) {
    const char* d = t.data();
    size_t n = t.size();
    size_t depth = 0;
    for (; at < n; ++at) {
        char c = d[at];
        if (c == '"') {
            for (++at; at < n && d[at] != '"'; ++at) {
                if (d[at] == '\\') ++at;
            }
            if (at >= n) return std::string_view::npos;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) return c == '}' ? at : std::string_view::npos;
            --depth;
        } else if (c == ',' && depth == 0) {
            return at;
        }
    }
    return std::string_view::npos;
}

}  // namespace

RecordParser::RecordParser(RecordReader reader)
    : reader_(reader), buffers_(std::make_unique<Buffers>(reader)) {}
RecordParser::~RecordParser() = default;

json RecordParser::parse(std::string_view text) {
#if QUIZ_RECORD_SIMDJSON
    element root;
    if (reader_ == RecordReader::Simdjson &&
        buffers_->parser->parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS)
        return to_json(root);
#endif
    // What the fast parser refuses (numbers beyond 64 bits, a byte-order mark, ...) the
    // library may still read; its answer stands.
    return json::parse(text, nullptr, false);
}

bool RecordParser::parse_member(std::string_view key, std::string_view member, json& value) {
    std::string& buffer = buffers_->member;
    buffer.assign(1, '{');
    buffer.append(member);
    buffer += '}';
#if QUIZ_RECORD_SIMDJSON
    if (reader_ == RecordReader::Simdjson) {
        size_t size = buffer.size();
        buffer.append(simdjson::SIMDJSON_PADDING, ' ');
        element root;
        if (buffers_->parser->parse(buffer.data(), size, false).get(root) != simdjson::SUCCESS ||
            !buffers_->limited() || root.type() != element_type::OBJECT)
            return false;
        simdjson::dom::object object = root.get_object().value_unsafe();
        if (object.size() != 1) return false;
        simdjson::dom::key_value_pair only = *object.begin();
        if (only.key != key) return false;
        value = to_json(only.value);
        return true;
    }
#endif
    // The library's parser recurses: a member too deep is left to the whole text's scan.
    if (nests_deeper_than(buffer, kMaxRecordDepth)) return false;
    json object = json::parse(buffer, nullptr, false);
    if (!object.is_object() || object.size() != 1) return false;
    auto only = object.begin();
    if (only.key() != key) return false;
    value = std::move(only.value());
    return true;
}

bool RecordParser::parse_changes_into(std::string_view text, json& record, KnownRecord& known) {
    const RecordTextCache& cache = *known.texts;
    if (!record.is_object()) return false;
#if QUIZ_RECORD_SIMDJSON
    if (reader_ == RecordReader::Simdjson && !buffers_->limited()) return false;
#endif
    auto& members = record.get_ref<json::object_t&>();
    size_t count = cache.member_count();
    if (members.size() != count) return false;
    // Past this many changes one pass of the parser over the whole text costs less.
    size_t most = std::max<size_t>(16, count / 8);

    struct Change {
        std::string_view key, text;  // text: "key":value as the file has it
    };
    std::vector<Change> changes;
    std::vector<size_t> erased;  // indexes of the cache's members
    size_t next = 0;             // the first cached member not yet met in the text
    bool as_written = true;      // no member's text differs from the cache's
    std::string_view previous;
    size_t at = skip_space(text, 0);
    if (at >= text.size() || text[at] != '{') return false;
    at = skip_space(text, at + 1);
    if (at < text.size() && text[at] == '}') {
        ++at;
    } else {
        for (bool first = true;; first = false) {
            std::string_view key, member;
            std::string_view cached = next < count ? cache.member_text(next) : std::string_view();
            size_t after = at + cached.size();
            if (next < count && text.compare(at, cached.size(), cached) == 0 &&
                (after = skip_space(text, after)) < text.size() &&
                (text[after] == ',' || text[after] == '}')) {
                key = cache.member_key(next);
                if (!first && key <= previous) return false;
                ++next;
                // Set by the game since its last load: what is in memory may not be what a
                // parse of the same text gives (a signed number for an unsigned one).
                if (known.unparsed && known.unparsed->count(key)) changes.push_back({key, cached});
            } else {
                if (at >= text.size() || text[at] != '"') return false;
                size_t close = at + 1;
                while (close < text.size() && text[close] != '"') {
                    if (text[close] == '\\')
                        return false;  // an escaped key: left to the full parse
                    ++close;
                }
                if (close >= text.size()) return false;
                key = text.substr(at + 1, close - at - 1);
                if (!first && key <= previous) return false;
                size_t colon = skip_space(text, close + 1);
                if (colon >= text.size() || text[colon] != ':') return false;
                size_t end = value_end(text, colon + 1);
                if (end == std::string_view::npos) return false;
                after = end;
                while (end > colon + 1 && is_space(text[end - 1]))
                    --end;
                member = text.substr(at, end - at);
                as_written = false;
                while (next < count && cache.member_key(next) < key)
                    erased.push_back(next++);
                if (next < count && cache.member_key(next) == key) ++next;
                changes.push_back({key, member});
            }
            if (changes.size() > most) return false;
            previous = key;
            at = skip_space(text, after + 1);
            if (text[after] == '}') break;
        }
    }
    if (skip_space(text, at) != text.size()) return false;
    while (next < count)
        erased.push_back(next++);

    // Every changed member is read before the record is touched, so a text the parser
    // refuses leaves it as it was for the full parse to judge.
    std::vector<json> values(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        if (!parse_member(changes[i].key, changes[i].text, values[i])) return false;
    }

    known.changed.reserve(changes.size() + erased.size());
    for (size_t i : erased) {
        std::string_view key = cache.member_key(i);
        auto found = members.find(key);
        if (found != members.end()) members.erase(found);
        known.changed.emplace_back(key);
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        auto found = members.find(changes[i].key);
        if (found != members.end())
            found->second = std::move(values[i]);
        else
            members.emplace(std::string(changes[i].key), std::move(values[i]));
        known.changed.emplace_back(changes[i].key);
    }
    known.kept = true;
    known.exact = true;
    known.as_written = as_written && erased.empty();
    return true;
}

bool RecordParser::parse_object_into(std::string_view text, json& record, KnownRecord* known) {
    if (known) {
        known->clear_result();
        if (known->texts && known->texts->current() && parse_changes_into(text, record, *known))
            return true;
    }
    return parse_whole_into(text, record, known);
}

bool RecordParser::parse_whole_into(std::string_view text, json& record, KnownRecord* known) {
#if QUIZ_RECORD_SIMDJSON
    if (reader_ == RecordReader::Simdjson) {
        element root;
        simdjson::error_code error =
            buffers_->parser->parse(text.data(), text.size(), true).get(root);
        bool limited = buffers_->limited();
        auto take = [&] {
            if (root.type() != element_type::OBJECT) return false;
            assign(record, root);
            if (known) known->exact = true;
            return true;
        };
        if (error == simdjson::SUCCESS && limited) return take();
        // The library's parser recurses, and so does copying a tree no limit kept shallow.
        if (nests_deeper_than(text, kMaxRecordDepth)) return false;
        if (error == simdjson::SUCCESS) return take();
        json value = json::parse(text, nullptr, false);
        if (!value.is_object()) return false;
        record = std::move(value);
        return true;
    }
#endif
    // The library's parser recurses.
    if (nests_deeper_than(text, kMaxRecordDepth)) return false;
    json value = json::parse(text, nullptr, false);
    if (!value.is_object()) return false;
    record = std::move(value);
    // The library is the only parser of this reader: what it made of the text is what a
    // load of the record's own text gives again.
    if (known) known->exact = true;
    return true;
}

void RecordParser::release() {
    buffers_ = std::make_unique<Buffers>(reader_);
}

}  // namespace progress
