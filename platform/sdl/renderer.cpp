#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

constexpr float kButtonRadius = 32;
constexpr float kShadowDrop = 10, kShadowBlur = 30, kPressDrop = 4;
// The focus ring's bands, in canvas units: a gap's worth of dark, then light, then dark.
constexpr float kRingGap = 4, kRingBand = 4, kRingEdge = 4;

SDL_Color sdl(const ui::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_Color darker(SDL_Color c, float f) {
    return {static_cast<Uint8>(c.r * f), static_cast<Uint8>(c.g * f), static_cast<Uint8>(c.b * f),
            c.a};
}

// FNV-1a over whatever the frame shows.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    void color(const std::optional<ui::Color>& c) {
        ui::Color v = c.value_or(ui::Color{0, 0, 0, 0});
        uint8_t raw[5] = {v.r, v.g, v.b, v.a, static_cast<uint8_t>(c.has_value())};
        bytes(raw, sizeof raw);
    }
};

void hash_control(Hasher& h, ui::Control& c, const ui::ShownText& shown, const ui::Control* held) {
    if (!c.visible) return;
    h.value(static_cast<int>(c.kind));
    h.value(c.rect.x);
    h.value(c.rect.y);
    h.value(c.rect.w);
    h.value(c.rect.h);
    uint8_t flags[10] = {c.disabled,          c.flat, c.toggle_mode,
                         c.pressed,           c.clip, c.image_cover,
                         c.image_keep_aspect, c.wrap, static_cast<uint8_t>(&c == held),
                         c.focus_ring};
    h.bytes(flags, sizeof flags);
    h.value(static_cast<int>(c.text_align));
    if (c.kind == ui::Kind::Label || c.kind == ui::Kind::Button || c.kind == ui::Kind::TextField)
        h.text(shown(c));
    h.value(c.focused);
    h.value(c.bitmap_width);
    h.value(c.bitmap.size());
    if (!c.bitmap.empty()) h.bytes(c.bitmap.data(), c.bitmap.size());
    if (c.font) {
        h.text(c.font->file);
        h.value(c.font->size);
        h.value(c.text_scale);
    }
    h.text(c.image);
    h.value(c.nudge);
    h.value(c.zoom);
    h.value(c.opacity);
    h.color(c.tint);
    const ui::Style& s = c.style;
    for (auto* col : {&s.bg, &s.fg, &s.bg_pressed, &s.bg_disabled, &s.fg_disabled, &s.border,
                      &s.border_disabled, &s.shadow})
        h.color(*col);
    h.value(s.radius);
    h.value(s.border_width);
    h.text(s.nine_slice);
    h.value(s.slice);
    h.value(s.picture_radius);
    h.value(c.min_size.x);
    h.value(c.margin);
    h.value(c.children().size());
    for (auto& k : c.children())
        hash_control(h, *k, shown, held);
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) out = {a.x, a.y, 0, 0};
    return out;
}

}  // namespace

bool shows_a_window(const char* driver, const char* asked_for) {
    std::string d = driver ? driver : "";
    bool invisible = d == "offscreen" || d == "dummy" || d == "evdev";
    return !invisible || (asked_for && SDL_strcasecmp(asked_for, d.c_str()) == 0);
}

Renderer::Renderer(const Assets& assets, TtfFonts& fonts, ui::Vec2 canvas, const ui::Theme& theme,
                   WindowOptions o)
    : Renderer(assets, fonts, canvas, o) {
    use_theme(theme);
}

