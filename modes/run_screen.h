#pragma once
// What random ten and time attack share: a list of guessed players asked in a row, the
// outcome of each, the way out to the menu and the way to a new run.

#include <initializer_list>
#include <string>
#include <vector>

#include "puzzle/puzzle_screen.h"

namespace modes {

// The portrait of a key from the mounted pack, or "" when the pack lacks it.
std::string portrait_of(shell::App& app, int key);
// Shows a thumb at the picture's own size on a result picture.
void lay_thumb(shell::App& app, ui::Control& thumb, bool up);
// The named controls take the language's face, at their layout size scaled as the face's own.
void follow_language(shell::App& app, ui::Screen& screen, std::initializer_list<const char*> names);

class RunScreen : public puzzle::PuzzleScreen {
  public:
    // Outcome words of a finished question; kept for the run only, never saved.
    static constexpr const char* kGuessed = "indovinato";
    static constexpr const char* kPassed = "passato";

    RunScreen(shell::App& app, std::string name) : puzzle::PuzzleScreen(app, std::move(name)) {}

    std::vector<int> lista_domande;
    int counter_domanda = 0;
    int giocatore_domandato = 0;
    std::vector<std::string> lista_indovinati_o_passati;

  protected:
    // Takes the next key of the list as the question on show.
    int next_key();
    // Wires Back, HomeButton and Button.
    void wire_exits();
    void on_escape() override;

  private:
    void _on_Back_pressed();
    void _on_HomeButton_pressed();
    void _on_Button_pressed();
};

}  // namespace modes
