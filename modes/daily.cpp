#include "modes/daily.h"

#include "modes/run_screen.h"

namespace modes {

namespace {

ui::Control& child_named(ui::Screen& screen, const char* parent, const char* name) {
    ui::Control* c = screen.get(parent).find(name);
    if (!c)
        throw ui::MissingControl("screen " + screen.name() + ": " + parent +
                                 " has no control named " + name);
    return *c;
}

void show_text(ui::Control& c, const std::string& text) {
    c.text = text;
    c.translate = false;
}

}  // namespace

std::string clock_text(int64_t s) {
    if (s < 0) s = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return buf;
}

Daily::Daily(shell::Services& services) : puzzle::PuzzleScreen(services, "Daily") {}

void Daily::open() {
    auto& daily = services_.daily;
    daily.load();
    // The run belongs to the date it opened on, even when midnight passes during it.
    day_ = progress::local_day(services_.platform.calendar.wall_now());
    keys_ = progress::todays_players(services_.save_system, day_);
    services_.platform.assets.mount("pg.zip");

    board_.variant.action_buttons = {"Pass"};
    board_.variant.solved = [this] { on_solved(); };
    frame_.hooks.current_key = [this] {
        size_t i = std::min(answered(), keys_.size() - 1);
        show_text(get("CounterLabel"), std::to_string(i + 1));
        return keys_[i];
    };
    frame_.open();
    follow_language(services_.locale, *this,
                    {"CounterCaption", "Pass", "NextQuestionButton", "DailyTitle", "StreakCaption",
                     "BestCaption", "CountdownCaption", "Share", "DailyCopied"});
    get("DailyResults").visible = false;
    get("DailyCopied").visible = false;

    on_pressed("Pass", [this] { _on_Pass_pressed(); });
    on_pressed("NextQuestionButton", [this] { _on_NextQuestionButton_pressed(); });
    on_pressed("Share", [this] { _on_Share_pressed(); });
    child_named(*this, "Header", "Back").on_pressed = [this] { _on_Back_pressed(); };
    child_named(*this, "DailyResults", "Back").on_pressed = [this] { _on_Back_pressed(); };

    // One run per date: a finished date shows its results; a begun one goes on.
    if (answered() >= keys_.size()) {
        show_results();
        return;
    }
    frame_.show_question();
}

size_t Daily::answered() const {
    const progress::DailyEntry* e = services_.daily.history.entry(day_);
    return e ? e->marks.size() : 0;
}

void Daily::answer(bool solved) {
    auto& daily = services_.daily;
    if (daily.history.record_answer(day_, solved, services_.platform.calendar.wall_now()))
        daily.save();
}

void Daily::on_solved() {
    services_.audio.play(shell::effect::InGameIndovinato);
    frame_.show_solved();
    answer(true);
}

void Daily::pass_player() {
    services_.audio.play(shell::effect::Vento);
    answer(false);
    if (answered() >= keys_.size()) {
        show_results();
        return;
    }
    next_question();
}

void Daily::next_question() {
    board_.reset();
    frame_.show_next_question();
}

void Daily::show_results() {
    results_ = true;
    frame_.main_area().visible = false;
    get("DailyResults").visible = true;
    const auto& history = services_.daily.history;
    const progress::DailyEntry* e = history.entry(day_);
    std::string marks = e ? e->marks : std::string();
    int score = e ? e->score() : 0;
    show_text(get("DailyDate"), progress::date_text(day_));
    show_text(get("DailyScore"),
              std::to_string(score) + "/" + std::to_string(progress::kDailyQuestions));
    for (size_t i = 0; i < keys_.size(); ++i) {
        ui::Control& mark = get("DailyMark" + std::to_string(i));
        bool solved = i < marks.size() && marks[i] == 'S';
        mark.image = solved ? "assets/pics/mark_solved.webp" : "assets/pics/mark_missed.webp";
    }
    // The streak as it stood on this date: a clock set back shows that date's own.
    show_text(get("DailyStreak"),
              std::to_string(history.streak_at(day_, services_.platform.calendar.wall_now())));
    show_text(get("DailyBest"), std::to_string(history.best_streak()));
    shown_countdown_ = -1;
    update();
}

void Daily::update() {
    if (!results_) return;
    if (sharing_) follow_share();
    int64_t left = progress::seconds_to_next_day(services_.platform.calendar.wall_now());
    if (left == shown_countdown_) return;
    shown_countdown_ = left;
    show_text(get("DailyCountdown"), clock_text(left));
}

void Daily::_on_Pass_pressed() {
    pass_player();
}

void Daily::_on_NextQuestionButton_pressed() {
    if (answered() >= keys_.size()) {
        show_results();
        return;
    }
    next_question();
}

void Daily::_on_Back_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    services_.change_screen("MainMenu");
}

void Daily::_on_Share_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    const progress::DailyEntry* e = services_.daily.history.entry(day_);
    if (!e || !e->finished()) return;
    auto& clipboard = services_.platform.clipboard;
    // An end left over from a share begun on an earlier visit is no news of this one.
    clipboard.take_share_end();
    get("DailyCopied").visible = false;
    clipboard.share(progress::share_line(day_, *e));
    sharing_ = true;
    follow_share();
}

void Daily::follow_share() {
    std::optional<platform::ShareEnd> end = services_.platform.clipboard.take_share_end();
    if (!end) return;
    sharing_ = false;
    get("DailyCopied").visible = *end == platform::ShareEnd::Copied;
}

void Daily::on_escape() {
    ui::Control& back = child_named(*this, results_ ? "DailyResults" : "Header", "Back");
    puzzle::press_as_finger(back);
}

}  // namespace modes
