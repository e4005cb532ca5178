#include "puzzle/board.h"

#include <cmath>

#include "platform/ui/motion.h"
#include "platform/utf8_text.h"

namespace puzzle {

namespace {

constexpr const char* kRevealedMark = "RevealedMark";
constexpr const char* kTilePrefix = "ButtonD";
constexpr const char* kSlotPrefix = "ButtonU";
constexpr int kDecoys = 4;
constexpr uint32_t kAlphabetSize = 26;
constexpr double kWrongShakeSeconds = 0.45;

// The plain capital an accented Latin capital is written on ("É" -> "E"), or "" for any
// other character. Only capitals: the surnames are written in them.
std::string plain_letter(const std::string& ch) {
    static const std::pair<const char*, const char*> kFolded[] = {
        {"ÀÁÂÃÄÅĀĂĄ", "A"},  {"ÇĆĈĊČ", "C"},     {"ĎĐ", "D"},  {"ÈÉÊËĒĔĖĘĚ", "E"}, {"ĜĞĠĢ", "G"},
        {"ĤĦ", "H"},         {"ÌÍÎÏĨĪĬĮİ", "I"}, {"Ĵ", "J"},   {"Ķ", "K"},         {"ĹĻĽĿŁ", "L"},
        {"ÑŃŅŇ", "N"},       {"ÒÓÔÕÖØŌŎŐ", "O"}, {"ŔŖŘ", "R"}, {"ŚŜŞŠȘ", "S"},     {"ŢŤŦȚ", "T"},
        {"ÙÚÛÜŨŪŬŮŰŲ", "U"}, {"Ŵ", "W"},         {"ÝŶŸ", "Y"}, {"ŹŻŽ", "Z"},
    };
    if (ch.size() < 2) return "";
    for (const auto& [accented, plain] : kFolded)
        for (const auto& one : characters(accented))
            if (one == ch) return plain;
    return "";
}

// The number behind a run-time control's prefix, or -1.
int index_of(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || n > 100000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

std::vector<std::string> characters(std::string_view s) {
    // A broken byte is a tile of its own, so nothing of the text is lost.
    return platform::utf8_text::characters(s);
}

bool press_as_finger(ui::Control& c) {
    if (!c.is_pressable() || c.disabled || !c.is_visible_in_tree()) return false;
    if (c.toggle_mode) c.pressed = !c.pressed;
    if (auto handler = c.on_pressed) handler();
    return true;
}

Board::Board(platform::Random& random, shell::Audio& audio, const ui::Theme& theme,
             ui::Screen& screen)
    : random_(random), audio_(audio), theme_(theme), screen_(screen) {}

void Board::deal() {
    pool_ = characters(surname_);
    for (int i = 0; i < kDecoys; ++i)
        pool_.emplace_back(1, static_cast<char>('A' + random_.below(kAlphabetSize)));
    random_.shuffle(pool_);
    build();
}

void Board::build() {
    if (variant.build) return variant.build();
    make_tiles(pool_);
    make_slots();
    apply_full_rule();
}

std::unique_ptr<ui::Control> Board::from_template(const char* setting, const std::string& name) {
    auto it = screen_.settings().find(setting);
    if (it == screen_.settings().end() || !it->is_object())
        throw ui::LayoutError("screen " + screen_.name() + ": its layout settings have no " +
                              setting + " template");
    auto c = ui::build_control(*it, theme_);
    c->name = name;
    c->translate = false;
    c->toggle_mode = true;
    return c;
}

void Board::show_wrong(bool wrong) {
    if (wrong == wrong_) return;
    wrong_ = wrong;
    auto look = screen_.settings().find("slot_wrong");
    for (int k = 0; k < length(); ++k) {
        ui::Control* s = slot(k);
        if (!s) continue;
        // A bought letter keeps its own look: it is right by definition.
        if (s->disabled) continue;
        if (wrong && look != screen_.settings().end() && look->is_object()) {
            auto with = [&](const char* key) { return ui::parse_color(look->value(key, "")); };
            s->style.bg = with("bg");
            s->style.fg = with("fg");
            s->style.border = with("border");
        } else if (!wrong) {
            s->style = slot_style_;
        }
    }
    if (ui::Control* hint = screen_.find("WrongHint")) hint->visible = wrong;
    if (wrong) tell_way_back();
    if (wrong) ui::play(slot_grid(), ui::Motion::Shake, screen_.timers().now(), kWrongShakeSeconds);
}

void Board::set_keyboard(bool keyboard) {
    keyboard_ = keyboard;
    if (wrong_) tell_way_back();
}

void Board::tell_way_back() {
    if (ui::Control* line = screen_.find("WrongText"))
        line->text = keyboard_ ? "puzzle.wrong_keys" : "puzzle.wrong";
}

void Board::set_columns(ui::Control& grid, int count, const char* setting, double fallback) {
    // Rows as few as the widest row allows, then spread evenly so no row is left nearly empty.
    int widest = std::max(1, static_cast<int>(screen_.setting_number(setting, fallback)));
    int rows = std::max(1, (count + widest - 1) / widest);
    grid.columns = std::max(1, (count + rows - 1) / rows);
}

void Board::make_tiles(const std::vector<std::string>& pool) {
    ui::Control& grid = tile_grid();
    for (size_t n = 0; n < pool.size(); ++n) {
        auto made = from_template("tile", kTilePrefix + std::to_string(n));
        made->text = pool[n];
        ui::Control& t = grid.add(std::move(made));
        t.on_pressed = [this, &t] { press_tile(t); };
    }
    set_columns(grid, static_cast<int>(pool.size()), "tile_columns", 7);
}

void Board::make_slots() {
    ui::Control& grid = slot_grid();
    int n = length();
    for (int k = 0; k < n; ++k) {
        auto made = from_template("slot", kSlotPrefix + std::to_string(k));
        made->text = "";
        ui::Control& s = grid.add(std::move(made));
        s.on_pressed = [this, &s] { press_slot(s); };
        slots_[k] = SlotContent{};
        slot_style_ = s.style;
    }
    wrong_ = false;
    if (ui::Control* hint = screen_.find("WrongHint")) hint->visible = false;
    set_columns(grid, n, "slot_columns", 9);
}

ui::Control* Board::tile(int n) {
    return screen_.find(kTilePrefix + std::to_string(n));
}

ui::Control* Board::slot(int n) {
    return screen_.find(kSlotPrefix + std::to_string(n));
}

void Board::press_tile(ui::Control& t) {
    audio_.play(shell::effect::InGameLetteraMessa);
    std::string name = t.name, ch = t.text;
    t.flat = true;
    t.disabled = true;
    t.pressed = false;
    t.text = "";
    int k = -1;
    for (auto& [index, content] : slots_)
        if (content.tile.empty()) {
            k = index;
            break;
        }
    if (k < 0) return;  // unreachable while the full grid is hidden; never lose the letter
    slots_[k] = SlotContent{name, ch};
    if (ui::Control* s = slot(k)) s->text = ch;
    filled_[k] = ch;
    apply_full_rule();
    if (answer_is_right()) {
        if (variant.solved) variant.solved();
    } else if (static_cast<int>(filled_.size()) == length()) {
        show_wrong(true);
        if (variant.wrong) variant.wrong();
    }
}

void Board::press_slot(ui::Control& s) {
    audio_.play(shell::effect::InGameLetteraTolta);
    s.pressed = false;
    int k = index_of(s.name, kSlotPrefix);
    if (k < 0) return;
    return_letter(k);
    apply_full_rule();
}

void Board::return_letter(int k) {
    auto it = slots_.find(k);
    if (it != slots_.end() && !it->second.tile.empty()) {
        if (ui::Control* t = screen_.find(it->second.tile)) {
            t->flat = false;
            t->disabled = false;
            t->pressed = false;
            t->text = it->second.letter;
        }
    }
    slots_[k] = SlotContent{};
    if (ui::Control* s = slot(k)) {
        s->text = "";
        s->pressed = false;
    }
    filled_.erase(k);
    show_wrong(false);
}

void Board::lock_slot(int k, const std::string& tile, const std::string& letter) {
    if (ui::Control* s = slot(k)) {
        s->text = letter;
        s->disabled = true;
        // A revealed letter is told by a shape as well as by the slot's flat colour.
        if (!s->find(kRevealedMark)) {
            ui::Control& mark = s->add(ui::Kind::TextureRect, kRevealedMark);
            mark.image = "assets/pics/lock.webp";
            mark.place = ui::Place::BottomRight;
            mark.min_size = {34, 34};
            mark.offset = {-4, -4};
        }
    }
    slots_[k] = SlotContent{tile, letter};
    filled_[k] = letter;
}

void Board::clear() {
    wrong_ = false;
    if (ui::Control* hint = screen_.find("WrongHint")) hint->visible = false;
    slots_.clear();
    filled_.clear();
    tile_grid().clear_children();
    slot_grid().clear_children();
}

void Board::reset() {
    clear();
    pool_.clear();
}

const Board::SlotContent* Board::slot_content(int k) const {
    auto it = slots_.find(k);
    return it == slots_.end() ? nullptr : &it->second;
}

void Board::apply_full_rule() {
    bool full = static_cast<int>(filled_.size()) == length();
    tile_grid().visible = !full;
    for (auto& name : variant.action_buttons)
        screen_.get(name).visible = !full;
}

bool Board::answer_is_right() const {
    auto chars = characters(surname_);
    for (size_t y = 0; y < chars.size(); ++y) {
        auto it = slots_.find(static_cast<int>(y));
        if (it == slots_.end() || it->second.letter != chars[y]) return false;
    }
    return true;
}

bool Board::press_letter(const std::string& ch) {
    if (ch.empty()) return false;
    auto first_tile = [this](auto&& matches) -> ui::Control* {
        for (int n = 0;; ++n) {
            ui::Control* t = tile(n);
            if (!t) return nullptr;
            if (!t->disabled && t->is_visible_in_tree() && matches(t->text)) return t;
        }
    };
    ui::Control* t = first_tile([&](const std::string& text) { return text == ch; });
    // A keyboard without accents still reaches É, Ø or Ş: a plain letter presses the first
    // tile written on it once no plain tile of that letter is left.
    bool plain = ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z';
    if (!t && plain)
        t = first_tile([&](const std::string& text) { return plain_letter(text) == ch; });
    return t && press_as_finger(*t);
}

bool Board::press_last_slot() {
    for (auto it = filled_.rbegin(); it != filled_.rend(); ++it) {
        ui::Control* s = slot(it->first);
        if (s && !s->disabled && s->is_visible_in_tree()) return press_as_finger(*s);
    }
    return false;
}

}  // namespace puzzle
