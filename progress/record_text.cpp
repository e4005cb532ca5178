#include "progress/record_text.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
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
        built_ = false;
        whole_ = record_text(record);
        return;
    }
    const auto& object = record.get_ref<const json::object_t&>();
    // Past a few changes one pass over every member costs less than copying the rest.
    if (!built_ || changed_.size() * 16 > members_.size()) return build(object);
    splice(object);
    // A member added unannounced: the texts no longer list the record.
    if (members_.size() != object.size()) build(object);
}

// One pass: the texts of the changed members are made again and the runs of members between
// them are copied whole, so a change costs one copy of the text however many there are.
void RecordTextCache::splice(const json::object_t& record) {
    std::string out;
    out.reserve(whole_.size() + 256 * changed_.size());
    std::vector<Member> members;
    members.reserve(record.size() + changed_.size());
    out += '{';
    size_t i = 0, n = members_.size();
    auto change = changed_.begin();
    while (i < n || change != changed_.end()) {
        if (change == changed_.end() || (i < n && members_[i].key < *change)) {
            // The run of unchanged members up to the next change, commas and all.
            size_t end = i + 1;
            while (end < n && (change == changed_.end() || members_[end].key < *change))
                ++end;
            if (members.size()) out += ',';
            size_t from = members_[i].at, to = members_[end - 1].at + members_[end - 1].size;
            auto by = static_cast<std::ptrdiff_t>(out.size()) - static_cast<std::ptrdiff_t>(from);
            out.append(whole_, from, to - from);
            for (; i < end; ++i) {
                members_[i].at =
                    static_cast<size_t>(static_cast<std::ptrdiff_t>(members_[i].at) + by);
                members.push_back(std::move(members_[i]));
            }
            continue;
        }
        const std::string& key = *change++;
        if (i < n && members_[i].key == key) ++i;
        auto in_record = record.find(key);
        if (in_record == record.end()) continue;  // erased, as a load erases
        if (members.size()) out += ',';
        size_t at = out.size();
        put_string(out, key);
        out += ':';
        put(out, in_record->second, 2);
        members.push_back({key, at, out.size() - at});
    }
    out += '}';
    whole_.swap(out);
    members_.swap(members);
}

void RecordTextCache::build(const json::object_t& record) {
    members_.clear();
    members_.reserve(record.size());
    size_t was = whole_.size();
    whole_.clear();
    whole_.reserve(std::max<size_t>(was, 64 * 1024));
    whole_ += '{';
    for (const auto& [key, member] : record) {
        if (whole_.size() > 1) whole_ += ',';
        size_t at = whole_.size();
        put_string(whole_, key);
        whole_ += ':';
        put(whole_, member, 2);
        members_.push_back({key, at, whole_.size() - at});
    }
    whole_ += '}';
    built_ = true;
}

void RecordTextCache::forget() {
    members_.clear();
    built_ = false;
    changed_.clear();
    whole_.clear();
    valid_ = false;
}

const std::string* RecordTextCache::current() const {
    return valid_ && changed_.empty() ? &whole_ : nullptr;
}

}  // namespace progress
