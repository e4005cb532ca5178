#include "modes/daily_archive.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/ui/layout_loader.h"

namespace modes {

namespace {

// Monday 0 ... Sunday 6; 1970-01-01 was a Thursday.
int weekday(progress::Day d) {
    int64_t w = (d + 3) % 7;
    return static_cast<int>(w < 0 ? w + 7 : w);
}

nlohmann::json template_of(const ui::Screen& screen, const char* name) {
    auto it = screen.settings().find(name);
    if (it == screen.settings().end() || !it->is_object())
        throw ui::LayoutError("screen " + screen.name() + ": its layout settings have no " + name +
                              " template");
    return *it;
}

// One cell of the calendar: its node, and the date it stands for (none for a head or blank).
struct Cell {
    nlohmann::json node;
    std::optional<progress::Day> day;
};

}  // namespace

void fill_archive(ui::Screen& screen, const ui::Theme& theme, const ui::Translator& translator,
                  const progress::DailyHistory& history, progress::Day today,
                  const std::function<void(progress::Day)>& picked) {
    ui::Control& grid = screen.get("ArchiveGrid");
    grid.clear_children();
    // The week's heads stand above a scrolling grid of dates, where a layout has a row for them.
    ui::Control* heads = screen.find("ArchiveHeads");
    if (heads) heads->clear_children();
    // Opened at its end, where today is; the layout stops the scroll at the last row.
    grid.scroll = std::numeric_limits<float>::max();
    progress::DateWindow window = progress::archive_window(today);
    ui::Control& range = screen.get("ArchiveRange");
    range.translate = false;
    range.text = window.first <= window.last
                     ? progress::date_text(window.first) + " – " + progress::date_text(window.last)
                     : "";
    std::vector<Cell> cells, head_cells;
    // The week's heads, as the language writes its days short.
    nlohmann::json head = template_of(screen, "archive_head");
    std::istringstream days(translator.tr("daily.weekdays"));
    std::string word;
    for (int i = 0; i < 7; ++i) {
        if (!(days >> word)) word.clear();
        nlohmann::json node = head;
        node["name"] = "ArchiveHead" + std::to_string(i);
        node["text"] = word;
        (heads ? head_cells : cells).push_back({node, std::nullopt});
    }
    nlohmann::json blank = {{"type", "Control"},
                            {"min_size", head.value("min_size", nlohmann::json::array({0, 0}))}};
    auto add_blank = [&] {
        blank["name"] = "ArchiveBlank" + std::to_string(cells.size());
        cells.push_back({blank, std::nullopt});
    };
    if (window.first <= window.last) {
        for (int i = 0; i < weekday(window.first); ++i)
            add_blank();
        nlohmann::json plain = template_of(screen, "archive_date");
        nlohmann::json played = template_of(screen, "archive_played");
        nlohmann::json current = template_of(screen, "archive_today");
        for (progress::Day d = window.first; d <= window.last; ++d) {
            const progress::DailyEntry* e = history.entry(d);
            nlohmann::json node = plain;
            if (e && e->finished()) node.merge_patch(played);
            if (d == today) node.merge_patch(current);
            progress::Civil c = progress::civil_from_day(d);
            node["name"] = "Archive" + progress::date_text(d);
            // The first of a month names it by number, so the weeks read across months.
            node["text"] = c.day == 1 ? std::to_string(c.day) + "/" + std::to_string(c.month)
                                      : std::to_string(c.day);
            cells.push_back({node, d});
        }
        // The last week filled out, so its dates stand under their days.
        while (cells.size() % 7 != 0)
            add_blank();
    }
    // A right-to-left language reads each week from the right.
    if (translator.right_to_left()) {
        for (size_t row = 0; row + 7 <= cells.size(); row += 7)
            std::reverse(cells.begin() + static_cast<long>(row),
                         cells.begin() + static_cast<long>(row + 7));
        std::reverse(head_cells.begin(), head_cells.end());
    }
    for (Cell& cell : head_cells) {
        cell.node["translate"] = false;
        heads->add(ui::build_control(cell.node, theme));
    }
    for (Cell& cell : cells) {
        cell.node["translate"] = false;
        ui::Control& made = grid.add(ui::build_control(cell.node, theme));
        if (cell.day) made.on_pressed = [picked, d = *cell.day] { picked(d); };
    }
}

}  // namespace modes
