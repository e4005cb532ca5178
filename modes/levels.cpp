#include "modes/levels.h"

#include <charconv>

#include "platform/ui/layout_loader.h"
#include "platform/ui/motion.h"
#include "progress/save_system.h"
#include "shell/services.h"

namespace modes {

namespace {

// The level a button stands for, from its name; 0 for a name that is not a level.
int level_of(const ui::Control& button) {
    int level = 0;
    const char* first = button.name.data();
    const char* last = first + button.name.size();
    auto [end, ec] = std::from_chars(first, last, level);
    if (ec != std::errc() || end != last || level < progress::kFirstLevel ||
        level > progress::kLastLevel)
        return 0;
    return level;
}

ui::Control* child_named(ui::Control& parent, const std::string& name) {
    for (auto& kid : parent.children())
        if (kid->name == name) return kid.get();
    return nullptr;
}

}  // namespace

void Levels::open() {
    page1_ = &get("Gruppo1");
    page2_ = &get("Gruppo2");
    page1_->visible = true;
    page2_->visible = false;
    page_ = 1;
    get("Loading").visible = false;
    on_pressed("Page2sx", [this] { _on_Page2sx_pressed(); });
    on_pressed("Page2dx", [this] { _on_Page2dx_pressed(); });
    on_pressed("BackMain", [this] { _on_BackMain_pressed(); });
    if (ui::Control* label = find("PageLabel")) label->text = "1 / 2";

    guessed_total_ = 0;
    treat_page(*page1_);
    treat_page(*page2_);
    lock_levels();

    // "Level N is open", once, when the last guess opened it.
    moment_ = std::make_unique<shell::Moment>(*this, services_.screens.theme(),
                                              services_.options.reduced_motion());
    if (int opened = std::exchange(services_.global.level_opened, 0); opened > 0)
        moment_->show(services_.translator.tr("moment.level_open", {{"n", opened}}), "", {});
}

void Levels::key(const std::string& name) {
    if (moment_->showing()) return moment_->dismiss();
    if (name == "Escape") _on_BackMain_pressed();
}

void Levels::treat_page(ui::Control& page) {
    auto& save = services_.save_system;
    for (auto& kid : page.children()) {
        ui::Control& button = *kid;
        int level = level_of(button);
        if (level == 0)
            throw ui::LayoutError("screen Levels: " + page.name + " holds " + button.name +
                                  ", which is not a level button");
        button.on_pressed = [this, &button] { button_pressed(button); };
        int guessed = save.count_guessed_in_level(level);
        guessed_total_ += guessed;
        if (guessed == 10) {
            button.text = "";
            button.image = kCheckImage;
            done_number(button, level);
        } else {
            count_label(button, level, false).text = std::to_string(guessed) + "/10";
        }
    }
}

void Levels::lock_levels() {
    for (int z = progress::kFirstLevel; z <= progress::kLastLevel; ++z) {
        int threshold = guessed_needed(z);
        if (threshold <= guessed_total_) continue;
        // The layout decides which page holds which level.
        ui::Control* button = child_named(*page1_, std::to_string(z));
        if (!button) button = child_named(*page2_, std::to_string(z));
        if (!button) continue;
        button->disabled = true;
        button->text = "";
        count_label(*button, z, true).text = "- " + std::to_string(threshold - guessed_total_);
        button->on_refused = [this, z] { show_why_locked(z); };
        auto templates = settings().value("templates", nlohmann::json::object());
        if (auto border = ui::parse_color(templates.value("locked_border", "")))
            button->style.border = border;
        auto lock = templates.value("lock", nlohmann::json());
        if (lock.is_object() && !child_named(*button, "Lock" + std::to_string(z))) {
            lock["name"] = "Lock" + std::to_string(z);
            button->add(ui::build_control(lock, services_.screens.theme()));
        }
    }
}

// A finished level keeps its number, on a badge beside the check.
void Levels::done_number(ui::Control& button, int level) {
    std::string name = "Number" + std::to_string(level);
    if (child_named(button, name)) return;
    auto templates = settings().value("templates", nlohmann::json::object());
    nlohmann::json node = templates.value("done_number", nlohmann::json{{"type", "Label"}});
    node["name"] = name;
    node["translate"] = false;
    node["text"] = std::to_string(level);
    button.add(ui::build_control(node, services_.screens.theme()));
}

void Levels::show_why_locked(int level) {
    // A locked level cannot be chosen; it shows what it still waits for.
    int64_t now = timers().now();
    std::string n = std::to_string(level);
    if (ui::Control* lock = find("Lock" + n)) ui::play(*lock, ui::Motion::Shake, now, 0.45);
    if (ui::Control* label = find("Label" + n))
        ui::play(*label, ui::Motion::Pulse, now, 0.6, ui::parse_color("#ffffff"));
}

// The level's count label, made anew from the layout's template with the open or the
// locked look; its font is fixed whatever the language.
ui::Control& Levels::count_label(ui::Control& button, int level, bool locked) {
    std::string name = "Label" + std::to_string(level);
    if (ui::Control* old = child_named(button, name)) button.remove(*old);
    auto templates = settings().value("templates", nlohmann::json::object());
    nlohmann::json node = templates.value(
        "count_label",
        nlohmann::json{{"type", "Label"}, {"place", "bottom_center"}, {"min_size", {90, 60}}});
    if (locked && templates.contains("locked_label")) node.merge_patch(templates["locked_label"]);
    node["name"] = name;
    node["translate"] = false;
    auto label = ui::build_control(node, services_.screens.theme());
    label->place = ui::Place::BottomCenter;
    label->min_size.x = std::max(label->min_size.x, 90.0f);
    label->min_size.y = std::max(label->min_size.y, 60.0f);
    label->font = std::make_shared<ui::Font>(ui::Font{kCountFont, kCountFontSize});
    return button.add(std::move(label));
}

void Levels::button_pressed(ui::Control& button) {
    leaving_ = true;
    page1_->visible = false;
    page2_->visible = false;
    get("Loading").visible = true;
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    services_.global.chosen_level = level_of(button);
    timers().create(setting_number("delay", 0.6), true, [this] { _on_Timer_timeout(); }).start();
}

void Levels::_on_Timer_timeout() {
    go_to_level();
}

void Levels::go_to_level() {
    services_.change_screen("SingleLvl");
}

void Levels::_on_Page2sx_pressed() {
    change_page();
}

void Levels::_on_Page2dx_pressed() {
    change_page();
}

void Levels::change_page() {
    // The pages stay hidden under the loading overlay once a level is chosen.
    if (leaving_) return;
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    if (page_ == 2) {
        page1_->visible = true;
        page2_->visible = false;
        page_ = 1;
    } else {
        page2_->visible = true;
        page1_->visible = false;
        page_ = 2;
    }
    if (ui::Control* label = find("PageLabel")) label->text = std::to_string(page_) + " / 2";
}

void Levels::_on_BackMain_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    services_.change_screen("MainMenu");
}

}  // namespace modes
