#include "modes/run_screen.h"

#include <cmath>

#include "shell/services.h"

namespace modes {

std::string portrait_of(platform::Assets& assets, int key) {
    std::string path = "pg.zip:" + std::to_string(key) + ".webp";
    return assets.exists(path) ? path : "";
}

void lay_thumb(platform::Fonts& fonts, ui::Control& thumb, bool up) {
    thumb.image = up ? "assets/pics/thumb_up.webp" : "assets/pics/thumb_down.webp";
    auto size = fonts.image_size(thumb.image);
    thumb.min_size = {size.w, size.h};
    thumb.place = ui::Place::BottomRight;
    thumb.visible = true;
}

void follow_language(shell::Locale& locale, ui::Screen& screen,
                     std::initializer_list<const char*> names) {
    const auto& face = locale.language_font;
    if (!face || face->file.empty()) return;
    // The layout sizes are set for the shared face at its size of 60.
    constexpr double kLayoutFaceSize = 60;
    for (const char* name : names) {
        ui::Control& c = screen.get(name);
        int size = c.font ? c.font->size : face->size;
        auto font = std::make_shared<ui::Font>();
        font->file = face->file;
        font->size = static_cast<int>(std::lround(size * face->size / kLayoutFaceSize));
        c.font = font;
    }
}

int RunScreen::next_key() {
    int key = questions_.at(static_cast<size_t>(asked_));
    ++asked_;
    return key;
}

std::unique_ptr<ui::Control> RunScreen::from_template(const char* setting,
                                                      const std::string& name) {
    auto it = settings().find(setting);
    if (it == settings().end() || !it->is_object())
        throw ui::LayoutError("screen " + this->name() + ": its layout settings have no " +
                              setting + " template");
    auto made = ui::build_control(*it, services_.screens.theme());
    made->name = name;
    return made;
}

void RunScreen::show_next_question() {
    board_.reset();
    frame_.show_next_question();
}

void RunScreen::wire_exits() {
    on_pressed("Back", [this] { _on_Back_pressed(); });
    on_pressed("HomeButton", [this] { _on_HomeButton_pressed(); });
    on_pressed("Button", [this] { _on_Button_pressed(); });
    on_pressed("PlayerCardBack", [this] { _on_PlayerCardBack_pressed(); });
}

void RunScreen::add_reveal(ui::Control& tile, int key, const std::string& n) {
    auto reveal = from_template("result_reveal", "Reveal" + n);
    reveal->translate = false;
    reveal->on_pressed = [this, key] { show_player_card(key); };
    tile.add(std::move(reveal));
}

void RunScreen::show_player_card(int key) {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    auto& save = services_.save_system;
    std::string iso = save.iso(key);
    std::string flag = "assets/pics/flags/" + iso + ".webp";
    get("PlayerCardFlag").image =
        puzzle::is_flag_code(iso) && services_.platform.assets.exists(flag) ? flag : "";
    ui::Control& name = get("PlayerCardName");
    name.text = save.name(key) + " " + save.surname(key);
    name.translate = false;
    get("PlayerCard").visible = true;
}

void RunScreen::_on_PlayerCardBack_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    get("PlayerCard").visible = false;
}

void RunScreen::_on_Back_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    services_.change_screen("MainMenu");
}

void RunScreen::_on_HomeButton_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    services_.change_screen("MainMenu");
}

// A new run: the same screen built afresh, with a new list.
void RunScreen::_on_Button_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    services_.change_screen(name());
}

void RunScreen::on_escape() {
    if (get("PlayerCard").visible) return _on_PlayerCardBack_pressed();
    if (!puzzle::press_as_finger(get("Back"))) puzzle::press_as_finger(get("HomeButton"));
}

}  // namespace modes
