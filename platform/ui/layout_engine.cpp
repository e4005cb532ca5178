/*
 * Gives every control taking part in the layout its rect, in two steps that share one Pass. min()
 * works from the leaves up and finds the least size each control needs, asking the Measurer about
 * text and images; arrange() works from the root down and divides the room it is given. A vertical
 * box that is too short asks give() how much its children can yield, and a nested box that
 * receives less height passes the shortage on in the same way. Controls with a place other than
 * Flow are left out of the sizes and set over their parent's rect once its flow is arranged.
 */
#include "platform/ui/layout_engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

// Sizing and arranging must both use this one test, since the child counts and row indexes of the
// two steps have to agree. keep_room matters only in the flow: a hidden control with another place
// is skipped.
bool in_flow(const Control& c) {
    return (c.visible || c.keep_room) && c.place == Place::Flow;
}

// Minimum sizes are computed once per layout pass and reused by the arrange step.
class Pass {
  public:
    Pass(Measurer& m, const ShownText& shown) : m_(m), shown_(shown) {}

    // Keyed by address and not refreshed, so the tree and its contents must stay unchanged during
    // a pass. compute() recurses into here and may rehash the map, which is why the result is
    // stored by a new lookup and not through the iterator.
    Vec2 min(Control& c) {
        auto it = cache_.find(&c);
        if (it != cache_.end()) return it->second;
        Vec2 v = compute(c);
        cache_[&c] = v;
        return v;
    }

    void arrange(Control& c, Rect r) {
        c.rect = r;
        // What lies over a shrunk control shrinks with it: a flag on a portrait stays a corner.
        float outer_scale = scale_;
        // Factors multiply down the tree, so a control in a box shrunk to 0.8 inside another at
        // 0.5 sees 0.4. The old value is put back at the end so that siblings are not affected.
        if (auto it = shrunk_.find(&c); it != shrunk_.end()) scale_ *= it->second;
        switch (c.kind) {
            case Kind::VBox:
                box(c, r, true);
                break;
            case Kind::HBox:
                box(c, r, false);
                break;
            case Kind::Grid:
            case Kind::ScrollGrid:
                grid(c, r);
                break;
            case Kind::Center:
                for (auto& k : c.children())
                    if (in_flow(*k)) {
                        Vec2 s = min(*k);
                        arrange(*k, {r.x + (r.w - s.x) / 2, r.y + (r.h - s.y) / 2, s.x, s.y});
                    }
                break;
            case Kind::Margin:
            case Kind::Panel:
            case Kind::Label:
            case Kind::Button:
            case Kind::TextField:
            case Kind::TextureRect: {
                Rect inner{r.x + c.margin[0], r.y + c.margin[1], r.w - c.margin[0] - c.margin[2],
                           r.h - c.margin[1] - c.margin[3]};
                for (auto& k : c.children())
                    if (in_flow(*k)) arrange(*k, inner);
                break;
            }
            case Kind::Control:
                for (auto& k : c.children())
                    if (in_flow(*k)) {
                        if (k->pos) {
                            Vec2 s = k->size ? *k->size : min(*k);
                            arrange(*k, {r.x + k->pos->x, r.y + k->pos->y, s.x, s.y});
                        } else {
                            arrange(*k, r);
                        }
                    }
                break;
        }
        // These get the whole rect r, without the margins taken off, and come after the flow
        // because they may be placed over it.
        for (auto& k : c.children())
            if (k->visible && k->place != Place::Flow) placed(*k, r);
        scale_ = outer_scale;
    }

