#include "puzzle/hints.h"

#include <algorithm>

#include "shell/app.h"

namespace puzzle {

Hints::Hints(shell::App& app, ui::Screen& screen, Board& board, Frame& frame,
             std::function<void()> solve)
    : app_(app), screen_(screen), board_(board), frame_(frame), solve_(std::move(solve)) {}

void Hints::open() {
    screen_.on_pressed("TogliSbagliate", [this] { _on_TogliSbagliate_pressed(); });
    screen_.on_pressed("MettiUna", [this] { _on_MettiUna_pressed(); });
    board_.variant.action_buttons = {"TogliSbagliate", "MettiUna"};
    board_.variant.genero_bottoni = [this] { genero_bottoni(); };
}

bool Hints::reduced() const {
    return app_.save_system().viafalse(frame_.key()) == "true";
}

void Hints::show_coins() {
    ui::Control& label = screen_.get(kCoinLabel);
    label.text = std::to_string(app_.save_system().coins());
    label.translate = false;
}

void Hints::genero_bottoni() {
    if (reduced()) {
        auto pool = characters(board_.surname);
        app_.platform.random.shuffle(pool);
        board_.make_tiles(pool);
        lista_sotto_bottoni_per_singola.clear();
        lista_sotto_lettere_per_singola.clear();
        for (size_t i = 0; i < pool.size(); ++i) {
            lista_sotto_bottoni_per_singola.push_back("ButtonD" + std::to_string(i));
            lista_sotto_lettere_per_singola.push_back(pool[i]);
        }
    } else {
        const auto& pool = board_.lista_lettere_totali;
        board_.make_tiles(pool);
        lista_sotto_bot_noviafalse.clear();
        lista_sotto_let_noviafalse.clear();
        for (size_t i = 0; i < pool.size(); ++i) {
            lista_sotto_bot_noviafalse.push_back("ButtonD" + std::to_string(i));
            lista_sotto_let_noviafalse.push_back(pool[i]);
        }
    }
    board_.make_slots();
    check_singole();
}

void Hints::check_singole() {
    int n = board_.length();
    // A count beyond the surname (a hand-edited or stale record) reveals the whole surname.
    int k = std::min(app_.save_system().singole_comprate(frame_.key()), n);
    for (int x = 0; x < k; ++x)
        reveal(x);
    board_.apply_full_rule();
    // Every letter revealed but not marked guessed (a save lost between the two): the
    // board could never be finished, so the player is solved now.
    if (n > 0 && k == n && board_.answer_is_right()) solve_();
}

void Hints::reveal(int x) {
    auto chars = characters(board_.surname);
    if (x < 0 || x >= static_cast<int>(chars.size())) return;
    const std::string& ch = chars[static_cast<size_t>(x)];
    auto& names = reduced() ? lista_sotto_bottoni_per_singola : lista_sotto_bot_noviafalse;
    auto& letters = reduced() ? lista_sotto_lettere_per_singola : lista_sotto_let_noviafalse;
    ui::Control* s = board_.slot(x);
    if (!s) return;
    s->text = ch;
    auto found = std::find(letters.begin(), letters.end(), ch);
    if (found == letters.end()) return;  // no tile left to take: the data contradicts itself
    auto i = found - letters.begin();
    std::string tile_name = names[static_cast<size_t>(i)];
    names.erase(names.begin() + i);
    letters.erase(found);
    if (ui::Control* t = screen_.find(tile_name)) t->visible = false;
    s->disabled = true;
    board_.answer_dict[x] = Board::Entry{tile_name, ch};
    board_.dict_bot_vis[x] = ch;
}

void Hints::_on_TogliSbagliate_pressed() {
    auto& save = app_.save_system();
    int key = frame_.key();
    if (save.coins() < kRemovePrice || reduced()) return;
    app_.audio().play(shell::effect::InGameIndovinato);
    board_.answer_dict.clear();
    board_.dict_bot_vis.clear();
    // Coins and the bought hint go to disk in one save: a crash never spends coins for a
    // hint the record does not hold.
    save.set_coins(save.coins() - kRemovePrice);
    save.set_player_field(key, "VIAFALSE", "true");
    save.save();
    show_coins();
    screen_.get("TogliSbagliate").disabled = true;
    board_.clear();
    genero_bottoni();
}

void Hints::_on_MettiUna_pressed() {
    auto& save = app_.save_system();
    int key = frame_.key();
    int n = board_.length();
    int k = save.singole_comprate(key);
    if (save.coins() < kRevealPrice || k >= n) return;
    app_.audio().play(shell::effect::InGameIndovinato);
    for (int x = 0; x < n; ++x) {
        ui::Control* s = board_.slot(x);
        if (s && !s->disabled) board_.return_letter(x);
    }
    save.set_coins(save.coins() - kRevealPrice);
    show_coins();
    reveal(k);
    save.set_player_field(key, "singole_comprate", k + 1);
    board_.apply_full_rule();
    // One save holds the coins and the revealed letter; the last letter's solve step
    // saves them together with the guess.
    if (k + 1 == n)
        solve_();
    else
        save.save();
}

void Hints::update() {
    screen_.get("TogliSbagliate").disabled = reduced();
}

}  // namespace puzzle
