#include "platform/sdl/texture_cache.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/sdl/image_shrink.h"
#include "platform/sdl/text_shaping.h"

namespace platform {

namespace {

constexpr size_t kKeep = 384;           // entries kept however old
constexpr uint64_t kStaleFrames = 600;  // drawn frames after which an unused entry goes

template <class Map>
void evict(Map& m, uint64_t frame, bool only_this_frame) {
    if (m.size() <= kKeep && !only_this_frame) return;
    uint64_t stale = only_this_frame ? 0 : kStaleFrames;
    for (auto it = m.begin(); it != m.end();) {
        if (frame - it->second.used > stale) {
            if (it->second.t.tex) SDL_DestroyTexture(it->second.t.tex);
            it = m.erase(it);
        } else {
            ++it;
        }
    }
}

// How far down SDL_ttf moved a run's baseline in its surface. The surface is as tall as
// the run's ink: glyphs rising above the face's ascent push everything down by as much, and
// glyphs below its descent add rows at the bottom. A strike-through is drawn at half the
// face's height below that moved top, so drawing the run struck through shows where it went.
int baseline_push(TTF_Font* f, const char* text, const SDL_Surface* s) {
    int extra = s->h - TTF_FontHeight(f);
    if (extra <= 0) return 0;
    int style = TTF_GetFontStyle(f);
    TTF_SetFontStyle(f, style | TTF_STYLE_STRIKETHROUGH);
    SDL_Surface* struck = TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255});
    TTF_SetFontStyle(f, style);
    int push = 0;
    if (struck && struck->w == s->w && struck->h == s->h) {
        auto row = [](const SDL_Surface* surface, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                   y * surface->pitch);
        };
        // The first row the line filled: wholly opaque now, and not before.
        for (int y = 0; y < s->h; ++y) {
            const Uint32* a = row(struck, y);
            const Uint32* b = row(s, y);
            bool filled = std::all_of(a, a + s->w, [](Uint32 p) { return (p >> 24) == 0xFF; });
            if (filled && !std::equal(a, a + s->w, b)) {
                push = std::clamp(y - TTF_FontHeight(f) / 2, 0, extra);
                break;
            }
        }
    }
    if (struck) SDL_FreeSurface(struck);
    return push;
}

}  // namespace

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    decoding_.clear();
    for (auto* m : {&images_, &texts_}) {
        for (auto& [k, e] : *m)
            if (e.t.tex) SDL_DestroyTexture(e.t.tex);
        m->clear();
    }
}

void TextureCache::end_frame(bool only_this_frame) {
    // A decode the frame did not take was for a picture it did not draw.
    for (auto& [path, d] : decoding_)
        if (d->early && !d->done) unfinished_.push_back(std::move(d));
    decoding_.clear();
    std::erase_if(unfinished_, [](const auto& d) { return d->done.load(); });
    // Everything drawn in the frame that ends carries its number.
    evict(images_, frame_, only_this_frame);
    evict(texts_, frame_, only_this_frame);
    ++frame_;
}

namespace {

// The texture size for an image of w x h drawn at `drawn`: never larger than the image.
SDL_Point texture_size(int w, int h, SDL_FPoint drawn) {
    auto side = [](int own, float d) {
        return std::clamp(static_cast<int>(std::ceil(d - 0.01f)), 1, own);
    };
    return {side(w, drawn.x), side(h, drawn.y)};
}

}  // namespace

const Texture& TextureCache::image(const std::string& path, const DrawnSize& drawn_size) {
    auto it = images_.find(path);
    if (it != images_.end()) {
        const Texture& t = it->second.t;
        bool shrunk = t.tex && (t.tw < t.w || t.th < t.h);
        SDL_Point need =
            shrunk && drawn_size
                ? texture_size(t.w, t.h,
                               drawn_size(static_cast<float>(t.w), static_cast<float>(t.h)))
                : SDL_Point{t.w, t.h};
        if (shrunk && (need.x > t.tw || need.y > t.th)) {
            // Drawn larger than loaded: back to the image's own size, so that a growing
            // drawing costs one more load and not one per frame.
            SDL_DestroyTexture(t.tex);
            it->second.t = make_image(path, nullptr);
        }
    } else {
        it = images_.emplace(path, Entry{make_image(path, drawn_size), frame_}).first;
        const Texture& t = it->second.t;
        if (frame_ == 0 && t.tex && !is_pixel_art(path)) first_frame_.push_back({path, t.tw, t.th});
    }
    it->second.used = frame_;
    return it->second.t;
}

