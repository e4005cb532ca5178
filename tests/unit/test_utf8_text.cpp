// Odd text through the one UTF-8 helper and the places that walk text with it: combining
// marks, four-byte characters and every kind of broken byte.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/ui/control.h"
#include "platform/utf8_text.h"
#include "progress/save_system.h"
#include "puzzle/board.h"
#include "record_fixtures.h"
#include "shell/web.h"
#ifdef QUIZ_TESTS_WITH_SDL
#include "platform/sdl/input.h"
#endif

namespace {

using platform::utf8_text::Piece;

struct OddText {
    const char* what;
    std::string text;
    std::vector<std::string> pieces;
    std::vector<char32_t> code_points;  // U+FFFD for a broken byte
};

const std::vector<OddText>& odd_texts() {
    static const std::vector<OddText> cases = {
        {"empty", "", {}, {}},
        {"plain capitals", "MESSI", {"M", "E", "S", "S", "I"}, {'M', 'E', 'S', 'S', 'I'}},
        {"two-byte capitals", "ÖZIL", {"Ö", "Z", "I", "L"}, {0xD6, 'Z', 'I', 'L'}},
        // A combining mark is a character of its own: the catalogue writes precomposed capitals.
        {"a combining acute", "E\xCC\x81", {"E", "\xCC\x81"}, {'E', 0x301}},
        {"two combining marks",
         "A\xCC\x88\xCC\x81",
         {"A", "\xCC\x88", "\xCC\x81"},
         {'A', 0x308, 0x301}},
        {"three bytes", "\xE2\x80\x94", {"\xE2\x80\x94"}, {0x2014}},
        {"four bytes: an emoji",
         "A\xF0\x9F\x98\x80Z",
         {"A", "\xF0\x9F\x98\x80", "Z"},
         {'A', 0x1F600, 'Z'}},
        {"four bytes: the last code point", "\xF4\x8F\xBF\xBF", {"\xF4\x8F\xBF\xBF"}, {0x10FFFF}},
        {"a stray continuation byte",
         "A\x80"
         "B",
         {"A", "\x80", "B"},
         {'A', 0xFFFD, 'B'}},
        {"a cut two-byte sequence at the end", "A\xC3", {"A", "\xC3"}, {'A', 0xFFFD}},
        {"a cut three-byte sequence", "\xE2\x82Z", {"\xE2", "\x82", "Z"}, {0xFFFD, 0xFFFD, 'Z'}},
        {"a cut four-byte sequence",
         "\xF0\x9F\x98",
         {"\xF0", "\x9F", "\x98"},
         {0xFFFD, 0xFFFD, 0xFFFD}},
        {"an overlong slash", "\xC0\xAF", {"\xC0", "\xAF"}, {0xFFFD, 0xFFFD}},
        {"an overlong zero", "\xE0\x80\x80", {"\xE0", "\x80", "\x80"}, {0xFFFD, 0xFFFD, 0xFFFD}},
        {"a surrogate", "\xED\xA0\x80", {"\xED", "\xA0", "\x80"}, {0xFFFD, 0xFFFD, 0xFFFD}},
        {"past U+10FFFF",
         "\xF4\x90\x80\x80",
         {"\xF4", "\x90", "\x80", "\x80"},
         {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"bytes no sequence begins with", "\xFE\xFF", {"\xFE", "\xFF"}, {0xFFFD, 0xFFFD}},
        {"a lead byte before a letter",
         "\xC3"
         "A",
         {"\xC3", "A"},
         {0xFFFD, 'A'}},
        {"a NUL inside", std::string("A\0B", 3), {"A", std::string(1, '\0'), "B"}, {'A', 0, 'B'}},
    };
    return cases;
}

TEST(Utf8Text, EveryByteIsInExactlyOnePiece) {
    for (const OddText& c : odd_texts()) {
        SCOPED_TRACE(c.what);
        std::vector<Piece> pieces;
        platform::utf8_text::for_each_piece(c.text, [&](const Piece& p) { pieces.push_back(p); });
        ASSERT_EQ(pieces.size(), c.pieces.size());
        size_t at = 0;
        bool any_broken = false;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const Piece& p = pieces[k];
            EXPECT_EQ(p.begin, at);
            EXPECT_EQ(c.text.substr(p.begin, p.end - p.begin), c.pieces[k]);
            EXPECT_EQ(p.code_point, c.code_points[k]);
            // Only a broken byte reads as the replacement; a piece is never empty.
            EXPECT_EQ(p.broken, p.code_point == platform::utf8_text::kReplacement);
            EXPECT_GT(p.end, p.begin);
            any_broken = any_broken || p.broken;
            // Read one at a time, from where it begins, the piece is the same.
            Piece alone = platform::utf8_text::piece_at(c.text, p.begin);
            EXPECT_EQ(alone.end, p.end);
            EXPECT_EQ(alone.code_point, p.code_point);
            EXPECT_EQ(alone.broken, p.broken);
            at = p.end;
        }
        EXPECT_EQ(at, c.text.size());
        EXPECT_EQ(platform::utf8_text::characters(c.text), c.pieces);
        EXPECT_EQ(puzzle::characters(c.text), c.pieces);
        EXPECT_EQ(platform::utf8_text::count(c.text), c.pieces.size());
        EXPECT_EQ(platform::utf8_text::has_broken(c.text), any_broken);
        EXPECT_EQ(platform::utf8_text::last_piece_begin(c.text),
                  pieces.empty() ? 0 : pieces.back().begin);
    }
}

TEST(Utf8Text, CodePointsEncodeAndNonScalarsBecomeTheReplacement) {
    struct Case {
        char32_t cp;
        std::string bytes;
    } cases[] = {
        {'A', "A"},
        {0xC9, "\xC3\x89"},
        {0x17D, "\xC5\xBD"},
        {0x2028, "\xE2\x80\xA8"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::utf8_text::from_code_point(c.cp), c.bytes)
            << static_cast<uint32_t>(c.cp);
}

// A text field takes typed characters only: broken bytes and control characters are left
// out, the length counts characters, and erasing takes one character, whatever its size.
TEST(Utf8Text, ATextFieldTakesWholeCharactersOnly) {
    struct Case {
        const char* what;
        std::string typed;
        size_t max_length;
        std::string kept;
        std::string after_erase;
    } cases[] = {
        {"plain", "AB12", 0, "AB12", "AB1"},
        {"broken bytes left out",
         "A\x80"
         "B\xC3",
         0, "AB", "A"},
        {"a cut sequence in the middle", "A\xE2\x82Z", 0, "AZ", "A"},
        {"controls left out", "A\tB\nC\x7F", 0, "ABC", "AB"},
        {"an emoji is one character", "A\xF0\x9F\x98\x80", 2, "A\xF0\x9F\x98\x80", "A"},
        {"the limit counts characters", "ÉÉÉÉ", 3, "ÉÉÉ", "ÉÉ"},
        {"a combining mark goes alone", "E\xCC\x81", 0, "E\xCC\x81", "E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::Control field(ui::Kind::Label, "Field");
        field.max_length = c.max_length;
        ui::append_to_field(field, c.typed);
        EXPECT_EQ(field.text, c.kept);
        ui::erase_last_character(field);
        EXPECT_EQ(field.text, c.after_erase);
    }
    ui::Control field(ui::Kind::Label, "Field");
    ui::erase_last_character(field);
    EXPECT_EQ(field.text, "");
}

// A name with a broken byte is no real player's: its catalogue entry is shown.
TEST(Utf8Text, ANameWithABrokenByteShowsTheCatalogueEntry) {
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    for (const OddText& c : odd_texts()) {
        if (c.text.empty() || c.text.find('\0') != std::string::npos) continue;
        SCOPED_TRACE(c.what);
        progress::SaveSystem save(files, device, console, fixtures::record(1, 1));
        save.set_player_field(10, "SURNAME", c.text);
        bool broken = platform::utf8_text::has_broken(c.text);
        EXPECT_EQ(save.surname(10), broken ? "SURNAME10" : c.text);
    }
}

// An address reads a broken byte as U+FFFD, which is neither a control nor a line break; the
// controls still refuse it however they are written.
TEST(Utf8Text, AWebAddressJudgesCodePointsNotBytes) {
    struct Case {
        std::string url;
        bool ok;
    } cases[] = {
        {"https://example.com/\xF0\x9F\x98\x80", true},
        {"https://example.com/E\xCC\x81", true},
        {"https://example.com/\xFF", true},
        {"https://example.com/\xC2", true},
        {"https://example.com/\xC2\x85", false},
        {"https://example.com/\xE2\x80\xA9", false},
        {"https://example.com/\xC3\x85", true},  // Å, not a C1 control
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::is_web_address(c.url), c.ok) << c.url;
}

#ifdef QUIZ_TESTS_WITH_SDL
// Typed keys become the board's capitals; a broken byte types nothing.
TEST(Utf8Text, TypedTextBecomesCapitalLetterKeys) {
    struct Case {
        std::string typed;
        std::vector<std::string> keys;
    } cases[] = {
        {"a", {"A"}},
        {"\xC3\xA9", {"\xC3\x89"}},  // é -> É
        {"\xC5\xBE", {"\xC5\xBD"}},  // ž -> Ž
        {"a\x80z", {"A", "Z"}},
        {"\xC3", {}},
        {"\xF0\x9F\x98\x80", {}},  // an emoji is no letter
        {"e\xCC\x81", {"E"}},      // the mark is no letter of its own
        {"a-b c", {"A", "-", "B", " ", "C"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::letter_keys(c.typed.c_str()), c.keys) << c.typed;
}
#endif

}  // namespace
