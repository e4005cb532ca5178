#pragma once
// Text as SDL_ttf + HarfBuzz draws it: runs of one script and direction, and line breaks.

#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform {

struct TextRun {
    std::string text;
    const char* script = "Latn";  // ISO 15924 tag handed to HarfBuzz
    bool rtl = false;
};

// One line's runs in drawing order, left to right.
struct ShapedLine {
    std::vector<TextRun> runs;
    bool rtl = false;  // the line's base direction: that of its first strong letter
};

// The script tag of a code point, or nullptr for spaces, punctuation and other neutrals.
const char* script_of(char32_t cp);
ShapedLine shape_line(std::string_view line);
// Sets the run's script and direction on the font; needed before measuring or drawing it.
void apply_run(TTF_Font* font, const TextRun& run);
int line_width(TTF_Font* font, const ShapedLine& line);
// Paragraphs split at '\n' and, when wrap > 0, broken at spaces (and between CJK
// characters) into lines no wider than wrap where a word allows.
std::vector<std::string> break_lines(TTF_Font* font, std::string_view text, float wrap);

}  // namespace platform
