#include "platform/sdl/ttf_fonts.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

#include "platform/sdl/text_shaping.h"

namespace platform {

namespace {

// Measurements are kept per distinct text; a long session cannot grow it without bound.
constexpr size_t kMaxBlocks = 4096;

}  // namespace

TtfFonts::TtfFonts(const Assets& assets) : assets_(assets) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

TtfFonts::~TtfFonts() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    TTF_Quit();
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
    if (TTF_Font* f = font(file, size)) {
        b.lines = break_lines(f, text, wrap);
        int widest = 0;
        for (auto& line : b.lines)
            widest = std::max(widest, line_width(f, shape_line(line)));
        b.w = static_cast<float>(widest);
        int n = static_cast<int>(b.lines.size());
        b.h = static_cast<float>(TTF_FontHeight(f) + (n - 1) * TTF_FontLineSkip(f));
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
