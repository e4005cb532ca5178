/*
 * Turns a player's progress into a checksummed base32 text and back, and merges what was read into
 * the progress already on a device. On the way out, portable_of gathers the record, body_of
 * serialises it through Writer, and export_code adds a header, a CRC and the grouping into fours.
 * On the way in, read_code folds the typed text, decodes and checks it, and portable_from pulls
 * the fields through Reader in exactly the order body_of wrote them, so the two sides have to
 * change together. The readers throw Bad on a malformed field, and read_code turns that into an
 * error code.
 */
#include "progress/transfer.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/utf8_text.h"

namespace progress {

namespace {

// Both ends count. The range is part of the format: run lengths must add up to kSlots and a bit
// set has a size derived from it, so moving either key changes what a code means.
constexpr int kSlots = kLastKey - kFirstKey + 1;
// Used on both sides: portable_of cuts a count down to it and portable_from refuses a larger one,
// so the cut is what keeps an exported code readable.
constexpr int kMaxSurname = 16;
constexpr int kMaxBest = 1000000;
constexpr int64_t kDaySeconds = 86400;
// A finish time further than this from its date's midnight is no help to a streak.
constexpr int64_t kTimeSlack = 3 * kDaySeconds;
// Seven states of a date, packed 17 to 6 bytes (7^17 < 2^48).
constexpr int kStates = 7;
// Seventeen is the most that fits: an eighteenth state would need 7^18 values, more than 48 bits
// can hold.
constexpr int kStatesPerBlock = 17;
constexpr int kBlockBytes = 6;
constexpr size_t kHeader = 4;  // magic, version, body length (2 bytes)
constexpr size_t kCheck = 4;
// I, L, O and U are absent. symbol_value maps the first three to the digits they resemble, while U
// is refused.
constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// The first date of a history is stored as a signed distance from here, so moving this day would
// shift the dates of codes already written.
const Day kEpoch = day_from_civil(2020, 1, 1);

// CRC-32 (IEEE): it catches every error inside 32 bits in a row, so any one wrong character
// (five bits) is always caught, wherever it falls.
uint32_t crc32(const std::vector<uint8_t>& bytes, size_t n) {
    // Built once, on the first call, and shared by later ones; the language makes this
    // initialisation thread-safe.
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

// Append-only byte buffer that sets the encoding of each basic value. Every method here has a
// counterpart of the same name in Reader.
class Writer {
  public:
    std::vector<uint8_t> out;
    void byte(uint8_t b) { out.push_back(b); }
    // Seven bits a byte, lowest group first, with the top bit set while more follow. 300 becomes
    // 0xAC 0x02: the cast keeps the low byte of 300 | 0x80, and 300 >> 7 leaves 2.
    void varint(uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    // Interleaves the signs so that small negative values stay short: 0, -1, 1, -2 become 0, 1, 2,
    // 3. Without this, -1 would be a huge unsigned number and take ten bytes.
    void signed_varint(int64_t v) {
        varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    // A set of keys as runs of absent and present keys, or as a bit set when that is shorter.
    void key_set(const std::set<int>& keys) {
        // The runs go to a scratch Writer first, because their encoded size decides which of the
        // two forms is used.
        Writer runs;
        std::vector<uint64_t> lengths;
        bool in = false;
        uint64_t run = 0;
        for (int key = kFirstKey; key <= kLastKey; ++key) {
            // The walk starts in the absent state, so a present kFirstKey yields an empty first
            // run. A set of just kFirstKey and the key after it gives the lengths 0, 2 and kSlots
            // - 2.
            if ((keys.count(key) != 0) != in) {
                lengths.push_back(run);
                in = !in;
                run = 0;
            }
            ++run;
        }
        // The last run is written too, although it could be inferred: the lengths then add up to
        // kSlots, which the reader demands. An empty set is one run of kSlots.
        lengths.push_back(run);
        runs.varint(lengths.size());
        for (uint64_t l : lengths)
            runs.varint(l);
        // A tie goes to the runs. Either form costs one tag byte more, so the tag does not affect
        // the comparison, and a set never takes more than the bit set plus its tag.
        if (runs.out.size() <= static_cast<size_t>((kSlots + 7) / 8)) {
            byte(0);
            out.insert(out.end(), runs.out.begin(), runs.out.end());
            return;
        }
        byte(1);
        std::vector<uint8_t> bits((kSlots + 7) / 8, 0);
        // The keys must lie between kFirstKey and kLastKey, as the offset indexes the bit set
        // directly. The lowest bit of each byte is the lowest key.
        for (int key : keys) {
            int i = key - kFirstKey;
            bits[static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(1u << (i % 8));
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
};

// Thrown by the readers on any field that breaks a rule. It carries no detail because read_code
// reports them all as CodeError::Invalid.
struct Bad {};

// Cursor over the bytes from `from` up to but not including `to`. It keeps a reference, so the
// vector must outlive it, and `to` must not pass the vector's end. Every read goes through byte(),
// which is where running out of data is caught.
class Reader {
  public:
    Reader(const std::vector<uint8_t>& b, size_t from, size_t to) : b_(b), at_(from), end_(to) {}
    bool done() const { return at_ == end_; }
    uint8_t byte() {
        if (at_ >= end_) throw Bad{};
        return b_[at_++];
    }
    // The limit is inclusive and is checked before the value is returned, which lets callers
    // narrow the result to int or size it into a vector. Ten bytes that all announce another one
    // are refused.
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
        // Undoes the interleaving of the sign: z = 3 gives 1 ^ -1, which is -2.
        int64_t v = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
        if (v < -limit || v > limit) throw Bad{};
        return v;
    }
    std::set<int> key_set() {
        std::set<int> keys;
        uint8_t tag = byte();
        if (tag == 0) {
            // The most runs possible is one for each key plus the empty one in front.
            uint64_t n = varint(kSlots + 1);
            int key = kFirstKey;
            bool in = false;
            for (uint64_t i = 0; i < n; ++i) {
                uint64_t len = varint(kSlots);
                // Only the first run may be empty: it is the absent keys before the first one.
                if (len == 0 && i != 0) throw Bad{};
                // Checked before the run is walked, so no key past kLastKey is ever inserted.
                if (key + static_cast<int>(len) > kLastKey + 1) throw Bad{};
                for (uint64_t k = 0; k < len; ++k, ++key)
                    if (in) keys.insert(key);
                in = !in;
            }
            // Runs that stop early are refused as well: a set must account for every key.
            if (key != kLastKey + 1) throw Bad{};
            return keys;
        }
        if (tag != 1) throw Bad{};
        // Goes through whole bytes, padding included, so that a bit set beyond the last key is
        // refused instead of ignored.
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

// An empty string passes and stands for no language chosen. The length limit is the same one
// portable_from reads with.
bool locale_text(const std::string& s) {
    if (s.size() > 16) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// Two finished dates with days between them that a journey links into one streak: only
// then do their finish times matter to anyone.
bool journey_linked(const DailyEntry& a, Day earlier, const DailyEntry& b, Day later) {
    // Dates less than two apart follow each other directly, so no finish time is needed to join
    // them.
    if (later - earlier < 2 || !a.finished_at || !b.finished_at) return false;
    if (b.finished_at->utc_seconds <= a.finished_at->utc_seconds) return false;
    // The later finish is read on the clock of the earlier one. With dates 10 and 12, finishing
    // the second at 00:30 on day 12 in UTC+10 is 14:30 on day 11 for a first finish made in UTC,
    // one day on, so the two are linked.
    WallTime there{b.finished_at->utc_seconds, a.finished_at->offset_seconds};
    return local_day(there) - earlier <= 1;
}

// Bit i is set when answer i is 'S', and the top three bits hold how many answers there are. "SM"
// becomes 0x41: bit 0 for the S, and 2 << 5 for the length.
uint8_t marks_byte(const std::string& marks) {
    uint8_t bits = 0;
    for (size_t i = 0; i < marks.size(); ++i)
        if (marks[i] == 'S') bits |= static_cast<uint8_t>(1u << i);
    return static_cast<uint8_t>(bits | (marks.size() << 5));
}

// Inverse of marks_byte: 0x41 gives "SM". A length of zero is refused, since a date without an
// answer has no place in a code.
std::string marks_of(uint8_t b) {
    size_t len = b >> 5;
    if (len == 0 || len > static_cast<size_t>(kDailyQuestions)) throw Bad{};
    if ((b & 0x1F) >> len) throw Bad{};  // marks past the answered ones
    std::string marks;
    for (size_t k = 0; k < len; ++k)
        marks += (b & (1u << k)) ? 'S' : 'M';
    return marks;
}

// The dates a code carries: the latest MAX_SPAN dates of the history.
std::map<Day, DailyEntry> carried_dates(const DailyHistory& h) {
    std::map<Day, DailyEntry> days;
    if (h.days.empty()) return days;
    Day last = h.days.rbegin()->first;
    // The window counts calendar dates, not entries, so gaps use it up too. With the last date at
    // 8000 it starts at 696, which keeps the span within the MAX_SPAN that read_daily accepts.
    days.insert(h.days.lower_bound(last - transfer::MAX_SPAN + 1), h.days.end());
    return days;
}

// Writes, in order: best streak, span, first date, packed states, begun dates, recent answers and
// finish times. Later parts depend on earlier ones, as the reader learns from the states which
// dates have answers to read.
void write_daily(Writer& w, const DailyHistory& h) {
    std::map<Day, DailyEntry> days = carried_dates(h);
    // Asked of the whole history rather than the carried dates, so cutting off old dates does not
    // shorten it. The clamp matches the limit used in reading.
    w.varint(static_cast<uint64_t>(std::clamp(h.best_streak(), 0, kMaxBest)));
    if (days.empty()) {
        // A span of zero ends the daily part; read_daily returns at the same point.
        w.varint(0);
        return;
    }
    const Day first = days.begin()->first;
    const Day span = days.rbegin()->first - first + 1;
    w.varint(static_cast<uint64_t>(span));
    w.signed_varint(first - kEpoch);
    // Every date's state: 0 not finished, 1 + score once finished.
    std::vector<uint8_t> states(static_cast<size_t>(span), 0);
    for (auto& [d, e] : days)
        if (e.finished())
            states[static_cast<size_t>(d - first)] = static_cast<uint8_t>(1 + e.score());
    for (size_t at = 0; at < states.size(); at += kStatesPerBlock) {
        uint64_t block = 0;
        // Runs from the last state to the first so that the first becomes the lowest base-7 digit.
        // States 6, 0, 3 give 6 + 0 * 7 + 3 * 49 = 153, and the reader's repeated remainders
        // return 6, 0, 3. Places past the end count as 0.
        for (int k = kStatesPerBlock - 1; k >= 0; --k) {
            size_t i = at + static_cast<size_t>(k);
            block = block * kStates + (i < states.size() ? states[i] : 0);
        }
        for (int b = 0; b < kBlockBytes; ++b)
            w.byte(static_cast<uint8_t>(block >> (8 * b)));
    }
    // Dates begun and not finished, with their answers.
    std::vector<std::pair<Day, uint8_t>> begun;
    for (auto& [d, e] : days)
        if (!e.finished()) begun.emplace_back(d, marks_byte(e.marks));
    w.varint(begun.size());
    // Steps are counted from the first date, so the first step may be 0; later ones are at least
    // 1, and the reader refuses a 0 there.
    Day previous = first;
    for (auto& [d, b] : begun) {
        w.varint(static_cast<uint64_t>(d - previous));
        w.byte(b);
        previous = d;
    }
    // The latest finished dates' answers in order, five bits each.
    uint32_t acc = 0;
    int bits = 0;
    for (auto it = days.lower_bound(first + span - transfer::ORDER_WINDOW); it != days.end();
         ++it) {
        // Dates only begun were written above in full. The reader skips the same ones; otherwise
        // the two bit streams would drift apart.
        if (!it->second.finished()) continue;
        acc |= static_cast<uint32_t>(marks_byte(it->second.marks) & 0x1F) << bits;
        bits += kDailyQuestions;
        // At most seven bits wait here before five are added, so the accumulator never holds more
        // than twelve. Three dates make 15 bits: one byte now and seven bits for the padded byte
        // after the loop.
        while (bits >= 8) {
            w.byte(static_cast<uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits) w.byte(static_cast<uint8_t>(acc));
    // Finish times of the dates a journey links.
    std::set<Day> timed;
    const DailyEntry* before = nullptr;
    Day before_day = 0;
    for (auto& [d, e] : days) {
        if (!e.finished()) continue;
        // Compares each finished date with the finished one before it, passing over dates only
        // begun. Both ends are needed to recompute the link, and the set keeps a date shared by
        // two links from being written twice.
        if (before && journey_linked(*before, before_day, e, d)) {
            timed.insert(before_day);
            timed.insert(d);
        }
        before = &e;
        before_day = d;
    }
    w.varint(timed.size());
    previous = first;
    for (Day d : timed) {
        // The time is present for sure: journey_linked returns true only when both entries have
        // one.
        const WallTime& t = *days.at(d).finished_at;
        w.varint(static_cast<uint64_t>(d - previous));
        // Stored relative to midnight UTC of its own date, which keeps the number small. The clamp
        // holds it to the range the reader takes.
        w.signed_varint(std::clamp(t.utc_seconds - d * kDaySeconds, -kTimeSlack, kTimeSlack));
        // Whole minutes are enough for a zone: UTC+5:30 is written as 330, and any odd seconds are
        // dropped.
        w.signed_varint(t.offset_seconds / 60);
        previous = d;
    }
}

// Mirrors write_daily field by field. The states come first and make the finished entries; the
// later sections may only refine those or add begun dates, and any contradiction between sections
// is refused.
DailyHistory read_daily(Reader& r) {
    DailyHistory h;
    h.best_kept = static_cast<int>(r.varint(kMaxBest));
    // Bounded before it sizes the vector of states, so a code cannot ask for a large allocation.
    const auto span = static_cast<Day>(r.varint(transfer::MAX_SPAN));
    if (span == 0) return h;
    const Day first = kEpoch + r.signed_varint(400LL * 366);
    if (first < day_from_civil(0, 1, 1) || first + span - 1 > kLastDailyDate) throw Bad{};
    std::vector<uint8_t> states(static_cast<size_t>(span), 0);
    for (size_t at = 0; at < states.size(); at += kStatesPerBlock) {
        uint64_t block = 0;
        for (int b = 0; b < kBlockBytes; ++b)
            block |= static_cast<uint64_t>(r.byte()) << (8 * b);
        // Takes the lowest base-7 digit first, the reverse of the order in which the writer built
        // the block.
        for (int k = 0; k < kStatesPerBlock; ++k, block /= kStates) {
            size_t i = at + static_cast<size_t>(k);
            auto state = static_cast<uint8_t>(block % kStates);
            if (i >= states.size() && state != 0) throw Bad{};  // past the last date
            if (i < states.size()) states[i] = state;
        }
        if (block != 0) throw Bad{};  // more than seventeen states
    }
    for (size_t i = 0; i < states.size(); ++i) {
        if (!states[i]) continue;
        int score = states[i] - 1;
        // A score alone does not tell the order, so the solved answers go first: a score of 3
        // reads "SSSMM". Dates in the ordered window get their real answers further down.
        h.days[first + static_cast<Day>(i)].marks =
            std::string(static_cast<size_t>(score), 'S') +
            std::string(static_cast<size_t>(kDailyQuestions - score), 'M');
    }
    uint64_t begun = r.varint(static_cast<uint64_t>(span));
    Day d = first;
    for (uint64_t i = 0; i < begun; ++i) {
        uint64_t step = r.varint(static_cast<uint64_t>(span));
        if (i > 0 && step == 0) throw Bad{};
        d += static_cast<Day>(step);
        // The range test has to come first, as it guards the index into states. A date already
        // finished may not be listed as begun too.
        if (d >= first + span || states[static_cast<size_t>(d - first)]) throw Bad{};
        std::string marks = marks_of(r.byte());
        // A full set of answers means a finished date, and those belong in the states.
        if (marks.size() == static_cast<size_t>(kDailyQuestions)) throw Bad{};
        h.days[d].marks = std::move(marks);
    }
    uint32_t acc = 0;
    int bits = 0;
    for (auto it = h.days.lower_bound(first + span - transfer::ORDER_WINDOW); it != h.days.end();
         ++it) {
        DailyEntry& e = it->second;
        if (!e.finished()) continue;
        // Loads a byte only when fewer than five bits are left, so exactly the bytes the writer
        // produced are consumed: three dates take two bytes.
        if (bits < kDailyQuestions) {
            acc |= static_cast<uint32_t>(r.byte()) << bits;
            bits += 8;
        }
        // Five bits carry no length, so the full length is put back in the top three for marks_of
        // to accept.
        std::string marks = marks_of(static_cast<uint8_t>((acc & 0x1F) | (kDailyQuestions << 5)));
        acc >>= kDailyQuestions;
        bits -= kDailyQuestions;
        // The score is in the code twice, once in the states and once in these answers, and the
        // two must agree.
        if (std::count(marks.begin(), marks.end(), 'S') != e.score()) throw Bad{};
        e.marks = std::move(marks);
    }
    if (acc != 0) throw Bad{};  // the bits left over are zero
    uint64_t timed = r.varint(static_cast<uint64_t>(span));
    d = first;
    for (uint64_t i = 0; i < timed; ++i) {
        uint64_t step = r.varint(static_cast<uint64_t>(span));
        if (i > 0 && step == 0) throw Bad{};
        d += static_cast<Day>(step);
        auto it = h.days.find(d);
        // Only a finished date can have a finish time.
        if (it == h.days.end() || !it->second.finished()) throw Bad{};
        int64_t into = r.signed_varint(kTimeSlack);
        int64_t minutes = r.signed_varint(18 * 60);
        it->second.finished_at =
            WallTime{d * kDaySeconds + into, static_cast<int32_t>(minutes * 60)};
    }
    return h;
}

// Version 1: every date with its finish time. A time far from its date (a daily finished
// days late) is left out rather than refusing the whole code.
DailyHistory read_daily_v1(Reader& r) {
    DailyHistory h;
    h.best_kept = static_cast<int>(r.varint(kMaxBest));
    // An entry takes more than one byte, so the largest body is a generous bound on their number.
    uint64_t n = r.varint(transfer::MAX_BODY);
    std::optional<Day> previous;
    constexpr int64_t kDays = 400LL * 365;  // centuries either side are no real history
    for (uint64_t i = 0; i < n; ++i) {
        // The first date is a signed distance from kEpoch; each later one is an unsigned step from
        // the date before, which keeps them ascending.
        Day d = previous ? *previous + static_cast<Day>(r.varint(kDays))
                         : kEpoch + r.signed_varint(kDays);
        if (previous && d == *previous) throw Bad{};
        if (d > kLastDailyDate) throw Bad{};
        previous = d;
        DailyEntry e;
        e.marks = marks_of(r.byte());
        if (e.finished()) {
            uint8_t timed = r.byte();
            if (timed > 1) throw Bad{};
            if (timed) {
                // Read with a very wide limit so that a far-off time is accepted here and dropped
                // below. The minutes are read in either case, or the next entry would start at the
                // wrong byte.
                int64_t into = r.signed_varint(400LL * 366 * kDaySeconds);
                int64_t minutes = r.signed_varint(18 * 60);
                if (into >= -kTimeSlack && into <= kTimeSlack)
                    e.finished_at =
                        WallTime{d * kDaySeconds + into, static_cast<int32_t>(minutes * 60)};
            }
        }
        h.days[d] = std::move(e);
    }
    return h;
}

// The field order here is the format, and portable_from repeats it. The locale must already
// satisfy locale_text, which portable_of sees to, because reading refuses any other.
std::vector<uint8_t> body_of(const Portable& p) {
    Writer w;
    w.key_set(p.guessed);
    w.key_set(p.wrong_removed);
    w.varint(p.revealed.size());
    // Starting one below the first key makes every step at least 1, so a 0 can be refused as a
    // repeat. Entries for kFirstKey and kFirstKey + 3 are written as steps 1 and 3.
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

// Reads what body_of wrote. Only the daily part differs between versions, so version 1 shares
// everything before it.
Portable portable_from(Reader& r, uint8_t version) {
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
    p.daily = version == 1 ? read_daily_v1(r) : read_daily(r);
    // Bytes left over mean the fields and the declared length disagree, so the body has to be used
    // up exactly.
    if (!r.done()) throw Bad{};
    return p;
}

std::string to_base32(const std::vector<uint8_t>& bytes) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : bytes) {
        // Old bits are left to fall off the top of the accumulator; the mask by 31 picks out just
        // the five wanted.
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 5) {
            out += kAlphabet[(acc >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    // Fills the last symbol with zero bits on the right. The single byte 0xA7 gives "MW": 10100,
    // then 111 padded to 11100. read_code checks that this padding is zero.
    if (bits > 0) out += kAlphabet[(acc << (5 - bits)) & 31];
    return out;
}

int symbol_value(char c) {
    // Done before the look-alikes are mapped, so that o, i and l are covered as well.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c) return i;
    return -1;
}

// A code as typed on any keyboard: full-width letters and digits (CJK input) read as their
// plain forms, and spaces, dots, dashes and invisible marks of every kind are dropped, as
// NFKC and the separators' classes have them. Anything else is kept, to be refused.
std::string folded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Gives 0 past the end, so a character cut short at the end of the text matches none of the
    // sequences below and reads nothing outside the view.
    auto at = [&](size_t i) { return i < text.size() ? static_cast<uint8_t>(text[i]) : 0; };
    for (size_t i = 0; i < text.size();) {
        uint8_t a = at(i), b = at(i + 1), c = at(i + 2);
        if (a < 0x80) {
            if (a != ' ' && a != '-' && a != '.' && a != '_' && a != '\n' && a != '\r' && a != '\t')
                out += static_cast<char>(a);
            ++i;
            continue;
        }
        bool drop = false;
        char plain = 0;
        // Stays 0 while no known sequence has matched, which is how unknown bytes are told apart
        // after the chain.
        size_t len = 0;
        if (a == 0xC2 && (b == 0xA0 || b == 0xAD || b == 0xB7)) {  // NBSP, soft hyphen, dot
            drop = true, len = 2;
        } else if (a == 0xD8 && b == 0x9C) {  // Arabic letter mark
            drop = true, len = 2;
        } else if (a == 0xE1 && b == 0x9A && c == 0x80) {  // Ogham space
            drop = true, len = 3;
        } else if (a == 0xE2 && b == 0x80 && c >= 0x80 && c <= 0xAF && c != 0xA5 && c != 0xA6) {
            // Spaces, zero-width marks, direction marks, hyphens, dashes, bullets, leaders,
            // line separators, embeddings and the narrow no-break space.
            drop = true, len = 3;
        } else if (a == 0xE2 && b == 0x81 && (c == 0x9F || c == 0xA0 || (c >= 0xA6 && c <= 0xA9))) {
            drop = true, len = 3;                          // medium space, word joiner, isolates
        } else if (a == 0xE2 && b == 0x88 && c == 0x92) {  // minus sign
            drop = true, len = 3;
        } else if (a == 0xE3 &&
                   ((b == 0x80 && (c == 0x80 || c == 0x82)) || (b == 0x83 && c == 0xBB))) {
            drop = true, len = 3;  // ideographic space and full stop, katakana middle dot
        } else if (a == 0xEF && b == 0xBB && c == 0xBF) {  // byte order mark
            drop = true, len = 3;
        } else if (a == 0xEF && b == 0xBC && (c == 0x8D || c == 0x8E || c == 0xBF)) {
            drop = true, len = 3;                          // full-width hyphen, full stop, low line
        } else if (a == 0xEF && b == 0xBD && c == 0xA5) {  // half-width katakana middle dot
            drop = true, len = 3;
        } else if (a == 0xEF && b == 0xBC && c >= 0x90 && c <= 0x99) {
            // The third byte runs in step with the digits: EF BC 95 is 0x95 - 0x90 = 5, giving
            // '5'. The two letter ranges below work alike.
            plain = static_cast<char>('0' + (c - 0x90)), len = 3;
        } else if (a == 0xEF && b == 0xBC && c >= 0xA1 && c <= 0xBA) {
            plain = static_cast<char>('A' + (c - 0xA1)), len = 3;
        } else if (a == 0xEF && b == 0xBD && c >= 0x81 && c <= 0x9A) {
            plain = static_cast<char>('a' + (c - 0x81)), len = 3;
        }
        if (len == 0) {
            // Only one byte is taken, and the rest of the character follows in later rounds. Bytes
            // of 0x80 and above are not in the alphabet, so symbol_value rejects them.
            out += static_cast<char>(a);  // not a symbol: refused below
            ++i;
            continue;
        }
        if (!drop) out += plain;
        i += len;
    }
    return out;
}

}  // namespace

Portable portable_of(const SaveSystem& save, const DailyHistory& daily) {
    Portable p;
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        if (save.is_guessed(key)) p.guessed.insert(key);
        if (save.wrong_letters_removed(key)) p.wrong_removed.insert(key);
        int n = std::min(save.letters_bought(key), kMaxSurname);
        // Zero counts are left out, as portable_from refuses an entry that holds one.
        if (n > 0) p.revealed[key] = n;
    }
    // A balance raised by an import of an older version goes no further than play can take it.
    p.coins = std::min(save.coins(), limits_of(save, {}).max_coins);
    // A locale that would not pass the reader's test is left out, so that it cannot make the whole
    // code unreadable.
    p.locale = locale_text(save.locale()) ? save.locale() : "";
    p.daily = daily;
    return p;
}

std::string export_code(const Portable& p) {
    std::vector<uint8_t> body = body_of(p);
    // The length goes low byte first and has two bytes, so a body must stay below 65536 bytes.
    std::vector<uint8_t> all{transfer::MAGIC, transfer::VERSION,
                             static_cast<uint8_t>(body.size() & 0xFF),
                             static_cast<uint8_t>(body.size() >> 8)};
    all.insert(all.end(), body.begin(), body.end());
    // Covers the header as well as the body, so a slip in the version or the length is noticed
    // too.
    uint32_t check = crc32(all, all.size());
    for (int i = 0; i < 4; ++i)
        all.push_back(static_cast<uint8_t>(check >> (8 * i)));
    std::string plain = to_base32(all), grouped;
    for (size_t i = 0; i < plain.size(); ++i) {
        // A space goes before every fourth symbol except the first, so ten symbols appear as 4, 4
        // and 2.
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
        case CodeError::Future:
            return "transfer.error_future";
        case CodeError::Invalid:
            break;
    }
    return "transfer.error_invalid";
}

// The coin limit depends on the save alone and the dates on the clock, which is why portable_of
// can pass an empty time when it wants only the coins.
CodeLimits limits_of(const SaveSystem& save, const WallTime& now) {
    CodeLimits limits;
    // The starting balance comes from the default record. If it is missing or not a number,
    // max_coins stays 0; the clamp before the cast keeps any number within int.
    auto coins = save.default_record().find("coins");
    if (coins != save.default_record().end() && coins->is_number())
        limits.max_coins = static_cast<int>(std::clamp(coins->get<double>(), 0.0, 1e9));
    limits.first_daily = kFirstDaily;
    // The latest date anywhere on earth may be a day past this zone's tomorrow.
    constexpr int32_t kEarliestZone = 14 * 3600;
    // At 11:00 UTC on day 100, a device in UTC-12 is still on day 99 and its tomorrow is 100,
    // while UTC+14 is already on day 101, so 101 wins. kFirstDaily is the floor for a clock set
    // before the first daily.
    limits.tomorrow =
        std::max({local_day(now) + 1, local_day({now.utc_seconds, kEarliestZone}), kFirstDaily});
    return limits;
}

// Runs the real writer and reader instead of repeating their rules, so the answer cannot differ
// from what a code would bring back. The header, checksum and play limits take no part.
DailyHistory carried_daily(const DailyHistory& h) {
    Portable p;
    p.daily = h;
    std::vector<uint8_t> body = body_of(p);
    Reader r(body, 0, body.size());
    return portable_from(r, transfer::VERSION).daily;
}

// The order of the checks decides which reason is shown: foreign text, a code cut short, a damaged
// one, a newer version, then bad content. The body is parsed only once its checksum has matched.
CodeRead read_code(std::string_view typed, const CodeLimits& limits) {
    CodeRead result;
    // Each symbol takes at most three bytes in its widest typed form.
    if (typed.size() > 3 * transfer::MAX_TEXT) {
        result.error = CodeError::Foreign;
        return result;
    }
    const std::string text = folded(typed);
    if (text.size() > transfer::MAX_TEXT) {
        result.error = CodeError::Foreign;
        return result;
    }
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = symbol_value(c);
        if (v < 0) {
            // A mistyped code still begins like one of ours; other text is no code at all.
            bool ours = !bytes.empty() && bytes[0] == transfer::MAGIC;
            // The first byte is complete after two symbols, so a bad character among those two is
            // reported as foreign and a later one as mistyped.
            result.error = ours ? CodeError::Mistyped : CodeError::Foreign;
            return result;
        }
        // Fewer than eight bits wait between rounds, so sixteen are ample, and the mask keeps the
        // accumulator from growing.
        acc = ((acc << 5) | static_cast<uint32_t>(v)) & 0xFFFF;
        bits += 5;
        if (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(acc >> (bits - 8)));
            bits -= 8;
        }
    }
    // Nothing but separators was typed; the error is still at its initial value, Empty.
    if (text.empty()) return result;
    if (bytes.empty() || bytes[0] != transfer::MAGIC) {
        result.error = CodeError::Foreign;
        return result;
    }
    // With an incomplete header the length is taken as 0, and the size test that follows reports
    // the code as truncated.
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
    // Looked at only after the checksum has matched, so a typing slip in the version byte is
    // reported as mistyped and not as a newer version.
    if (bytes[1] > transfer::VERSION) {
        result.error = CodeError::Newer;
        return result;
    }
    if (bytes[1] < 1 || declared > transfer::MAX_BODY) {
        result.error = CodeError::Invalid;
        return result;
    }
    Portable p;
    try {
        // The window ends where the checksum starts, so no field can read into it.
        Reader r(bytes, kHeader, n);
        p = portable_from(r, bytes[1]);
    } catch (const Bad&) {
        result.error = CodeError::Invalid;
        return result;
    }
    // What play on any device can reach; more was made by hand.
    if (!p.daily.days.empty() && p.daily.days.rbegin()->first > limits.tomorrow) {
        result.error = CodeError::Future;
        return result;
    }
    // Counts both ends: a first daily on day 100 and a tomorrow on day 109 make 10 dates. No
    // streak can be longer than the number of dates there are.
    const Day dates = limits.tomorrow - limits.first_daily + 1;
    if (p.coins > limits.max_coins || p.daily.best_kept > dates || p.daily.best_streak() > dates ||
        (!p.daily.days.empty() && p.daily.days.begin()->first < limits.first_daily)) {
        result.error = CodeError::Invalid;
        return result;
    }
    result.progress = std::move(p);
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
        // What is already here is skipped, so the report counts only what this merge adds.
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
        // Limited by the surname on this device. With six letters, four brought and one already
        // bought, four are set and three hints are reported.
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
    // Coins are only ever spent: what either device has left is what is left.
    if (in.coins < save.coins()) {
        // With 50 coins here and 30 in the code, the balance becomes 30 and 20 are reported as
        // spent. A larger balance in the code changes nothing.
        report.coins_spent = save.coins() - in.coins;
        save.set_coins(std::max(in.coins, 0));
    }
    // Fills in a missing language but never replaces a chosen one, and takes only one found in the
    // given list.
    if (save.locale().empty() && !in.locale.empty() &&
        std::find(languages.begin(), languages.end(), in.locale) != languages.end()) {
        save.set_locale(in.locale);
        report.language_set = true;
    }
    for (auto& [d, e] : in.daily.days) {
        auto it = daily.days.find(d);
        if (it == daily.days.end()) {
            daily.days[d] = e;
            report.history_changed = true;
            if (e.finished()) ++report.dailies_added;
            continue;
        }
        // The further a date was played, the more it holds; a finished one is never replaced.
        if (!it->second.finished() && e.marks.size() > it->second.marks.size() &&
            e.marks.compare(0, it->second.marks.size(), it->second.marks) == 0) {
            // Reached only when the brought answers continue the ones here: "SM" may grow to
            // "SMS", while "MSS" contradicts it and leaves the entry alone.
            it->second = e;
            report.history_changed = true;
            if (e.finished()) ++report.dailies_added;
        }
    }
    // Asked after the dates are merged, because added dates can close the gap between two shorter
    // streaks.
    const int from_dates = daily.best_streak();
    const int best = std::max({daily.best_kept, in.daily.best_streak(), from_dates});
    // An unchanged best does not mark the history as changed, which spares the caller a needless
    // write.
    if (best != daily.best_kept) {
        daily.best_kept = best;
        report.history_changed = true;
    }
    // A longer streak than the dates here and those brought show: news of its own.
    if (best > from_dates) report.best_streak = best;
    return report;
}

}  // namespace progress
