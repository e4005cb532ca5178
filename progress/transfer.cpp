#include "progress/transfer.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/utf8_text.h"

namespace progress {

namespace {

constexpr int kSlots = kLastKey - kFirstKey + 1;
constexpr int kMaxSurname = 16;
constexpr int kMaxBest = 1000000;
constexpr size_t kHeader = 4;  // magic, version, body length (2 bytes)
constexpr size_t kCheck = 4;
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
const Day kEpoch = day_from_civil(2020, 1, 1);

// CRC-32 (IEEE): it catches every error inside 32 bits in a row, so any one wrong character
// (five bits) is always caught, wherever it falls.
uint32_t crc32(const std::vector<uint8_t>& bytes, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

class Writer {
  public:
    std::vector<uint8_t> out;
    void byte(uint8_t b) { out.push_back(b); }
    void varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    void signed_varint(int64_t v) {
        varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    // A set of keys as runs of absent and present keys, or as a bit set when that is shorter.
    void key_set(const std::set<int>& keys) {
        Writer runs;
        std::vector<uint64_t> lengths;
        bool in = false;
        uint64_t run = 0;
        for (int key = kFirstKey; key <= kLastKey; ++key) {
            if ((keys.count(key) != 0) != in) {
                lengths.push_back(run);
                in = !in;
                run = 0;
            }
            ++run;
        }
        lengths.push_back(run);
        runs.varint(lengths.size());
        for (uint64_t l : lengths)
            runs.varint(l);
        if (runs.out.size() <= static_cast<size_t>((kSlots + 7) / 8)) {
            byte(0);
            out.insert(out.end(), runs.out.begin(), runs.out.end());
            return;
        }
        byte(1);
        std::vector<uint8_t> bits((kSlots + 7) / 8, 0);
        for (int key : keys) {
            int i = key - kFirstKey;
            bits[static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(1u << (i % 8));
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
};

struct Bad {};

class Reader {
  public:
    Reader(const std::vector<uint8_t>& b, size_t from, size_t to) : b_(b), at_(from), end_(to) {}
    bool done() const { return at_ == end_; }
    uint8_t byte() {
        if (at_ >= end_) throw Bad{};
        return b_[at_++];
    }
    uint64_t varint(uint64_t max) {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = byte();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                if (v > max) throw Bad{};
                return v;
            }
        }
        throw Bad{};
    }
    int64_t signed_varint(int64_t limit) {
        uint64_t z = varint(UINT64_MAX);
        int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        if (v < -limit || v > limit) throw Bad{};
        return v;
    }
    std::set<int> key_set() {
        std::set<int> keys;
        uint8_t tag = byte();
        if (tag == 0) {
            uint64_t n = varint(kSlots + 1);
            int key = kFirstKey;
            bool in = false;
            for (uint64_t i = 0; i < n; ++i) {
                uint64_t len = varint(kSlots);
                // Only the first run may be empty: it is the absent keys before the first one.
                if (len == 0 && i != 0) throw Bad{};
                if (key + static_cast<int>(len) > kLastKey + 1) throw Bad{};
                for (uint64_t k = 0; k < len; ++k, ++key)
                    if (in) keys.insert(key);
                in = !in;
            }
            if (key != kLastKey + 1) throw Bad{};
            return keys;
        }
        if (tag != 1) throw Bad{};
        for (int i = 0; i < (kSlots + 7) / 8 * 8; ++i) {
            if (i % 8 == 0) current_ = byte();
            if (current_ & (1u << (i % 8))) {
                if (i >= kSlots) throw Bad{};
                keys.insert(kFirstKey + i);
            }
        }
        return keys;
    }

  private:
    const std::vector<uint8_t>& b_;
    size_t at_, end_;
    uint8_t current_ = 0;
};

bool locale_text(const std::string& s) {
    if (s.size() > 16) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

void write_daily(Writer& w, const DailyHistory& h) {
    w.varint(static_cast<uint64_t>(std::clamp(h.best_kept, 0, kMaxBest)));
    w.varint(h.days.size());
    std::optional<Day> previous;
    for (auto& [d, e] : h.days) {
        if (previous)
            w.varint(static_cast<uint64_t>(d - *previous));
        else
            w.signed_varint(d - kEpoch);
        previous = d;
        uint8_t bits = 0;
        for (size_t i = 0; i < e.marks.size(); ++i)
            if (e.marks[i] == 'S') bits |= static_cast<uint8_t>(1u << i);
        bool timed = e.finished() && e.finished_at;
        w.byte(static_cast<uint8_t>(bits | (e.marks.size() << 5)));
        if (!e.finished()) continue;
        w.byte(timed ? 1 : 0);
        if (!timed) continue;
        w.signed_varint(e.finished_at->utc_seconds - d * 86400);
        w.signed_varint(e.finished_at->offset_seconds / 60);
    }
}

DailyHistory read_daily(Reader& r) {
    DailyHistory h;
    h.best_kept = static_cast<int>(r.varint(kMaxBest));
    uint64_t n = r.varint(transfer::MAX_BODY);
    std::optional<Day> previous;
    constexpr int64_t kDays = 400LL * 365;  // centuries either side are no real history
    for (uint64_t i = 0; i < n; ++i) {
        Day d = previous ? *previous + static_cast<Day>(r.varint(kDays))
                         : kEpoch + r.signed_varint(kDays);
        if (previous && d == *previous) throw Bad{};
        previous = d;
        uint8_t b = r.byte();
        size_t len = b >> 5;
        if (len == 0 || len > static_cast<size_t>(kDailyQuestions)) throw Bad{};
        if ((b & 0x1F) >> len) throw Bad{};  // marks past the answered ones
        DailyEntry e;
        for (size_t k = 0; k < len; ++k)
            e.marks += (b & (1u << k)) ? 'S' : 'M';
        if (e.finished()) {
            uint8_t timed = r.byte();
            if (timed > 1) throw Bad{};
            if (timed) {
                int64_t into = r.signed_varint(3 * 86400);
                int64_t minutes = r.signed_varint(18 * 60);
                e.finished_at = WallTime{d * 86400 + into, static_cast<int32_t>(minutes * 60)};
            }
        }
        h.days[d] = std::move(e);
    }
    return h;
}

std::vector<uint8_t> body_of(const Portable& p) {
    Writer w;
    w.key_set(p.guessed);
    w.key_set(p.wrong_removed);
    w.varint(p.revealed.size());
    int previous = kFirstKey - 1;
    for (auto& [key, count] : p.revealed) {
        w.varint(static_cast<uint64_t>(key - previous));
        w.varint(static_cast<uint64_t>(count));
        previous = key;
    }
    w.varint(static_cast<uint64_t>(std::max(p.coins, 0)));
    w.varint(p.locale.size());
    for (char c : p.locale)
        w.byte(static_cast<uint8_t>(c));
    write_daily(w, p.daily);
    return w.out;
}

Portable portable_from(Reader& r) {
    Portable p;
    p.guessed = r.key_set();
    p.wrong_removed = r.key_set();
    uint64_t n = r.varint(kSlots);
    int key = kFirstKey - 1;
    for (uint64_t i = 0; i < n; ++i) {
        uint64_t step = r.varint(kSlots);
        key += static_cast<int>(step);
        if (step == 0 || key > kLastKey) throw Bad{};  // keys go up, one entry each
        int count = static_cast<int>(r.varint(kMaxSurname));
        if (count == 0) throw Bad{};
        p.revealed[key] = count;
    }
    p.coins = static_cast<int>(r.varint(INT_MAX));
    size_t len = static_cast<size_t>(r.varint(16));
    for (size_t i = 0; i < len; ++i)
        p.locale += static_cast<char>(r.byte());
    if (!locale_text(p.locale)) throw Bad{};
    p.daily = read_daily(r);
    if (!r.done()) throw Bad{};
    return p;
}

std::string to_base32(const std::vector<uint8_t>& bytes) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 5) {
            out += kAlphabet[(acc >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    if (bits > 0) out += kAlphabet[(acc << (5 - bits)) & 31];
    return out;
}

int symbol_value(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

}  // namespace

Portable portable_of(const SaveSystem& save, const DailyHistory& daily) {
    Portable p;
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        if (save.is_guessed(key)) p.guessed.insert(key);
        if (save.wrong_letters_removed(key)) p.wrong_removed.insert(key);
        int n = std::min(save.letters_bought(key), kMaxSurname);
        if (n > 0) p.revealed[key] = n;
    }
    p.coins = save.coins();
    p.locale = locale_text(save.locale()) ? save.locale() : "";
    p.daily = daily;
    return p;
}

std::string export_code(const Portable& p) {
    std::vector<uint8_t> body = body_of(p);
    std::vector<uint8_t> all{transfer::MAGIC, transfer::VERSION,
                             static_cast<uint8_t>(body.size() & 0xFF),
                             static_cast<uint8_t>(body.size() >> 8)};
    all.insert(all.end(), body.begin(), body.end());
    uint32_t check = crc32(all, all.size());
    for (int i = 0; i < 4; ++i)
        all.push_back(static_cast<uint8_t>(check >> (8 * i)));
    std::string plain = to_base32(all), grouped;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i && i % 4 == 0) grouped += ' ';
        grouped += plain[i];
    }
    return grouped;
}

const char* reason_key(CodeError e) {
    switch (e) {
        case CodeError::Empty:
            return "transfer.error_empty";
        case CodeError::Foreign:
            return "transfer.error_foreign";
        case CodeError::Truncated:
            return "transfer.error_truncated";
        case CodeError::Mistyped:
            return "transfer.error_mistyped";
        case CodeError::Newer:
            return "transfer.error_newer";
        case CodeError::Invalid:
            break;
    }
    return "transfer.error_invalid";
}

CodeRead read_code(std::string_view text) {
    CodeRead result;
    if (text.size() > transfer::MAX_TEXT) {
        result.error = CodeError::Foreign;
        return result;
    }
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    bool any = false;
    for (char c : text) {
        if (c == '-' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = symbol_value(c);
        if (v < 0) {
            // A mistyped code still begins like one of ours; other text is no code at all.
            bool ours = !bytes.empty() && bytes[0] == transfer::MAGIC;
            result.error = ours ? CodeError::Mistyped : CodeError::Foreign;
            return result;
        }
        any = true;
        acc = ((acc << 5) | static_cast<uint32_t>(v)) & 0xFFFF;
        bits += 5;
        if (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(acc >> (bits - 8)));
            bits -= 8;
        }
    }
    if (!any) return result;
    if (bytes.empty() || bytes[0] != transfer::MAGIC) {
        result.error = CodeError::Foreign;
        return result;
    }
    size_t declared = bytes.size() >= kHeader ? bytes[2] | (static_cast<size_t>(bytes[3]) << 8) : 0;
    if (bytes.size() < kHeader + kCheck || bytes.size() < kHeader + declared + kCheck) {
        result.error = CodeError::Truncated;
        return result;
    }
    // Leftover bits past the last byte are written as zero; anything else is a changed symbol.
    bool clean_tail = (acc & ((1u << bits) - 1)) == 0 && bits < 5;
    size_t n = kHeader + declared;
    uint32_t check = 0;
    for (int i = 0; i < 4; ++i)
        check |= static_cast<uint32_t>(bytes[n + static_cast<size_t>(i)]) << (8 * i);
    if (bytes.size() != n + kCheck || !clean_tail || crc32(bytes, n) != check) {
        result.error = CodeError::Mistyped;
        return result;
    }
    if (bytes[1] > transfer::VERSION) {
        result.error = CodeError::Newer;
        return result;
    }
    if (bytes[1] != transfer::VERSION || declared > transfer::MAX_BODY) {
        result.error = CodeError::Invalid;
        return result;
    }
    try {
        Reader r(bytes, kHeader, n);
        result.progress = portable_from(r);
    } catch (const Bad&) {
        result.error = CodeError::Invalid;
    }
    return result;
}

MergeReport merge(SaveSystem& save, DailyHistory& daily, const Portable& in,
                  const std::vector<std::string>& languages) {
    MergeReport report;
    auto surname_length = [&](int key) {
        // Characters, not bytes: an accented capital is one letter of the board.
        return static_cast<int>(platform::utf8_text::count(save.surname(key)));
    };
    for (int key : in.guessed) {
        if (save.is_guessed(key)) continue;
        save.mark_guessed(key);
        ++report.players_added;
    }
    for (int key : in.wrong_removed) {
        if (save.wrong_letters_removed(key)) continue;
        save.mark_wrong_letters_removed(key);
        ++report.hints_added;
    }
    for (auto& [key, count] : in.revealed) {
        int length = surname_length(key);
        int want = std::min(count, length);
        int have = save.letters_bought(key);
        if (want <= have) continue;
        save.set_letters_bought(key, want);
        report.hints_added += want - have;
        // Every letter revealed is a guessed player, as the hint itself has it.
        if (want == length && length > 0 && !save.is_guessed(key)) {
            save.mark_guessed(key);
            ++report.players_added;
        }
    }
    if (in.coins > save.coins()) {
        report.coins_gained = in.coins - save.coins();
        save.set_coins(in.coins);
    }
    if (save.locale().empty() && !in.locale.empty() &&
        std::find(languages.begin(), languages.end(), in.locale) != languages.end()) {
        save.set_locale(in.locale);
        report.language_set = true;
    }
    for (auto& [d, e] : in.daily.days) {
        auto it = daily.days.find(d);
        if (it == daily.days.end()) {
            daily.days[d] = e;
            if (e.finished()) ++report.dailies_added;
            continue;
        }
        // The further a date was played, the more it holds; a finished one is never replaced.
        if (!it->second.finished() && e.marks.size() > it->second.marks.size() &&
            e.marks.compare(0, it->second.marks.size(), it->second.marks) == 0) {
            it->second = e;
            if (e.finished()) ++report.dailies_added;
        }
    }
    daily.best_kept = std::max({daily.best_kept, in.daily.best_streak(), daily.best_streak()});
    return report;
}

}  // namespace progress
