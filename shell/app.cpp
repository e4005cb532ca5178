/*
 * Builds the game's services from shipped data, drives the current screen frame by frame and
 * routes pointer, key and text input to it. A screen change waits in screens_ until apply_pending
 * carries it out, after the handler that asked for it has returned, and pointers into the old
 * screen are dropped first. Keyboard play moves a ring from control to control, separate from the
 * focus of a text field. Hit tests and ring moves rely on the rectangles of the last layout, so
 * layout_now is run again where controls may have moved.
 */
#include "shell/app.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/focus.h"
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
    // A missing, empty or mixed list throws, and as the constructor makes this check, the app is
    // then not built.
    auto offered = j.find("offered");
    if (offered == j.end() || !offered->is_array() || offered->empty() ||
        !std::all_of(offered->begin(), offered->end(),
                     [](const nlohmann::json& c) { return c.is_string(); }))
        throw ShippedDataError(std::string(kLanguagesFile) +
                               ": offered is not a list of language codes");
}

ui::Theme load_theme(platform::Assets& assets) {
    std::string text = read_shipped_text(assets, kThemeFile);
    // Parse errors are rethrown with the file's name in front, so the message tells which shipped
    // file failed.
    try {
        return ui::parse_theme(text);
    } catch (const std::exception& e) {
        throw ShippedDataError(std::string(kThemeFile) + ": " + e.what());
    }
}

std::string probe_url(const nlohmann::json& settings) {
    // The tests run in this order because each makes the next one valid: the entry exists, is an
    // object, has a url, and the url is a string.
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

// Children are tried before their parent and the last child first, so at one point the innermost,
// latest control wins. A hidden control takes its whole subtree out; a clipping one cuts off
// children outside its rectangle, while others let children be hit beyond their edges.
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

// The search starts at the control itself, so a grid is its own scroll parent; null gives null.
ui::Control* scroll_parent(ui::Control* c) {
    for (; c; c = c->parent())
        if (c->kind == ui::Kind::ScrollGrid) return c;
    return nullptr;
}

}  // namespace

// Members are built in the order the class declares them, not the order of this list. What reads
// settings_, such as rules_, the font table and the probe's address, must be declared after it,
// and the save notice after the stores, translator and screens it takes.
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
              // A missing layout throws instead of giving an empty screen.
              if (!text) throw ui::LayoutError("no layout for screen " + name);
              return *text;
          },
          load_theme(p.assets)),
      options_(p.files, p.console, p.control.prefers_reduced_motion()),
      services_{p,        rules_,  translator_,  *save_,   *daily_,  audio_,
                *locale_, global_, *connection_, screens_, options_, announcements_},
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
    // The options come first because the layout below uses their text scale. The pending screen is
    // applied and laid out at once, so input that arrives before the first frame finds controls in
    // place.
    options_.load();
    change_screen("Splash");
    apply_pending();
    layout_now();
}

void App::apply_pending() {
    // Pointers into the old screen are cleared while it still exists; focus(nullptr) in particular
    // writes to the focused field, so it cannot wait until after apply.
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
    // One reading of the clock serves timers and motions, so they agree on the time of this frame.
    int64_t now = platform.clock.now_us();
    auto halted = [this] { return screens_.pending(); };
    app_timers_.advance(now, halted);
    apply_pending();
    connection_->poll();
    apply_pending();
    // The screen is asked for again after each step, since apply_pending may have replaced it and
    // a pointer kept from before could dangle.
    if (ui::Screen* s = screen()) {
        s->timers().advance(now, halted);
        apply_pending();
    }
    if (ui::Screen* s = screen()) {
        s->update();
        apply_pending();
    }
    if (ui::Screen* s = screen()) ui::advance_motions(s->root(), now, options_.reduced_motion());
    // The storage refused, or took again, what was already told kept: saving again tells the
    // player so, as the save's own notice does (and tries the storage once more).
    if (platform.files.take_storage_change().has_value()) {
        // Only a store that already has a file is saved again, so a storage change alone does not
        // start a new record.
        if (save_->file_exists()) save_->save();
        if (daily_->file_exists()) daily_->save();
    }
    layout_now();
    keep_ring_reachable();
    if (ui::Screen* s = screen(); s && listening_) {
        // A screen is new when its address differs from the last one heard, which makes watch
        // forget the old lines.
        announcements_.watch(s->root(), s != heard_screen_);
        heard_screen_ = s;
    }
}