namespace {

// Decodes an image's bytes and shrinks it to the size it is drawn at; the surface and the
// image's own size. Touches nothing but its arguments, so it may run on a worker.
SDL_Surface* decode(const std::string& bytes, const TextureCache::DrawnSize& drawn_size,
                    bool pixel_art, int& w, int& h) {
    SDL_Surface* own =
        IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!own) return nullptr;
    w = own->w;
    h = own->h;
    SDL_Point size =
        drawn_size ? texture_size(w, h, drawn_size(static_cast<float>(w), static_cast<float>(h)))
                   : SDL_Point{w, h};
#ifdef __EMSCRIPTEN__
    // In wasm, shrinking an image drawn near its own size costs more of the first frame than
    // the few pixels save; the GPU scales it instead.
    bool worth = pixel_art || size.x * 4 < w * 3 || size.y * 4 < h * 3;
#else
    bool worth = true;
#endif
    if (worth && (size.x < w || size.y < h)) {
        SDL_Surface* small =
            pixel_art ? shrink_nearest(own, size.x, size.y) : shrink_linear(own, size.x, size.y);
        if (small) {
            SDL_FreeSurface(own);
            return small;
        }
    }
#ifdef __EMSCRIPTEN__
    if (SDL_Surface* padded = padded_rgb24(own)) {
        SDL_FreeSurface(own);
        return padded;
    }
#endif
    return own;
}

// SDL_image sets up its WebP decoder once, on the game's thread, rather than racing on the
// workers.
void ready_webp() {
    static const bool ready = (IMG_Init(IMG_INIT_WEBP) & IMG_INIT_WEBP) != 0;
    (void)ready;
}

}  // namespace

ImageDecoding::~ImageDecoding() {
    worker.join();
    if (surface) SDL_FreeSurface(surface);
}

void TextureCache::decode_ahead(const std::string& path, DrawnSize drawn_size) {
    // A few at once use the cores; a screen of small icons decodes the rest as it draws. Each
    // holds its picture at full size until it is shrunk, so more at once would cost a screen
    // of portraits megabytes at its change for little time.
    constexpr size_t kAtOnce = 4;
    if (decoding_.size() >= kAtOnce || images_.count(path) || decoding_.count(path)) return;
    // The assets are read here: only the decoding goes to the worker.
    auto bytes = assets_.read(path);
    if (!bytes) return;
    ready_webp();
    auto d = std::make_unique<ImageDecoding>();
    ImageDecoding* at = d.get();
    bool pixel_art = is_pixel_art(path);
    at->worker.start([at, bytes = std::move(*bytes), size = std::move(drawn_size), pixel_art] {
        at->surface = decode(bytes, size, pixel_art, at->w, at->h);
    });
    decoding_.emplace(path, std::move(d));
}

void PicturesAhead::start(const Assets& assets, const FirstPicture& picture) {
    if (decoding_.count(picture.path)) return;
    auto bytes = assets.read(picture.path);
    if (!bytes) return;
    ready_webp();
    auto d = std::make_unique<ImageDecoding>();
    ImageDecoding* at = d.get();
    at->early = true;
    // Shrunk exactly as an image drawn at this size would be, so the pixels are the same.
    // Pixel art is left to the cache, which knows which images are.
    TextureCache::DrawnSize size = [w = picture.w, h = picture.h](float, float) {
        return SDL_FPoint{static_cast<float>(w), static_cast<float>(h)};
    };
    at->worker.start(
        [at, bytes = std::move(*bytes), size = std::move(size)] {
            at->surface = decode(bytes, size, false, at->w, at->h);
            at->done = true;
        },
        Urgency::Ahead);
    decoding_.emplace(picture.path, std::move(d));
}

void PicturesAhead::wait() {
    for (auto& [path, d] : decoding_)
        d->worker.join();
}

void TextureCache::take(PicturesAhead&& ahead) {
    for (auto& [path, d] : ahead.decoding_)
        if (!is_pixel_art(path) && !images_.count(path)) decoding_.emplace(path, std::move(d));
    ahead.decoding_.clear();
}

// Pixel art keeps hard edges: no smoothing between its pixels.
bool TextureCache::is_pixel_art(const std::string& path) const {
    return std::any_of(pixel_art_.begin(), pixel_art_.end(),
                       [&path](const std::string& p) { return path.rfind(p, 0) == 0; });
}

Texture TextureCache::make_image(const std::string& path, const DrawnSize& drawn_size) {
    bool pixel_art = is_pixel_art(path);
    auto ahead = decoding_.find(path);
    if (ahead != decoding_.end()) {
        std::unique_ptr<ImageDecoding> d = std::move(ahead->second);
        decoding_.erase(ahead);
        if (d->early && !d->done) {
            // It runs behind the game, and a busy machine may not have let it finish: the
            // frame decodes the picture itself rather than wait.
            unfinished_.push_back(std::move(d));
            return make_image(path, drawn_size);
        }
        d->worker.join();
        // Taken only when drawn at the size it was decoded for.
        SDL_Point need =
            drawn_size
                ? texture_size(d->w, d->h,
                               drawn_size(static_cast<float>(d->w), static_cast<float>(d->h)))
                : SDL_Point{d->w, d->h};
        if (d->surface && need.x == d->surface->w && need.y == d->surface->h) {
            SDL_Surface* surface = std::exchange(d->surface, nullptr);
            if (d->early) ++taken_early_;
            return upload(surface, d->w, d->h, pixel_art);
        }
    }
    auto bytes = assets_.read(path);
    if (!bytes) return Texture{};
    int w = 0, h = 0;
    SDL_Surface* surface = decode(*bytes, drawn_size, pixel_art, w, h);
    if (!surface) return Texture{};
    return upload(surface, w, h, pixel_art);
}

