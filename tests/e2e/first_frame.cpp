// The first frame a returning player sees, drawn by the real renderer in three starts of one
// process: the first decodes each picture as it draws it and notes them; the second has the
// noted pictures decoded before its window opens; the third has them noted at sizes gone
// stale. Each frame is written as a PNG file; all three must be the same pixels, the second
// must have taken every noted picture early and the third none.
// Usage: first-frame OUT_DIR

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/sdl/first_pictures.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_platform.h"

namespace {

struct Frame {
    std::vector<platform::FirstPicture> drawn;
    int taken_early = 0;
};

// One start as main() makes it, up to its first frame, written to png.
Frame first_frame(platform::SdlPlatform& sdl, const std::vector<platform::FirstPicture>& noted,
                  const std::string& png) {
    platform::PicturesAhead ahead;
    for (const platform::FirstPicture& p : noted)
        ahead.start(sdl.assets, p);
    // A start has the window's opening to decode them in; this one's machine may be busier.
    ahead.wait();
    game::Game app(sdl.platform);
    app.save_system().read_ahead();
    platform::Renderer renderer(sdl.assets, sdl.fonts, app.rules().canvas, app.screens().theme());
    renderer.take_pictures_ahead(std::move(ahead));
    app.start();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    app.frame();
    auto shown = [&app](const ui::Control& c) { return app.shown_text(c); };
    if (!app.screen() || !renderer.save_png(app.screen()->root(), shown, png))
        throw std::runtime_error("could not write " + png);
    return {renderer.first_frame_pictures(), renderer.pictures_taken_early()};
}

// The pixels of a PNG file, in one format.
std::vector<Uint32> pixels(const std::string& png, int& w, int& h) {
    SDL_Surface* read = IMG_Load(png.c_str());
    if (!read) throw std::runtime_error("cannot read " + png);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(read);
    if (!s) throw std::runtime_error("cannot convert " + png);
    w = s->w;
    h = s->h;
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

int failed(const std::string& why) {
    std::fprintf(stderr, "first-frame: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first-frame OUT_DIR\n");
        return 2;
    }
    std::string out = argv[1];
    try {
        // Built in build/<preset>/: the assets are the source tree's, two levels up.
        platform::SdlPlatform sdl(argv[0], {{"../.."}, "assets/settings.json"});
        {
            // A returning player: the splash without its first-run card.
            game::Game app(sdl.platform);
            app.save_system().save();
            if (!app.save_system().file_exists()) return failed("no save file was written");
        }
        Frame as_drawn = first_frame(sdl, {}, out + "/first_frame_as_drawn.png");
        if (as_drawn.drawn.size() < 2)
            return failed("the first frame drew " + std::to_string(as_drawn.drawn.size()) +
                          " pictures, not the background and the logo");
        Frame early = first_frame(sdl, as_drawn.drawn, out + "/first_frame_early.png");
        std::vector<platform::FirstPicture> stale = as_drawn.drawn;
        for (platform::FirstPicture& p : stale)
            p.w = p.w > 1 ? p.w - 1 : p.w + 1;
        Frame from_stale = first_frame(sdl, stale, out + "/first_frame_stale.png");

        if (early.taken_early != static_cast<int>(as_drawn.drawn.size()))
            return failed("the second start took " + std::to_string(early.taken_early) + " of " +
                          std::to_string(as_drawn.drawn.size()) + " pictures early");
        if (from_stale.taken_early != 0) return failed("a picture of a stale size was taken");
        if (early.drawn != as_drawn.drawn || from_stale.drawn != as_drawn.drawn)
            return failed("the starts drew other pictures or sizes");
        int w0 = 0, h0 = 0;
        auto reference = pixels(out + "/first_frame_as_drawn.png", w0, h0);
        for (const char* name : {"first_frame_early.png", "first_frame_stale.png"}) {
            int w = 0, h = 0;
            auto other = pixels(out + "/" + name, w, h);
            if (w != w0 || h != h0 || other != reference)
                return failed(std::string(name) + " differs from the frame decoded as drawn");
        }
        std::printf("first-frame: %zu pictures, the same pixels three ways\n",
                    as_drawn.drawn.size());
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return 0;
}
