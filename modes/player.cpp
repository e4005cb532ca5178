#include "modes/player.h"

#include "progress/level_rule.h"
#include "shell/services.h"

namespace modes {

Player::Player(shell::Services& services)
    : puzzle::PuzzleScreen(services, "Player"),
      hints_(services.rules.hints, services.save_system, services.platform.random, services.audio,
             *this, board_, frame_, [this] { solve(); }) {
    hints_.translate = [&t = services.translator](const std::string& key) { return t.tr(key); };
}

int Player::player_key() const {
    // A selection that names no player of the catalogue shows an empty record, never a crash.
    if (index_ < 0 || index_ > 9 || level_ < progress::kFirstLevel || level_ > progress::kLastLevel)
        return 0;
    return 10 * level_ + index_;
}

void Player::open() {
    auto& save = services_.save_system;
    save.load();
    hints_.show_coins();
    services_.platform.assets.mount("pg.zip");
    level_ = services_.global.chosen_level;
    index_ = services_.global.chosen_index;
    services_.platform.random.seed_from_clock();

    on_pressed("Back", [this] { _on_Back_pressed(); });
    on_pressed("BackButton", [this] { _on_BackButton_pressed(); });
    get("Loading").visible = false;
    hints_.open();
    board_.variant.solved = [this] { solve(); };
    frame_.hooks.current_key = [this] { return player_key(); };
    frame_.hooks.shows_solved = [this](int key) { return services_.save_system.is_guessed(key); };
    frame_.open();

    frame_.show_question();
    hints_.update();
}

void Player::update() {
    hints_.update();
}

void Player::solve() {
    frame_.show_solved();
    services_.audio.play(shell::effect::InGameIndovinato);
    auto& save = services_.save_system;
    bool fresh = !save.is_guessed(frame_.key());
    int before = save.count_guessed();
    save.mark_guessed(frame_.key());
    save.save();
    if (fresh) note_moments(before, save.count_guessed());
}

// A guess that completes a level, opens one, or opens the two modes earns its moment, which
// the screen it belongs to shows once. A guess happens once per player, so none can repeat.
void Player::note_moments(int before, int after) {
    auto& global = services_.global;
    if (services_.save_system.count_guessed_in_level(level_) == 10) global.level_completed = level_;
    if (progress::levels_open(after) > progress::levels_open(before))
        global.level_opened = progress::levels_open(after);
    int gate = services_.rules.modes_gate;
    if (before < gate && after >= gate) global.modes_opened = true;
}

void Player::_on_Back_pressed() {
    start_way_back();
}

void Player::_on_BackButton_pressed() {
    start_way_back();
}

void Player::start_way_back() {
    shell::delayed_switch(services_, *this, {"Main"}, "SingleLvl",
                          setting_number("back_delay", 0.6));
}

void Player::on_escape() {
    puzzle::press_as_finger(get("BackButton"));
}

}  // namespace modes
