#include "platform/sdl/image_shrink.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// At half the size every output pixel sits exactly between four source pixels, so the
// sampled blend is the four's mean rounded half up: the same bytes, in whole numbers.
SDL_Surface* shrink_half(SDL_Surface* s, int w, int h) {
    const SDL_PixelFormat* f = s->format;
    int bpp = f->BytesPerPixel;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    auto channel = [](Uint32 v, Uint32 mask, Uint8 shift) { return (v & mask) >> shift; };
    auto unpack = [f, bpp, channel](const Uint8* p, Uint32* c) {
        Uint32 v = Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 |
                   (bpp == 4 ? Uint32(p[3]) << 24 : 0);
        c[0] += f->Amask ? channel(v, f->Amask, f->Ashift) : 255;
        c[1] += channel(v, f->Rmask, f->Rshift);
        c[2] += channel(v, f->Gmask, f->Gshift);
        c[3] += channel(v, f->Bmask, f->Bshift);
    };
    const auto* pixels = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        const Uint8* r0 = pixels + 2 * y * s->pitch;
        const Uint8* r1 = r0 + s->pitch;
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            Uint32 sum[4] = {0, 0, 0, 0};
            unpack(r0 + 2 * x * bpp, sum);
            unpack(r0 + (2 * x + 1) * bpp, sum);
            unpack(r1 + 2 * x * bpp, sum);
            unpack(r1 + (2 * x + 1) * bpp, sum);
            Uint32 px = 0;
            for (int c = 0; c < 4; ++c)
                px |= std::min<Uint32>((sum[c] + 2) >> 2, 255) << (24 - 8 * c);
            row[x] = px;
        }
    }
    return out;
}

}  // namespace

SDL_Surface* shrink_linear(SDL_Surface* s, int w, int h) {
    int bpp = s->format->BytesPerPixel;
    if ((bpp == 3 || bpp == 4) && s->w == 2 * w && s->h == 2 * h) return shrink_half(s, w, h);
    return shrink_linear_sampled(s, w, h);
}

SDL_Surface* shrink_linear_sampled(SDL_Surface* s, int w, int h) {
    const SDL_PixelFormat* f = s->format;
    int bpp = f->BytesPerPixel;
    if (bpp != 3 && bpp != 4) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // One source pixel as A, R, G, B.
    auto unpack = [f, bpp](const Uint8* p, float* c) {
        Uint32 v = Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16 |
                   (bpp == 4 ? Uint32(p[3]) << 24 : 0);
        c[0] = f->Amask ? static_cast<float>((v & f->Amask) >> f->Ashift) : 255.0f;
        c[1] = static_cast<float>((v & f->Rmask) >> f->Rshift);
        c[2] = static_cast<float>((v & f->Gmask) >> f->Gshift);
        c[3] = static_cast<float>((v & f->Bmask) >> f->Bshift);
    };
    // Where each output pixel's centre falls in the source, and between which two pixels.
    auto taps = [](int own, int size) {
        struct Tap {
            int a, b;
            float t;
        };
        std::vector<Tap> out(static_cast<size_t>(size));
        float k = static_cast<float>(own) / static_cast<float>(size);
        for (int i = 0; i < size; ++i) {
            float at = std::clamp((static_cast<float>(i) + 0.5f) * k - 0.5f, 0.0f,
                                  static_cast<float>(own - 1));
            int a = static_cast<int>(at);
            out[static_cast<size_t>(i)] = {a, std::min(a + 1, own - 1), at - static_cast<float>(a)};
        }
        return out;
    };
    auto xs = taps(s->w, w), ys = taps(s->h, h);
    const auto* pixels = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        const auto& ty = ys[static_cast<size_t>(y)];
        const Uint8* r0 = pixels + ty.a * s->pitch;
        const Uint8* r1 = pixels + ty.b * s->pitch;
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            const auto& tx = xs[static_cast<size_t>(x)];
            float p00[4], p01[4], p10[4], p11[4];
            unpack(r0 + tx.a * bpp, p00);
            unpack(r0 + tx.b * bpp, p01);
            unpack(r1 + tx.a * bpp, p10);
            unpack(r1 + tx.b * bpp, p11);
            Uint32 px = 0;
            for (int c = 0; c < 4; ++c) {
                float top = p00[c] + (p01[c] - p00[c]) * tx.t;
                float bottom = p10[c] + (p11[c] - p10[c]) * tx.t;
                auto v = static_cast<Uint32>(top + (bottom - top) * ty.t + 0.5f);
                px |= std::min<Uint32>(v, 255) << (24 - 8 * c);
            }
            row[x] = px;
        }
    }
    return out;
}

// Pixel art keeps its hard edges: every pixel taken from the nearest one.
SDL_Surface* shrink_nearest(SDL_Surface* s, int w, int h) {
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, w, h, s->format->BitsPerPixel, s->format->format);
    if (out && SDL_SoftStretch(s, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    return out;
}

SDL_Surface* padded_rgb24(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_RGB24) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_BGR888);
    if (!out) return nullptr;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    for (int y = 0; y < s->h; ++y) {
        const auto* from = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < s->w; ++x, from += 3)
            to[x] = 0xff000000u | Uint32(from[2]) << 16 | Uint32(from[1]) << 8 | from[0];
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return out;
}

}  // namespace platform
