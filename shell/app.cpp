#include "shell/app.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/layout_engine.h"
#include "platform/ui/motion.h"
#include "shell/shipped_data.h"

namespace shell {

namespace {

constexpr const char* kSettingsFile = "assets/settings.json";
constexpr const char* kDefaultRecordFile = "assets/default_record.json";
constexpr const char* kThemeFile = "assets/layouts/theme.json";
constexpr const char* kLanguagesFile = "assets/translations/languages.json";

// The list of offered languages must read, or the menu would offer none.
void check_languages(platform::Assets& assets) {
    nlohmann::json j = read_shipped_object(assets, kLanguagesFile);
    auto offered = j.find("offered");
    if (offered == j.end() || !offered->is_array() || offered->empty() ||
        !std::all_of(offered->begin(), offered->end(),
                     [](const nlohmann::json& c) { return c.is_string(); }))
        throw ShippedDataError(std::string(kLanguagesFile) +
                               ": offered is not a list of language codes");
}

ui::Theme load_theme(platform::Assets& assets) {
    std::string text = read_shipped_text(assets, kThemeFile);
    try {
        return ui::parse_theme(text);
    } catch (const std::exception& e) {
        throw ShippedDataError(std::string(kThemeFile) + ": " + e.what());
    }
}

std::string probe_url(const nlohmann::json& settings) {
    auto probe = settings.find("probe");
    if (probe == settings.end() || !probe->is_object() || !probe->contains("url") ||
        !(*probe)["url"].is_string())
        throw ShippedDataError(std::string(kSettingsFile) + ": probe.url is missing or not a text");
    return (*probe)["url"].get<std::string>();
}

class FontMeasurer : public ui::Measurer {
  public:
    explicit FontMeasurer(platform::Fonts& f) : fonts_(f) {}
    ui::Vec2 text(const ui::Font& font, std::string_view t, float wrap) override {
        auto s = fonts_.measure_text(font.file, font.size, t, wrap);
        return {s.w, s.h};
    }
    ui::Vec2 image(const std::string& path) override {
        auto s = fonts_.image_size(path);
        return {s.w, s.h};
    }

