#include "platform/sdl/texture_cache.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/sdl/text_shaping.h"

namespace platform {

namespace {

constexpr size_t kKeep = 384;           // entries kept however old
constexpr uint64_t kStaleFrames = 600;  // drawn frames after which an unused entry goes

template <class Map>
void evict(Map& m, uint64_t frame) {
    if (m.size() <= kKeep) return;
    for (auto it = m.begin(); it != m.end();) {
        if (frame - it->second.used > kStaleFrames) {
            if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto* m : {&images_, &texts_}) {
        for (auto& [k, e] : *m)
            if (e.t.tex) SDL_DestroyTexture(e.t.tex);
        m->clear();
    }
}

void TextureCache::end_frame() {
    ++frame_;
    evict(images_, frame_);
    evict(texts_, frame_);
}

const Texture& TextureCache::image(const std::string& path) {
    auto it = images_.find(path);
    if (it == images_.end()) {
        Texture t;
        if (auto bytes = assets_.read(path)) {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            t.tex = IMG_LoadTexture_RW(renderer_, rw, 1);
            if (t.tex) {
                SDL_QueryTexture(t.tex, nullptr, nullptr, &t.w, &t.h);
                // Portraits are pixel art: no smoothing between their pixels.
                bool portrait = path.rfind("pg.zip:", 0) == 0;
                SDL_SetTextureScaleMode(t.tex,
                                        portrait ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
            }
        }
        it = images_.emplace(path, Entry{t, frame_}).first;
    }
    it->second.used = frame_;
    return it->second.t;
}

const Texture& TextureCache::text(const ui::Font& font, const std::string& text, float wrap,
                                  ui::Align align, float scale) {
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(font.size) * scale)));
    std::string key = font.file + '\0' + std::to_string(font.size) + '\0' + std::to_string(px) +
                      '\0' + std::to_string(static_cast<int>(wrap)) + '\0' +
                      std::to_string(static_cast<int>(align)) + '\0' + text;
    auto it = texts_.find(key);
    if (it == texts_.end())
        it = texts_.emplace(std::move(key), Entry{make_text(font, text, wrap, align, px), frame_})
                 .first;
    it->second.used = frame_;
    return it->second.t;
}

Texture TextureCache::make_text(const ui::Font& font, const std::string& text, float wrap,
                                ui::Align align, int px) {
    Texture out;
    // Lines break where the layout measured them, at canvas size; each is drawn at output size.
    const TextBlock& block = fonts_.block(font.file, font.size, text, wrap);
    TTF_Font* f = fonts_.font(font.file, px);
    if (!f || block.shaped.empty()) return out;
    SDL_Color white{255, 255, 255, 255};
    struct Run {
        SDL_Surface* s;
        int top;  // below the line's top, so that every run shares the baseline
    };
    struct Line {
        std::vector<Run> runs;
        int w = 0;
        bool rtl = false;
    };
    LineMetrics m = fonts_.metrics(font.file, px, block.shaped);
    std::vector<Line> drawn;
    int width = 0;
    for (auto& shaped : block.shaped) {
        Line l;
        l.rtl = shaped.rtl;
        for (auto& run : shaped.runs) {
            TTF_Font* rf = fonts_.run_font(font.file, px, run);
            apply_run(rf, run);
            SDL_Surface* s =
                run.text.empty() ? nullptr : TTF_RenderUTF8_Blended(rf, run.text.c_str(), white);
            if (!s) continue;
            l.runs.push_back({s, m.ascent - TTF_FontAscent(rf)});
            l.w += s->w;
        }
        width = std::max(width, l.w);
        drawn.push_back(std::move(l));
    }
    int skip = m.skip, height = m.height + (static_cast<int>(drawn.size()) - 1) * skip;
    if (width > 0 && height > 0) {
        SDL_Surface* all =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (all) {
            SDL_FillRect(all, nullptr, 0);
            int y = 0;
            for (auto& l : drawn) {
                ui::Align a = align;
                // A right-to-left paragraph starts at the right.
                if (l.rtl && a == ui::Align::Begin)
                    a = ui::Align::End;
                else if (l.rtl && a == ui::Align::End)
                    a = ui::Align::Begin;
                int x = a == ui::Align::End      ? width - l.w
                        : a == ui::Align::Center ? (width - l.w) / 2
                                                 : 0;
                for (const Run& r : l.runs) {
                    // Runs never overlap: copy their alpha as it is instead of blending onto
                    // nothing.
                    SDL_SetSurfaceBlendMode(r.s, SDL_BLENDMODE_NONE);
                    SDL_Rect dst{x, y + r.top, r.s->w, r.s->h};
                    SDL_BlitSurface(r.s, nullptr, all, &dst);
                    x += r.s->w;
                }
                y += skip;
            }
            out.tex = SDL_CreateTextureFromSurface(renderer_, all);
            if (out.tex) {
                out.w = width;
                out.h = height;
                out.rtl = drawn.front().rtl;
                SDL_SetTextureBlendMode(out.tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(out.tex, SDL_ScaleModeLinear);
            }
            SDL_FreeSurface(all);
        }
    }
    for (auto& l : drawn)
        for (const Run& r : l.runs)
            SDL_FreeSurface(r.s);
    return out;
}

}  // namespace platform
