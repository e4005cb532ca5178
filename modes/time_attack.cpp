#include "modes/time_attack.h"

#include <cmath>
#include <cstdio>

#include "modes/random_ten.h"
#include "shell/app.h"

namespace modes {

std::vector<int> time_attack_list(const std::vector<int>& guessed_keys, platform::Random& random) {
    std::vector<int> lista;
    for (int key : guessed_keys) {
        lista.push_back(key);
        random.shuffle(lista);
    }
    return lista;
}

double percentage(int guessed, int asked) {
    if (asked <= 0) return 0.0;
    double p = static_cast<double>(guessed) / static_cast<double>(asked) * 100.0;
    // Divided by 0.01, not multiplied by 100: the quotient decides which halves go up.
    return std::floor(p / 0.01 + 0.5) * 0.01;
}

std::string percentage_text(double rounded) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", rounded);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string score_text(int guessed, int asked) {
    return std::to_string(guessed) + "/" + std::to_string(asked) + "=" +
           percentage_text(percentage(guessed, asked)) + "%";
}

TimeAttack::TimeAttack(shell::App& app) : RunScreen(app, "TimeAttack") {}

void TimeAttack::open() {
    app_.platform.assets.mount("pg.zip");
    auto& save = app_.save_system();
    save.load();
    app_.platform.random.seed_from_clock();
    time_left = static_cast<int>(setting_number("time_left", 60));
    clock_ =
        &timers().create(setting_number("tick_seconds", 1), false, [this] { _on_Timer_timeout(); });
    clock_->start();
    lista_domande = time_attack_list(save.guessed_keys(), app_.platform.random);
    // The menu's gate keeps this from happening; with nobody to ask there is no run.
    if (lista_domande.empty()) {
        clock_->stop();
        app_.change_screen("MainMenu");
        return;
    }

    board_.variant.action_buttons = {"PassSx", "PassDx"};
    board_.variant.solved = [this] { indovinato(); };
    frame_.hooks.current_key = [this] { return next_key(); };
    frame_.open();
    follow_language(app_, *this,
                    {"CounterCaption", "PassSx", "PassDx", "NextQuestionButton", "ResultsTitle",
                     "ScoreCaption", "BeatTitle", "BeatText", "HomeButton", "Button"});
    get("Results").visible = false;
    get("BeatGame").visible = false;
    show_time();

    on_pressed("PassSx", [this] { _on_PassSx_pressed(); });
    on_pressed("PassDx", [this] { _on_PassDx_pressed(); });
    on_pressed("NextQuestionButton", [this] { _on_NextQuestionButton_pressed(); });
    wire_exits();

    frame_.dammi_info();
}

void TimeAttack::show_time() {
    ui::Control& counter = get("CounterLabel");
    counter.text = std::to_string(time_left);
    counter.translate = false;
}

void TimeAttack::_on_Timer_timeout() {
    --time_left;
    if (time_left >= 1 && time_left <= 3) app_.audio().play(shell::effect::Countdown);
    if (time_left <= 0) {
        clock_->stop();
        game_over();
    }
    show_time();
}

void TimeAttack::indovinato() {
    time_left += 10;
    ++counter_indovinati;
    app_.audio().play(shell::effect::InGameIndovinato);
    frame_.indovinato();
    clock_->pause();
    lista_indovinati_o_passati.emplace_back(kGuessed);
}

void TimeAttack::_on_PassSx_pressed() {
    time_left -= 10;
    pass_player();
}

void TimeAttack::_on_PassDx_pressed() {
    time_left -= 10;
    pass_player();
}

void TimeAttack::pass_player() {
    app_.audio().play(shell::effect::Vento);
    lista_indovinati_o_passati.emplace_back(kPassed);
    if (counter_domanda == static_cast<int>(lista_domande.size())) {
        game_over();
        return;
    }
    _on_NextQuestionButton_pressed();
}

void TimeAttack::_on_NextQuestionButton_pressed() {
    app_.audio().play(shell::effect::ButtonInterfacePressed);
    if (counter_domanda == static_cast<int>(lista_domande.size())) {
        if (percentage(counter_indovinati, counter_domanda) >= 80.0)
            beat_the_game();
        else
            game_over();
        return;
    }
    clock_->resume();
    board_.clear();
    board_.lista_lettere_giuste.clear();
    board_.lista_lettere_aggiuntive.clear();
    board_.lista_lettere_totali.clear();
    frame_.prepara_next_question();
}

void TimeAttack::show_results_alone() {
    clock_->stop();
    // A run can end under the pause popup; the results then show alone, with nothing to resume.
    get("PopupSettings").visible = false;
    frame_.main_area().visible = false;
    get("Results").visible = true;
}

void TimeAttack::game_over() {
    show_results_alone();
    ui::Control& score = get("Percentage");
    score.text = score_text(counter_indovinati, counter_domanda);
    score.translate = false;

    ui::Control& grid = get("ScrollCont");
    grid.clear_children();
    const auto& tile_node = settings().at("result_tile");
    const auto& thumb_node = settings().at("result_thumb");
    size_t finished = lista_indovinati_o_passati.size();
    for (int i = 0; i < counter_domanda; ++i) {
        auto idx = static_cast<size_t>(i);
        auto tile = ui::build_control(tile_node, app_.screens().theme());
        tile->name = "Rettangolo" + std::to_string(i);
        tile->image = portrait_of(app_, lista_domande[idx]);
        auto thumb = ui::build_control(thumb_node, app_.screens().theme());
        thumb->name = "Thumb" + std::to_string(i);
        // The question still open when the time ran out counts as missed.
        bool up = idx < finished && lista_indovinati_o_passati[idx] == kGuessed;
        lay_thumb(app_, *thumb, up);
        tile->add(std::move(thumb));
        grid.add(std::move(tile));
    }
}

void TimeAttack::beat_the_game() {
    app_.platform.console.out("BEAT GAME");
    show_results_alone();
    get("HboxC").visible = false;
    get("ScrollCont").visible = false;
    // The panel carries its own headline.
    get("ResultsTitle").visible = false;
    get("BeatGame").visible = true;
}

}  // namespace modes
