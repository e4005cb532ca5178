/*
 * Works out which controls the keyboard can reach and where its ring goes, from the tree and the
 * rects the last layout left in it. reachable_controls walks the tree and drops what a covering
 * panel hides, and focusable_controls narrows that to enabled, pressable controls.
 * sort_reading_order arranges such a list in rows, and focus_step moves through the sorted list.
 * The focus_ring flag is only read here, so the caller has to move it. scroll_into_view changes
 * scroll offsets, which reach the rects at the next layout.
 */
#include "platform/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace {

// A panel over the whole root hides what was drawn before it from a finger.
bool covers(const Control& c, const Rect& all) {
    return c.kind == Kind::Panel && c.rect.x <= all.x + 1 && c.rect.y <= all.y + 1 &&
           c.rect.x + c.rect.w >= all.x + all.w - 1 && c.rect.y + c.rect.h >= all.y + all.h - 1;
}

// The outermost scrolling grid above c, or null: found is overwritten on the way up, so the last
// match wins. The search starts at the parent, so a grid does not count as its own.
Control* outer_scroll_grid(Control* c) {
    Control* found = nullptr;
    for (Control* p = c->parent(); p; p = p->parent())
        if (p->kind == Kind::ScrollGrid) found = p;
    return found;
}

float centre_x(const Rect& r) {
    return r.x + r.w / 2;
}
float centre_y(const Rect& r) {
    return r.y + r.h / 2;
}

// One thing to place in reading order: a control, or a scrolling grid with its items.
struct Block {
    Rect rect;
    std::vector<Control*> members;
};

// Sorts by vertical middle, cuts the list into rows, then sorts each row across. A row is measured
// against its first item only: if that is at y 100 and 40 high, a middle at 135 joins it and one
// at 140 starts the next row. Stable sorts keep level items in their incoming order.
template <class T, class RectOf>
void sort_rows(std::vector<T>& items, bool rtl, RectOf rect_of) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        return centre_y(rect_of(a)) < centre_y(rect_of(b));
    });
    // Items whose middles lie within the first item's height form one row.
    std::vector<T> out;
    out.reserve(items.size());
    size_t i = 0;
    while (i < items.size()) {
        const Rect& first = rect_of(items[i]);
        size_t j = i + 1;
        while (j < items.size() && centre_y(rect_of(items[j])) < first.y + first.h)
            ++j;
        std::vector<T> row(items.begin() + static_cast<std::ptrdiff_t>(i),
                           items.begin() + static_cast<std::ptrdiff_t>(j));
        std::stable_sort(row.begin(), row.end(), [&](const T& a, const T& b) {
            float ax = centre_x(rect_of(a)), bx = centre_x(rect_of(b));
            return rtl ? ax > bx : ax < bx;
        });
        for (T& t : row)
            out.push_back(std::move(t));
        i = j;
    }
    items = std::move(out);
}

}  // namespace

std::vector<Control*> reachable_controls(Control& root,
                                         const std::function<bool(const Control&)>& wanted) {
    std::vector<std::pair<size_t, Control*>> found;
    size_t index = 0, last_cover = 0;
    bool any_cover = false;
    auto walk = [&](auto& self, Control& c) -> void {
        if (!c.visible) return;
        size_t at = index++;
        if (&c != &root && covers(c, root.rect)) {
            last_cover = at;
            any_cover = true;
        }
        if (c.rect.w > 0 && c.rect.h > 0 && wanted(c)) found.emplace_back(at, &c);
        for (auto& k : c.children())
            self(self, *k);
    };
    walk(walk, root);
    // Filtering waits for the end of the walk because a cover can come after controls already
    // found. With the last cover numbered 7, everything up to 7 goes, the cover included, while
    // its own children are numbered from 8 and stay.
    std::vector<Control*> out;
    for (auto& [at, c] : found)
        if (!any_cover || at > last_cover) out.push_back(c);
    return out;
}

std::vector<Control*> focusable_controls(Control& root) {
    return reachable_controls(root,
                              [](const Control& c) { return c.is_pressable() && !c.disabled; });
}

