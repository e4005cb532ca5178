#include "progress/record_parse.h"

#include <simdjson.h>

#include "progress/record_text.h"

namespace progress {

namespace {

using nlohmann::json;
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

}  // namespace

namespace {

// What the fast parser takes nests no deeper than a record may, so a load needs no scan of
// its own before it. Its limit does not count an empty array or object innermost, so it is
// set a level lower, and a text it refuses for depth is left to the scan and the library.
constexpr size_t kParserDepth = kMaxRecordDepth;
constexpr size_t kFirstCapacity = 64 * 1024;

}  // namespace

struct RecordParser::Buffers {
    simdjson::dom::parser parser;
    // False when the buffers could not be had at the start: the parser then grows them
    // with its own depth limit, and the text is scanned before it is trusted.
    bool depth_limited = parser.allocate(kFirstCapacity, kParserDepth) == simdjson::SUCCESS;
};

RecordParser::RecordParser() : buffers_(std::make_unique<Buffers>()) {}
RecordParser::~RecordParser() = default;

json RecordParser::parse(std::string_view text) {
    element root;
    if (buffers_->parser.parse(text.data(), text.size(), true).get(root) == simdjson::SUCCESS)
        return to_json(root);
    // What the fast parser refuses (numbers beyond 64 bits, a byte-order mark, ...) the
    // library may still read; its answer stands.
    return json::parse(text, nullptr, false);
}

bool RecordParser::parse_object_into(std::string_view text, json& record) {
    element root;
    simdjson::error_code error = buffers_->parser.parse(text.data(), text.size(), true).get(root);
    bool limited = buffers_->depth_limited && buffers_->parser.max_depth() == kParserDepth;
    auto take = [&] {
        if (root.type() != element_type::OBJECT) return false;
        assign(record, root);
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

void RecordParser::release() {
    buffers_ = std::make_unique<Buffers>();
}

}  // namespace progress