  private:
    Vec2 compute(Control& c) {
        Vec2 content;
        auto flow = [&](auto&& f) {
            for (auto& k : c.children())
                if (in_flow(*k)) f(*k);
        };
        switch (c.kind) {
            case Kind::Label:
            case Kind::Button:
            case Kind::TextField: {
                std::string t = shown_(c);
                if (c.kind == Kind::TextField && c.wrap) t = breakable_field_text(t);
                if (!t.empty() && c.font) {
                    // The height must be known before the parent hands out widths, so text wraps
                    // at the control's own min_size.x less margins and padding, not at the width
                    // it ends up with. A wrapped control without a min_size.x passes 0, the same
                    // as unwrapped text.
                    float wrap =
                        c.wrap ? std::max(0.0f, c.min_size.x - c.margin[0] - c.margin[2] -
                                                    (c.kind != Kind::Label ? 2 * kButtonPadX : 0))
                               : 0;
                    content = m_.text(drawn_font(c), t, wrap);
                    // The cap is found by measuring that many one-letter lines in the same font:
                    // for max_lines 3 the sample is three lines of X. Shorter text keeps its own
                    // height.
                    if (c.max_lines > 0) {
                        std::string lines = "X";
                        for (int i = 1; i < c.max_lines; ++i)
                            lines += "\nX";
                        content.y = std::min(content.y, m_.text(drawn_font(c), lines, 0).y);
                    }
                }
                if (c.kind != Kind::Label) {
                    if (t.empty() && !c.image.empty()) content = m_.image(c.image);
                    content.x += 2 * kButtonPadX;
                    content.y += 2 * kButtonPadY;
                }
                break;
            }
            case Kind::TextureRect:
                // The image's own size counts only when neither min_size nor size says anything;
                // setting just one side of min_size is enough to switch it off.
                if (!c.image.empty() && c.min_size.x == 0 && c.min_size.y == 0 && !c.size)
                    content = m_.image(c.image);
                break;
            case Kind::VBox:
            case Kind::HBox: {
                bool v = c.kind == Kind::VBox;
                int n = 0;
                flow([&](Control& k) {
                    Vec2 s = min(k);
                    if (v) {
                        content.x = std::max(content.x, s.x);
                        content.y += s.y;
                    } else {
                        content.y = std::max(content.y, s.y);
                        content.x += s.x;
                    }
                    ++n;
                });
                if (n > 1) (v ? content.y : content.x) += c.separation * static_cast<float>(n - 1);
                break;
            }
            case Kind::Grid:
            case Kind::ScrollGrid: {
                auto [cell, n] = cell_size(c);
                int cols = std::max(1, std::min(c.columns, n));
                if (n > 0) {
                    content.x = static_cast<float>(cols) * cell.x +
                                static_cast<float>(cols - 1) * c.separation;
                    std::vector<float> rows = row_heights(c);
                    for (float h : rows)
                        content.y += h;
                    content.y += static_cast<float>(rows.size() - 1) * c.separation;
                }
                // Stored before the viewport's height is zeroed and before margins are added;
                // grid() adds the margins itself when it works out how far the content can scroll.
                c.content_size = content;
                if (c.kind == Kind::ScrollGrid) content.y = 0;  // the viewport scrolls instead
                break;
            }
            default:
                // Children here lie over each other, so the largest one decides. Under a plain
                // Control the position counts too: a 100 by 40 child at (20, 10) needs 120 by 50.
                flow([&](Control& k) {
                    Vec2 s = min(k);
                    if (k.pos && c.kind == Kind::Control) {
                        if (k.size) s = *k.size;
                        s.x += k.pos->x;
                        s.y += k.pos->y;
                    }
                    content.x = std::max(content.x, s.x);
                    content.y = std::max(content.y, s.y);
                });
                break;
        }
        content.x += c.margin[0] + c.margin[2];
        content.y += c.margin[1] + c.margin[3];
        Vec2 out{std::max(content.x, c.min_size.x), std::max(content.y, c.min_size.y)};
        // A fixed size beats everything above, min_size and margins included.
        if (c.size) out = *c.size;
        return out;
    }

    // The height a control can give up when its vertical box runs short.
    float give(Control& c) {
        // A control with shrink_to answers for itself: with a minimum height of 200 and a
        // shrink_to height of 120 it can give 80. Otherwise the answer comes from the children,
        // and a fixed size gives nothing. In the loop below, a least of -1 means no child has been
        // seen yet.
        if (c.shrink_to) return std::max(0.0f, min(c).y - std::max(0.0f, c.shrink_to->y));
        if (c.size) return 0;
        float sum = 0, least = -1;
        for (auto& k : c.children()) {
            if (!in_flow(*k)) continue;
            float g = give(*k);
            sum += g;
            least = least < 0 ? g : std::min(least, g);
        }
        switch (c.kind) {
            case Kind::VBox:
                return sum;
            case Kind::Margin:
            case Kind::Panel:
                // Children drawn over each other: the box is as short as its tallest one.
                return std::max(0.0f, least);
            default:
                return 0;
        }
    }

