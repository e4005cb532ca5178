#pragma once
// What random ten and time attack share: a list of guessed players asked in a row, the
// outcome of each, the way out to the menu and the way to a new run.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "puzzle/puzzle_screen.h"

namespace modes {

// The portrait of a key from the mounted pack, or "" when the pack lacks it.
std::string portrait_of(platform::Assets& assets, int key);
// Shows a thumb at the picture's own size on a result picture.
void lay_thumb(platform::Fonts& fonts, ui::Control& thumb, bool up);
// The named controls take the language's face, at their layout size scaled as the face's own.
void follow_language(shell::Locale& locale, ui::Screen& screen,
                     std::initializer_list<const char*> names);

class RunScreen : public puzzle::PuzzleScreen {
  public:
    // Outcome words of a finished question; kept for the run only, never saved.
    static constexpr const char* kGuessed = "indovinato";
    static constexpr const char* kPassed = "passato";

    RunScreen(shell::Services& services, std::string name)
        : puzzle::PuzzleScreen(services, std::move(name)) {}

    // The run's players in the order they are asked.
    const std::vector<int>& questions() const { return questions_; }
    // How many of them have been put on the board so far.
    int asked() const { return asked_; }
    // kGuessed or kPassed for each finished question, in order.
    const std::vector<std::string>& outcomes() const { return outcomes_; }

  protected:
    void set_questions(std::vector<int> keys) { questions_ = std::move(keys); }
    bool all_asked() const { return asked_ == static_cast<int>(questions_.size()); }
    // Takes the next key of the list as the question on show.
    int next_key();
    void add_outcome(const char* word) { outcomes_.emplace_back(word); }
    // Whether the i-th question ended guessed; one still open counts as missed.
    bool guessed_at(size_t i) const { return i < outcomes_.size() && outcomes_[i] == kGuessed; }
    // The board emptied and the frame back on the question, with the next player.
    void show_next_question();
    // A control from the layout's settings template `setting`, named `name`.
    std::unique_ptr<ui::Control> from_template(const char* setting, const std::string& name);
    // Wires Back, HomeButton, Button and the player card's way back.
    void wire_exits();
    // Makes a result's portrait tile a press that shows who the player was.
    void add_reveal(ui::Control& tile, int key, const std::string& n);
    void show_player_card(int key);
    void on_escape() override;

  private:
    std::vector<int> questions_;
    int asked_ = 0;
    std::vector<std::string> outcomes_;

    void _on_Back_pressed();
    void _on_HomeButton_pressed();
    void _on_Button_pressed();
    void _on_PlayerCardBack_pressed();
};

}  // namespace modes
