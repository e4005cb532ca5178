#include "platform/ui/control.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/utf8_text.h"

namespace ui {

namespace {

constexpr std::array<std::pair<Kind, const char*>, 12> kKinds{{
    {Kind::Control, "Control"},
    {Kind::Label, "Label"},
    {Kind::Button, "Button"},
    {Kind::TextureRect, "TextureRect"},
    {Kind::VBox, "VBox"},
    {Kind::HBox, "HBox"},
    {Kind::Grid, "Grid"},
    {Kind::ScrollGrid, "ScrollGrid"},
    {Kind::Center, "Center"},
    {Kind::Margin, "Margin"},
    {Kind::Panel, "Panel"},
    {Kind::TextField, "TextField"},
}};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const char* kind_name(Kind k) {
    for (auto& [kind, name] : kKinds)
        if (kind == k) return name;
    return "Control";
}

std::optional<Kind> kind_from_name(std::string_view name) {
    for (auto& [kind, n] : kKinds)
        if (name == n) return kind;
    return std::nullopt;
}

std::optional<Color> parse_color(std::string_view t) {
    if ((t.size() != 7 && t.size() != 9) || t[0] != '#') return std::nullopt;
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (t.size() - 1) / 2; ++i) {
        int hi = hex_digit(t[1 + 2 * i]), lo = hex_digit(t[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color{v[0], v[1], v[2], v[3]};
}

std::optional<Place> place_from_name(std::string_view n) {
    static constexpr std::pair<const char*, Place> table[] = {
        {"flow", Place::Flow},
        {"fill", Place::Fill},
        {"center", Place::Center},
        {"top_left", Place::TopLeft},
        {"top_right", Place::TopRight},
        {"bottom_left", Place::BottomLeft},
        {"bottom_right", Place::BottomRight},
        {"bottom_center", Place::BottomCenter},
        {"top_center", Place::TopCenter},
    };
    for (auto& [name, p] : table)
        if (n == name) return p;
    return std::nullopt;
}

std::optional<Align> align_from_name(std::string_view n) {
    if (n == "begin") return Align::Begin;
    if (n == "center") return Align::Center;
    if (n == "end") return Align::End;
    if (n == "fill") return Align::Fill;
    return std::nullopt;
}

Control& Control::add(std::unique_ptr<Control> child) {
    return insert(children_.size(), std::move(child));
}

Control& Control::add(Kind k, std::string n) {
    return add(std::make_unique<Control>(k, std::move(n)));
}

Control& Control::insert(size_t index, std::unique_ptr<Control> child) {
    child->parent_ = this;
    index = std::min(index, children_.size());
    auto it =
        children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    return **it;
}

void Control::remove(Control& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<Control>& c) { return c.get() == &child; });
    if (it != children_.end()) children_.erase(it);
}

void Control::clear_children() {
    children_.clear();
}

Control* Control::find(std::string_view n) {
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (Control* found = c->find(n)) return found;
    }
    return nullptr;
}

void Control::find_all(std::string_view n, std::vector<Control*>& out) {
    for (auto& c : children_) {
        if (c->name == n) out.push_back(c.get());
        c->find_all(n, out);
    }
}

void Control::walk(const std::function<void(Control&)>& f) {
    f(*this);
    for (auto& c : children_)
        c->walk(f);
}

bool Control::is_visible_in_tree() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible) return false;
    return true;
}

std::string breakable_field_text(std::string_view text) {
    constexpr int kRun = 8;
    std::string out;
    int run = 0;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        bool starts = (c & 0xC0) != 0x80;
        if (c == ' ') run = 0;
        if (starts && c != ' ' && run == kRun) {
            out += "\u200b";
            run = 0;
        }
        if (starts && c != ' ') ++run;
        out += ch;
    }
    return out;
}

void append_to_field(Control& field, std::string_view add) {
    size_t have = platform::utf8_text::count(field.text);
    bool full = false;
    // Control characters and broken bytes are not typed text: a field takes neither.
    platform::utf8_text::for_each_piece(add, [&](const platform::utf8_text::Piece& p) {
        if (full || p.broken || p.code_point < 0x20 || p.code_point == 0x7F) return;
        if (field.max_length && have >= field.max_length) {
            full = true;
            return;
        }
        field.text.append(add.substr(p.begin, p.end - p.begin));
        ++have;
    });
}

void erase_last_character(Control& field) {
    field.text.erase(platform::utf8_text::last_piece_begin(field.text));
}

}  // namespace ui
