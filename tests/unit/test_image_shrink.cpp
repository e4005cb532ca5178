// Images drawn at half their size are shrunk in whole numbers: the same bytes as the
// sampled blend, so the frames that draw them look exactly as before.
#ifdef QUIZ_TESTS_WITH_SDL

#include <random>

#include <gtest/gtest.h>

#include "platform/sdl/image_shrink.h"

namespace {

SDL_Surface* random_surface(Uint32 format, int w, int h, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) return nullptr;
    auto* bytes = static_cast<Uint8*>(s->pixels);
    for (int i = 0; i < s->pitch * h; ++i) {
        // Extremes often, so rounding at 0 and 255 is reached.
        uint32_t r = rng() % 8;
        bytes[i] = r == 0 ? 0 : r == 1 ? 255 : static_cast<Uint8>(rng());
    }
    return s;
}

TEST(ImageShrink, HalfSizeGivesTheSameBytesAsTheSampledBlend) {
    std::mt19937 rng(3);
    const Uint32 formats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                              SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB888};
    const SDL_Point sizes[] = {{1, 1}, {2, 3}, {17, 9}, {135, 240}};
    for (Uint32 format : formats) {
        for (SDL_Point half : sizes) {
            SDL_Surface* s = random_surface(format, 2 * half.x, 2 * half.y, rng);
            ASSERT_NE(s, nullptr) << SDL_GetPixelFormatName(format);
            SDL_Surface* fast = platform::shrink_linear(s, half.x, half.y);
            SDL_Surface* sampled = platform::shrink_linear_sampled(s, half.x, half.y);
            ASSERT_NE(fast, nullptr);
            ASSERT_NE(sampled, nullptr);
            int differing = 0;
            for (int y = 0; y < half.y; ++y) {
                auto* a = static_cast<const Uint32*>(fast->pixels) + y * fast->pitch / 4;
                auto* b = static_cast<const Uint32*>(sampled->pixels) + y * sampled->pitch / 4;
                for (int x = 0; x < half.x; ++x)
                    differing += a[x] != b[x];
            }
            EXPECT_EQ(differing, 0)
                << SDL_GetPixelFormatName(format) << " " << half.x << "x" << half.y;
            SDL_FreeSurface(fast);
            SDL_FreeSurface(sampled);
            SDL_FreeSurface(s);
        }
    }
}

// An opaque picture padded to 32 bits holds the pixels SDL's own conversion gives, whatever
// the width (an RGB24 row is padded to 4 bytes); other formats are left to SDL.
TEST(ImageShrink, PaddedRgb24HoldsTheSamePixelsAsSdlsConversion) {
    std::mt19937 rng(5);
    const SDL_Point sizes[] = {{1, 1}, {3, 2}, {17, 9}, {135, 240}};
    for (SDL_Point size : sizes) {
        SDL_Surface* s = random_surface(SDL_PIXELFORMAT_RGB24, size.x, size.y, rng);
        ASSERT_NE(s, nullptr);
        SDL_Surface* padded = platform::padded_rgb24(s);
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_BGR888, 0);
        ASSERT_NE(padded, nullptr);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(padded->format->format, SDL_PIXELFORMAT_BGR888);
        int differing = 0;
        for (int y = 0; y < size.y; ++y) {
            auto* a = static_cast<const Uint32*>(padded->pixels) + y * padded->pitch / 4;
            auto* b = static_cast<const Uint32*>(converted->pixels) + y * converted->pitch / 4;
            for (int x = 0; x < size.x; ++x)
                differing += (a[x] & 0xffffff) != (b[x] & 0xffffff);
        }
        EXPECT_EQ(differing, 0) << size.x << "x" << size.y;
        SDL_FreeSurface(converted);
        SDL_FreeSurface(padded);
        SDL_FreeSurface(s);
    }
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGR24,
                          SDL_PIXELFORMAT_RGB888}) {
        SDL_Surface* s = random_surface(format, 4, 4, rng);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(platform::padded_rgb24(s), nullptr) << SDL_GetPixelFormatName(format);
        SDL_FreeSurface(s);
    }
}

}  // namespace

#endif  // QUIZ_TESTS_WITH_SDL
