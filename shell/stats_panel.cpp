#include "shell/stats_panel.h"

#include <algorithm>

#include "progress/best_store.h"
#include "progress/daily.h"
#include "progress/level_rule.h"

namespace shell {

namespace {

// The tallest bar, in canvas units; the others are drawn to scale with it.
constexpr float kBarRoom = 240;
constexpr float kBarFloor = 8;

void show_number(ui::Control& c, const std::string& text) {
    c.text = text;
    c.translate = false;
}

}  // namespace

StatsPanel::StatsPanel(Services& services, ui::Screen& screen)
    : services_(services), screen_(screen) {}

void StatsPanel::show() {
    auto& save = services_.save_system;
    auto& daily = services_.daily;
    daily.load();
    const auto& history = daily.history;
    int guessed = save.count_guessed();
    int players = progress::kLastKey - progress::kFirstKey + 1;
    show_number(screen_.get("StatsGuessed"),
                std::to_string(guessed) + "/" + std::to_string(players));
    show_number(screen_.get("StatsLevels"), std::to_string(progress::levels_open(guessed)) + "/" +
                                                std::to_string(progress::kLastLevel));
    show_number(screen_.get("StatsDailies"), std::to_string(history.finished_count()));
    auto now = services_.platform.calendar.wall_now();
    show_number(screen_.get("StatsStreak"), std::to_string(history.current_streak(now)));
    show_number(screen_.get("StatsBest"), std::to_string(history.best_streak()));
    auto& p = services_.platform;
    std::optional<progress::TimeAttackRun> best =
        progress::BestStore(p.files, p.device, p.console).time_attack();
    // A dash until a run has ended.
    show_number(
        screen_.get("StatsTimeAttack"),
        best ? std::to_string(best->guessed) + "/" + std::to_string(best->asked) : "\u2013");

    auto counts = history.score_counts();
    int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
    for (size_t s = 0; s < counts.size(); ++s) {
        std::string n = std::to_string(s);
        show_number(screen_.get("StatsCount" + n), std::to_string(counts[s]));
        ui::Control& bar = screen_.get("StatsBar" + n);
        float h = counts[s] ? kBarFloor + (kBarRoom - kBarFloor) * counts[s] / most : kBarFloor;
        bar.min_size.y = h;
    }
    screen_.get("StatsPanel").visible = true;
}

void StatsPanel::hide() {
    screen_.get("StatsPanel").visible = false;
}

}  // namespace shell
