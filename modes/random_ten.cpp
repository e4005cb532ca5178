#include "modes/random_ten.h"

#include "shell/services.h"

namespace modes {

std::vector<int> random_ten_list(const std::vector<int>& guessed_keys, platform::Random& random) {
    std::vector<int> keys;
    for (int key : guessed_keys) {
        keys.push_back(key);
        random.shuffle(keys);
        if (keys.size() > static_cast<size_t>(RandomTen::kQuestions))
            keys.resize(RandomTen::kQuestions);
    }
    return keys;
}

std::string outcome_line(const std::vector<std::string>& outcomes) {
    std::string line = "[";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (i) line += ", ";
        line += outcomes[i];
    }
    return line + "]";
}

RandomTen::RandomTen(shell::Services& services) : RunScreen(services, "10Player") {}

void RandomTen::open() {
    auto& save = services_.save_system;
    save.load();
    services_.platform.random.seed_from_clock();
    set_questions(random_ten_list(save.guessed_keys(), services_.platform.random));
    // The menu's gate keeps this from happening; a run of fewer questions is not a run.
    if (questions().size() < static_cast<size_t>(kQuestions)) {
        services_.change_screen("MainMenu");
        return;
    }
    services_.platform.assets.mount("pg.zip");

    board_.variant.action_buttons = {"PassSx", "PassDx"};
    board_.variant.solved = [this] { on_solved(); };
    frame_.hooks.current_key = [this] { return numbered_key(); };
    frame_.open();
    follow_language(services_.locale, *this,
                    {"CounterCaption", "PassSx", "PassDx", "NextQuestionButton", "ResultsTitle",
                     "HomeButton", "Button"});
    get("Results").visible = false;
    make_result_tiles();

    on_pressed("PassSx", [this] { _on_PassSx_pressed(); });
    on_pressed("PassDx", [this] { _on_PassDx_pressed(); });
    on_pressed("NextQuestionButton", [this] { _on_NextQuestionButton_pressed(); });
    wire_exits();

    frame_.show_question();
}

// One framed portrait with its thumb per question, from the layout's templates.
void RandomTen::make_result_tiles() {
    ui::Control& grid = get("ResultsGrid");
    for (int i = 0; i < kQuestions; ++i) {
        std::string n = std::to_string(i);
        auto frame = from_template("result_frame", "HolderFrame" + n);
        auto tile = from_template("result_tile", "Holder" + n);
        tile->add(from_template("result_thumb", "Thumb" + n));
        frame->add(std::move(tile));
        grid.add(std::move(frame));
    }
}

int RandomTen::numbered_key() {
    ui::Control& counter = get("CounterLabel");
    counter.text = std::to_string(asked() + 1);
    counter.translate = false;
    return next_key();
}

void RandomTen::on_solved() {
    services_.audio.play(shell::effect::InGameIndovinato);
    frame_.show_solved();
    add_outcome(kGuessed);
    if (asked() == kQuestions) game_over();
}

void RandomTen::pass_player() {
    services_.audio.play(shell::effect::Vento);
    add_outcome(kPassed);
    if (asked() == kQuestions) {
        game_over();
        return;
    }
    next_question();
}

void RandomTen::next_question() {
    show_next_question();
}

void RandomTen::game_over() {
    frame_.main_area().visible = false;
    get("Results").visible = true;
    services_.platform.console.out(outcome_line(outcomes()));
    for (int i = 0; i < kQuestions; ++i) {
        std::string n = std::to_string(i);
        auto at = static_cast<size_t>(i);
        ui::Control& holder = get("Holder" + n);
        holder.image = portrait_of(services_.platform.assets, questions()[at]);
        lay_thumb(services_.platform.fonts, get("Thumb" + n), guessed_at(at));
        if (!holder.find("Reveal" + n)) add_reveal(holder, questions()[at], n);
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
