#include "platform/sdl/ttf_fonts.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/sdl/text_shaping.h"

namespace platform {

namespace {

// Measurements are kept per distinct text; a long session cannot grow it without bound.
constexpr size_t kMaxBlocks = 4096;
// Whether a face has a glyph does not depend on the size; one small size answers it.
constexpr int kProbePx = 16;

}  // namespace

TtfFonts::TtfFonts(const Assets& assets) : assets_(assets) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

TtfFonts::~TtfFonts() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
}

void TtfFonts::close_sizes() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

bool TtfFonts::load_face(const std::string& file) {
    auto it = faces_.find(file);
    if (it != faces_.end()) return it->second != nullptr;
    ++face_reads_;
    auto bytes = assets_.read(file);
    auto& slot = faces_[file];
    if (bytes && !bytes->empty()) slot = std::make_unique<std::string>(std::move(*bytes));
    return slot != nullptr;
}

void TtfFonts::forget_missing() {
    for (auto it = fonts_.begin(); it != fonts_.end();)
        it = it->second ? std::next(it) : fonts_.erase(it);
    for (auto it = faces_.begin(); it != faces_.end();)
        it = it->second ? std::next(it) : faces_.erase(it);
    blocks_.clear();
    provided_.clear();
    images_.clear();
}

TTF_Font* TtfFonts::font(const std::string& file, int px) {
    px = std::max(1, px);
    auto key = std::make_pair(file, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (load_face(file)) {
        const std::string& bytes = *faces_[file];
        f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, px);
        if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    }
    fonts_[key] = f;
    return f;
}

bool TtfFonts::provides(const std::string& file, char32_t cp) {
    auto& known = provided_[file];
    auto it = known.find(cp);
    if (it != known.end()) return it->second;
    TTF_Font* f = font(file, kProbePx);
    bool has = f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
    known.emplace(cp, has);
    return has;
}

ShapedLine TtfFonts::faced_line(const std::string& file, std::string_view line, bool kana_text) {
    ShapedLine shaped = shape_line(line);
    split_faces(shaped, file, kana_text, fallback_,
                [this](const std::string& f, char32_t cp) { return provides(f, cp); });
    return shaped;
}

TTF_Font* TtfFonts::run_font(const std::string& file, int px, const TextRun& run) {
    if (!run.face.empty())
        if (TTF_Font* f = font(run.face, px)) return f;
    return font(file, px);
}

int TtfFonts::faced_width(const std::string& file, int px, const ShapedLine& line) {
    int w = 0;
    for (auto& run : line.runs) {
        TTF_Font* f = run_font(file, px, run);
        if (!f || run.text.empty()) continue;
        apply_run(f, run);
        int rw = 0, rh = 0;
        if (TTF_SizeUTF8(f, run.text.c_str(), &rw, &rh) == 0) w += rw;
    }
    return w;
}

LineMetrics TtfFonts::metrics(const std::string& file, int px,
                              const std::vector<ShapedLine>& lines) {
    LineMetrics m;
    TTF_Font* own = font(file, px);
    if (!own) return m;
    std::vector<TTF_Font*> used{own};
    for (auto& line : lines)
        for (auto& run : line.runs) {
            TTF_Font* f = run_font(file, px, run);
            if (std::find(used.begin(), used.end(), f) == used.end()) used.push_back(f);
        }
    for (TTF_Font* f : used)
        m.ascent = std::max(m.ascent, TTF_FontAscent(f));
    for (TTF_Font* f : used)
        m.height = std::max(m.height, m.ascent - TTF_FontAscent(f) + TTF_FontHeight(f));
    // A taller line keeps the own face's gap to the next one.
    m.skip = TTF_FontLineSkip(own) + (m.height - TTF_FontHeight(own));
    return m;
}

void TtfFonts::set_fallback_faces(const FallbackFaces& faces) {
    fallback_ = faces;
    blocks_.clear();  // measured lines chose their faces among the old ones
}

void TtfFonts::prefer_japanese(bool on) {
    if (on == japanese_) return;
    japanese_ = on;
    blocks_.clear();  // measured lines chose their faces under the old preference
}

const TextBlock& TtfFonts::block(const std::string& file, int size, std::string_view text,
                                 float wrap) {
    std::string key = file;
    key += '\0';
    key += std::to_string(size) + '\0' + std::to_string(static_cast<int>(wrap)) + '\0';
    key += text;
    auto it = blocks_.find(key);
    if (it != blocks_.end()) return it->second;
    if (blocks_.size() >= kMaxBlocks) blocks_.clear();
    TextBlock b;
    if (font(file, size)) {
        bool kana = japanese_ || has_kana(text);
        b.lines = break_lines(
            [&](std::string_view line) {
                return faced_width(file, size, faced_line(file, line, kana));
            },
            text, wrap);
        int widest = 0;
        for (auto& line : b.lines) {
            b.shaped.push_back(faced_line(file, line, kana));
            widest = std::max(widest, faced_width(file, size, b.shaped.back()));
        }
        b.w = static_cast<float>(widest);
        LineMetrics m = metrics(file, size, b.shaped);
        int n = static_cast<int>(b.lines.size());
        b.h = static_cast<float>(m.height + (n - 1) * m.skip);
    }
    return blocks_.emplace(std::move(key), std::move(b)).first->second;
}

Fonts::Size TtfFonts::measure_text(const std::string& file, int size, std::string_view text,
                                   float wrap) {
    const TextBlock& b = block(file, size, text, wrap);
    return {b.w, b.h};
}

Fonts::Size TtfFonts::image_size(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    Size s;
    if (auto bytes = assets_.read(path)) {
        if (SDL_Surface* img = IMG_Load_RW(
                SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)) {
            s = {static_cast<float>(img->w), static_cast<float>(img->h)};
            SDL_FreeSurface(img);
        }
    }
    images_[path] = s;
    return s;
}

}  // namespace platform
