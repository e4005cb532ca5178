#include "modes/run_screen.h"

#include <cmath>

#include "shell/app.h"

namespace modes {

std::string portrait_of(shell::App& app, int key) {
    std::string path = "pg.zip:" + std::to_string(key) + ".webp";
    return app.platform.assets.exists(path) ? path : "";
}

void lay_thumb(shell::App& app, ui::Control& thumb, bool up) {
    thumb.image = up ? "assets/pics/thumb_up.webp" : "assets/pics/thumb_down.webp";
    auto size = app.platform.fonts.image_size(thumb.image);
    thumb.min_size = {size.w, size.h};
    thumb.place = ui::Place::BottomRight;
    thumb.visible = true;
}

void follow_language(shell::App& app, ui::Screen& screen,
                     std::initializer_list<const char*> names) {
    const auto& face = app.locale().dynamic_font_new;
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
    giocatore_domandato = lista_domande.at(static_cast<size_t>(counter_domanda));
    ++counter_domanda;
    return giocatore_domandato;
}

void RunScreen::wire_exits() {
    on_pressed("Back", [this] { _on_Back_pressed(); });
    on_pressed("HomeButton", [this] { _on_HomeButton_pressed(); });
    on_pressed("Button", [this] { _on_Button_pressed(); });
}

void RunScreen::_on_Back_pressed() {
    app_.audio().play(shell::effect::ButtonInterfacePressed);
    app_.change_screen("MainMenu");
}

void RunScreen::_on_HomeButton_pressed() {
    app_.audio().play(shell::effect::ButtonInterfacePressed);
    app_.change_screen("MainMenu");
}

// A new run: the same screen built afresh, with a new list.
void RunScreen::_on_Button_pressed() {
    app_.audio().play(shell::effect::ButtonInterfacePressed);
    app_.change_screen(name());
}

void RunScreen::on_escape() {
    if (!puzzle::press_as_finger(get("Back"))) puzzle::press_as_finger(get("HomeButton"));
}

}  // namespace modes