    // Each row as tall as its tallest cell: a row of day names need not be as tall as the
    // dates under it.
    std::vector<float> row_heights(Control& c) {
        std::vector<float> rows;
        int i = 0, columns = std::max(1, c.columns);
        for (auto& k : c.children()) {
            if (!in_flow(*k)) continue;
            if (i % columns == 0) rows.push_back(0);
            rows.back() = std::max(rows.back(), min(*k).y);
            ++i;
        }
        return rows;
    }

    std::pair<Vec2, int> cell_size(Control& c) {
        Vec2 cell;
        int n = 0;
        for (auto& k : c.children())
            if (in_flow(*k)) {
                Vec2 s = min(*k);
                cell.x = std::max(cell.x, s.x);
                cell.y = std::max(cell.y, s.y);
                ++n;
            }
        return {cell, n};
    }

    // Lays children one after another along the main axis. Spare room is split equally between the
    // expanding children, and c.align matters only when there are none. Spare room and shrinking
    // cannot occur together, because one needs total below room and the other above it.
    void box(Control& c, Rect r, bool vertical) {
        Rect inner{r.x + c.margin[0], r.y + c.margin[1], r.w - c.margin[0] - c.margin[2],
                   r.h - c.margin[1] - c.margin[3]};
        float total = 0;
        int n = 0, expanders = 0;
        for (auto& k : c.children())
            if (in_flow(*k)) {
                Vec2 s = min(*k);
                total += vertical ? s.y : s.x;
                ++n;
                if (vertical ? k->expand_v : k->expand_h) ++expanders;
            }
        if (n == 0) return;
        total += c.separation * static_cast<float>(n - 1);
        float room = vertical ? inner.h : inner.w;
        float extra = std::max(0.0f, room - total);
        // Short of height: the children that can shrink give it up, each in proportion to
        // what it can give, rather than the box running off the screen.
        float yielding = 0;
        std::vector<float> gives;  // what each child in flow can give, in order
        if (vertical && total > room) {
            float can = 0;
            for (auto& k : c.children())
                if (in_flow(*k)) can += gives.emplace_back(give(*k));
            // The share of its possible give that each child loses. With a total of 1000 in a room
            // of 900 and children that can give 50 and 150, the share is 0.5 and they lose 25 and
            // 75. It stops at 1, so a larger shortage still overflows.
            if (can > 0) yielding = std::min(1.0f, (total - room) / can);
        }
        float at = vertical ? inner.y : inner.x;
        if (expanders == 0) {
            if (c.align == Align::Center) at += extra / 2;
            if (c.align == Align::End) at += extra;
        }
        size_t i = 0;
        for (auto& k : c.children()) {
            if (!in_flow(*k)) continue;
            Vec2 s = min(*k);
            float main = vertical ? s.y : s.x;
            if (expanders && (vertical ? k->expand_v : k->expand_h))
                main += extra / static_cast<float>(expanders);
            float given_up = yielding > 0 ? gives[i] * yielding : 0;
            ++i;
            main -= given_up;
            float cross_room = vertical ? inner.w : inner.h;
            float cross_min = vertical ? s.x : s.y;
            // Takes the width down in step with the height: a 200 by 200 picture with shrink_to
            // 120 by 120 that gives up 40 becomes 160 by 160, and 0.8 is kept for what is placed
            // over it. A positive given_up means s.y is above shrink_to->y, so the divisor is not
            // zero. The factor must be stored before arrange() looks it up.
            if (given_up > 0 && k->shrink_to) {
                cross_min -= (s.x - k->shrink_to->x) * given_up / (s.y - k->shrink_to->y);
                shrunk_[k.get()] = main / s.y;
            }
            float cross = k->cross == Align::Fill ? cross_room : std::min(cross_min, cross_room);
            float cross_at = vertical ? inner.x : inner.y;
            if (k->cross == Align::Center) cross_at += (cross_room - cross) / 2;
            if (k->cross == Align::End) cross_at += cross_room - cross;
            // The mirrored case reflects the place within inner while at still counts from the
            // left: with inner at 10 and 300 wide, a first child 50 wide lands at 20 + 300 - 10 -
            // 50 = 260 and ends at the right edge, 310.
            if (vertical)
                arrange(*k, {cross_at, at, cross, main});
            else if (c.mirrored)
                arrange(*k, {2 * inner.x + inner.w - at - main, cross_at, main, cross});
            else
                arrange(*k, {at, cross_at, main, cross});
            at += main + c.separation;
        }
    }

