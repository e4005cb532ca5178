#include <charconv>

#include "progress/save_system.h"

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

void put(std::string& out, const json& v) {
    switch (v.type()) {
        case json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                if (!first) out += ',';
                first = false;
                put_string(out, key);
                out += ':';
                put(out, member);
            }
            out += '}';
            break;
        }
        case json::value_t::array: {
            out += '[';
            for (size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                put(out, v[i]);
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

// Byte for byte what json::dump() writes with bad UTF-8 replaced; a save spends most of its
// processor time here, so the common plain-ASCII text skips the library's per-byte checks.
std::string record_text(const json& record) {
    std::string out;
    out.reserve(64 * 1024);
    put(out, record);
    return out;
}

}  // namespace progress
