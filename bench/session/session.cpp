// Plans the scripted session of the memory measure: plays it on the headless app and prints,
// for each step, where on the 1080 x 1920 canvas to click (or which key to send) and the
// screen it leads to, so a driver can replay it on the real window.
//   quiz_session          prints lines "click X Y SCREEN" and "key NAME SCREEN"
//   quiz_session record   prints the save record the session starts from, as JSON

#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless/headless.h"

namespace {

struct Step {
    std::string what;  // a control name, or "key:<name>"
    std::string expect;
};

// Every screen the network allows: the offline one is reached by stopping the probe's server.
const std::vector<Step> kSteps = {
    {"Play", "MainMenu"},         {"Levels", "Levels"},
    {"1", "SingleLvl"},           {"0", "Player"},
    {"key:M", "Player"},          {"key:Backspace", "Player"},
    {"BackButton", "SingleLvl"},  {"BackMain", "Levels"},
    {"BackMain", "MainMenu"},     {"Play", "MainMenu"},
    {"Random10", "10Player"},     {"key:E", "10Player"},
    {"Back", "MainMenu"},         {"Play", "MainMenu"},
    {"TimeAttack", "TimeAttack"}, {"key:R", "TimeAttack"},
    {"Back", "MainMenu"},
};

ui::Control* pressable(ui::Screen& screen, const std::string& name) {
    std::vector<ui::Control*> all;
    screen.root().find_all(name, all);
    for (ui::Control* c : all)
        if (c->is_pressable() && !c->disabled && c->is_visible_in_tree()) return c;
    return nullptr;
}

void settle(headless::HeadlessPlatform& hp, shell::App& app, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        hp.clock.advance(1000000 / 60);
        app.frame();
    }
}

// Every level but the first guessed, so the two game modes open and level 1 has puzzles.
void prepare(progress::SaveSystem& save) {
    for (int k = 20; k <= progress::kLastKey; ++k)
        save.set_player_field(k, "INDOVINATO", "true");
    save.set_locale("en");
}

}  // namespace

int main(int argc, char** argv) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    game::Game app(hp.platform);
    prepare(app.save_system());
    if (argc > 1 && std::string(argv[1]) == "record") {
        std::printf("%s\n", progress::record_text(app.save_system().record()).c_str());
        return 0;
    }
    app.save_system().save();  // a save file exists, as the driver prepares one
    app.start();
    settle(hp, app, 3);
    if (!app.screen() || app.screen()->name() != "MainMenu") {
        std::fprintf(stderr, "quiz_session: the start does not reach the main menu\n");
        return 1;
    }
    for (const Step& s : kSteps) {
        ui::Screen& screen = *app.screen();
        if (s.what.rfind("key:", 0) == 0) {
            app.key(s.what.substr(4));
            settle(hp, app, 2);
            std::printf("key %s", s.what.substr(4).c_str());
        } else {
            ui::Control* c = pressable(screen, s.what);
            if (!c) {
                std::fprintf(stderr, "quiz_session: no pressable %s on %s\n", s.what.c_str(),
                             screen.name().c_str());
                return 1;
            }
            float x = c->rect.x + c->rect.w / 2, y = c->rect.y + c->rect.h / 2;
            app.pointer_down(x, y);
            app.pointer_up(x, y);
            settle(hp, app, 2);
            std::printf("click %.0f %.0f", x, y);
        }
        std::string now = app.screen() ? app.screen()->name() : "";
        std::printf(" %s\n", now.c_str());
        if (now != s.expect) {
            std::fprintf(stderr, "quiz_session: %s led to %s, not %s\n", s.what.c_str(),
                         now.c_str(), s.expect.c_str());
            return 1;
        }
    }
    return 0;
}
