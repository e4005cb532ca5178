#include "progress/record_text.h"

#include <charconv>
#include <stdexcept>

namespace progress {

namespace {

using nlohmann::json;

bool plain_ascii(const std::string& s) {
    for (unsigned char c : s) {
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') return false;
    }
    return true;
}

void put_string(std::string& out, const std::string& s) {
    if (plain_ascii(s)) {
        out += '"';
        out += s;
        out += '"';
    } else {
        out += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

template <class T>
void put_integer(std::string& out, T v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void put(std::string& out, const json& v, int depth) {
    switch (v.type()) {
        case json::value_t::object: {
            if (depth > kMaxRecordDepth) throw RecordTooDeep();
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                if (!first) out += ',';
                first = false;
                put_string(out, key);
                out += ':';
                put(out, member, depth + 1);
            }
            out += '}';
            break;
        }
        case json::value_t::array: {
            if (depth > kMaxRecordDepth) throw RecordTooDeep();
            out += '[';
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                put(out, v[i], depth + 1);
            }
            out += ']';
            break;
        }
        case json::value_t::string:
            put_string(out, v.get_ref<const std::string&>());
            break;
        case json::value_t::number_integer:
            put_integer(out, v.get<int64_t>());
            break;
        case json::value_t::number_unsigned:
            put_integer(out, v.get<uint64_t>());
            break;
        default:  // floats, booleans, null, binary: rare, so the library writes them
            out += v.dump(-1, ' ', false, json::error_handler_t::replace);
            break;
    }
}

}  // namespace

bool nests_deeper_than(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Byte for byte what json::dump() writes with bad UTF-8 replaced; a save spends most of its
// processor time here, so the common plain-ASCII text skips the library's per-byte checks.
std::string record_text(const json& record) {
    std::string out;
    out.reserve(64 * 1024);
    put(out, record, 1);
    return out;
}

}  // namespace progress
