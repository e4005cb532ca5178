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

const std::string& RecordTextCache::text(const json& record) {
    try {
        rebuild(record);
    } catch (...) {
        forget();
        throw;
    }
    changed_.clear();
    // Bad UTF-8 comes back from a load replaced, and a replaced key may sort elsewhere, so a
    // text with a replacement character never stands for the record a load of it gives.
    valid_ = whole_.find("\xef\xbf\xbd") == std::string::npos;
    return whole_;
}

void RecordTextCache::rebuild(const json& record) {
    if (!record.is_object()) {
        members_.clear();
        whole_ = record_text(record);
        return;
    }
    // Both maps are in key order, as dump() writes members, so one pass merges them.
    auto cached = members_.begin();
    for (const auto& [key, member] : record.items()) {
        while (cached != members_.end() && cached->first < key)
            cached = members_.erase(cached);
        bool have = cached != members_.end() && cached->first == key;
        if (!have) cached = members_.emplace_hint(cached, key, std::string());
        if (!have || changed_.count(key)) {
            std::string& t = cached->second;
            t.clear();
            put_string(t, key);
            t += ':';
            put(t, member, 2);
        }
        ++cached;
    }
    members_.erase(cached, members_.end());
    size_t size = 2 + members_.size();
    for (const auto& m : members_)
        size += m.second.size();
    whole_.clear();
    whole_.reserve(size);
    whole_ += '{';
    for (const auto& m : members_) {
        if (whole_.size() > 1) whole_ += ',';
        whole_ += m.second;
    }
    whole_ += '}';
}

void RecordTextCache::forget() {
    members_.clear();
    changed_.clear();
    whole_.clear();
    valid_ = false;
}

const std::string* RecordTextCache::current() const {
    return valid_ && changed_.empty() ? &whole_ : nullptr;
}

}  // namespace progress
