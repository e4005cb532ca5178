#pragma once
// The one way the game walks UTF-8 text, on Debian's utfcpp. Text is read as pieces: each
// well-formed sequence is one piece with its code point, and each byte that begins none (a
// stray continuation byte, a cut, overlong or surrogate sequence, anything past U+10FFFF) is
// a piece of its own, marked broken and read as U+FFFD. So no byte is ever lost or merged
// into its neighbour, and each caller says what a broken piece means to it.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <utf8.h>

namespace platform::utf8_text {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Piece {
    size_t begin = 0, end = 0;  // its bytes in the text: [begin, end)
    char32_t code_point = kReplacement;
    bool broken = false;
};

// Calls f(const Piece&) for every piece of s, in order.
template <class F>
void for_each_piece(std::string_view s, F&& f) {
    const char* const start = s.data();
    const char* const end = start + s.size();
    const char* at = start;
    while (at != end) {
        // Validated once, then stepped through without checks.
        const char* bad = utf8::find_invalid(at, end);
        while (at != bad) {
            Piece p;
            p.begin = static_cast<size_t>(at - start);
            p.code_point = utf8::unchecked::next(at);
            p.end = static_cast<size_t>(at - start);
            f(static_cast<const Piece&>(p));
        }
        if (bad == end) break;
        Piece p;
        p.begin = static_cast<size_t>(bad - start);
        p.end = p.begin + 1;
        p.broken = true;
        f(static_cast<const Piece&>(p));
        at = bad + 1;
    }
}

// The piece that begins at byte i of s (i < s.size()).
inline Piece piece_at(std::string_view s, size_t i) {
    const char* at = s.data() + i;
    // No sequence is longer than four bytes: validating that far judges the first one.
    const char* window = s.data() + std::min(s.size(), i + 4);
    Piece p;
    p.begin = i;
    if (utf8::find_invalid(at, window) == at) {
        p.end = i + 1;
        p.broken = true;
        return p;
    }
    p.code_point = utf8::unchecked::next(at);
    p.end = static_cast<size_t>(at - s.data());
    return p;
}

// The pieces' texts: one string per character, as the board deals them.
inline std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    for_each_piece(s,
                   [&](const Piece& p) { out.emplace_back(s.substr(p.begin, p.end - p.begin)); });
    return out;
}

// How many characters (pieces) s holds.
inline size_t count(std::string_view s) {
    size_t n = 0;
    for_each_piece(s, [&](const Piece&) { ++n; });
    return n;
}

inline bool has_broken(std::string_view s) {
    return utf8::find_invalid(s.begin(), s.end()) != s.end();
}

// Where the last piece of s begins (0 for an empty text).
inline size_t last_piece_begin(std::string_view s) {
    size_t last = 0;
    for_each_piece(s, [&](const Piece& p) { last = p.begin; });
    return last;
}

// The UTF-8 form of a code point; U+FFFD for one that is not a Unicode scalar value.
inline std::string from_code_point(char32_t cp) {
    std::string out;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    utf8::unchecked::append(cp, std::back_inserter(out));
    return out;
}

}  // namespace platform::utf8_text
