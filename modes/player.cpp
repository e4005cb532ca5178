#include "modes/player.h"

#include "shell/app.h"

namespace modes {

Player::Player(shell::App& app)
    : puzzle::PuzzleScreen(app, "Player"),
      hints_(app, *this, board_, frame_, [this] { giusta_risposta(); }) {}

int Player::player_key() const {
    // A selection that names no player of the catalogue shows an empty record, never a crash.
    bool digit = indice_domanda.size() == 1 && indice_domanda[0] >= '0' && indice_domanda[0] <= '9';
    if (!digit || lvl < progress::FIRST_LEVEL || lvl > progress::LAST_LEVEL) return 0;
    return 10 * lvl + (indice_domanda[0] - '0');
}

void Player::open() {
    auto& save = app_.save_system();
    save.load();
    hints_.show_coins();
    app_.platform.assets.mount("pg.zip");
    lvl = app_.global().lvl_scelto;
    indice_domanda = app_.global().player_scelto;
    app_.platform.random.seed_from_clock();

    on_pressed("Back", [this] { _on_Back_pressed(); });
    on_pressed("BackButton", [this] { _on_BackButton_pressed(); });
    get("Loading").visible = false;
    hints_.open();
    board_.variant.solved = [this] { giusta_risposta(); };
    frame_.hooks.current_key = [this] { return player_key(); };
    frame_.hooks.shows_solved = [this](int key) { return app_.save_system().is_guessed(key); };
    frame_.open();

    frame_.dammi_info();
    hints_.update();
}

void Player::update() {
    hints_.update();
}

void Player::giusta_risposta() {
    frame_.indovinato();
    app_.audio().play(shell::effect::InGameIndovinato);
    auto& save = app_.save_system();
    save.set_player_field(frame_.key(), "INDOVINATO", "true");
    save.save();
}

void Player::_on_Back_pressed() {
    start_way_back();
}

void Player::_on_BackButton_pressed() {
    start_way_back();
}

void Player::start_way_back() {
    app_.delayed_switch(*this, {"Main"}, "SingleLvl", setting_number("back_delay", 0.6));
}

void Player::on_escape() {
    puzzle::press_as_finger(get("BackButton"));
}

}  // namespace modes
