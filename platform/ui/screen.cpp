#include "platform/ui/screen.h"

namespace ui {

Control& Screen::get(std::string_view n) {
    Control* c = find(n);
    if (!c)
        throw MissingControl("screen " + name_ + ": its layout has no control named " +
                             std::string(n));
    return *c;
}

void Screen::on_pressed(std::string_view n, std::function<void()> handler) {
    get(n).on_pressed = std::move(handler);
}

double Screen::setting_number(const std::string& key, double fallback) const {
    auto it = settings_.find(key);
    return it != settings_.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Screen::setting_text(const std::string& key, const std::string& fallback) const {
    auto it = settings_.find(key);
    return it != settings_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Screen::attach(Layout layout, int64_t now_us) {
    root_ = std::move(layout.root);
    settings_ = std::move(layout.settings);
    timers_ = std::make_unique<TimerSet>(now_us);
}

std::unique_ptr<Screen> ScreenManager::build(const std::string& name, int64_t now_us) {
    auto it = factories_.find(name);
    if (it == factories_.end()) throw MissingControl("no screen named " + name);
    auto screen = it->second();
    screen->attach(parse_layout(source_(name), theme_, source_), now_us);
    return screen;
}

void ScreenManager::apply(int64_t now_us) {
    // A screen's open() may itself ask for another screen (a guard that sends the user back).
    for (int hops = 0; !pending_.empty() && hops < 8; ++hops) {
        std::string name = std::move(pending_);
        pending_.clear();
        current_.reset();
        current_ = build(name, now_us);
        current_->open();
    }
}

}  // namespace ui
