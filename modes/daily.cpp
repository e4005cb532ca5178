#include "modes/daily.h"

#include "modes/daily_archive.h"
#include "modes/run_screen.h"
#include "shell/announcements.h"
#include "shell/moment.h"
#include "shell/web.h"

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
    today_ = progress::daily_date(services_.platform.calendar.wall_now());
    day_ = today_;
    // A past date chosen in the archive plays once as practice; the next visit is today's.
    std::optional<int64_t> chosen = std::exchange(services_.global.practice_day, std::nullopt);
    if (chosen && *chosen != today_ && progress::archive_window(today_).holds(*chosen)) {
        practice_ = true;
        day_ = *chosen;
    }
    keys_ = progress::todays_players(services_.save_system, day_);
    services_.platform.assets.mount("pg.zip");

    board_.variant.action_buttons = {"Pass"};
    board_.variant.solved = [this] { on_solved(); };
    board_.variant.wrong = [this] { on_wrong_board(); };
    frame_.hooks.current_key = [this] {
        size_t i = std::min(answered(), keys_.size() - 1);
        show_text(get("CounterLabel"), std::to_string(i + 1));
        return keys_[i];
    };
    frame_.open();
    follow_language(services_.locale, *this,
                    {"CounterCaption", "Pass", "NextQuestionButton", "DailyTitle", "StreakCaption",
                     "BestCaption", "CountdownCaption", "Share", "DailyCopied", "Stats", "Archive",
                     "DailyPractice", "ArchiveTitle", "DailyTries"});
    get("DailyResults").visible = false;
    get("DailyCopied").visible = false;
    get("ArchivePanel").visible = false;
    get("DailyPractice").visible = practice_;
    tries_ = &get("DailyTries");
    // The first visit says what the daily asks; a player who has begun one knows.
    get("DailyIntro").visible =
        !practice_ && daily.history.days.empty() && daily.history.wrong_boards.empty();

    on_pressed("Pass", [this] { _on_Pass_pressed(); });
    on_pressed("NextQuestionButton", [this] { _on_NextQuestionButton_pressed(); });
    on_pressed("Share", [this] { _on_Share_pressed(); });
    on_pressed("Stats", [this] { _on_Stats_pressed(); });
    on_pressed("StatsBack", [this] { _on_StatsBack_pressed(); });
    on_pressed("Archive", [this] { _on_Archive_pressed(); });
    on_pressed("ArchiveBack", [this] { _on_ArchiveBack_pressed(); });
    for (size_t i = 0; i < keys_.size(); ++i)
        on_pressed("DailyWiki" + std::to_string(i), [this, i] { _on_DailyWiki_pressed(i); });
    child_named(*this, "Header", "Back").on_pressed = [this] { _on_Back_pressed(); };
    child_named(*this, "DailyResults", "Back").on_pressed = [this] { _on_Back_pressed(); };
    stats_ = std::make_unique<shell::StatsPanel>(services_, *this);

    // One run per date: a finished date shows its results; a begun one goes on.
    if (answered() >= keys_.size()) {
        show_results();
        return;
    }
    frame_.show_question();
}

const progress::DailyEntry* Daily::run_entry() const {
    return practice_ ? &practice_entry_ : services_.daily.history.entry(day_);
}

size_t Daily::answered() const {
    const progress::DailyEntry* e = run_entry();
    return e ? e->marks.size() : 0;
}

void Daily::answer(bool solved) {
    get("DailyIntro").visible = false;
    if (practice_) {
        if (practice_entry_.finished()) return;
        practice_entry_.marks += solved ? 'S' : 'M';
        practice_wrong_ = 0;
        return;
    }
    auto& daily = services_.daily;
    if (daily.history.record_answer(day_, solved, services_.platform.calendar.wall_now()))
        daily.save();
}

void Daily::on_solved() {
    services_.audio.play(shell::effect::InGameIndovinato);
    get("RisoltoTitle").text = "puzzle.solved";
    frame_.show_solved();
    answer(true);
}

