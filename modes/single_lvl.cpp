/*
 * Fills one level's ten portrait buttons and lets the player leave either to a puzzle or back to
 * the level list. open() must run first: it reads the level number, caches the check controls that
 * update() writes through, and creates the moment_ that key() asks. Both ways out pass through
 * leave(), which shows the loading overlay, and a timer then changes the screen.
 */
#include "modes/single_lvl.h"

#include "progress/save_system.h"
#include "shell/services.h"

namespace modes {

void SingleLvl::open() {
    auto& assets = services_.platform.assets;
    // A pack that cannot be mounted only leaves the portraits empty.
    assets.mount("pg.zip");
    lvl_ = services_.global.chosen_level;
    ui::Control& title = get("Lvl");
    title.text = "level.title";
    title.text_args = {{"n", lvl_}};
    get("Loading").visible = false;
    for (int i = 0; i < 10; ++i) {
        ui::Control& button = get(std::to_string(i));
        std::string path = "pg.zip:" + progress::player_key(lvl_, i) + ".webp";
        button.image = assets.exists(path) ? path : "";
        button.on_pressed = [this, i] { button_pressed(i); };
        checks_[i] = &get("Check" + std::to_string(i));
    }
    on_pressed("BackMain", [this] { _on_BackMain_pressed(); });
    show_level_count();
    update();
    moment_ = std::make_unique<shell::Moment>(*this, services_.screens.theme(),
                                              services_.options.reduced_motion());
    // Comes last, because show_completion() needs both moment_ and the button images set above.
    if (services_.global.level_completed == lvl_) show_completion();
}

void SingleLvl::show_completion() {
    // Cleared before showing, so opening the level again does not repeat the celebration.
    services_.global.level_completed = 0;
    std::vector<std::string> portraits;
    for (int i = 0; i < 10; ++i)
        portraits.push_back(get(std::to_string(i)).image);
    moment_->show(services_.translator.tr("moment.level_done", {{"n", lvl_}}), "", portraits);
}

void SingleLvl::update() {
    auto& save = services_.save_system;
    // Ten keys belong to a level: portrait 4 of level 3 is key 10 * 3 + 4 = 34.
    for (int i = 0; i < 10; ++i)
        checks_[i]->visible = save.is_guessed(10 * lvl_ + i);
}

void SingleLvl::key(const std::string& name) {
    // While the completion moment is up, a key only dismisses it, so Escape takes a second press
    // to leave.
    if (moment_->showing()) return moment_->dismiss();
    if (name == "Escape") _on_BackMain_pressed();
}

void SingleLvl::show_level_count() {
    int guessed = services_.save_system.count_guessed_in_level(lvl_);
    get("Stats").text = std::to_string(guessed) + "/10";
}

void SingleLvl::leave() {
    // Set here and cleared nowhere in this class, so the first exit taken wins and later presses
    // do nothing during the delay.
    leaving_ = true;
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    get("Background").visible = false;
    get("Spacer").visible = false;
    get("Portraits").visible = false;
    get("Loading").visible = true;
}

void SingleLvl::button_pressed(int index) {
    if (leaving_) return;
    leave();
    services_.global.chosen_index = index;
    timers().create(setting_number("delay", 0.6), true, [this] { _on_Timer_timeout(); }).start();
}

void SingleLvl::_on_Timer_timeout() {
    go_to_player();
}

void SingleLvl::go_to_player() {
    services_.change_screen("Player");
}

void SingleLvl::_on_BackMain_pressed() {
    // One way out at a time: the header stays pressable under the loading overlay.
    if (leaving_) return;
    leave();
    timers()
        .create(setting_number("back_delay", 0.6), true, [this] { _on_Timer2back_timeout(); })
        .start();
}

void SingleLvl::_on_Timer2back_timeout() {
    go_back_to_levels();
}

void SingleLvl::go_back_to_levels() {
    services_.change_screen("Levels");
}

}  // namespace modes
