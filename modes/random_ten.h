#pragma once
// Random ten: ten players already guessed, asked in a row on the letter board, then a grid of
// their portraits with a thumb up or down each.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/services.h"
#include "puzzle/puzzle_screen.h"

namespace modes {

// The walk over the guessed keys in ascending order: each is appended, the whole list is
// shuffled, and only the first ten are kept. It leans hard towards the keys met last.
std::vector<int> random_ten_list(const std::vector<int>& guessed_keys, platform::Random& random);

// "[indovinato, passato, ...]", as the outcome list goes to the console.
std::string outcome_line(const std::vector<std::string>& outcomes);

// The portrait of a key from the mounted pack, or "" when the pack lacks it.
std::string portrait_of(shell::App& app, int key);
// Shows a thumb at the picture's own size on a result picture.
void lay_thumb(shell::App& app, ui::Control& thumb, bool up);
// The named controls take the language's face, at their layout size scaled as the face's own.
void follow_language(shell::App& app, ui::Screen& screen, std::initializer_list<const char*> names);

class RandomTen : public puzzle::PuzzleScreen {
  public:
    static constexpr int kQuestions = 10;

    explicit RandomTen(shell::App& app);
    void open() override;

    // Outcome words of a finished question.
    static constexpr const char* kGuessed = "indovinato";
    static constexpr const char* kPassed = "passato";

    std::vector<int> lista_domande;
    int counter_domanda = 0;
    int giocatore_domandato = 0;
    std::vector<std::string> lista_indovinati_o_passati;

    void indovinato();
    void pass_player();
    void next_question();
    void game_over();

  protected:
    void on_escape() override;

  private:
    int next_key();
    void _on_PassSx_pressed();
    void _on_PassDx_pressed();
    void _on_NextQuestionButton_pressed();
    void _on_Back_pressed();
    void _on_HomeButton_pressed();
    void _on_Button_pressed();
};

}  // namespace modes
