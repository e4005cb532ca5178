// The game in the browser: the web platform's services, the same App and renderer as the
// desktop, and the frame loop on the browser's animation frames.

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "app/app_input.h"
#include "game/game.h"
#include "platform/http/probe_limits.h"
#include "platform/sdl/input.h"
#include "platform/sdl/renderer.h"
#include "platform/web/web_mirror.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_text_field.h"
#include "progress/daily.h"
#include "progress/save_system.h"
#include "shell/announcements.h"

namespace {

constexpr Uint32 kFirstFrameWaitMs = 4000;

struct WebGame {
    platform::WebPlatform web;
    game::Game app{web.platform};
    platform::Renderer renderer{web.assets, web.fonts, app.rules().canvas, app.screens().theme()};
    app::AppInput sink{app};
    platform::Input input{renderer, sink};
    platform::WebTextField text_field;
    platform::WebMirror mirror;
    const ui::Screen* shown_screen = nullptr;
    // The screen's own loading overlay, shown while an asset it asked for is on its way.
    ui::Control* holding = nullptr;
    bool holding_was_visible = false;
    bool left = false;
    // The sounds come after the first frame; the mixer opens once they are here.
    bool sounds_asked = false;
    bool sound_started = false;
    bool offline_set_asked = false;
    // When the first frame began to wait for an asset it draws with.
    Uint32 first_frame_waits_since = 0;
};

// The first frame waits for an asset it draws with that is still on its way (the language's
// table, its face), so that the game is never seen in another language first; past a few
// seconds on a link that does not answer, it is drawn without and again once that is here.
bool first_frame_waits(WebGame& g) {
    if (g.renderer.frames_drawn() != 0 || !g.web.assets.waiting()) return false;
    Uint32 now = SDL_GetTicks();
    if (g.first_frame_waits_since == 0) g.first_frame_waits_since = now;
    return now - g.first_frame_waits_since < kFirstFrameWaitMs;
}

WebGame* running = nullptr;

bool page_hidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

// Quit on the web: the game stops and the page shows its "thanks for playing" panel, from
// which the player can start again.
void leave(WebGame& g) {
    g.left = true;
    g.text_field.follow(nullptr, g.renderer);
    emscripten_cancel_main_loop();
    EM_ASM({ Module.quizLeft(); });
}

// While an asset the screen needs is on its way, the game waits under its loading overlay;
// a screen without one goes on and is drawn again when the asset is here.
bool wait_for_assets(WebGame& g, ui::Screen& screen) {
    bool waiting = g.web.assets.waiting();
    if (waiting && !g.holding) {
        if (ui::Control* loading = screen.find("Loading")) {
            g.holding = loading;
            g.holding_was_visible = loading->visible;
            loading->visible = true;
        }
    }
    if (g.web.assets.take_arrivals()) {
        g.web.fonts.forget_missing();
        g.app.translator().forget_missing();
        g.renderer.forget_textures();
    }
    if (!waiting && g.holding) {
        g.holding->visible = g.holding_was_visible;
        g.holding = nullptr;
    }
    if (!waiting) g.web.assets.idle();
    return g.holding != nullptr;
}

// The daily's five portraits as its screen opens, so each next question's is here.
void expect_daily(WebGame& g, const ui::Screen& screen) {
    if (screen.name() != "Daily") return;
    auto day = progress::daily_date(g.web.calendar.wall_now());
    for (int key : progress::todays_players(g.app.save_system(), day))
        g.web.assets.prefetch("pg.zip:" + std::to_string(key) + ".webp");
}

// The whole portrait set for offline play, once the player has finished a level: asked of
// the service worker, which leaves it when the browser is told to save data.
void ask_offline_set(WebGame& g) {
    if (g.offline_set_asked) return;
    for (int level = 1; level <= progress::kLastLevel; ++level) {
        if (g.app.save_system().count_guessed_in_level(level) == 10) {
            g.offline_set_asked = true;
            EM_ASM({ Module.quizOfflineSet(); });
            return;
        }
    }
}

// The page's copy of the screen for assistive technology, and what it should hear.
void follow_mirror(WebGame& g, ui::Screen& screen) {
    ui::Vec2 origin = g.renderer.to_canvas(0, 0);
    ui::Vec2 unit = g.renderer.to_canvas(1000, 1000);
    platform::PageView view{origin.x, origin.y, 1000 / std::max(1e-3f, unit.x - origin.x),
                            1000 / std::max(1e-3f, unit.y - origin.y)};
    auto name_of = [&g](const ui::Control& c) {
        return shell::accessible_name(c, g.app.shown_text(c), g.app.translator());
    };
    g.mirror.follow(screen.root(), name_of, g.app.translator().right_to_left(),
                    g.app.translator().language(), view);
    for (const shell::Announcement& a : g.app.announcements().take())
        g.mirror.announce(a.text, a.region);
}

void frame() {
    WebGame& g = *running;
    SDL_Event e;
    bool held_back = g.holding != nullptr;
    // No press starts while the game waits for an asset under its overlay; a release still
    // ends one that began before, and a finger still counts towards a pinch.
    while (SDL_PollEvent(&e))
        g.input.handle(e, !held_back);
    // A tap on the page's input over the text field is that field's press; its keyboard
    // closed by the player takes the field's focus away.
    if (ui::Screen* s = g.app.screen()) {
        ui::Control* field = platform::shown_text_field(s->root());
        platform::WebTextField::Taken taken = g.text_field.take(field);
        if (field && taken.tapped && !field->focused) g.app.press(*field);
        if (field && taken.left && field->focused) g.app.focus(nullptr);
    }
    ui::Screen* before = g.app.screen();
    if (!(before && wait_for_assets(g, *before))) g.app.frame();
    if (g.web.control.quit_requested()) {
        leave(g);
        return;
    }
    g.web.fonts.prefer_japanese(g.app.translator().language() == "ja");
    ui::Screen* screen = g.app.screen();
    if (!screen) return;
    if (screen != g.shown_screen) {
        g.renderer.screen_changed();
        g.shown_screen = screen;
        g.holding = nullptr;
        ask_offline_set(g);
        expect_daily(g, *screen);
    }
    if (g.sounds_asked && !g.sound_started && g.web.assets.settled_under("assets/sounds/")) {
        g.sound_started = true;
        g.web.sound.start();
    }
    g.text_field.follow(platform::shown_text_field(screen->root()), g.renderer);
    // The browser stops animation frames for a hidden tab; a last one drawn there is waste.
    if (page_hidden() || first_frame_waits(g)) return;
    const ui::Control* held = nullptr;
    if (g.input.held()) {
        ui::Control* at_down = g.app.hit(g.input.down_at().x, g.input.down_at().y);
        if (at_down && at_down == g.app.hit(g.input.now_at().x, g.input.now_at().y)) held = at_down;
    }
    auto shown = [&g](const ui::Control& c) { return g.app.shown_text(c); };
    bool first = g.renderer.frames_drawn() == 0;
    g.renderer.draw(screen->root(), shown, held);
    follow_mirror(g, *screen);
    if (first && g.renderer.frames_drawn() == 1) {
        EM_ASM({ Module.quizFirstFrame(); });
        // What the first frame does not need comes after it: the sounds, and the face and
        // pictures of the next screens, so that they do not wait for them.
        for (const std::string& path : platform::read_lazy_list(platform::kWebSoonList))
            g.web.assets.prefetch(path);
        g.sounds_asked = true;
    }
}

void describe(nlohmann::json& out, ui::Control& c, shell::App& app) {
    if (!c.visible) return;
    if (!c.name.empty())
        out.push_back({{"name", c.name},
                       {"kind", ui::kind_name(c.kind)},
                       {"text", app.shown_text(c)},
                       {"disabled", c.disabled},
                       {"x", c.rect.x},
                       {"y", c.rect.y},
                       {"w", c.rect.w},
                       {"h", c.rect.h}});
    for (auto& k : c.children())
        describe(out, *k, app);
}

}  // namespace