bool every_pixel_opaque(SDL_Surface* s) {
    if (!s || SDL_HasColorKey(s) || SDL_ISPIXELFORMAT_INDEXED(s->format->format)) return false;
    const SDL_PixelFormat& f = *s->format;
    if (f.Amask == 0) return true;
    if (f.BytesPerPixel != 4) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
        Uint32 all = f.Amask;
        for (int x = 0; x < s->w; ++x)
            all &= row[x];
        opaque = all == f.Amask;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// Takes the surface.
Texture TextureCache::upload(SDL_Surface* surface, int w, int h, bool pixel_art) const {
    Texture t;
    t.w = w;
    t.h = h;
    t.opaque = every_pixel_opaque(surface);
    t.tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!t.tex) return Texture{};
    SDL_QueryTexture(t.tex, nullptr, nullptr, &t.tw, &t.th);
    SDL_SetTextureScaleMode(t.tex, pixel_art ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    return t;
}

const Texture& TextureCache::text(const ui::Font& font, const std::string& text, float wrap,
                                  ui::Align align, float scale, int last_lines) {
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(font.size) * scale)));
    std::string key = font.file + '\0' + std::to_string(font.size) + '\0' + std::to_string(px) +
                      '\0' + std::to_string(static_cast<int>(wrap)) + '\0' +
                      std::to_string(static_cast<int>(align)) + '\0' + std::to_string(last_lines) +
                      '\0' + text;
    auto it = texts_.find(key);
    if (it == texts_.end())
        it = texts_
                 .emplace(std::move(key),
                          Entry{make_text(font, text, wrap, align, px, last_lines), frame_})
                 .first;
    it->second.used = frame_;
    return it->second.t;
}

Texture TextureCache::make_text(const ui::Font& font, const std::string& text, float wrap,
                                ui::Align align, int px, int last_lines) {
    Texture out;
    // Lines break where the layout measured them, at canvas size; each is drawn at output size.
    const TextBlock& block = fonts_.block(font.file, font.size, text, wrap);
    TTF_Font* f = fonts_.font(font.file, px);
    if (!f || block.shaped.empty()) return out;
    SDL_Color white{255, 255, 255, 255};
    struct Run {
        SDL_Surface* s;
        int top;  // from the line's top, so that every run shares the baseline; may be < 0
    };
    struct Line {
        std::vector<Run> runs;
        int w = 0;
        bool rtl = false;
    };
    LineMetrics m = fonts_.metrics(font.file, px, block.shaped);
    std::vector<Line> drawn;
    int width = 0;
    size_t first = last_lines > 0 && block.shaped.size() > static_cast<size_t>(last_lines)
                       ? block.shaped.size() - static_cast<size_t>(last_lines)
                       : 0;
    for (size_t i = first; i < block.shaped.size(); ++i) {
        const auto& shaped = block.shaped[i];
        Line l;
        l.rtl = shaped.rtl;
        for (auto& run : shaped.runs) {
            TTF_Font* rf = fonts_.run_font(font.file, px, run);
            apply_run(rf, run);
            SDL_Surface* s =
                run.text.empty() ? nullptr : TTF_RenderUTF8_Blended(rf, run.text.c_str(), white);
            if (!s) continue;
            l.runs.push_back(
                {s, m.ascent - TTF_FontAscent(rf) - baseline_push(rf, run.text.c_str(), s)});
            l.w += s->w;
        }
        width = std::max(width, l.w);
        drawn.push_back(std::move(l));
    }
    int skip = m.skip, height = m.height + (static_cast<int>(drawn.size()) - 1) * skip;
    // Ink beyond the lines' box gets rows of its own rather than being cut off.
    int above = 0, below = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        for (const Run& r : drawn[i].runs) {
            int top = static_cast<int>(i) * skip + r.top;
            above = std::max(above, -top);
            below = std::max(below, top + r.s->h - height);
        }
    if (width > 0 && height > 0) {
        SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, width, above + height + below, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
        if (all) {
            SDL_FillRect(all, nullptr, 0);
            int y = above;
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
                out.w = out.tw = width;
                out.h = height;
                out.th = above + height + below;
                out.above = above;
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
