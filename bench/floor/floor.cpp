// The floor the game's start-up and memory are measured against: the same window and
// renderer as the game, one cleared frame presented, then quit. With the argument
// `textured` the frame also draws one blended, textured quad from a small image, since
// every frame of the game draws textures and the renderer pays for its texture path then.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "quiz_floor: %s: %s\n", what, SDL_GetError());
    return 1;
}

// A 64x64 image with a soft alpha edge, made here so the floor decodes no file.
SDL_Texture* small_texture(SDL_Renderer* renderer) {
    constexpr int kSide = 64;
    std::vector<uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            auto alpha = static_cast<uint32_t>(255 * (x + y) / (2 * kSide - 2));
            pixels[static_cast<size_t>(y * kSide + x)] = alpha << 24 | 0xf0c040u;
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       kSide, kSide);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), kSide * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    bool textured = argc > 1 && std::strcmp(argv[1], "textured") == 0;
    if (SDL_Init(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("init");
    SDL_Window* window =
        SDL_CreateWindow("Surname Quiz", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("window");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return fail("renderer");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // Let the window manager's first events through, as the game's loop does before drawing.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 8, 36, 23, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = nullptr;
    if (textured) {
        texture = small_texture(renderer);
        if (!texture) return fail("texture");
        SDL_Rect where{120, 280, 300, 300};
        SDL_RenderCopy(renderer, texture, nullptr, &where);
    }
    SDL_RenderPresent(renderer);
    if (texture) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