// Items scrolled out of the viewport have rects beyond it, which would mix them with controls
// above or below the grid. They are therefore sorted among themselves and travel as one block at
// the grid's rect.
void sort_reading_order(std::vector<Control*>& controls, bool rtl) {
    std::vector<Block> blocks;
    for (Control* c : controls) {
        Control* grid = outer_scroll_grid(c);
        if (!grid) {
            blocks.push_back({c->rect, {c}});
            continue;
        }
        auto it = std::find_if(blocks.begin(), blocks.end(), [grid](const Block& b) {
            return !b.members.empty() && outer_scroll_grid(b.members.front()) == grid;
        });
        if (it == blocks.end())
            blocks.push_back({grid->rect, {c}});
        else
            it->members.push_back(c);
    }
    for (Block& b : blocks)
        if (b.members.size() > 1)
            sort_rows(b.members, rtl, [](Control* c) -> const Rect& { return c->rect; });
    sort_rows(blocks, rtl, [](const Block& b) -> const Rect& { return b.rect; });
    controls.clear();
    for (Block& b : blocks)
        controls.insert(controls.end(), b.members.begin(), b.members.end());
}

Control* ring_holder(Control& root) {
    Control* found = nullptr;
    root.walk([&found](Control& c) {
        if (c.focus_ring && !found) found = &c;
    });
    return found;
}

Control* focus_step(const std::vector<Control*>& order, Control* from, FocusMove move, bool rtl) {
    if (order.empty()) return nullptr;
    auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end()) return move == FocusMove::Previous ? order.back() : order.front();
    auto index = static_cast<size_t>(at - order.begin());
    auto next = [&] { return order[(index + 1) % order.size()]; };
    auto previous = [&] { return order[(index + order.size() - 1) % order.size()]; };
    float dx = 0, dy = 0;
    switch (move) {
        case FocusMove::Next:
            return next();
        case FocusMove::Previous:
            return previous();
        case FocusMove::Up:
            dy = -1;
            break;
        case FocusMove::Down:
            dy = 1;
            break;
        case FocusMove::Left:
            dx = -1;
            break;
        case FocusMove::Right:
            dx = 1;
            break;
    }
    const Rect& r = from->rect;
    float fx = centre_x(r), fy = centre_y(r);
    Control* best = nullptr;
    float best_cost = std::numeric_limits<float>::max();
    for (Control* c : order) {
        if (c == from) continue;
        const Rect& o = c->rect;
        float along = (centre_x(o) - fx) * dx + (centre_y(o) - fy) * dy;
        // Only what lies that way and shares the row (or column) the ring is in.
        bool shares =
            dx != 0 ? o.y < r.y + r.h && r.y < o.y + o.h : o.x < r.x + r.w && r.x < o.x + o.w;
        if (along <= 1 || !shares) continue;
        // An offset to the side costs as much as distance: going right, a control 100 away and 10
        // lower costs 110 and beats one 90 away and 30 lower, at 120. On a tie the earlier one in
        // order stays.
        float cost = along + std::fabs(dx != 0 ? centre_y(o) - fy : centre_x(o) - fx);
        if (cost < best_cost) {
            best_cost = cost;
            best = c;
        }
    }
    if (best) return best;
    // Reading runs leftwards in a right-to-left language.
    bool onwards = dy > 0 || (rtl ? dx < 0 : dx > 0);
    return onwards ? next() : previous();
}

// Shifts each grid by as much as c sticks out: in a viewport 300 high, a control spanning 280 to
// 330 adds 30 to scroll. The rects stay as they were, so a layout must run before the next call or
// the same shift is added twice.
void scroll_into_view(Control& c) {
    for (Control* p = c.parent(); p; p = p->parent()) {
        if (p->kind != Kind::ScrollGrid) continue;
        float top = c.rect.y - p->rect.y, bottom = top + c.rect.h;
        if (top < 0)
            p->scroll += top;
        else if (bottom > p->rect.h)
            p->scroll += bottom - p->rect.h;
    }
}

}  // namespace ui
