// Opens every screen of the real SDL build in every language, in the states a player meets
// (a locked and an open menu, a wrong full board, the pause popup, a solved player, the
// results), and writes each as <language>_<nn>_<state>.png into the folder it is given.
// Usage: screen-tour OUT_DIR [LANGUAGE...]

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_platform.h"
#include "puzzle/board.h"
#include "puzzle/puzzle_screen.h"
#include "shell/options.h"

namespace {

class Tour {
  public:
    Tour(platform::SdlPlatform& sdl, platform::Renderer& renderer, shell::App& app, std::string out)
        : sdl_(sdl), renderer_(renderer), app_(app), out_(std::move(out)) {}

    void language(const std::string& code) {
        code_ = code;
        shot_ = 0;
        auto& save = app_.save_system();

        save.delete_file();
        app_.translator().set_locale(code);
        open("Splash");
        snap("splash_first_run");

        save.set_locale(code);
        save.set_coins(15);
        guess(10, 339, false);
        guess(10, 49, true);
        save.save();
        open("MainMenu");
        snap("menu_locked");
        press("Play");
        snap("menu_play_locked");
        open("MainMenu");
        press("Options");
        snap("menu_options");
        // The keyboard's ring, two steps into the panel.
        app_.key("Tab");
        app_.key("Tab");
        snap("menu_options_ring");
        press("Access");
        snap("menu_access");
        press("AccessBack");
        press("Options");
        // Ten years of dailies and a full-length code typed in: the transfer panel still fits.
        auto& history = app_.daily().history;
        for (progress::Day d = progress::kFirstDaily; d < progress::kFirstDaily + 3650; ++d)
            for (int k = 0; k < progress::kDailyQuestions; ++k)
                history.record_answer(d, (d + k) % 3 != 0, {d * 86400 + 3600, 0});
        press("Transfer");
        if (ui::Control* field = app_.screen()->find("ImportField")) {
            field->text.clear();
            std::string typed;
            while (typed.size() < field->max_length)
                typed += "MW1GT0007504001S8100S00040ZR9R2";
            ui::append_to_field(*field, typed);
        }
        snap("transfer_long");

        guess(50, 99, true);
        save.save();
        open("MainMenu");
        press("Play");
        snap("menu_play_open");
        open("Levels");
        snap("levels_page1");
        press("Page2dx");
        snap("levels_page2");

        app_.global().chosen_level = 9;
        open("SingleLvl");
        snap("single_lvl");

        // The moments, as the guesses that earn them leave them.
        app_.global().level_completed = 9;
        open("SingleLvl");
        snap("moment_level_complete");
        app_.global().level_opened = 12;
        open("Levels");
        snap("moment_level_open");
        app_.global().modes_opened = true;
        open("MainMenu");
        snap("moment_modes_open");

        guess(93, 93, false);
        save.save();
        pick(9, 3);  // DEL PIERO: a surname with a space
        open("Player");
        snap("player_question");
        app_.key("Tab");
        app_.key("Tab");
        app_.key("Down");
        snap("player_question_ring");
        fill_wrong();
        snap("player_wrong");
        press("PauseButton");
        snap("player_pause");
        pick(25, 7);  // PAPASTATHOPOULOS: the tallest board
        open("Player");
        snap("player_longest");
        pick(11, 0);
        open("Player");
        answer();
        snap("player_solved");

        open("10Player");
        snap("ten_question");
        answer();
        snap("ten_solved");
        for (int i = 0; i < 12 && app_.screen()->find("PassDx"); ++i) {
            if (!press("PassDx")) press("NextQuestionButton");
        }
        snap("ten_results");
        press("Reveal0");
        snap("ten_player_card");

        open("TimeAttack");
        snap("time_question");
        for (int i = 0; i < 400 && press("PassDx"); ++i) {
        }
        snap("time_results");

        // The daily: three wrong boards on its first player, then the rest passed.
        app_.daily().reset();
        open("Daily");
        snap("daily_question");
        for (int i = 0; i < 3; ++i) {
            fill_wrong();
            if (i == 0) snap("daily_wrong");
            if (i < 2) press("ButtonU0");
        }
        snap("daily_missed");
        press("NextQuestionButton");
        for (int i = 0; i < 4; ++i)
            press("Pass");
        snap("daily_results");
        press("Stats");
        snap("daily_stats");
        press("StatsBack");
        press("Archive");
        snap("daily_archive");
        // The archive's first date, played as practice.
        if (ui::Control* grid = app_.screen()->find("ArchiveGrid"))
            for (auto& cell : grid->children())
                if (cell->name.rfind("Archive2", 0) == 0 && app_.press(*cell)) break;
        frames(3);
        for (int i = 0; i < 5; ++i)
            press("Pass");
        snap("daily_practice_results");

        open("NoConnection");
        snap("no_connection");

        // The largest text, with the keyboard's ring on.
        app_.options().set_text_size(shell::TextSize::Largest);
        open("MainMenu");
        press("Options");
        app_.key("Tab");
        snap("largest_options_ring");
        press("Access");
        snap("largest_access");
        app_.key("Escape");
        pick(25, 7);
        open("Player");
        app_.key("Tab");
        app_.key("Tab");
        snap("largest_player_longest_ring");
        open("TimeAttack");
        for (int i = 0; i < 400 && press("PassDx"); ++i) {
        }
        snap("largest_time_results");
        open("Daily");
        snap("largest_daily_results");
        press("Archive");
        snap("largest_daily_archive");
        app_.options().set_text_size(shell::TextSize::Normal);
    }

