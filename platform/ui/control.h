#pragma once
// The retained tree of named controls that every screen is made of. Pure data and
// tree operations: the SDL renderer draws it, the layout engine places it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text_args.h"

namespace ui {

enum class Kind {
    Control,      // plain container; children placed by pos/size or fill
    Label,        // text
    Button,       // text and/or image; pressable
    TextureRect,  // image
    VBox,
    HBox,
    Grid,        // fixed number of columns
    ScrollGrid,  // a Grid in a viewport that scrolls vertically by dragging
    Center,
    Margin,
    Panel,      // colour or nine-slice image behind its children
    TextField,  // one line of typed or pasted text; a press gives it the keyboard
};

const char* kind_name(Kind k);

class Control;
// Appends typed or pasted text to a text field: whole characters only, no control characters,
// and nothing past the field's max_length.
// A wrapped field's text as it is laid out and drawn: long runs without a space (a code
// pasted without its groups) may break anywhere, at a zero-width space every few characters.
std::string breakable_field_text(std::string_view text);
void append_to_field(Control& field, std::string_view text);
// Takes back the field's last character, however many bytes it has.
void erase_last_character(Control& field);
std::optional<Kind> kind_from_name(std::string_view name);

struct Vec2 {
    float x = 0, y = 0;
};
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const {
        return px >= x && py >= y && px < x + w && py < y + h;
    }
};

struct Color {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color&) const = default;
};
// "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
std::optional<Color> parse_color(std::string_view text);

// A face and size, shared by pointer so that one change reaches every holder.
struct Font {
    std::string file;
    int size = 0;
};

// Where a control sits relative to its parent when it is not part of the parent's flow.
enum class Place {
    Flow,
    Fill,
    Center,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
    BottomCenter,
    TopCenter
};
std::optional<Place> place_from_name(std::string_view name);

enum class Align { Begin, Center, End, Fill };
std::optional<Align> align_from_name(std::string_view name);

// A short movement a control plays over its laid-out place; the layout never sees it.
enum class Motion { None, Shake, Pulse, Rise };

struct MotionState {
    Motion kind = Motion::None;
    int64_t start_us = 0, length_us = 0;
    std::optional<Color> tint;  // text colour while it plays
};

// Looks of a control; unset values fall back to the theme.
struct Style {
    std::optional<Color> bg, fg, bg_pressed, bg_disabled, fg_disabled, border, border_disabled,
        shadow;
    float radius = -1;
    float border_width = -1;
    float picture_radius = 0;  // the picture is cut to these rounded corners
    std::string nine_slice;    // image drawn stretched behind a Panel or Button
    float slice = 0;           // corner size of the nine-slice in image pixels
};

class Control {
  public:
    Control(Kind kind, std::string name) : kind(kind), name(std::move(name)) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const Kind kind;
    std::string name;

    // Tree.
    Control* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
    Control& add(std::unique_ptr<Control> child);
    Control& add(Kind kind, std::string name);
    // Inserts before the child at index (clamped).
    Control& insert(size_t index, std::unique_ptr<Control> child);
    // Destroys the child and everything below it.
    void remove(Control& child);
    void clear_children();
    // First descendant with this name (depth first), or null.
    Control* find(std::string_view name);
    void find_all(std::string_view name, std::vector<Control*>& out);
    // Calls f on this control and every descendant.
    void walk(const std::function<void(Control&)>& f);

    // State.
    bool visible = true;
    bool disabled = false;
    bool flat = false;         // drawn without a background
    bool toggle_mode = false;  // two-state button
    bool pressed = false;      // the two-state button's state
    bool clip = false;         // children are clipped to this control's rect
    bool keep_room = false;    // while hidden it still takes its place, so nothing else moves
    bool mirror_rtl = false;   // an HBox whose order turns round in a right-to-left language
    bool mirrored = false;     // set from mirror_rtl and the language in use
    bool is_visible_in_tree() const;
    bool is_pressable() const { return kind == Kind::Button || kind == Kind::TextField; }
    bool focused = false;     // the text field that takes typed text
    bool focus_ring = false;  // the keyboard's ring is on this control

    // Content.
    std::string text;
    bool translate = true;  // text is looked up in the translation table when shown
    TextArgs text_args;     // the named values the translated text is filled with
    // What a screen reader hears instead of the text, where the text is made to be seen (marks
    // standing for words); empty: the text.
    std::string spoken;
    std::shared_ptr<Font> font;
    std::string image;  // "assets/pics/x.webp" or "pg.zip:100.webp"; "" = none
    bool image_keep_aspect = true;
    bool image_cover = false;  // scale to fill, cropping, instead of fitting inside
    Align text_align = Align::Center;
    bool wrap = false;  // break the text into lines at the control's width
    Style style;
    // A picture given as square modules, dark where non-zero, row by row (a QR code).
    std::vector<uint8_t> bitmap;
    int bitmap_width = 0;
    // TextField: shown, translated, while the field is empty; most characters it takes.
    std::string placeholder;
    size_t max_length = 0;
    // Wrapped text: the most lines the control grows to; a field shows its last ones, where
    // typing goes on. 0: as many as the text needs.
    int max_lines = 0;

    // Layout.
    float text_scale = 1;  // the player's text size, set on every control before layout
    Vec2 min_size;
    std::optional<Vec2> pos;  // inside a plain Control parent
    std::optional<Vec2> size;
    // The least a vertical box may give it when the box runs out of room; both sides shrink
    // together, so a square picture stays square.
    std::optional<Vec2> shrink_to;
    Place place = Place::Flow;
    Vec2 offset;  // nudges a placed control
    bool expand_h = false, expand_v = false;
    Align cross = Align::Fill;   // how a box child fills the cross axis
    Align align = Align::Begin;  // how a box packs children when none expands
    float separation = 0;
    int columns = 1;
    float margin[4] = {0, 0, 0, 0};  // left, top, right, bottom
    float scroll = 0;                // ScrollGrid's vertical offset

    // Computed by the layout engine, in canvas units.
    Rect rect;
    Vec2 content_size;  // ScrollGrid: the grid's full height lives here

    // What a motion shows now, set each frame by advance_motions: drawn offset, scale about
    // the centre, opacity and text colour.
    MotionState motion;
    Vec2 nudge;
    float zoom = 1, opacity = 1;
    std::optional<Color> tint;

    // Fired when a press is released inside the control.
    std::function<void()> on_pressed;
    // Fired instead when the control is disabled, so a refused press can show why.
    std::function<void()> on_refused;

  private:
    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> children_;
};

// Text this size (canvas units, 28 CSS px on a phone) is large already: a larger text size
// grows smaller text up to it and leaves larger text (titles, the board's letters) as it is.
inline constexpr int kLargeTextSize = 84;

// The face and size a control's text is measured and drawn in: its font at the player's text
// size. The control must have a font.
inline Font drawn_font(const Control& c) {
    int size = c.font->size;
    int grown = static_cast<int>(static_cast<float>(size) * c.text_scale + 0.5f);
    return {c.font->file, std::max(size, std::min(grown, kLargeTextSize))};
}

}  // namespace ui