void App::layout_now() {
    ui::Screen* s = screen();
    if (!s) return;
    bool rtl = translator_.right_to_left();
    float text_scale = options_.text_scale();
    // Set before every layout, so a new text size or reading direction shows at the next frame
    // without rebuilding the screen.
    s->root().walk([rtl, text_scale](ui::Control& c) {
        c.mirrored = c.mirror_rtl && rtl;
        c.text_scale = text_scale;
    });
    FontMeasurer m(platform.fonts);
    // Measures the words as shown, after translation, because a key and its translation differ in
    // width.
    ui::layout(s->root(), {0, 0, rules_.canvas.x, rules_.canvas.y}, m,
               [this](const ui::Control& c) { return shown_text(c); });
}

std::string App::shown_text(const ui::Control& c) const {
    // What the player typed in a field is never translated; only the placeholder of an empty field
    // is.
    if (c.kind == ui::Kind::TextField)
        return c.text.empty() && !c.placeholder.empty() ? translator_.tr(c.placeholder) : c.text;
    return c.translate ? translator_.tr(c.text, c.text_args) : c.text;
}

bool App::press(ui::Control& c) {
    // True means the press was accepted. A disabled control runs its refusal handler but still
    // gives false.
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
    // Flipped before the handler runs, so the handler sees the new state.
    if (c.toggle_mode) c.pressed = !c.pressed;
    if (c.on_pressed) {
        // The handler may replace the screen; keep it alive until it returns.
        auto handler = c.on_pressed;
        handler();
    }
    // The control may be gone with its screen after this, so it must not be used below.
    apply_pending();
    return true;
}

void App::focus(ui::Control* field) {
    // Leaving early when nothing changes avoids starting or stopping the platform's text input
    // again.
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
    // Keys are offered in turn to the ring, the focused field and the screen, and the first to
    // take one ends the search. Tab leaves a field before the ring is tried.
    bool tab = name == "Tab" || name == "Shift+Tab";
    if (focused_ && focused_->is_visible_in_tree() && tab) focus(nullptr);
    if (!typing()) {
        if (move_ring(name)) return;
        // When the ring has nothing to press, Enter and Space go on, so a puzzle screen can still
        // use them.
        if ((name == "Enter" || name == "Space") && press_ring()) return;
    }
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
        // Other keys stop here while a field has the focus; otherwise a typed letter would also
        // press a tile on the board.
        return;
    }
    if (ui::Screen* s = screen()) s->key(name);
    apply_pending();
}

// Gives true for a moving key even when nothing can move, so such a key does not reach the screen.
bool App::move_ring(const std::string& name) {
    static const std::pair<const char*, ui::FocusMove> kMoves[] = {
        {"Tab", ui::FocusMove::Next},  {"Shift+Tab", ui::FocusMove::Previous},
        {"Up", ui::FocusMove::Up},     {"Down", ui::FocusMove::Down},
        {"Left", ui::FocusMove::Left}, {"Right", ui::FocusMove::Right},
    };
    auto found = std::find_if(std::begin(kMoves), std::end(kMoves),
                              [&name](const auto& m) { return name == m.first; });
    if (found == std::end(kMoves)) return false;
    ui::Screen* s = screen();
    if (!s) return true;
    // Laid out first so that the order and the step work from where controls are now, and again
    // after scrolling because that shifts them.
    layout_now();
    bool rtl = translator_.right_to_left();
    std::vector<ui::Control*> order = ui::focusable_controls(s->root());
    ui::sort_reading_order(order, rtl);
    ui::Control* from = ui::ring_holder(s->root());
    // The first key shows the ring where the reading starts, unless it is already shown.
    ui::Control* to = ring_shown_ || !from
                          ? ui::focus_step(order, ring_shown_ ? from : nullptr, found->second, rtl)
                          : from;
    ring_shown_ = true;
    if (from) from->focus_ring = false;
    if (!to) return true;
    to->focus_ring = true;
    // Remembered as the place to fall back on if this control later goes away.
    ring_index_ = static_cast<size_t>(std::find(order.begin(), order.end(), to) - order.begin());
    ui::scroll_into_view(*to);
    layout_now();
    return true;
}

void App::ring_to(ui::Control& control) {
    ui::Screen* s = screen();
    if (!s) return;
    if (ui::Control* on = ui::ring_holder(s->root())) on->focus_ring = false;
    control.focus_ring = true;
    ring_shown_ = true;
    ui::scroll_into_view(control);
    layout_now();
    // Records what is on show now, so that these controls do not count as newly arrived when the
    // ring next has to find a place.
    ring_order_ = ui::focusable_controls(s->root());
    ui::sort_reading_order(ring_order_, translator_.right_to_left());
    auto at = std::find(ring_order_.begin(), ring_order_.end(), &control);
    ring_index_ = at == ring_order_.end() ? 0 : static_cast<size_t>(at - ring_order_.begin());
}

