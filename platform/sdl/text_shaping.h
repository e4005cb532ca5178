#pragma once
// Text as SDL_ttf + HarfBuzz draws it: runs of one script and direction, and line breaks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

#include "platform/services.h"

namespace platform {

struct TextRun {
    std::string text;
    const char* script = "Latn";  // ISO 15924 tag handed to HarfBuzz
    bool rtl = false;
    std::string face;  // the face file that draws it; empty: the control's own face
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

// Whether a face file has a glyph of its own for a code point.
using GlyphProbe = std::function<bool(const std::string& face, char32_t cp)>;
// Faces to try, best first, for a character that the control's face lacks. Kana text
// takes the Japanese face for its Han characters too, so one caption keeps one style.
std::vector<const std::string*> fallback_faces(char32_t cp, bool kana_text,
                                               const FallbackFaces& faces);
bool has_kana(std::string_view text);
// Splits the line's runs where the face that draws them changes: what the control's face
// lacks goes to the first fallback face that has it; spaces and punctuation stay with the
// face of their neighbours when it has them, so a run is shaped whole.
void split_faces(ShapedLine& line, const std::string& face, bool kana_text,
                 const FallbackFaces& faces, const GlyphProbe& has);

// The width of one line of text, as it will be drawn.
using LineWidth = std::function<int(std::string_view line)>;
// Paragraphs split at '\n' and, when wrap > 0, broken at spaces (and between CJK
// characters) into lines no wider than wrap where a word allows.
std::vector<std::string> break_lines(const LineWidth& width, std::string_view text, float wrap);
// The same for text drawn in one face alone.
std::vector<std::string> break_lines(TTF_Font* font, std::string_view text, float wrap);

}  // namespace platform
