#pragma once
// A screen: its control tree from assets/layouts/<Name>.json, its timers and subscriptions,
// all destroyed together when the screen is left.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/layout_loader.h"
#include "platform/ui/signal.h"
#include "platform/ui/timers.h"

namespace ui {

struct MissingControl : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Screen {
  public:
    explicit Screen(std::string name) : name_(std::move(name)) {}
    virtual ~Screen() = default;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& name() const { return name_; }

    // Called once, after the layout is attached: find controls, wire handlers, show state.
    virtual void open() = 0;
    // Once per frame while current.
    virtual void update() {}
    // A physical key: a letter ("A", "É"), "Backspace" or "Escape".
    virtual void key(const std::string& /*name*/) {}

    Control& root() { return *root_; }
    // Strict lookup: a control the screen needs and its layout lacks fails loudly.
    Control& get(std::string_view name);
    Control* find(std::string_view name) { return root_ ? root_->find(name) : nullptr; }
    void on_pressed(std::string_view name, std::function<void()> handler);

    TimerSet& timers() { return *timers_; }
    const nlohmann::json& settings() const { return settings_; }
    double setting_number(const std::string& key, double fallback) const;
    std::string setting_text(const std::string& key, const std::string& fallback) const;
    void keep(Subscription s) { subscriptions_.push_back(std::move(s)); }

    // Used by the screen manager.
    void attach(Layout layout, int64_t now_us);

  private:
    std::string name_;
    std::unique_ptr<Control> root_;
    nlohmann::json settings_ = nlohmann::json::object();
    std::unique_ptr<TimerSet> timers_ = std::make_unique<TimerSet>();
    // Declared last so they end first, before the controls their handlers touch.
    std::vector<Subscription> subscriptions_;
};

// Switches between screens by name; a switch asked for in a handler happens when it returns.
class ScreenManager {
  public:
    using Factory = std::function<std::unique_ptr<Screen>()>;
    using LayoutSource = std::function<std::string(const std::string& screen)>;

    ScreenManager(LayoutSource source, Theme theme)
        : source_(std::move(source)), theme_(std::move(theme)) {}
    void add(const std::string& name, Factory f) { factories_[name] = std::move(f); }
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& [name, f] : factories_)
            out.push_back(name);
        return out;
    }

    void request(const std::string& name) { pending_ = name; }
    bool pending() const { return !pending_.empty(); }
    // Destroys the current screen and opens the requested one; loops if open() asks again.
    void apply(int64_t now_us);

    Screen* current() { return current_.get(); }
    const Theme& theme() const { return theme_; }
    // Builds a screen with its layout without making it current (for layout checks).
    std::unique_ptr<Screen> build(const std::string& name, int64_t now_us);

  private:
    LayoutSource source_;
    Theme theme_;
    std::map<std::string, Factory> factories_;
    std::unique_ptr<Screen> current_;
    std::string pending_;
};

}  // namespace ui