// Gives false when the ring is hidden, held by nothing, or held by a control that can no longer
// take it, and the key then goes on to the screen. Once a press is tried the result is true, even
// if the control refused it.
bool App::press_ring() {
    ui::Screen* s = screen();
    if (!ring_shown_ || !s) return false;
    ui::Control* on = ui::ring_holder(s->root());
    if (!on) return false;
    std::vector<ui::Control*> order = ui::focusable_controls(s->root());
    if (std::find(order.begin(), order.end(), on) == order.end()) return false;
    press(*on);
    // The press may have moved, removed or replaced controls, so layout and ring are brought up to
    // date here without waiting for the next frame.
    layout_now();
    keep_ring_reachable();
    return true;
}

void App::keep_ring_reachable() {
    ui::Screen* s = screen();
    if (!ring_shown_ || !s) return;
    std::vector<ui::Control*> order = ui::focusable_controls(s->root());
    ui::Control* on = ui::ring_holder(s->root());
    // A ring whose control can still take it is left where it is, even if other controls have
    // arrived.
    bool stays = on && std::find(order.begin(), order.end(), on) != order.end();
    if (!stays && on) on->focus_ring = false;
    // With nothing to hold it the ring is taken off but ring_shown_ stays set, so it returns once
    // controls appear.
    if (!stays && !order.empty()) {
        ui::sort_reading_order(order, translator_.right_to_left());
        // Where controls came (another screen, a panel opened) the ring goes to the first of
        // them; where the ring's control only went (a tile placed) it stays at that place.
        auto arrived = std::find_if(order.begin(), order.end(), [&](auto* c) {
            return std::find(ring_order_.begin(), ring_order_.end(), c) == ring_order_.end();
        });
        // Suppose the ring was at place 5 of six tiles counted from 0 and that tile went: five
        // remain, none new, and min(5, 4) puts it on the last. At place 2 it would stay at 2, now
        // the next tile.
        size_t at = arrived != order.end() || !on
                        ? static_cast<size_t>(arrived == order.end() ? 0 : arrived - order.begin())
                        : std::min(ring_index_, order.size() - 1);
        order[at]->focus_ring = true;
        ring_index_ = at;
        ui::scroll_into_view(*order[at]);
        layout_now();
    }
    // Compared by address only, never followed: what is gone is simply not found again.
    ring_order_ = std::move(order);
}

ui::Control* App::hit(float x, float y) {
    ui::Screen* s = screen();
    return s ? hit_in(s->root(), x, y, false) : nullptr;
}

void App::pointer_down(float x, float y) {
    // A pointer puts the ring away until a moving key is used again.
    if (ring_shown_) {
        ring_shown_ = false;
        if (ui::Screen* s = screen())
            if (ui::Control* on = ui::ring_holder(s->root())) on->focus_ring = false;
    }
    // Only remembered here; the press itself waits for pointer_up, as this may still turn into a
    // drag.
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
        // Of several grids under the point the last one walked is taken, unless the pressed
        // control has a grid of its own, which then wins.
        if (!grids.empty()) drag_target_ = grids.back();
        if (pressed_ && scroll_parent(pressed_)) drag_target_ = scroll_parent(pressed_);
    }
    if (drag_target_) scroll_start_ = drag_target_->scroll;
}

void App::pointer_move(float x, float y) {
    if (!drag_target_) return;
    float dy = y - down_y_;
    // With a threshold of 10, a move of 10 is still a press and 11 starts a drag. Once begun, it
    // stays a drag even if the pointer comes back.
    if (!dragging_ && std::fabs(dy) > rules_.drag_threshold) {
        dragging_ = true;
        pressed_ = nullptr;  // a drag is not a press
    }
    if (dragging_) {
        // Counted from the scroll at pointer_down, not step by step, so moves do not add up
        // errors: from 100, a pointer 30 higher gives 130.
        drag_target_->scroll = scroll_start_ - dy;
        layout_now();
    }
    (void)x;
}

void App::pointer_up(float x, float y) {
    // Taken and cleared before the press, because the handler may replace the screen these
    // pointers belong to.
    ui::Control* target = pressed_;
    pressed_ = nullptr;
    drag_target_ = nullptr;
    if (dragging_) {
        dragging_ = false;
        return;
    }
    // The release must land on the control first touched, so sliding off it before letting go
    // cancels the press.
    if (target && hit(x, y) == target) press(*target);
}

// Ends the gesture without a press; scrolling already done by a drag stays.
void App::pointer_cancel() {
    pressed_ = nullptr;
    drag_target_ = nullptr;
    dragging_ = false;
}

}  // namespace shell
