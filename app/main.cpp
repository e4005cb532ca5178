// The game on SDL: the platform's services, the window, and the frame loop.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app_input.h"
#include "game/game.h"
#include "platform/sdl/first_pictures.h"
#include "platform/sdl/input.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/worker.h"

namespace {

// What a screen freed goes back to the system once the next one is on the screen; without
// this the allocator keeps the level screen's heap for the rest of the run.
void give_back_heap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Each worker would otherwise get an arena of its own, and a picture decoded there leaves its
// freed pages in that arena, out of reach of the main thread's next allocation. The workers
// allocate little but their one large buffer, so sharing one arena costs no waiting worth
// measuring.
void share_one_heap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

// Without a real vsync (a virtual display) the loop would spin; it waits for events instead.
constexpr double kFrameMs = 1000.0 / 60.0;

// The next start decodes what this one's first frame drew. Kept only for a returning player,
// whose data folder is there: a first run writes nothing before the player agrees.
void note_first_pictures(shell::App& app, platform::SdlPlatform& p,
                         const platform::Renderer& renderer,
                         const std::vector<platform::FirstPicture>& last_run) {
    const auto& drawn = renderer.first_frame_pictures();
    if (drawn == last_run || !app.save_system().file_exists()) return;
    // A cache, not the save: never through a link, only in a folder that is the player's alone.
    platform::FileResult kept =
        p.files.write_cache(platform::kFirstPicturesFile, platform::first_pictures_text(drawn));
    if (!kept.ok()) p.console.err("Not keeping the start-up picture list: " + kept.detail);
}

void run(shell::App& app, platform::SdlPlatform& p, platform::Renderer& renderer,
         const std::vector<platform::FirstPicture>& last_first_pictures) {
    app::AppInput sink(app);
    platform::Input input(renderer, sink);
    auto shown = [&app](const ui::Control& c) { return app.shown_text(c); };
    double next = static_cast<double>(SDL_GetTicks64());
    const ui::Screen* shown_screen = nullptr;
    bool running = true;
    while (running && !p.control.quit_requested()) {
        double now = static_cast<double>(SDL_GetTicks64());
        SDL_Event e;
        // Rounded up: waiting 0 ms would poll the display in a busy loop until the frame is due.
        int wait = static_cast<int>(std::ceil(std::max(0.0, next - now)));
        if (wait > 0 ? SDL_WaitEventTimeout(&e, wait) : SDL_PollEvent(&e)) {
            running = input.handle(e);
            while (running && SDL_PollEvent(&e))
                running = input.handle(e);
        }
        now = static_cast<double>(SDL_GetTicks64());
        if (!running || now < next) continue;
        next = std::max(next + kFrameMs, now);
        app.frame();
        ui::Screen* screen = app.screen();
        if (!screen || p.control.quit_requested()) continue;
        bool changed = screen != shown_screen;
        if (changed) {
            renderer.screen_changed();
            shown_screen = screen;
        }
        // A button looks pressed while the pointer that went down on it is still on it.
        const ui::Control* held = nullptr;
        if (input.held()) {
            ui::Control* at_down = app.hit(input.down_at().x, input.down_at().y);
            if (at_down && at_down == app.hit(input.now_at().x, input.now_at().y)) held = at_down;
        }
        bool first = renderer.frames_drawn() == 0;
        renderer.draw(screen->root(), shown, held);
        if (changed && !first) {
            // The glyphs of the screen that went, and its heap, go with it.
            p.fonts.close_sizes();
            give_back_heap();
        }
        if (first && renderer.frames_drawn() == 1) {
            // What the first frame does not need waits until it is on the screen.
            p.sound.start();
            renderer.set_window_icon();
            note_first_pictures(app, p, renderer, last_first_pictures);
        }
    }
}

}  // namespace

int main(int, char** argv) {
    share_one_heap();
    try {
        // Installed, the assets sit in the data folder beside bin/; in a build folder
        // (build/<preset>/) they are the source tree's, two levels up.
        platform::SdlPlatform sdl(
            argv[0], {{QUIZ_INSTALLED_ASSETS, ".", "..", "../.."}, "assets/settings.json"});
        // The pictures the last run's first frame drew decode while SDL opens the window.
        std::vector<platform::FirstPicture> first_pictures =
            platform::read_first_pictures(sdl.files);
        platform::PicturesAhead pictures;
        for (const platform::FirstPicture& picture : first_pictures)
            pictures.start(sdl.assets, picture);
        // The game reads its data, and starts the save's key derivation and parse, on a
        // worker while SDL opens the window; nothing touches it before it is joined.
        std::unique_ptr<game::Game> built;
        std::exception_ptr failed;
        platform::Worker building;
        building.start([&] {
            try {
                built = std::make_unique<game::Game>(sdl.platform);
                built->save_system().read_ahead();
            } catch (...) {
                failed = std::current_exception();
            }
        });
        // The game's data is checked first, as when it was read before the window: a broken
        // file is named even where no window can open.
        std::optional<platform::Renderer> window;
        try {
            window.emplace(sdl.assets, sdl.fonts, shell::App::shipped_rules(sdl.assets).canvas,
                           platform::WindowOptions{});
        } catch (...) {
            building.join();
            if (failed) std::rethrow_exception(failed);
            throw;
        }
        building.join();
        if (failed) std::rethrow_exception(failed);
        platform::Renderer& renderer = *window;
        game::Game& app = *built;
        sdl.http.set_limits(platform::probe_limits(app.settings()));
        renderer.use_theme(app.screens().theme());
        renderer.take_pictures_ahead(std::move(pictures));
        app.start();
        run(app, sdl, renderer, first_pictures);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "surname-quiz: %s\n", e.what());
        return 1;
    }
    return 0;
}