Renderer::Renderer(const Assets& assets, TtfFonts& fonts, ui::Vec2 canvas, WindowOptions o)
    : canvas_w_(canvas.x),
      canvas_h_(canvas.y),
      assets_(assets),
      icon_(o.icon ? o.icon : ""),
      fonts_(fonts) {
    if (o.width <= 0 || o.height <= 0) {
        o.width = static_cast<int>(canvas.x / 2);
        o.height = static_cast<int>(canvas.y / 2);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    // With no display SDL falls back to a driver that shows nothing, and the game would run
    // unseen for ever; such a driver is used only when asked for by name.
    if (!shows_a_window(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(
            "no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    IMG_Init(IMG_INIT_WEBP | IMG_INIT_PNG);
    window_ = SDL_CreateWindow(o.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    shapes_ = std::make_unique<ShapeBatch>(renderer_);
    update_view();
}

void Renderer::use_theme(const ui::Theme& theme) {
    bars_ = sdl(theme.colors.bars);
    label_text_ = sdl(theme.colors.label_text);
    button_text_ = sdl(theme.colors.button_text);
    button_face_ = sdl(theme.colors.button_face);
    textures_ = std::make_unique<TextureCache>(renderer_, assets_, fonts_, theme.pixel_art);
}

void Renderer::forget_textures() {
    textures_->clear();
    last_hash_ = 0;
}

void Renderer::set_window_icon() {
    auto bytes = icon_.empty() ? std::nullopt : assets_.read(icon_);
    if (!bytes) return;
    if (SDL_Surface* icon =
            IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

Renderer::~Renderer() {
    free_bitmaps();
    textures_.reset();
    shapes_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
}

void Renderer::update_view() {
    SDL_GetRendererOutputSize(renderer_, &out_w_, &out_h_);
    float s =
        std::min(static_cast<float>(out_w_) / canvas_w_, static_cast<float>(out_h_) / canvas_h_);
    view_.scale = s > 0 ? s : 1;
    view_.ox = std::floor((static_cast<float>(out_w_) - canvas_w_ * view_.scale) / 2);
    view_.oy = std::floor((static_cast<float>(out_h_) - canvas_h_ * view_.scale) / 2);
}

ui::Vec2 Renderer::to_canvas(float wx, float wy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float px = wx * static_cast<float>(out_w_) / static_cast<float>(std::max(ww, 1));
    float py = wy * static_cast<float>(out_h_) / static_cast<float>(std::max(wh, 1));
    return {(px - view_.ox) / view_.scale, (py - view_.oy) / view_.scale};
}

SDL_FRect Renderer::to_px(const ui::Rect& rect) const {
    ui::Rect r = rect;
    for (auto m = motions_.rbegin(); m != motions_.rend(); ++m)
        r = {m->cx + (r.x - m->cx) * m->zoom + m->dx, m->cy + (r.y - m->cy) * m->zoom + m->dy,
             r.w * m->zoom, r.h * m->zoom};
    return {view_.ox + r.x * view_.scale, view_.oy + r.y * view_.scale, r.w * view_.scale,
            r.h * view_.scale};
}

float Renderer::motion_zoom() const {
    float k = 1;
    for (auto& m : motions_)
        k *= m.zoom;
    return k;
}

uint64_t Renderer::hash_tree(ui::Control& root, const ui::ShownText& shown,
                             const ui::Control* held) const {
    Hasher h;
    h.value(out_w_);
    h.value(out_h_);
    hash_control(h, root, shown, held);
    return h.h | 1;  // never 0, which means "draw for sure"
}

bool Renderer::draw(ui::Control& root, const ui::ShownText& shown, const ui::Control* held) {
    update_view();
    uint64_t hash = hash_tree(root, shown, held);
    if (hash == last_hash_) return false;
    last_hash_ = hash;
    paint(root, shown, held);
    present();
    return true;
}

bool Renderer::save_png(ui::Control& root, const ui::ShownText& shown, const std::string& path) {
    update_view();
    paint(root, shown, nullptr);
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, out_w_, out_h_, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (shot) SDL_FreeSurface(shot);
    present();
    last_hash_ = 0;
    return ok;
}

void Renderer::present() {
    SDL_RenderPresent(renderer_);
    textures_->end_frame(screen_changed_);
    screen_changed_ = false;
    ++frames_drawn_;
}

void Renderer::paint(ui::Control& root, const ui::ShownText& shown, const ui::Control* held) {
    motions_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, bars_.r, bars_.g, bars_.b, bars_.a);
    SDL_RenderClear(renderer_);
    backdrop_ = nullptr;
    if (view_.ox > 0 || view_.oy > 0) draw_backdrop(root);
    SDL_Rect canvas{static_cast<int>(view_.ox), static_cast<int>(view_.oy),
                    static_cast<int>(std::ceil(canvas_w_ * view_.scale)),
                    static_cast<int>(std::ceil(canvas_h_ * view_.scale))};
    SDL_RenderSetClipRect(renderer_, &canvas);
    // A new screen's pictures decode side by side while the first of them is drawn.
    if (screen_changed_ || frames_drawn_ == 0) decode_images_ahead(root, shown);
    hidden_until_ = covering_picture(root, canvas);
    draw_control(root, shown, held, canvas);
    hidden_until_ = nullptr;
    draw_focus_ring(root);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (backdrop_) cover_bars(root, canvas);
}

void Renderer::cover_bars(ui::Control& root, const SDL_Rect& canvas) {
    std::vector<SDL_Rect> bars;
    if (canvas.y > 0) bars.push_back({0, 0, out_w_, canvas.y});
    if (canvas.y + canvas.h < out_h_)
        bars.push_back({0, canvas.y + canvas.h, out_w_, out_h_ - canvas.y - canvas.h});
    if (canvas.x > 0) bars.push_back({0, 0, canvas.x, out_h_});
    if (canvas.x + canvas.w < out_w_)
        bars.push_back({canvas.x + canvas.w, 0, out_w_ - canvas.x - canvas.w, out_h_});
    SDL_BlendMode mode;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (auto& k : root.children()) {
        if (!k->visible || k->place != ui::Place::Fill || !k->style.bg) continue;
        SDL_Color bg = sdl(*k->style.bg);
        if (bg.a == 0) continue;
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRects(renderer_, bars.data(), static_cast<int>(bars.size()));
    }
    SDL_SetRenderDrawBlendMode(renderer_, mode);
}

namespace {

bool still(const ui::Control& c) {
    return c.nudge.x == 0 && c.nudge.y == 0 && c.zoom == 1;
}

}  // namespace

// A window of another shape than the canvas (a 20:9 phone) leaves bars beside it: the
// screen's own colour and its full-screen picture reach into them, the picture covering the
// whole window, so the bars are the screen's ground and not plain stripes.
void Renderer::draw_backdrop(ui::Control& root) {
    if (!root.visible) return;
    if (root.style.bg) {
        SDL_Color bg = sdl(*root.style.bg);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderClear(renderer_);
    }
    if (root.children().empty()) return;
    ui::Control& first = *root.children().front();
    if (!first.visible || first.kind != ui::Kind::TextureRect || first.place != ui::Place::Fill ||
        !first.image_cover || first.image.empty() || !still(first))
        return;
    SDL_FRect whole{0, 0, static_cast<float>(out_w_), static_cast<float>(out_h_)};
    draw_image(first, whole, false, 255);
    backdrop_ = &first;
}

// The last picture in drawing order that no pixel of the canvas shows through: whatever is
// drawn before it is hidden, and a software renderer spends much of a frame filling those
// pixels twice (a screen's colour under its background picture).
const ui::Control* Renderer::covering_picture(ui::Control& root, const SDL_Rect& canvas) {
    const ui::Control* found = nullptr;
    auto covers = [&](ui::Control& c) {
        if (c.kind != ui::Kind::TextureRect || c.image.empty() || c.style.picture_radius > 0)
            return false;
        for (float m : c.margin)
            if (m != 0) return false;
        // Within `slack` pixels of containing the canvas.
        auto around = [&canvas](const SDL_FRect& d, float slack) {
            auto x = static_cast<float>(canvas.x), y = static_cast<float>(canvas.y);
            return d.x <= x + slack && d.y <= y + slack &&
                   d.x + d.w >= x + static_cast<float>(canvas.w) - slack &&
                   d.y + d.h >= y + static_cast<float>(canvas.h) - slack;
        };
        // A picture is drawn inside its rectangle, give or take the pixel it is snapped to,
        // so only a rectangle about the canvas's size is worth looking its texture up for.
        SDL_FRect r = to_px(c.rect);
        if (!around(r, 1)) return false;
        Placed p = place_image(c, r, false);
        return p.t && p.t->opaque && around(p.dst, 0);
    };
    // Under a moving or clipping control a picture may not be where its rectangle says.
    auto walk = [&](auto& self, ui::Control& c) -> void {
        if (!c.visible || !still(c)) return;
        if (covers(c)) found = &c;
        if (c.clip || c.kind == ui::Kind::ScrollGrid) return;
        for (auto& k : c.children())
            self(self, *k);
    };
    walk(walk, root);
    return found;
}

void Renderer::draw_control(ui::Control& c, const ui::ShownText& shown, const ui::Control* held,
                            const SDL_Rect& clip) {
    if (!c.visible) return;
    bool moves = c.nudge.x != 0 || c.nudge.y != 0 || c.zoom != 1;
    if (moves)
        motions_.push_back(
            {c.nudge.x, c.nudge.y, c.zoom, c.rect.x + c.rect.w / 2, c.rect.y + c.rect.h / 2});
    SDL_FRect r = to_px(c.rect);
    bool is_held = &c == held && !c.disabled;
    float s = view_.scale;
    if (&c == hidden_until_) hidden_until_ = nullptr;
    if (hidden_until_) {
        ++controls_hidden_;
    } else {
        draw_own(c, r, shown, is_held, s);
    }
    SDL_Rect inner = clip;
    bool clips = c.clip || c.kind == ui::Kind::ScrollGrid;
    if (clips) {
        SDL_Rect own{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                     static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
        inner = intersect(clip, own);
        SDL_RenderSetClipRect(renderer_, &inner);
    }
    for (auto& k : c.children())
        draw_control(*k, shown, held, inner);
    if (clips) SDL_RenderSetClipRect(renderer_, &clip);
    if (moves) motions_.pop_back();
}

// r may move: a held button's children are clipped to where it is drawn.
void Renderer::draw_own(ui::Control& c, SDL_FRect& r, const ui::ShownText& shown, bool is_held,
                        float s) {
    switch (c.kind) {
        case ui::Kind::Button: {
            bool pressed_look = is_held || (c.toggle_mode && c.pressed);
            if (!c.flat) draw_box(c, r, pressed_look);
            if (is_held && !c.flat) r.y += kPressDrop * s;
            std::string text = shown(c);
            if (!text.empty()) {
                SDL_Color fg = c.style.fg ? sdl(*c.style.fg) : button_text_;
                if (c.disabled)
                    fg = c.style.fg_disabled ? sdl(*c.style.fg_disabled)
                                             : SDL_Color{fg.r, fg.g, fg.b, 110};
                SDL_FRect area{r.x + (c.margin[0] + ui::kButtonPadX) * s,
                               r.y + (c.margin[1] + ui::kButtonPadY) * s,
                               r.w - (c.margin[0] + c.margin[2] + 2 * ui::kButtonPadX) * s,
                               r.h - (c.margin[1] + c.margin[3] + 2 * ui::kButtonPadY) * s};
                if (text == " ")
                    draw_space_mark(r, fg);
                else
                    draw_text(c, text, area, fg);
            } else if (!c.image.empty()) {
                SDL_FRect area{r.x + ui::kButtonPadX * s, r.y + ui::kButtonPadY * s,
                               r.w - 2 * ui::kButtonPadX * s, r.h - 2 * ui::kButtonPadY * s};
                draw_image(c, area, true, c.disabled ? 110 : 255);
            }
            break;
        }
        case ui::Kind::Label: {
            draw_box(c, r, false);
            std::string text = shown(c);
            if (!text.empty()) {
                SDL_FRect area{r.x + c.margin[0] * s, r.y + c.margin[1] * s,
                               r.w - (c.margin[0] + c.margin[2]) * s,
                               r.h - (c.margin[1] + c.margin[3]) * s};
                draw_text(c, text, area, c.style.fg ? sdl(*c.style.fg) : label_text_);
            }
            break;
        }
        case ui::Kind::TextureRect: {
            if (&c == backdrop_) break;  // already drawn across the whole window
            draw_box(c, r, false);
            // A margin frames the picture inside the control's own face.
            SDL_FRect area{r.x + c.margin[0] * s, r.y + c.margin[1] * s,
                           r.w - (c.margin[0] + c.margin[2]) * s,
                           r.h - (c.margin[1] + c.margin[3]) * s};
            if (!c.image.empty()) draw_image(c, area, false, 255);
            if (!c.bitmap.empty()) draw_bitmap(c, area);
            break;
        }
        case ui::Kind::TextField: {
            draw_box(c, r, false);
            // An empty field shows its placeholder dimmed; the one with the keyboard a caret.
            SDL_Color fg = c.style.fg ? sdl(*c.style.fg) : button_text_;
            if (c.text.empty()) fg.a = 120;
            std::string text = c.text.empty() && c.focused ? "" : shown(c);
            if (c.wrap) text = ui::breakable_field_text(text);
            if (c.focused) text += "|";
            SDL_FRect area{r.x + (c.margin[0] + ui::kButtonPadX) * s,
                           r.y + (c.margin[1] + ui::kButtonPadY) * s,
                           r.w - (c.margin[0] + c.margin[2] + 2 * ui::kButtonPadX) * s,
                           r.h - (c.margin[1] + c.margin[3] + 2 * ui::kButtonPadY) * s};
            if (c.max_lines <= 0) {
                draw_text(c, text, area, fg);
                break;
            }
            // Text taller than its lines scrolls: the last lines show, inside the box.
            SDL_Rect before{};
            bool clipped = SDL_RenderIsClipEnabled(renderer_);
            if (clipped) SDL_RenderGetClipRect(renderer_, &before);
            // From the first line shown down to the box's edge: no sliver of the line above.
            SDL_Rect own{static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
                         static_cast<int>(std::ceil(area.w)),
                         static_cast<int>(std::ceil(r.y + r.h - area.y))};
            SDL_Rect inside = clipped ? intersect(before, own) : own;
            SDL_RenderSetClipRect(renderer_, &inside);
            draw_text(c, text, area, fg, true);
            SDL_RenderSetClipRect(renderer_, clipped ? &before : nullptr);
            break;
        }
        default:
            draw_box(c, r, false);
            break;
    }
}

void Renderer::draw_focus_ring(ui::Control& root) {
    const ui::Control* on = nullptr;
    root.walk([&on](ui::Control& c) {
        if (c.focus_ring && c.is_visible_in_tree()) on = &c;
    });
    if (!on) return;
    // Dark, light, dark: one band of the three stands out against any background.
    float s = view_.scale;
    float radius = (on->style.radius >= 0 ? on->style.radius : kButtonRadius) * s;
    SDL_FRect r = to_px(on->rect);
    auto band = [&](float out, float width, SDL_Color colour) {
        SDL_FRect b{r.x - out * s, r.y - out * s, r.w + 2 * out * s, r.h + 2 * out * s};
        shapes_->ring(b, radius + out * s, width * s, colour);
    };
    band(kRingGap + 2 * kRingBand + kRingEdge, kRingEdge, {16, 16, 16, 255});
    band(kRingGap + 2 * kRingBand, 2 * kRingBand, {255, 255, 255, 255});
    band(kRingGap, kRingEdge, {16, 16, 16, 255});
}

void Renderer::draw_space_mark(const SDL_FRect& r, SDL_Color fg) {
    // A space is a letter of the surname too: a tile or slot holding one shows the gap mark
    // (a bracket open at the top), drawn the same in every face.
    float s = view_.scale * std::min(1.0f, r.w / (100 * view_.scale));
    float w = r.w * 0.5f, bar = 7 * s, rise = 22 * s;
    float x = r.x + (r.w - w) / 2, y = r.y + r.h * 0.62f;
    shapes_->fill({x, y, w, bar}, bar / 2, fg);
    shapes_->fill({x, y - rise, bar, rise + bar}, bar / 2, fg);
    shapes_->fill({x + w - bar, y - rise, bar, rise + bar}, bar / 2, fg);
}

void Renderer::draw_box(const ui::Control& c, const SDL_FRect& r, bool pressed_look) {
    const ui::Style& st = c.style;
    bool button = c.kind == ui::Kind::Button;
    if (!st.nine_slice.empty()) {
        draw_nine_slice(st.nine_slice, st.slice, r);
        return;
    }
    if (!st.bg && !button) return;
    float s = view_.scale;
    SDL_Color bg = st.bg ? sdl(*st.bg) : button_face_;
    if (button && c.disabled)
        bg = st.bg_disabled ? sdl(*st.bg_disabled) : SDL_Color{bg.r, bg.g, bg.b, 90};
    else if (pressed_look)
        bg = st.bg_pressed ? sdl(*st.bg_pressed) : darker(bg, 0.85f);
    float radius = (st.radius >= 0 ? st.radius : (button ? kButtonRadius : 0)) * s;
    SDL_FRect face = r;
    bool held_down = pressed_look && button && !c.toggle_mode;
    if (held_down) face.y += kPressDrop * s;
    if (st.shadow && !(button && c.disabled)) {
        float drop = (held_down ? kShadowDrop - kPressDrop : kShadowDrop) * s;
        SDL_FRect sh{r.x, r.y + drop, r.w, r.h};
        shapes_->shadow(sh, radius, kShadowBlur * s, sdl(*st.shadow));
    }
    float bw = st.border_width > 0 && st.border ? st.border_width * s : 0;
    if (bw > 0) {
        SDL_FRect inner{face.x + bw, face.y + bw, face.w - 2 * bw, face.h - 2 * bw};
        shapes_->fill(inner, std::max(0.0f, radius - bw), bg);
        // A disabled look may bring its own border colour (the flat look of a revealed slot).
        const auto& border =
            button && c.disabled && st.border_disabled ? st.border_disabled : st.border;
        shapes_->ring(face, radius, bw, sdl(*border));
    } else {
        shapes_->fill(face, radius, bg);
    }
}

namespace {
// Room kept free at the canvas' left and right edges for text scaled down to fit.
constexpr float kEdgeMargin = 24;
}  // namespace

void Renderer::draw_text(const ui::Control& c, const std::string& text, const SDL_FRect& area,
                         SDL_Color fg, bool last_lines) {
    if (!c.font || c.font->file.empty()) return;
    // The same wrap width the layout measured with, so the lines match their room.
    float wrap = c.wrap ? std::max(0.0f, c.min_size.x - c.margin[0] - c.margin[2] -
                                             (c.kind != ui::Kind::Label ? 2 * ui::kButtonPadX : 0))
                        : 0;
    const Texture& t = textures_->text(ui::drawn_font(c), text, wrap, c.text_align, view_.scale,
                                       last_lines ? c.max_lines : 0);
    if (!t.tex) return;
    if (c.tint) fg = sdl(*c.tint);
    fg.a = static_cast<Uint8>(static_cast<float>(fg.a) * std::clamp(c.opacity, 0.0f, 1.0f));
    float zoom = motion_zoom();
    float w = static_cast<float>(t.w) * zoom, h = static_cast<float>(t.h) * zoom;
    float ink_h = static_cast<float>(t.th) * zoom, ink_above = static_cast<float>(t.above) * zoom;
    // A caption wider than its room, or than the canvas (a long title in a wide script),
    // is scaled down to fit rather than cut off at the screen's edges.
    float canvas_w = (canvas_w_ - 2 * kEdgeMargin) * view_.scale * zoom;
    float room = std::min(area.w > 0 ? area.w : canvas_w, canvas_w);
    if (w > room && room > 0) {
        float k = room / w;
        w *= k;
        h *= k;
        ink_h *= k;
        ink_above *= k;
    }
    ui::Align align = c.text_align;
    // Right-to-left text begins at the right.
    if (t.rtl && align == ui::Align::Begin)
        align = ui::Align::End;
    else if (t.rtl && align == ui::Align::End)
        align = ui::Align::Begin;
    float x = area.x;
    if (align == ui::Align::Center || align == ui::Align::Fill)
        x += (area.w - w) / 2;
    else if (align == ui::Align::End)
        x += area.w - w;
    // The lines' box is centred; ink beyond it is drawn beyond it. Lines taller than the box
    // end at its bottom instead.
    float y = area.y + (last_lines && h > area.h ? area.h - h : (area.h - h) / 2) - ink_above;
    // Whole pixels keep the glyphs as sharp as they were rendered.
    SDL_FRect dst{std::round(x), std::round(y), w, ink_h};
    SDL_SetTextureColorMod(t.tex, fg.r, fg.g, fg.b);
    SDL_SetTextureAlphaMod(t.tex, fg.a);
    SDL_RenderCopyF(renderer_, t.tex, nullptr, &dst);
}

namespace {

// From an image's own pixels to the output's, per axis, as draw_image places it in r.
SDL_FPoint image_scale(bool fit_only, bool cover, bool keep_aspect, const SDL_FRect& r,
                       float view_scale, float iw, float ih) {
    float k = fit_only      ? std::min({r.w / iw, r.h / ih, view_scale})
              : cover       ? std::max(r.w / iw, r.h / ih)
              : keep_aspect ? std::min(r.w / iw, r.h / ih)
                            : 0;
    return k > 0 ? SDL_FPoint{k, k} : SDL_FPoint{r.w / iw, r.h / ih};
}

// The output pixels the whole image covers, for the texture cache; holds copies only, so
// a worker may call it.
TextureCache::DrawnSize drawn_size_of(const ui::Control& c, const SDL_FRect& r, bool fit_only,
                                      float view_scale) {
    return [fit_only, cover = c.image_cover, keep = c.image_keep_aspect, r, view_scale](float iw,
                                                                                        float ih) {
        SDL_FPoint k = image_scale(fit_only, cover, keep, r, view_scale, iw, ih);
        return SDL_FPoint{iw * k.x, ih * k.y};
    };
}

}  // namespace

void Renderer::decode_images_ahead(const ui::Control& c, const ui::ShownText& shown) {
    if (!c.visible) return;
    SDL_FRect r = to_px(c.rect);
    float s = view_.scale;
    if (!c.image.empty() && c.kind == ui::Kind::TextureRect && r.w > 0 && r.h > 0) {
        textures_->decode_ahead(c.image, drawn_size_of(c, r, false, s));
    } else if (!c.image.empty() && c.kind == ui::Kind::Button && shown(c).empty()) {
        // The icon's room, as draw_control gives it.
        SDL_FRect area{r.x + ui::kButtonPadX * s, r.y + ui::kButtonPadY * s,
                       r.w - 2 * ui::kButtonPadX * s, r.h - 2 * ui::kButtonPadY * s};
        if (area.w > 0 && area.h > 0)
            textures_->decode_ahead(c.image, drawn_size_of(c, area, true, s));
    }
    for (auto& k : c.children())
        decode_images_ahead(*k, shown);
}

void Renderer::draw_bitmap(const ui::Control& c, const SDL_FRect& r) {
    int w = c.bitmap_width;
    if (w <= 0 || c.bitmap.size() % static_cast<size_t>(w) != 0) return;
    int h = static_cast<int>(c.bitmap.size() / static_cast<size_t>(w));
    Hasher key;
    key.value(w);
    key.bytes(c.bitmap.data(), c.bitmap.size());
    SDL_Texture*& tex = bitmaps_[key.h];
    if (!tex) {
        std::vector<Uint32> pixels(c.bitmap.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = c.bitmap[i] ? 0xFF000000u : 0xFFFFFFFFu;
        tex =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex) return;
        SDL_UpdateTexture(tex, nullptr, pixels.data(), w * 4);
        // Modules stay crisp squares at any scale.
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    // Whole output pixels per module, centred, so no module is drawn wider than another.
    float side = std::min(r.w, r.h);
    float module = std::max(1.0f, std::floor(side / static_cast<float>(std::max(w, h))));
    SDL_FRect dst{std::round(r.x + (r.w - module * w) / 2),
                  std::round(r.y + (r.h - module * h) / 2), module * w, module * h};
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void Renderer::free_bitmaps() {
    for (auto& [k, t] : bitmaps_)
        if (t) SDL_DestroyTexture(t);
    bitmaps_.clear();
}

Renderer::Placed Renderer::place_image(const ui::Control& c, const SDL_FRect& r, bool fit_only) {
    Placed p;
    if (r.w <= 0 || r.h <= 0) return p;
    const Texture& t = textures_->image(c.image, drawn_size_of(c, r, fit_only, view_.scale));
    if (!t.tex || t.w == 0 || t.h == 0) return p;
    p.t = &t;
    float iw = static_cast<float>(t.w), ih = static_cast<float>(t.h);
    SDL_FPoint k =
        image_scale(fit_only, c.image_cover, c.image_keep_aspect, r, view_.scale, iw, ih);
    p.dst = r;
    p.src = {0, 0, t.w, t.h};
    if (fit_only || (c.image_keep_aspect && !c.image_cover)) {
        // A button's icon never larger than it was drawn nor than its room; kept-aspect
        // pictures as large as their room allows; both centred.
        p.dst = {r.x + (r.w - iw * k.x) / 2, r.y + (r.h - ih * k.y) / 2, iw * k.x, ih * k.y};
    } else if (c.image_cover) {
        int sw = static_cast<int>(std::lround(r.w / k.x)),
            sh = static_cast<int>(std::lround(r.h / k.y));
        p.src = {(t.w - sw) / 2, (t.h - sh) / 2, sw, sh};
    }
    if (t.tw != t.w || t.th != t.h) {
        // Loaded at the size it is drawn: in the texture's pixels, drawn pixel for pixel.
        float fx = static_cast<float>(t.tw) / iw, fy = static_cast<float>(t.th) / ih;
        SDL_Rect& src = p.src;
        SDL_FRect& dst = p.dst;
        src = {static_cast<int>(std::lround(static_cast<float>(src.x) * fx)),
               static_cast<int>(std::lround(static_cast<float>(src.y) * fy)),
               static_cast<int>(std::lround(static_cast<float>(src.w) * fx)),
               static_cast<int>(std::lround(static_cast<float>(src.h) * fy))};
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
        if (std::abs(dst.w - static_cast<float>(src.w)) < 1) dst.w = static_cast<float>(src.w);
        if (std::abs(dst.h - static_cast<float>(src.h)) < 1) dst.h = static_cast<float>(src.h);
    }
    return p;
}

void Renderer::draw_image(const ui::Control& c, const SDL_FRect& r, bool fit_only, Uint8 alpha) {
    Placed p = place_image(c, r, fit_only);
    if (!p.t) return;
    const Texture& t = *p.t;
    float radius = c.style.picture_radius * view_.scale;
    if (radius > 0) {
        // A rounded picture is cut to its corners, so it never pokes out of its frame.
        SDL_SetTextureAlphaMod(t.tex, 255);
        SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
        shapes_->picture(p.dst, std::min(radius, std::min(p.dst.w, p.dst.h) / 2), t.tex, p.src,
                         t.tw, t.th, alpha);
        return;
    }
    SDL_SetTextureAlphaMod(t.tex, alpha);
    // Blending an opaque picture gives its own pixels; a software renderer fills them faster
    // without.
    SDL_SetTextureBlendMode(t.tex,
                            t.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, t.tex, &p.src, &p.dst);
}

void Renderer::draw_nine_slice(const std::string& path, float slice, const SDL_FRect& r) {
    const Texture& t = textures_->image(path);
    if (!t.tex) return;
    int e = std::clamp(static_cast<int>(slice), 0, std::min(t.w, t.h) / 2);
    float d = std::min({static_cast<float>(e) * view_.scale, r.w / 2, r.h / 2});
    int sx[4] = {0, e, t.w - e, t.w}, sy[4] = {0, e, t.h - e, t.h};
    float dx[4] = {r.x, r.x + d, r.x + r.w - d, r.x + r.w},
          dy[4] = {r.y, r.y + d, r.y + r.h - d, r.y + r.h};
    SDL_SetTextureAlphaMod(t.tex, 255);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SDL_Rect src{sx[j], sy[i], sx[j + 1] - sx[j], sy[i + 1] - sy[i]};
            SDL_FRect dst{dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]};
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0)
                SDL_RenderCopyF(renderer_, t.tex, &src, &dst);
        }
}

}  // namespace platform