extern "C" {

// What the screen shows, for the page's own tests: the screen's name and each visible named
// control with its canvas rectangle and shown text. It tells nothing the screen does not.
EMSCRIPTEN_KEEPALIVE const char* quiz_describe() {
    static std::string text;
    nlohmann::json out = nlohmann::json::object();
    if (running && !running->left && running->app.screen()) {
        ui::Screen& s = *running->app.screen();
        out["screen"] = s.name();
        out["controls"] = nlohmann::json::array();
        describe(out["controls"], s.root(), running->app);
    }
    text = out.dump();
    return text.c_str();
}

// The letterbox, so a page can turn canvas units into its own pixels.
EMSCRIPTEN_KEEPALIVE const char* quiz_view() {
    static std::string text;
    if (!running) return "{}";
    ui::Vec2 origin = running->renderer.to_canvas(0, 0);
    ui::Vec2 unit = running->renderer.to_canvas(1000, 1000);
    text = nlohmann::json{{"x0", origin.x},
                          {"y0", origin.y},
                          {"per1000x", unit.x - origin.x},
                          {"per1000y", unit.y - origin.y}}
               .dump();
    return text.c_str();
}

// A reader pressed the page's copy of a control: the same press a finger makes.
EMSCRIPTEN_KEEPALIVE void quiz_mirror_press(int id) {
    if (!running || running->left || !running->app.screen()) return;
    if (ui::Control* c = running->mirror.control(running->app.screen()->root(), id))
        running->app.press(*c);
}

// A reader moved the page's focus onto a control's copy: the ring goes there too.
EMSCRIPTEN_KEEPALIVE void quiz_mirror_focus(int id) {
    if (!running || running->left || !running->app.screen()) return;
    ui::Control* c = running->mirror.control(running->app.screen()->root(), id);
    if (c && c->is_pressable() && !c->focus_ring) running->app.ring_to(*c);
}

// A finger the page kept from the canvas, so the browser can zoom with it: it came while
// another was down. Queued as SDL queues its own, so the game hears it in its place.
EMSCRIPTEN_KEEPALIVE void quiz_page_finger(int down, int id, float x, float y) {
    if (!running || running->left) return;
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = SDL_GetNumTouchDevices() > 0 ? SDL_GetTouchDevice(0) : 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = SDL_GetWindowID(running->renderer.window());
    SDL_PushEvent(&e);
}

// Frames drawn so far, so a page's test can tell that a hidden tab draws none.
EMSCRIPTEN_KEEPALIVE int quiz_frames_drawn() {
    return running ? static_cast<int>(running->renderer.frames_drawn()) : 0;
}
}

int main() {
    try {
        running = new WebGame();
        // The probe's limits from the App's settings, as on the desktop.
        const auto& settings = running->app.settings();
        running->web.http.set_limits(platform::probe_limits(settings));
        running->web.http.set_address(platform::web_probe_address(settings));
        running->app.listen_for_announcements();
        running->app.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "surname-quiz: %s\n", e.what());
        EM_ASM({ Module.quizFailed(UTF8ToString($0)); }, e.what());
        return 1;
    }
    // 0 frames per second: the browser's animation frame paces the loop.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