    void grid(Control& c, Rect r) {
        auto [cell, n] = cell_size(c);
        if (n == 0) return;
        int cols = std::max(1, std::min(c.columns, n));
        float width =
            static_cast<float>(cols) * cell.x + static_cast<float>(cols - 1) * c.separation;
        float x0 = r.x + c.margin[0];
        float avail = r.w - c.margin[0] - c.margin[2];
        if (c.align == Align::Center) x0 += (avail - width) / 2;
        if (c.align == Align::End) x0 += avail - width;
        float y0 = r.y + c.margin[1];
        if (c.kind == Kind::ScrollGrid) {
            // Content 1000 high with margins of 10 above and below in a viewport of 600 can scroll
            // by 420. The clamped value is written back, so an offset pushed too far by other code
            // is corrected here, as is one left over after the content got shorter.
            float max_scroll = std::max(0.0f, c.content_size.y + c.margin[1] + c.margin[3] - r.h);
            c.scroll = std::clamp(c.scroll, 0.0f, max_scroll);
            y0 -= c.scroll;
        }
        // A centred grid centres a short last row too, as a row of tiles or slots should sit.
        int last_row_start = (n - 1) / c.columns * c.columns;
        // Half the width of the empty cells. Seven children in 3 columns leave one in the last
        // row, which starts at index 6; with cells 100 wide and a separation of 10 it moves right
        // by 2 * 110 / 2 = 110.
        float last_row_shift =
            c.align == Align::Center
                ? static_cast<float>(cols - (n - last_row_start)) * (cell.x + c.separation) / 2
                : 0;
        std::vector<float> rows = row_heights(c);
        int i = 0;
        float cy = y0;
        for (auto& k : c.children()) {
            if (!in_flow(*k)) continue;
            int col = i % c.columns, row = i / c.columns;
            if (col == 0 && row > 0) cy += rows[row - 1] + c.separation;
            Vec2 s = min(*k);
            float cx = x0 + static_cast<float>(col) * (cell.x + c.separation) +
                       (i >= last_row_start ? last_row_shift : 0);
            // A child keeps its minimum size and is centred in its cell, as wide as the widest
            // child and as high as its row.
            arrange(*k, {cx + (cell.x - s.x) / 2, cy + (rows[row] - s.y) / 2, s.x, s.y});
            ++i;
        }
    }

    void placed(Control& k, Rect r) {
        if (k.place == Place::Fill) return arrange(k, r);
        Vec2 s = min(k);
        // Size and offset both follow the shrunk parent: at a scale of 0.8 a 50 by 50 badge with
        // offset (-10, 5) becomes 40 by 40 with offset (-8, 4). A Fill control has already
        // returned, so neither its offset nor the scale changes its rect.
        s.x *= scale_;
        s.y *= scale_;
        float x = r.x, y = r.y;
        switch (k.place) {
            case Place::Center:
                x += (r.w - s.x) / 2;
                y += (r.h - s.y) / 2;
                break;
            case Place::TopRight:
                x += r.w - s.x;
                break;
            case Place::BottomLeft:
                y += r.h - s.y;
                break;
            case Place::BottomRight:
                x += r.w - s.x;
                y += r.h - s.y;
                break;
            case Place::BottomCenter:
                x += (r.w - s.x) / 2;
                y += r.h - s.y;
                break;
            case Place::TopCenter:
                x += (r.w - s.x) / 2;
                break;
            default:
                break;
        }
        arrange(k, {x + k.offset.x * scale_, y + k.offset.y * scale_, s.x, s.y});
    }

    Measurer& m_;
    const ShownText& shown_;
    std::unordered_map<const Control*, Vec2> cache_;
    std::unordered_map<const Control*, float> shrunk_;  // how far a box shrank each one
    float scale_ = 1;                                   // of what is being arranged
};

}  // namespace

// Uses a cache of its own, so nothing carries over to a later layout() call. No rects change, but
// content_size is written on the grids it measures.
Vec2 minimum_size(Control& c, Measurer& m, const ShownText& shown) {
    Pass p(m, shown);
    return p.min(c);
}

// The root takes area exactly as given; its own size, place and visible flag are not consulted
// here.
void layout(Control& root, Rect area, Measurer& m, const ShownText& shown) {
    Pass p(m, shown);
    p.arrange(root, area);
}

}  // namespace ui
