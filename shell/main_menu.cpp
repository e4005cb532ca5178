#include "shell/main_menu.h"

#include "progress/best_store.h"
#include "progress/daily.h"
#include "progress/save_system.h"
#include "shell/connection_reactions.h"
#include "shell/services.h"
#include "shell/web.h"

namespace shell {

namespace {

// Names repeat across panels (`MainMenu`, `Options`), so panels are read child by child.
ui::Control& direct_child(ui::Control& parent, std::string_view name) {
    for (auto& k : parent.children())
        if (k->name == name) return *k;
    throw ui::MissingControl("screen MainMenu: " + parent.name + " has no control named " +
                             std::string(name));
}

ui::Control& descendant(ui::Control& parent, std::string_view name) {
    if (ui::Control* c = parent.find(name)) return *c;
    throw ui::MissingControl("screen MainMenu: " + parent.name + " has no control named " +
                             std::string(name));
}

}  // namespace

void MainMenu::open() {
    react_to_connection_as_menu(services_, *this);

    auto& save = services_.save_system;
    if (save.ads() == "yes") {
        services_.platform.ads.hide();
        services_.platform.ads.load();
        services_.platform.ads.fit();
    }

    find_controls();
    wire_handlers();
    services_.audio.apply_icon(*sound_texture_);

    guessed_count_ = 0;
    for (int key = progress::kFirstKey; key <= progress::kLastKey; ++key)
        if (save.is_guessed(key)) ++guessed_count_;
    if (guessed_count_ < services_.rules.modes_gate)
        for (const char* mode : {"Random10", "TimeAttack"})
            mark_locked(direct_child(*pressed_play_, mode));

    collect_font_users();
    set_spacer("spacer_open");
    show_daily_state();
    // Without a store page a desktop has nothing to rate with; a web page can be installed.
    direct_child(*options_, "RateTheGame").visible =
        !setting_text("store_url", "").empty() || services_.platform.browser.in_web_page();

    moment_ = std::make_unique<Moment>(*this, services_.screens.theme(),
                                       services_.options.reduced_motion());
    if (std::exchange(services_.global.modes_opened, false)) {
        std::string text =
            services_.translator.tr("moment.modes_text", {{"need", services_.rules.modes_gate}});
        moment_->show(services_.translator.tr("moment.modes_open"), text, {});
    }
}

// A mode the gate still holds shut looks it: the locked face, a lock and the number it needs.
// A press still opens the gate's info panel.
void MainMenu::mark_locked(ui::Control& button) {
    auto look = settings().find("locked_mode");
    if (look == settings().end() || !look->is_object()) return;
    auto face = look->value("style", nlohmann::json::object());
    if (auto bg = ui::parse_color(face.value("bg", ""))) button.style.bg = bg;
    if (auto fg = ui::parse_color(face.value("fg", ""))) button.style.fg = fg;
    if (auto pressed = ui::parse_color(face.value("bg_pressed", "")))
        button.style.bg_pressed = pressed;
    auto badge = look->value("badge", nlohmann::json());
    if (!badge.is_object()) return;
    badge["name"] = button.name + "Lock";
    auto made = ui::build_control(badge, services_.screens.theme());
    if (ui::Control* icon = made->find("LockIcon")) icon->name = button.name + "LockIcon";
    if (ui::Control* need = made->find("LockNeed")) {
        need->name = button.name + "LockNeed";
        need->text = services_.translator.number(services_.rules.modes_gate);
        need->translate = false;
    }
    button.add(std::move(made));
}

void MainMenu::show_daily_state() {
    auto& daily = services_.daily;
    daily.load();
    auto now = services_.platform.calendar.wall_now();
    const progress::DailyEntry* today = daily.history.entry(progress::daily_date(now));
    ui::Control& button = direct_child(*pressed_play_, "Daily");
    descendant(button, "DailyDone").visible = today && today->finished();
    int streak = daily.history.current_streak(now);
    ui::Control& badge = descendant(button, "DailyStreakBadge");
    badge.visible = streak > 0;
    badge.text = services_.translator.tr("menu.daily_streak", {{"n", streak}});
}

void MainMenu::find_controls() {
    ui::Control& menu = get("Menu");
    top_spacer_ = &direct_child(menu, "SpazioAlto");
    start_panel_ = &direct_child(menu, "Basso");
    pressed_play_ = &direct_child(menu, "PressedPlay");
    options_ = &direct_child(menu, "Options");
    languages_ = &direct_child(menu, "Languages");
    info_ = &direct_child(*pressed_play_, "InfoGameModes");
    info_label_ = &descendant(*info_, "InfoLabel");
    confirm_ = &direct_child(*options_, "ConfirmInfoReset");
    sound_texture_ = &descendant(direct_child(*options_, "Sound"), "SoundTexture");
}

void MainMenu::wire_handlers() {
    auto wire = [](ui::Control& c, std::function<void()> f) { c.on_pressed = std::move(f); };
    wire(direct_child(*start_panel_, "Play"), [this] { _on_Play_pressed(); });
    wire(direct_child(*start_panel_, "Options"), [this] { _on_Options_pressed(); });
    wire(direct_child(*pressed_play_, "Levels"), [this] { _on_Levels_pressed(); });
    wire(direct_child(*pressed_play_, "Random10"), [this] { _on_Random10_pressed(); });
    wire(direct_child(*pressed_play_, "TimeAttack"), [this] { _on_TimeAttack_pressed(); });
    wire(direct_child(*pressed_play_, "Daily"), [this] { _on_Daily_pressed(); });
    wire(direct_child(*pressed_play_, "MainMenu"), [this] { _on_MainMenu_pressed(); });
    wire(descendant(*info_, "Ok"), [this] { _on_Ok_pressed(); });
    wire(direct_child(*options_, "Sound"), [this] { _on_Sound_pressed(); });
    wire(direct_child(*options_, "Language"), [this] { _on_Language_pressed(); });
    wire(direct_child(*options_, "ResetProgress"), [this] { _on_ResetProgress_pressed(); });
    wire(direct_child(*options_, "RateTheGame"), [this] { _on_RateTheGame_pressed(); });
    wire(direct_child(*options_, "Access"), [this] { _on_Access_pressed(); });
    wire(direct_child(*options_, "MainMenu"), [this] { _on_MainMenu_pressed(); });
    wire(descendant(*confirm_, "YesButton"), [this] { _on_YesButton_pressed(); });
    wire(descendant(*confirm_, "NoButton"), [this] { _on_NoButton_pressed(); });
    // Every button of the grid is a language, named by its code.
    for (auto& k : direct_child(*languages_, "LanguageGrid").children())
        if (k->kind == ui::Kind::Button)
            wire(*k, [this, code = k->name] { _on_LanguageButton_pressed(code); });
    wire(direct_child(*languages_, "LanguagesBack"), [this] { _on_LanguagesBack_pressed(); });
    ui::Control& row = direct_child(*options_, "OptionsRow");
    wire(direct_child(row, "Stats"), [this] { _on_Stats_pressed(); });
    wire(direct_child(row, "Transfer"), [this] { _on_Transfer_pressed(); });
    on_pressed("StatsBack", [this] { _on_StatsBack_pressed(); });
    on_pressed("TransferBack", [this] { _on_TransferBack_pressed(); });
    on_pressed("InstallBack", [this] { _on_InstallBack_pressed(); });
    stats_ = std::make_unique<StatsPanel>(services_, *this);
    transfer_ = std::make_unique<TransferPanel>(services_, *this);
    transfer_->wire();
    access_ = std::make_unique<AccessPanel>(services_, *this);
    access_->wire();
    on_pressed("AccessBack", [this] { _on_AccessBack_pressed(); });
    on_pressed("Terms", [this] { _on_Terms_pressed(); });
    on_pressed("Quit", [this] { _on_Quit_pressed(); });

    // The click belongs to the three panels' own buttons only: the info panel's `Ok` and the
    // confirmation's buttons sit one level deeper and stay silent.
    wire_click(*start_panel_);
    wire_click(*pressed_play_);
    wire_click(*options_);
}

void MainMenu::wire_click(ui::Control& panel) {
    for (auto& k : panel.children()) {
        if (k->kind != ui::Kind::Button) continue;
        auto action = std::move(k->on_pressed);
        k->on_pressed = [this, action = std::move(action)] {
            services_.audio.play(effect::ButtonInterfacePressed);
            if (action) action();
        };
    }
}

void MainMenu::collect_font_users() {
    font_users_.clear();
    ui::Control& confirm_box = descendant(*confirm_, "ConfirmBox");
    for (ui::Control* panel : {start_panel_, pressed_play_, options_, &confirm_box,
                               &descendant(*confirm_, "ConfirmRow")})
        for (auto& k : panel->children())
            font_users_.push_back(k.get());
    for (auto& k : direct_child(*options_, "OptionsRow").children())
        font_users_.push_back(k.get());
    // The title, the footer and the info panel's Ok keep their layout faces: text a face
    // lacks is drawn in a face of its script.
    font_users_.push_back(info_label_);
}

void MainMenu::update() {
    Locale& locale = services_.locale;
    locale.apply_language_font();
    for (ui::Control* c : font_users_)
        c->font = locale.language_font;
    transfer_->update();
}

void MainMenu::key(const std::string& name) {
    if (moment_->showing()) return moment_->dismiss();
    // Back from any panel is a fresh menu; the initial view has nowhere to go back to.
    if (name == "Escape" && !start_panel_->visible) services_.change_screen("MainMenu");
}

void MainMenu::set_spacer(const char* setting) {
    auto it = settings().find(setting);
    if (it == settings().end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number())
        throw ui::LayoutError("screen MainMenu: its layout settings have no [width, height] " +
                              std::string(setting));
    top_spacer_->min_size = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void MainMenu::show_buttons(ui::Control& panel, ui::Control& except, bool shown) {
    for (auto& k : panel.children())
        if (k.get() != &except) k->visible = shown;
    except.visible = !shown;
}

void MainMenu::_on_Play_pressed() {
    start_panel_->visible = false;
    pressed_play_->visible = true;
}

void MainMenu::_on_Options_pressed() {
    start_panel_->visible = false;
    options_->visible = true;
    // A browser that would not keep the save for good may clear it when space runs short.
    if (ui::Control* note = find("StorageNote"))
        note->visible = services_.platform.files.kept_under_pressure() == false;
    // The options and their sub-panels take the logo's room, so every button is large enough
    // for a thumb at every text size.
    get("Logo").visible = false;
    get("Title").visible = false;
    set_spacer("spacer_options");
}

void MainMenu::_on_Levels_pressed() {
    services_.change_screen("Levels");
}
void MainMenu::_on_Random10_pressed() {
    gate("10Player");
}
void MainMenu::_on_TimeAttack_pressed() {
    gate("TimeAttack");
}
// Always open: the daily asks for no guessed players.
void MainMenu::_on_Daily_pressed() {
    services_.change_screen("Daily");
}
void MainMenu::_on_MainMenu_pressed() {
    services_.change_screen("MainMenu");
}

void MainMenu::gate(const std::string& mode_screen) {
    if (guessed_count_ >= services_.rules.modes_gate) {
        services_.change_screen(mode_screen);
        return;
    }
    // The gate's number comes first: it picks the plural form ("Guess 80 players").
    info_label_->text = "menu.info";
    info_label_->translate = true;
    info_label_->text_args = {{"need", services_.rules.modes_gate}, {"count", guessed_count_}};
    set_spacer("spacer_panel");
    show_buttons(*pressed_play_, *info_, false);
}

void MainMenu::_on_Ok_pressed() {
    set_spacer("spacer_open");
    show_buttons(*pressed_play_, *info_, true);
}

void MainMenu::_on_Sound_pressed() {
    services_.audio.toggle();
    services_.audio.apply_icon(*sound_texture_);
}

void MainMenu::_on_Language_pressed() {
    options_->visible = false;
    languages_->visible = true;
}

void MainMenu::_on_LanguageButton_pressed(const std::string& code) {
    services_.audio.play(effect::ButtonInterfacePressed);
    services_.locale.choose_language(code);
    options_->visible = true;
    languages_->visible = false;
}

// Leaves the languages panel without a choice, for players with no back key.
void MainMenu::_on_LanguagesBack_pressed() {
    services_.audio.play(effect::ButtonInterfacePressed);
    options_->visible = true;
    languages_->visible = false;
}

void MainMenu::_on_ResetProgress_pressed() {
    set_spacer("spacer_panel");
    show_buttons(*options_, *confirm_, false);
}

void MainMenu::_on_NoButton_pressed() {
    set_spacer("spacer_options");
    show_buttons(*options_, *confirm_, true);
}

void MainMenu::_on_YesButton_pressed() {
    auto& save = services_.save_system;
    save.delete_file();
    save.reset();
    services_.daily.reset();
    auto& p = services_.platform;
    progress::BestStore(p.files, p.device, p.console).reset();
    services_.change_screen("Splash");
}

// The store page where there is one; else, in a browser, the game installed as an app: the
// browser's own prompt where it offers one, or how to add it to the home screen by hand.
void MainMenu::_on_RateTheGame_pressed() {
    auto& browser = services_.platform.browser;
    std::string store = setting_text("store_url", "");
    if (!store.empty()) {
        if (open_web_address(browser, services_.platform.console, store)) show_browser_note(*this);
        return;
    }
    if (!browser.in_web_page() || browser.prompt_install()) return;
    // The click came with the press, as for every button of the options panel.
    options_->visible = false;
    get("Footer").visible = false;
    get("InstallPanel").visible = true;
}

void MainMenu::_on_InstallBack_pressed() {
    get("InstallPanel").visible = false;
    cover_menu(false);
}

// The panels lie over the menu: what is under them goes, so no press reaches it.
void MainMenu::cover_menu(bool covered) {
    services_.audio.play(effect::ButtonInterfacePressed);
    options_->visible = !covered;
    get("Footer").visible = !covered;
}

void MainMenu::_on_Stats_pressed() {
    cover_menu(true);
    stats_->show();
}

void MainMenu::_on_StatsBack_pressed() {
    stats_->hide();
    cover_menu(false);
}

void MainMenu::_on_Transfer_pressed() {
    cover_menu(true);
    transfer_->show();
}

void MainMenu::_on_TransferBack_pressed() {
    transfer_->hide();
    cover_menu(false);
}

void MainMenu::_on_Access_pressed() {
    // The options panel's own click has sounded.
    options_->visible = false;
    get("Footer").visible = false;
    access_->show();
}

void MainMenu::_on_AccessBack_pressed() {
    access_->hide();
    cover_menu(false);
}

void MainMenu::_on_Terms_pressed() {
    const auto& assets = services_.platform.assets;
    std::string page =
        page_in_language(assets, setting_text("terms_page", ""), services_.translator.language());
    if (open_page(services_.platform.browser, services_.platform.console, assets, page,
                  setting_text("terms_url", "")))
        show_browser_note(*this);
}

void MainMenu::_on_Quit_pressed() {
    services_.platform.control.quit();
}

}  // namespace shell
