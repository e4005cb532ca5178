#include "platform/sdl/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

SDL_Color with_alpha(SDL_Color c, float f) {
    c.a = static_cast<Uint8>(std::clamp(static_cast<float>(c.a) * f, 0.0f, 255.0f));
    return c;
}

}  // namespace

ShapeBatch::ShapeBatch(SDL_Renderer* r) : renderer_(r) {
#ifndef __EMSCRIPTEN__
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0 && info.name &&
        (std::strcmp(info.name, "opengl") == 0 || std::strcmp(info.name, "opengles2") == 0)) {
        gl_flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
        // Plain shapes are drawn through one exactly white texel, so the driver draws them
        // with the program it draws pictures and text with: a software driver compiles each
        // program the first time it is used, and the first frame paid for a second one. A
        // white texel times a colour is that colour, so the pixels are the same.
        white_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const Uint32 white = 0xFFFFFFFFu;
        if (white_ && SDL_UpdateTexture(white_, nullptr, &white, sizeof white) == 0) {
            SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(white_, SDL_ScaleModeLinear);
        } else if (white_) {
            SDL_DestroyTexture(white_);
            white_ = nullptr;
        }
    }
#endif
}

ShapeBatch::~ShapeBatch() {
    if (white_) SDL_DestroyTexture(white_);
}

void ShapeBatch::queued(size_t indices) {
    // A software GL driver keeps every triangle of a frame, sorted into tiles, until the frame
    // is flushed: a screen of many rounded shapes and shadows would hold megabytes of them
    // until it is presented. Handing them on now and then draws the same pixels, in the same
    // order, and lets that memory be used again.
    constexpr size_t kMostQueued = 5000;
    queued_ += indices;
    if (queued_ < kMostQueued || !gl_flush_) return;
    queued_ = 0;
    SDL_RenderFlush(renderer_);
    gl_flush_();
}

int ShapeBatch::segments(float radius) const {
    return std::clamp(static_cast<int>(radius / 2.5f), 2, 24);
}

void ShapeBatch::outline(const SDL_FRect& r, float radius, float d,
                         std::vector<SDL_FPoint>& out) const {
    out.clear();
    float R = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
    // Inset past the corner radius, the corners turn sharp and their centres move in.
    float inset = std::min(std::max(R, -d), std::min(r.w, r.h) / 2);
    float rad = std::max(0.0f, R + d);
    SDL_FPoint centres[4] = {{r.x + inset, r.y + inset},
                             {r.x + r.w - inset, r.y + inset},
                             {r.x + r.w - inset, r.y + r.h - inset},
                             {r.x + inset, r.y + r.h - inset}};
    int n = segments(radius);
    for (int corner = 0; corner < 4; ++corner) {
        float a0 = kPi + static_cast<float>(corner) * kPi / 2;
        for (int i = 0; i <= n; ++i) {
            float a = a0 + static_cast<float>(i) * (kPi / 2) / static_cast<float>(n);
            out.push_back(
                {centres[corner].x + std::cos(a) * rad, centres[corner].y + std::sin(a) * rad});
        }
    }
}

void ShapeBatch::fan(const SDL_FRect& r, float radius, float d, SDL_Color c) {
    outline(r, radius, d, a_);
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{r.x + r.w / 2, r.y + r.h / 2}, c, {0, 0}});
    for (auto& p : a_)
        vertices_.push_back({p, c, {0, 0}});
    int n = static_cast<int>(a_.size());
    for (int i = 0; i < n; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + i);
        indices_.push_back(base + 1 + (i + 1) % n);
    }
}

void ShapeBatch::band(const SDL_FRect& r, float radius, float d0, SDL_Color c0, float d1,
                      SDL_Color c1) {
    outline(r, radius, d0, a_);
    outline(r, radius, d1, b_);
    int base = static_cast<int>(vertices_.size());
    int n = static_cast<int>(a_.size());
    for (int i = 0; i < n; ++i) {
        vertices_.push_back({a_[static_cast<size_t>(i)], c0, {0, 0}});
        vertices_.push_back({b_[static_cast<size_t>(i)], c1, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        int a0 = base + 2 * i, b0 = a0 + 1, a1 = base + 2 * j, b1 = a1 + 1;
        indices_.insert(indices_.end(), {a0, b0, b1, a0, b1, a1});
    }
}

void ShapeBatch::fill(const SDL_FRect& r, float radius, SDL_Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a == 0) return;
    fan(r, radius, -0.5f, c);
    band(r, radius, -0.5f, c, 0.5f, with_alpha(c, 0));
    flush();
}

void ShapeBatch::ring(const SDL_FRect& r, float radius, float w, SDL_Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a == 0 || w <= 0) return;
    SDL_Color clear = with_alpha(c, 0);
    band(r, radius, -w - 0.5f, clear, -w + 0.5f, c);
    band(r, radius, -w + 0.5f, c, -0.5f, c);
    band(r, radius, -0.5f, c, 0.5f, clear);
    flush();
}

void ShapeBatch::shadow(const SDL_FRect& r, float radius, float blur, SDL_Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a == 0) return;
    float h = blur / 2;
    // A smooth falloff from the core to nothing, close to a Gaussian's.
    fan(r, radius, -h, c);
    band(r, radius, -h, c, -h / 2, with_alpha(c, 0.85f));
    band(r, radius, -h / 2, with_alpha(c, 0.85f), 0, with_alpha(c, 0.5f));
    band(r, radius, 0, with_alpha(c, 0.5f), h / 2, with_alpha(c, 0.15f));
    band(r, radius, h / 2, with_alpha(c, 0.15f), h, with_alpha(c, 0));
    flush();
}

void ShapeBatch::picture(const SDL_FRect& r, float radius, SDL_Texture* tex, const SDL_Rect& src,
                         int tw, int th, Uint8 alpha) {
    if (r.w <= 0 || r.h <= 0 || tw <= 0 || th <= 0) return;
    flush();
    outline(r, radius, 0, a_);
    auto uv = [&](SDL_FPoint p) {
        // SDL refuses the whole drawing for a coordinate a rounding error past 0 or 1, as
        // the corner arcs' ends can be at some positions.
        float fx = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f),
              fy = std::clamp((p.y - r.y) / r.h, 0.0f, 1.0f);
        return SDL_FPoint{
            (static_cast<float>(src.x) + fx * static_cast<float>(src.w)) / static_cast<float>(tw),
            (static_cast<float>(src.y) + fy * static_cast<float>(src.h)) / static_cast<float>(th)};
    };
    SDL_Color c{255, 255, 255, alpha};
    SDL_FPoint centre{r.x + r.w / 2, r.y + r.h / 2};
    vertices_.push_back({centre, c, uv(centre)});
    for (auto& p : a_)
        vertices_.push_back({p, c, uv(p)});
    int n = static_cast<int>(a_.size());
    for (int i = 0; i < n; ++i)
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    queued(indices_.size());
    vertices_.clear();
    indices_.clear();
}

void ShapeBatch::flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, white_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        queued(indices_.size());
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
