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
    // Past a few changes one pass over every member costs less than moving the text for each.
    if (!built_ || changed_.size() * 16 > members_.size()) return build(object);
    std::string text;
    for (const std::string& key : changed_) {
        auto in_record = object.find(key);
        auto at = std::lower_bound(members_.begin(), members_.end(), key,
                                   [](const Member& m, const std::string& k) { return m.key < k; });
        size_t i = static_cast<size_t>(at - members_.begin());
        bool cached = at != members_.end() && at->key == key;
        if (in_record == object.end()) {
            // Erased, as a load erases what the file no longer holds.
            if (cached) remove(i);
            continue;
        }
        text.clear();
        put_string(text, key);
        text += ':';
        put(text, in_record->second, 2);
        if (cached)
            replace(i, text);
        else
            insert(i, key, text);
    }
    // A member added unannounced: the texts no longer list the record.
    if (members_.size() != object.size()) build(object);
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

void RecordTextCache::shift(size_t from, std::ptrdiff_t by) {
    for (size_t j = from; j < members_.size(); ++j)
        members_[j].at = static_cast<size_t>(static_cast<std::ptrdiff_t>(members_[j].at) + by);
}

void RecordTextCache::replace(size_t i, const std::string& text) {
    Member& m = members_[i];
    auto by = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(m.size);
    whole_.replace(m.at, m.size, text);
    m.size = text.size();
    shift(i + 1, by);
}

void RecordTextCache::insert(size_t i, const std::string& key, const std::string& text) {
    // Members are joined by commas: a new one takes the comma after it, or the last one's.
    size_t at = 0;
    if (members_.empty()) {
        at = 1;
        whole_.insert(at, text);
    } else if (i < members_.size()) {
        at = members_[i].at;
        whole_.insert(at, text + ',');
    } else {
        whole_.insert(whole_.size() - 1, ',' + text);
        at = whole_.size() - 1 - text.size();
    }
    std::ptrdiff_t by = static_cast<std::ptrdiff_t>(text.size()) + (members_.empty() ? 0 : 1);
    members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(i),
                    Member{key, at, text.size()});
    shift(i + 1, by);
}

void RecordTextCache::remove(size_t i) {
    // The member goes with the comma before it, or after it when it is the first.
    size_t at = members_[i].at, size = members_[i].size;
    if (i > 0) {
        --at;
        ++size;
    } else if (members_.size() > 1) {
        ++size;
    }
    whole_.erase(at, size);
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(i));
    shift(i, -static_cast<std::ptrdiff_t>(size));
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
