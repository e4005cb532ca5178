#include "platform/sdl/text_shaping.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/utf8_text.h"

namespace platform {

namespace {

// The code point at i, advancing i past it; a broken byte reads as U+FFFD.
char32_t next_cp(std::string_view s, size_t& i) {
    utf8_text::Piece p = utf8_text::piece_at(s, i);
    i = p.end;
    return p.code_point;
}

bool is_rtl_script(const char* s) {
    return s && s[0] == 'A' && s[1] == 'r';
}

bool is_cjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

int run_width(TTF_Font* font, const TextRun& run) {
    apply_run(font, run);
    int w = 0, h = 0;
    if (run.text.empty() || TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool is_kana(char32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x31F0 && cp <= 0x31FF) ||
           (cp >= 0xFF66 && cp <= 0xFF9F);
}

// Han, kana, Hangul, their punctuation and the full-width forms.
bool is_east_asian(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x2FFF) ||
           (cp >= 0x3000 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

std::string_view trim_spaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

}  // namespace

const char* script_of(char32_t cp) {
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
        (cp >= 0x08A0 && cp <= 0x08FF) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
        (cp >= 0xFE70 && cp <= 0xFEFF)) {
        // Arabic-Indic digits read left to right even inside Arabic text.
        if ((cp >= 0x0660 && cp <= 0x0669) || (cp >= 0x06F0 && cp <= 0x06F9)) return "Latn";
        return "Arab";
    }
    // The dandas end Bengali sentences as well as Devanagari ones.
    if (cp == 0x0964 || cp == 0x0965) return nullptr;
    if (cp >= 0x0900 && cp <= 0x097F) return "Deva";
    if (cp >= 0x0980 && cp <= 0x09FF) return "Beng";
    if (cp >= '0' && cp <= '9') return "Latn";
    // Latin-1 punctuation and signs (the middle dot of "REVEAL · 10", ×, ÷) are neutral too.
    bool neutral = cp < 0x80 ? !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'))
                             : (cp >= 0xA0 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 ||
                                   (cp >= 0x2000 && cp <= 0x206F) || (cp >= 0x3000 && cp <= 0x303F);
    return neutral ? nullptr : "Latn";
}

ShapedLine shape_line(std::string_view line) {
    ShapedLine out;
    std::vector<TextRun> logical;
    bool base_known = false, only_neutrals = false;
    for (size_t i = 0; i < line.size();) {
        size_t start = i;
        char32_t cp = next_cp(line, i);
        const char* script = script_of(cp);
        bool digit = (cp >= '0' && cp <= '9') || (cp >= 0x0660 && cp <= 0x0669) ||
                     (cp >= 0x06F0 && cp <= 0x06F9);
        if (script && !digit && !base_known) {
            out.rtl = is_rtl_script(script);
            base_known = true;
        }
        // Neutrals join the run they follow; a line's leading neutrals join the first letter's run.
        if (logical.empty()) {
            logical.push_back({"", script ? script : "Latn", is_rtl_script(script), ""});
            only_neutrals = !script;
        } else if (script && only_neutrals) {
            logical.back().script = script;
            logical.back().rtl = is_rtl_script(script);
            only_neutrals = false;
        } else if (script && std::strcmp(script, logical.back().script) != 0) {
            logical.push_back({"", script, is_rtl_script(script), ""});
        }
        logical.back().text.append(line.substr(start, i - start));
    }
    // Spaces and punctuation between runs of the other direction take the line's
    // direction, so "word 330 word" keeps its gaps in right-to-left text.
    std::vector<TextRun> runs;
    for (auto& run : logical) {
        size_t keep = run.text.size();
        if (run.rtl != out.rtl) {
            // ASCII neutrals only: a byte of a longer sequence is never cut off.
            while (keep > 0 && static_cast<unsigned char>(run.text[keep - 1]) < 0x80 &&
                   !script_of(static_cast<unsigned char>(run.text[keep - 1])))
                --keep;
        }
        std::string tail = run.text.substr(keep);
        run.text.resize(keep);
        if (!run.text.empty()) runs.push_back(std::move(run));
        if (!tail.empty()) runs.push_back({tail, out.rtl ? "Arab" : "Latn", out.rtl, ""});
    }
    if (out.rtl) std::reverse(runs.begin(), runs.end());
    out.runs = std::move(runs);
    return out;
}

bool has_kana(std::string_view text) {
    for (size_t i = 0; i < text.size();)
        if (is_kana(next_cp(text, i))) return true;
    return false;
}

std::vector<const std::string*> fallback_faces(char32_t cp, bool kana_text,
                                               const FallbackFaces& faces) {
    const char* script = script_of(cp);
    if (script && std::strcmp(script, "Deva") == 0) return {&faces.devanagari, &faces.last_resort};
    if (script && std::strcmp(script, "Beng") == 0) return {&faces.bengali, &faces.last_resort};
    if (is_east_asian(cp)) {
        bool japanese = kana_text || is_kana(cp);
        return {japanese ? &faces.japanese : &faces.chinese,
                japanese ? &faces.chinese : &faces.japanese, &faces.last_resort};
    }
    return {&faces.last_resort};
}

void split_faces(ShapedLine& line, const std::string& face, bool kana_text,
                 const FallbackFaces& faces, const GlyphProbe& has) {
    struct Char {
        size_t start, end;
        char32_t cp;
        std::string face;
        bool decided;
    };
    auto own_choice = [&](char32_t cp) -> std::string {
        if (has(face, cp)) return "";
        for (const std::string* f : fallback_faces(cp, kana_text, faces))
            if (!f->empty() && *f != face && has(*f, cp)) return *f;
        return "";  // nothing has it: the control's face draws its missing-glyph box
    };
    auto drawn_by = [&](const std::string& f) -> const std::string& {
        return f.empty() ? face : f;
    };
    std::vector<TextRun> out;
    for (auto& run : line.runs) {
        std::vector<Char> chars;
        for (size_t i = 0; i < run.text.size();) {
            size_t start = i;
            char32_t cp = next_cp(run.text, i);
            bool neutral = !script_of(cp);
            chars.push_back({start, i, cp, neutral ? "" : own_choice(cp), !neutral});
        }
        // Neutrals follow the face before them, else the one after them, where it has them.
        for (size_t k = 0; k < chars.size(); ++k) {
            if (chars[k].decided) continue;
            const Char* before = k > 0 ? &chars[k - 1] : nullptr;
            const Char* after = nullptr;
            for (size_t j = k + 1; j < chars.size() && !after; ++j)
                if (chars[j].decided) after = &chars[j];
            char32_t cp = chars[k].cp;
            if (before && has(drawn_by(before->face), cp))
                chars[k].face = before->face;
            else if (after && has(drawn_by(after->face), cp))
                chars[k].face = after->face;
            else
                chars[k].face = own_choice(cp);
            chars[k].decided = true;
        }
        std::vector<TextRun> pieces;
        for (auto& c : chars) {
            if (pieces.empty() || pieces.back().face != c.face)
                pieces.push_back({"", run.script, run.rtl, c.face});
            pieces.back().text.append(run.text, c.start, c.end - c.start);
        }
        // A right-to-left run's pieces are drawn last first.
        if (run.rtl) std::reverse(pieces.begin(), pieces.end());
        for (auto& p : pieces)
            out.push_back(std::move(p));
    }
    line.runs = std::move(out);
}

void apply_run(TTF_Font* font, const TextRun& run) {
    TTF_SetFontScriptName(font, run.script);
    TTF_SetFontDirection(font, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
}

int line_width(TTF_Font* font, const ShapedLine& line) {
    int w = 0;
    for (auto& r : line.runs)
        w += run_width(font, r);
    return w;
}

namespace {

// Marks that may not begin a line of Japanese or Chinese text.
bool no_line_start(char32_t cp) {
    static const std::u32string marks =
        U"、。，．）」』】〕〉》！？：；ー…・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return marks.find(cp) != std::u32string::npos;
}

// Brackets that may not end one.
bool no_line_end(char32_t cp) {
    static const std::u32string marks = U"（「『【〔〈《";
    return marks.find(cp) != std::u32string::npos;
}

}  // namespace

std::vector<std::string> break_lines(TTF_Font* font, std::string_view text, float wrap) {
    return break_lines([font](std::string_view line) { return line_width(font, shape_line(line)); },
                       text, wrap);
}

constexpr std::string_view kZeroWidthSpace = "\u200b";

std::vector<std::string> break_lines(const LineWidth& width, std::string_view text, float wrap) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (true) {
        size_t nl = text.find('\n', at);
        std::string_view para =
            text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        if (wrap <= 0) {
            lines.emplace_back(para);
        } else {
            // Pieces that a line may end after: a word with its spaces, or one CJK character.
            // Closing marks and small kana never begin a line, opening brackets never end one.
            std::vector<std::string_view> pieces;
            size_t piece = 0;
            bool held_open = false;
            // A caption whose words are marked with zero-width spaces breaks only there, so a
            // Japanese or Chinese word is never cut in two.
            bool marked = para.find(kZeroWidthSpace) != std::string_view::npos;
            for (size_t i = 0; i < para.size();) {
                size_t start = i;
                char32_t cp = next_cp(para, i);
                bool space_ends =
                    (cp == ' ' && (i >= para.size() || para[i] != ' ')) || cp == 0x200B;
                bool cjk = is_cjk(cp) && !marked;
                if (cjk && no_line_start(cp)) {
                    if (piece == start && !pieces.empty()) {
                        size_t from = static_cast<size_t>(pieces.back().data() - para.data());
                        pieces.back() = para.substr(from, i - from);
                    } else {
                        pieces.push_back(para.substr(piece, i - piece));
                    }
                    piece = i;
                    held_open = false;
                    continue;
                }
                if (cjk && no_line_end(cp)) {
                    if (start > piece && !held_open) {
                        pieces.push_back(para.substr(piece, start - piece));
                        piece = start;
                    }
                    held_open = true;
                    continue;
                }
                if (cjk && start > piece && !held_open) {
                    pieces.push_back(para.substr(piece, start - piece));
                    piece = start;
                }
                if (space_ends || cjk) {
                    pieces.push_back(para.substr(piece, i - piece));
                    piece = i;
                    held_open = false;
                }
            }
            if (piece < para.size()) pieces.push_back(para.substr(piece));
            std::string current;
            for (auto p : pieces) {
                std::string candidate = current + std::string(p);
                if (!current.empty() && width(trim_spaces(candidate)) > wrap) {
                    lines.emplace_back(trim_spaces(current));
                    current = std::string(p);
                } else {
                    current = std::move(candidate);
                }
            }
            lines.emplace_back(trim_spaces(current));
        }
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    return lines;
}

}  // namespace platform