  private:
    void guess(int first, int last, bool guessed) {
        for (int key = first; key <= last; ++key)
            if (key % 10 <= 9)
                app_.save_system().set_player_field(key, "INDOVINATO", guessed ? "true" : "false");
    }
    void pick(int level, int index) {
        app_.global().chosen_level = level;
        app_.global().chosen_index = index;
    }
    void open(const std::string& screen) {
        app_.change_screen(screen);
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            app_.frame();
            sdl_.fonts.prefer_japanese(app_.translator().language() == "ja");
            SDL_Delay(16);
        }
    }
    bool press(const std::string& name) {
        ui::Screen* s = app_.screen();
        ui::Control* c = s ? s->find(name) : nullptr;
        bool done = c && app_.press(*c);
        frames(2);
        return done;
    }
    // Presses tiles in order until every slot holds a letter, never the right answer.
    void fill_wrong() {
        for (int n = 0; n < 40; ++n) {
            ui::Control* t = app_.screen()->find("ButtonD" + std::to_string(n));
            if (t && !t->disabled && t->is_visible_in_tree()) app_.press(*t);
        }
        frames(3);
    }
    void answer() {
        for (const auto& ch : puzzle::characters(puzzle::surname_on_show(app_.screen()))) {
            for (int n = 0; n < 40; ++n) {
                ui::Control* t = app_.screen()->find("ButtonD" + std::to_string(n));
                if (t && t->text == ch && !t->disabled && t->is_visible_in_tree()) {
                    app_.press(*t);
                    break;
                }
            }
        }
        frames(3);
    }
    void snap(const std::string& state) {
        // Long enough for a short motion to settle.
        frames(30);
        char name[256];
        std::snprintf(name, sizeof name, "%s/%s_%02d_%s.png", out_.c_str(), code_.c_str(), ++shot_,
                      state.c_str());
        auto shown = [this](const ui::Control& c) { return app_.shown_text(c); };
        if (!app_.screen() || !renderer_.save_png(app_.screen()->root(), shown, name))
            std::fprintf(stderr, "screen-tour: could not write %s\n", name);
        else
            std::printf("%s\n", name);
    }

    platform::SdlPlatform& sdl_;
    platform::Renderer& renderer_;
    shell::App& app_;
    std::string out_, code_;
    int shot_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // --window=WxH: a window of another shape, such as a 20:9 phone's (432x960).
    platform::WindowOptions window;
    if (argc > 1 && std::sscanf(argv[1], "--window=%dx%d", &window.width, &window.height) == 2) {
        ++argv;
        --argc;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen-tour [--window=WxH] OUT_DIR [LANGUAGE...]\n");
        return 2;
    }
    try {
        // Built in build/<preset>/: the assets are the source tree's, two levels up.
        platform::SdlPlatform sdl(argv[0], {{"../.."}, "assets/settings.json"});
        game::Game app(sdl.platform);
        platform::Renderer renderer(sdl.assets, sdl.fonts, app.rules().canvas,
                                    app.screens().theme(), window);
        app.start();
        std::vector<std::string> codes(argv + 2, argv + argc);
        if (codes.empty()) codes = app.translator().offered();
        Tour tour(sdl, renderer, app, argv[1]);
        for (auto& code : codes)
            tour.language(code);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen-tour: %s\n", e.what());
        return 1;
    }
    return 0;
}