// Wrong boards are the daily's stake: the limit's last one misses the player, and the solved
// panel shows who he was before the game goes on.
void Daily::on_wrong_board() {
    int limit = static_cast<int>(setting_number("wrong_boards", 3));
    int wrong = 0;
    if (practice_) {
        wrong = ++practice_wrong_;
    } else {
        auto& daily = services_.daily;
        wrong = daily.history.record_wrong(day_);
        if (wrong < limit) daily.save();
    }
    get("DailyIntro").visible = false;
    if (wrong < limit) {
        // Where Pass stood while the board is full: how many boards are left to him.
        ui::Control& tries = get("DailyTries");
        tries.text = services_.translator.tr("daily.tries_left", {{"n", limit - wrong}});
        tries.translate = false;
        tries.visible = true;
        return;
    }
    services_.audio.play(shell::effect::Vento);
    get("WrongHint").visible = false;
    get("RisoltoTitle").text = "daily.missed";
    frame_.show_solved();
    answer(false);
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

void Daily::fill_answer_rows(const std::string& marks) {
    auto& save = services_.save_system;
    auto& assets = services_.platform.assets;
    for (size_t i = 0; i < keys_.size(); ++i) {
        std::string n = std::to_string(i);
        int key = keys_[i];
        std::string portrait = "pg.zip:" + std::to_string(key) + ".webp";
        get("DailyPortrait" + n).image = assets.exists(portrait) ? portrait : "";
        std::string iso = save.iso(key);
        std::string flag = "assets/pics/flags/" + iso + ".webp";
        get("DailyFlag" + n).image = puzzle::is_flag_code(iso) && assets.exists(flag) ? flag : "";
        show_text(get("DailyName" + n), save.name(key) + " " + save.surname(key));
        bool solved = i < marks.size() && marks[i] == 'S';
        get("DailyMark" + n).image =
            solved ? "assets/pics/mark_solved.webp" : "assets/pics/mark_missed.webp";
    }
}

void Daily::show_results() {
    results_ = true;
    frame_.main_area().visible = false;
    get("DailyResults").visible = true;
    const auto& history = services_.daily.history;
    const progress::DailyEntry* e = run_entry();
    std::string marks = e ? e->marks : std::string();
    int score = e ? e->score() : 0;
    show_text(get("DailyNumber"),
              std::string("#").append(std::to_string(progress::daily_number(day_))));
    show_text(get("DailyDate"), progress::date_text(day_));
    show_text(get("DailyScore"),
              std::to_string(score) + "/" + std::to_string(progress::kDailyQuestions));
    fill_answer_rows(marks);
    // Practice keeps no streak and shares nothing: the line stands for the day's own play.
    get("StreakRow").visible = !practice_;
    get("Share").visible = !practice_;
    show_share_line(e);
    // The streak as it stood on this date: a clock set back shows that date's own.
    auto now = services_.platform.calendar.wall_now();
    show_text(get("DailyStreak"), std::to_string(history.streak_at(day_, now)));
    show_text(get("DailyBest"), std::to_string(history.best_streak()));
    shown_countdown_ = -1;
    update();
}

// What Share sends, above it: its words, and its marks as the answers' own pictures. A reader
// hears the marks as words, never as the names of the emoji the line carries.
void Daily::show_share_line(const progress::DailyEntry* e) {
    ui::Control& card = get("ShareCard");
    card.visible = !practice_ && e && e->finished();
    if (!card.visible) return;
    // The title on a line of its own: the number and date then read left to right in a
    // right-to-left language too.
    ui::Control& line = get("ShareLine");
    show_text(line, services_.translator.tr("daily.share_title") + "\n" +
                        progress::share_heading(day_, *e));
    line.spoken =
        shell::share_line_words(progress::daily_number(day_), e->marks, services_.translator);
    for (size_t i = 0; i < progress::kDailyQuestions; ++i)
        get("ShareMark" + std::to_string(i)).image = i < e->marks.size() && e->marks[i] == 'S'
                                                         ? "assets/pics/mark_solved.webp"
                                                         : "assets/pics/mark_missed.webp";
}

void Daily::update() {
    // A letter taken back ends the wrong board, and the count of tries with it.
    if (tries_->visible && !board_.shows_wrong()) tries_->visible = false;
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
    if (practice_ || !e || !e->finished()) return;
    auto& clipboard = services_.platform.clipboard;
    // An end left over from a share begun on an earlier visit is no news of this one.
    clipboard.take_share_end();
    get("DailyCopied").visible = false;
    // The web page's own address is where a friend plays; elsewhere the layout's, if any.
    std::string link = services_.platform.browser.page_address();
    if (link.empty()) link = setting_text("share_link", "");
    if (!shell::is_web_address(link)) link.clear();
    clipboard.share(
        progress::share_line(services_.translator.tr("daily.share_title"), day_, *e, link));
    sharing_ = true;
    follow_share();
}

void Daily::follow_share() {
    std::optional<platform::ShareEnd> end = services_.platform.clipboard.take_share_end();
    if (!end) return;
    sharing_ = false;
    get("DailyCopied").visible = *end == platform::ShareEnd::Copied;
}

void Daily::_on_Stats_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    get("ResultsBox").visible = false;
    stats_->show();
}

void Daily::_on_StatsBack_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    stats_->hide();
    get("ResultsBox").visible = true;
}

void Daily::_on_Archive_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    get("ResultsBox").visible = false;
    show_archive();
}

void Daily::show_archive() {
    fill_archive(*this, services_.screens.theme(), services_.translator, services_.daily.history,
                 today_, [this](progress::Day d) { _on_ArchiveDate_pressed(d); });
    get("ArchivePanel").visible = true;
}

void Daily::_on_ArchiveBack_pressed() {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    get("ArchivePanel").visible = false;
    get("ResultsBox").visible = true;
}

// Today's date is the real daily; any other plays as practice on a fresh screen.
void Daily::_on_ArchiveDate_pressed(progress::Day d) {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    if (d != today_) services_.global.practice_day = d;
    services_.change_screen("Daily");
}

void Daily::_on_DailyWiki_pressed(size_t index) {
    services_.audio.play(shell::effect::ButtonInterfacePressed);
    if (shell::open_web_address(services_.platform.browser, services_.platform.console,
                                services_.save_system.url(keys_[index])))
        shell::show_browser_note(*this);
}

void Daily::on_escape() {
    if (get("StatsPanel").visible) return _on_StatsBack_pressed();
    if (get("ArchivePanel").visible) return _on_ArchiveBack_pressed();
    ui::Control& back = child_named(*this, results_ ? "DailyResults" : "Header", "Back");
    puzzle::press_as_finger(back);
}

}  // namespace modes
