#include "modes/random_ten.h"

#include "shell/app.h"

namespace modes {

std::vector<int> random_ten_list(const std::vector<int>& guessed_keys, platform::Random& random) {
    std::vector<int> lista;
    for (int key : guessed_keys) {
        lista.push_back(key);
        random.shuffle(lista);
        if (lista.size() > static_cast<size_t>(RandomTen::kQuestions))
            lista.resize(RandomTen::kQuestions);
    }
    return lista;
}

std::string outcome_line(const std::vector<std::string>& outcomes) {
    std::string line = "[";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (i) line += ", ";
        line += outcomes[i];
    }
    return line + "]";
}

RandomTen::RandomTen(shell::App& app) : RunScreen(app, "10Player") {}

void RandomTen::open() {
    auto& save = app_.save_system();
    save.load();
    app_.platform.random.seed_from_clock();
    lista_domande = random_ten_list(save.guessed_keys(), app_.platform.random);
    // The menu's gate keeps this from happening; a run of fewer questions is not a run.
    if (lista_domande.size() < static_cast<size_t>(kQuestions)) {
        app_.change_screen("MainMenu");
        return;
    }
    app_.platform.assets.mount("pg.zip");

    board_.variant.action_buttons = {"PassSx", "PassDx"};
    board_.variant.solved = [this] { indovinato(); };
    frame_.hooks.current_key = [this] { return numbered_key(); };
    frame_.open();
    follow_language(app_, *this,
                    {"CounterCaption", "PassSx", "PassDx", "NextQuestionButton", "ResultsTitle",
                     "HomeButton", "Button"});
    get("Results").visible = false;

    on_pressed("PassSx", [this] { _on_PassSx_pressed(); });
    on_pressed("PassDx", [this] { _on_PassDx_pressed(); });
    on_pressed("NextQuestionButton", [this] { _on_NextQuestionButton_pressed(); });
    wire_exits();

    frame_.dammi_info();
}

int RandomTen::numbered_key() {
    ui::Control& counter = get("CounterLabel");
    counter.text = std::to_string(counter_domanda + 1);
    counter.translate = false;
    return next_key();
}

void RandomTen::indovinato() {
    app_.audio().play(shell::effect::InGameIndovinato);
    frame_.indovinato();
    lista_indovinati_o_passati.emplace_back(kGuessed);
    if (counter_domanda == kQuestions) game_over();
}

void RandomTen::pass_player() {
    app_.audio().play(shell::effect::Vento);
    lista_indovinati_o_passati.emplace_back(kPassed);
    if (counter_domanda == kQuestions) {
        game_over();
        return;
    }
    next_question();
}

void RandomTen::next_question() {
    board_.clear();
    board_.lista_lettere_giuste.clear();
    board_.lista_lettere_aggiuntive.clear();
    board_.lista_lettere_totali.clear();
    frame_.prepara_next_question();
}

void RandomTen::game_over() {
    frame_.main_area().visible = false;
    get("Results").visible = true;
    app_.platform.console.out(outcome_line(lista_indovinati_o_passati));
    for (int i = 0; i < kQuestions; ++i) {
        std::string n = std::to_string(i);
        get("Holder" + n).image = portrait_of(app_, lista_domande[static_cast<size_t>(i)]);
        bool up = static_cast<size_t>(i) < lista_indovinati_o_passati.size() &&
                  lista_indovinati_o_passati[static_cast<size_t>(i)] == kGuessed;
        lay_thumb(app_, get("Thumb" + n), up);
    }
}

void RandomTen::_on_PassSx_pressed() {
    pass_player();
}

void RandomTen::_on_PassDx_pressed() {
    pass_player();
}

void RandomTen::_on_NextQuestionButton_pressed() {
    next_question();
}

}  // namespace modes
