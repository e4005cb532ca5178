#include "puzzle/frame.h"

#include "shell/web.h"

namespace puzzle {

namespace {
constexpr const char* kQuestion[] = {"Space2", "Name", "ContSopra", "SpaceTraCont", "ContSotto"};
}

bool is_flag_code(const std::string& iso) {
    if (iso.size() < 2 || iso.size() > 3) return false;
    for (char c : iso)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

Frame::Frame(FrameServices services, ui::Screen& screen, Board& board)
    : services_(services), screen_(screen), board_(board) {}

ui::Control& Frame::main_area() {
    // The popup holds a button of the same name; the area comes first in every layout.
    return screen_.get("Main");
}

ui::Control& Frame::popup_button(const char* name) {
    ui::Control* c = screen_.get("PopupSettings").find(name);
    if (!c)
        throw ui::MissingControl("screen " + screen_.name() +
                                 ": PopupSettings has no control named " + name);
    return *c;
}

void Frame::open() {
    main_area().visible = true;
    screen_.get("ContRisolto").visible = false;
    screen_.get("PopupSettings").visible = false;

    screen_.on_pressed("WikiButton", [this] { _on_WikiButton_pressed(); });
    screen_.on_pressed("PauseButton", [this] { _on_PauseButton_pressed(); });
    popup_button("Resume").on_pressed = [this] { _on_Resume_pressed(); };
    popup_button("Sound").on_pressed = [this] { _on_Sound_pressed(); };
    popup_button("Main").on_pressed = [this] { _on_Main_pressed(); };

    services_.audio.apply_icon(popup_button("SoundTexture"));

    services_.locale.apply_language_font();
    auto font = services_.locale.language_font;
    screen_.get("WikiButton").font = font;
    for (const char* name : {"Sound", "Main", "Resume"})
        popup_button(name).font = font;
    // Captions a layout adds around the frame follow the language too, or a script the
    // layout's own face lacks would show no glyphs.
    auto extra = screen_.settings().find("language_font_controls");
    if (extra != screen_.settings().end() && extra->is_array())
        for (const auto& name : *extra)
            if (name.is_string()) screen_.get(name.get<std::string>()).font = font;
}

void Frame::show_question() {
    key_ = hooks.current_key ? hooks.current_key() : 0;
    auto& save = services_.save_system;
    auto& assets = services_.assets;

    std::string portrait = "pg.zip:" + std::to_string(key_) + ".webp";
    screen_.get("Img").image = assets.exists(portrait) ? portrait : "";

    std::string iso = save.iso(key_);
    std::string flag = "assets/pics/flags/" + iso + ".webp";
    screen_.get("FlagBox").image = is_flag_code(iso) && assets.exists(flag) ? flag : "";

    board_.set_surname(save.surname(key_));
    ui::Control& name = screen_.get("Name");
    name.text = save.name(key_);
    name.translate = false;

    if (hooks.shows_solved && hooks.shows_solved(key_)) {
        show_solved();
        return;
    }
    board_.deal();
}

void Frame::show_solved() {
    for (const char* n : kQuestion)
        screen_.get(n).visible = false;
    ui::Control& name = screen_.get("NameRisolto");
    name.text = services_.save_system.name(key_);
    name.translate = false;
    ui::Control& surname = screen_.get("SurnameRisolto");
    surname.text = board_.surname();
    surname.translate = false;
    screen_.get("ContRisolto").visible = true;
}

void Frame::show_next_question() {
    screen_.get("ContRisolto").visible = false;
    for (const char* n : kQuestion)
        screen_.get(n).visible = true;
    board_.tile_grid().visible = true;
    for (auto& b : board_.variant.action_buttons)
        screen_.get(b).visible = true;
    show_question();
}

void Frame::_on_WikiButton_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    if (shell::open_web_address(services_.browser, services_.console,
                                services_.save_system.url(key_)))
        shell::show_browser_note(screen_);
}

void Frame::_on_PauseButton_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    main_area().visible = false;
    screen_.get("PopupSettings").visible = true;
}

void Frame::_on_Resume_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    main_area().visible = true;
    screen_.get("PopupSettings").visible = false;
}

void Frame::_on_Sound_pressed() {
    services_.audio.toggle();
    services_.audio.apply_icon(popup_button("SoundTexture"));
}

void Frame::_on_Main_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    services_.screens.request("MainMenu");
}

}  // namespace puzzle