  private:
    platform::Fonts& fonts_;
};

ui::Control* hit_in(ui::Control& c, float x, float y, bool clipped_out) {
    if (!c.visible) return nullptr;
    bool inside = c.rect.contains(x, y);
    if (c.clip && !inside) return nullptr;
    auto& kids = c.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (ui::Control* h = hit_in(*kids[i], x, y, clipped_out)) return h;
    if (inside && c.is_pressable()) return &c;
    return nullptr;
}

ui::Control* scroll_parent(ui::Control* c) {
    for (; c; c = c->parent())
        if (c->kind == ui::Kind::ScrollGrid) return c;
    return nullptr;
}

}  // namespace

App::App(platform::Platform& p)
    : platform(p),
      settings_(read_shipped_object(p.assets, kSettingsFile)),
      rules_(parse_rules(settings_, kSettingsFile)),
      translator_(p.assets, p.control.preferred_locales()),
      save_(std::make_unique<progress::SaveSystem>(
          p.files, p.device, p.console, read_shipped_object(p.assets, kDefaultRecordFile))),
      daily_(std::make_unique<progress::DailyStore>(p.files, p.device, p.console, &p.calendar)),
      audio_(p.sound),
      locale_(std::make_unique<Locale>(p.fonts, *save_, translator_,
                                       parse_font_table(settings_, kSettingsFile))),
      app_timers_(p.clock.now_us()),
      connection_(std::make_unique<CheckNConnection>(p.http, app_timers_, probe_url(settings_),
                                                     rules_.probe_seconds)),
      screens_(
          [&assets = p.assets](const std::string& name) {
              auto text = assets.read("assets/layouts/" + name + ".json");
              if (!text) throw ui::LayoutError("no layout for screen " + name);
              return *text;
          },
          load_theme(p.assets)),
      services_{p,      rules_,   translator_, *save_,       *daily_,
                audio_, *locale_, global_,     *connection_, screens_},
      save_notice_(std::make_unique<SaveNotice>(
          *save_, *daily_, translator_,
          read_shipped_text(p.assets, "assets/layouts/SaveNotice.json"), screens_.theme())) {
    check_languages(p.assets);
}

App::~App() = default;

Rules App::shipped_rules(platform::Assets& assets) {
    return parse_rules(read_shipped_object(assets, kSettingsFile), kSettingsFile);
}

void App::start() {
    change_screen("Splash");
    apply_pending();
    layout_now();
}

void App::apply_pending() {
    if (screens_.pending()) {
        pressed_ = nullptr;
        drag_target_ = nullptr;
        dragging_ = false;
        focus(nullptr);
        screens_.apply(platform.clock.now_us());
    }
    // Any step may have saved; the notice follows at once, on whichever screen is current.
    save_notice_->update(screen(), platform.clock.now_us());
}

void App::frame() {
    int64_t now = platform.clock.now_us();
    auto halted = [this] { return screens_.pending(); };
    app_timers_.advance(now, halted);
    apply_pending();
    connection_->poll();
    apply_pending();
    if (ui::Screen* s = screen()) {
        s->timers().advance(now, halted);
        apply_pending();
    }
    if (ui::Screen* s = screen()) {
        s->update();
        apply_pending();
    }
    if (ui::Screen* s = screen()) ui::advance_motions(s->root(), now);
    // The storage refused, or took again, what was already told kept: saving again tells the
    // player so, as the save's own notice does (and tries the storage once more).
    if (platform.files.take_storage_change().has_value()) {
        if (save_->file_exists()) save_->save();
        if (daily_->file_exists()) daily_->save();
    }
    layout_now();
}

void App::layout_now() {
    ui::Screen* s = screen();
    if (!s) return;
    bool rtl = translator_.right_to_left();
    s->root().walk([rtl](ui::Control& c) { c.mirrored = c.mirror_rtl && rtl; });
    FontMeasurer m(platform.fonts);
    ui::layout(s->root(), {0, 0, rules_.canvas.x, rules_.canvas.y}, m,
               [this](const ui::Control& c) { return shown_text(c); });
}

std::string App::shown_text(const ui::Control& c) const {
    if (c.kind == ui::Kind::TextField)
        return c.text.empty() && !c.placeholder.empty() ? translator_.tr(c.placeholder) : c.text;
    return c.translate ? translator_.tr(c.text, c.text_args) : c.text;
}

bool App::press(ui::Control& c) {
    if (!c.is_pressable() || !c.is_visible_in_tree()) return false;
    if (c.disabled) {
        if (auto refused = c.on_refused) refused();
        apply_pending();
        return false;
    }
    if (c.kind == ui::Kind::TextField) {
        focus(&c);
        return true;
    }
    // A press anywhere else puts the keyboard away.
    focus(nullptr);
    if (c.toggle_mode) c.pressed = !c.pressed;
    if (c.on_pressed) {
        // The handler may replace the screen; keep it alive until it returns.
        auto handler = c.on_pressed;
        handler();
    }
    apply_pending();
    return true;
}

void App::focus(ui::Control* field) {
    if (field == focused_) return;
    if (focused_) focused_->focused = false;
    focused_ = field;
    if (field) {
        field->focused = true;
        platform.text_input.start();
    } else {
        platform.text_input.stop();
    }
}

void App::text(const std::string& utf8) {
    if (focused_ && focused_->is_visible_in_tree() && !focused_->disabled)
        ui::append_to_field(*focused_, utf8);
}

void App::key(const std::string& name) {
    if (focused_ && focused_->is_visible_in_tree()) {
        if (name == "Backspace") {
            ui::erase_last_character(*focused_);
            return;
        }
        if (name == "Paste") {
            ui::append_to_field(*focused_, platform.clipboard.text());
            return;
        }
        // Letters go to the field; Escape first puts the keyboard away, as a phone's back does.
        if (name == "Escape") focus(nullptr);
        return;
    }
    if (ui::Screen* s = screen()) s->key(name);
    apply_pending();
}

ui::Control* App::hit(float x, float y) {
    ui::Screen* s = screen();
    return s ? hit_in(s->root(), x, y, false) : nullptr;
}

void App::pointer_down(float x, float y) {
    pressed_ = hit(x, y);
    down_x_ = x;
    down_y_ = y;
    dragging_ = false;
    drag_target_ = nullptr;
    if (ui::Screen* s = screen()) {
        // A drag may start on a tile inside a scrolling grid, or on the grid itself.
        std::vector<ui::Control*> grids;
        s->root().walk([&](ui::Control& c) {
            if (c.kind == ui::Kind::ScrollGrid && c.is_visible_in_tree() && c.rect.contains(x, y))
                grids.push_back(&c);
        });
        if (!grids.empty()) drag_target_ = grids.back();
        if (pressed_ && scroll_parent(pressed_)) drag_target_ = scroll_parent(pressed_);
    }
    if (drag_target_) scroll_start_ = drag_target_->scroll;
}

void App::pointer_move(float x, float y) {
    if (!drag_target_) return;
    float dy = y - down_y_;
    if (!dragging_ && std::fabs(dy) > rules_.drag_threshold) {
        dragging_ = true;
        pressed_ = nullptr;  // a drag is not a press
    }
    if (dragging_) {
        drag_target_->scroll = scroll_start_ - dy;
        layout_now();
    }
    (void)x;
}

void App::pointer_up(float x, float y) {
    ui::Control* target = pressed_;
    pressed_ = nullptr;
    drag_target_ = nullptr;
    if (dragging_) {
        dragging_ = false;
        return;
    }
    if (target && hit(x, y) == target) press(*target);
}

}  // namespace shell
