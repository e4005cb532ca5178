// The floor the game's start-up and memory are measured against: the same window and
// renderer as the game, one cleared frame presented, then quit. With the argument
// `textured` the frame also draws one blended, textured quad from a small image, since
// every frame of the game draws textures and the renderer pays for its texture path then.
//
// Two more, for reference only, show what of the game's start is its first picture and its
// libraries rather than its own work: `picture` uploads and draws textures of the sizes the
// splash draws at the bench's window (an opaque one over the whole window, the logo and the
// two titles), and `threaded` first starts and ends a thread, as the game's workers make the
// process a threaded one before the window opens (the C library then locks every stream
// read, the display's input-method tables included). quiz_floor_linked is this program
// linked with every library the game links.

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "quiz_floor: %s: %s\n", what, SDL_GetError());
    return 1;
}

// An image with a soft alpha edge (or none), made here so the floor decodes no file; the
// picture's are smoothed when scaled, as the game's are.
SDL_Texture* made_texture(SDL_Renderer* renderer, int w, int h, bool opaque, bool smoothed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto alpha =
                opaque ? 255u : static_cast<uint32_t>(255 * (x + y) / std::max(1, w + h - 2));
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                alpha << 24 | 0xf0c040u;
        }
    }
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (smoothed) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

bool has_arg(int argc, char** argv, const char* word) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], word) == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool textured = has_arg(argc, argv, "textured"), picture = has_arg(argc, argv, "picture");
    if (has_arg(argc, argv, "threaded")) std::thread([] {}).join();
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
    struct Quad {
        SDL_Rect where;
        bool opaque;
    };
    std::vector<Quad> quads;
    if (textured) quads.push_back({{120, 280, 300, 300}, false});
    if (picture)
        quads = {{{0, 0, 540, 960}, true},
                 {{80, 150, 380, 380}, false},
                 {{107, 580, 326, 75}, false},
                 {{160, 680, 220, 32}, false}};
    std::vector<SDL_Texture*> textures;
    for (const Quad& q : quads) {
        // The small image stands for any texture; the picture's are drawn at their own size.
        int w = picture ? q.where.w : 64, h = picture ? q.where.h : 64;
        SDL_Texture* t = made_texture(renderer, w, h, q.opaque, picture);
        if (!t) return fail("texture");
        textures.push_back(t);
        SDL_RenderCopy(renderer, t, nullptr, &q.where);
    }
    SDL_RenderPresent(renderer);
    for (SDL_Texture* t : textures)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
