#include "puzzle/hints.h"

#include <algorithm>

#include "platform/ui/motion.h"

namespace puzzle {

namespace {
constexpr double kRefusedPulseSeconds = 0.5;
constexpr ui::Color kShortOfCoins{0xb3, 0x26, 0x1e, 0xff};
}  // namespace

Hints::Hints(const shell::HintRules& prices, progress::SaveSystem& save_system,
             platform::Random& random, shell::Audio& audio, ui::Screen& screen, Board& board,
             Frame& frame, std::function<void()> solve)
    : prices_(prices),
      save_system_(save_system),
      random_(random),
      audio_(audio),
      screen_(screen),
      board_(board),
      frame_(frame),
      solve_(std::move(solve)) {}

void Hints::open() {
    screen_.on_pressed("TogliSbagliate", [this] { _on_TogliSbagliate_pressed(); });
    screen_.on_pressed("MettiUna", [this] { _on_MettiUna_pressed(); });
    board_.variant.action_buttons = {"TogliSbagliate", "MettiUna"};
    board_.variant.build = [this] { build(); };
    // The captions show the prices of the rules, so a retuned price is the one on the button.
    screen_.get("TogliSbagliate").text_args = {{"price", prices_.remove_wrong_price}};
    screen_.get("MettiUna").text_args = {{"price", prices_.reveal_letter_price}};
    remove_fg_ = screen_.get("TogliSbagliate").style.fg;
    reveal_fg_ = screen_.get("MettiUna").style.fg;
    auto warning = ui::parse_color(screen_.setting_text("short_of_coins", ""));
    short_of_coins_ = warning ? *warning : kShortOfCoins;
}

void Hints::refuse(int price) {
    // The press still buys nothing; the balance says why, and a line says it in words.
    ui::play(screen_.get(kCoinLabel), ui::Motion::Pulse, screen_.timers().now(),
             kRefusedPulseSeconds, short_of_coins_);
    if (ui::Control* note = screen_.find("HintNote"); note && translate) {
        std::string text = translate(kShortOfCoinsKey);
        for (auto [from, to] : {std::pair<std::string, int>{"{price}", price},
                                std::pair<std::string, int>{"{coins}", save_system_.coins()}})
            if (auto at = text.find(from); at != std::string::npos)
                text.replace(at, from.size(), std::to_string(to));
        note->text = text;
        note->visible = true;
    }
}

bool Hints::reduced() const {
    return save_system_.wrong_letters_removed(frame_.key());
}

void Hints::show_coins() {
    ui::Control& label = screen_.get(kCoinLabel);
    label.text = std::to_string(save_system_.coins());
    label.translate = false;
}

void Hints::FreeTiles::fill(const std::vector<std::string>& pool) {
    names.clear();
    letters.clear();
    for (size_t i = 0; i < pool.size(); ++i) {
        names.push_back("ButtonD" + std::to_string(i));
        letters.push_back(pool[i]);
    }
}

void Hints::build() {
    if (ui::Control* note = screen_.find("HintNote")) note->visible = false;
    if (reduced()) {
        auto pool = characters(board_.surname());
        random_.shuffle(pool);
        board_.make_tiles(pool);
        reduced_set_.fill(pool);
    } else {
        board_.make_tiles(board_.pool());
        full_set_.fill(board_.pool());
    }
    board_.make_slots();
    reveal_bought();
}

void Hints::reveal_bought() {
    int n = board_.length();
    // A count beyond the surname (a hand-edited or stale record) reveals the whole surname.
    int k = std::min(save_system_.letters_bought(frame_.key()), n);
    for (int x = 0; x < k; ++x)
        reveal(x);
    board_.apply_full_rule();
    // Every letter revealed but not marked guessed (a save lost between the two): the
    // board could never be finished, so the player is solved now.
    if (n > 0 && k == n && board_.answer_is_right()) solve_();
}

void Hints::reveal(int x) {
    auto chars = characters(board_.surname());
    if (x < 0 || x >= static_cast<int>(chars.size())) return;
    const std::string& ch = chars[static_cast<size_t>(x)];
    FreeTiles& free = free_tiles();
    ui::Control* s = board_.slot(x);
    if (!s) return;
    s->text = ch;
    auto found = std::find(free.letters.begin(), free.letters.end(), ch);
    if (found == free.letters.end()) return;  // no tile left to take: the data contradicts itself
    auto i = found - free.letters.begin();
    std::string tile_name = free.names[static_cast<size_t>(i)];
    free.names.erase(free.names.begin() + i);
    free.letters.erase(found);
    if (ui::Control* t = screen_.find(tile_name)) t->visible = false;
    board_.lock_slot(x, tile_name, ch);
}

void Hints::_on_TogliSbagliate_pressed() {
    int key = frame_.key();
    if (reduced()) return;
    if (save_system_.coins() < prices_.remove_wrong_price)
        return refuse(prices_.remove_wrong_price);
    audio_.play(shell::effect::InGameIndovinato);
    // Coins and the bought hint go to disk in one save: a crash never spends coins for a
    // hint the record does not hold.
    save_system_.set_coins(save_system_.coins() - prices_.remove_wrong_price);
    if (ui::Control* note = screen_.find("HintNote")) note->visible = false;
    save_system_.mark_wrong_letters_removed(key);
    save_system_.save();
    show_coins();
    screen_.get("TogliSbagliate").disabled = true;
    board_.clear();
    build();
}

void Hints::_on_MettiUna_pressed() {
    int key = frame_.key();
    int n = board_.length();
    int k = save_system_.letters_bought(key);
    if (k >= n) return;
    if (save_system_.coins() < prices_.reveal_letter_price)
        return refuse(prices_.reveal_letter_price);
    audio_.play(shell::effect::InGameIndovinato);
    for (int x = 0; x < n; ++x) {
        ui::Control* s = board_.slot(x);
        if (s && !s->disabled) board_.return_letter(x);
    }
    save_system_.set_coins(save_system_.coins() - prices_.reveal_letter_price);
    if (ui::Control* note = screen_.find("HintNote")) note->visible = false;
    show_coins();
    reveal(k);
    save_system_.set_letters_bought(key, k + 1);
    board_.apply_full_rule();
    // One save holds the coins and the revealed letter; the last letter's solve step
    // saves them together with the guess.
    if (k + 1 == n)
        solve_();
    else
        save_system_.save();
}

void Hints::update() {
    ui::Control& remove = screen_.get("TogliSbagliate");
    remove.disabled = reduced();
    // A hint the balance cannot pay for shows its price in the warning colour.
    int coins = save_system_.coins();
    remove.style.fg = coins < prices_.remove_wrong_price ? short_of_coins_ : remove_fg_;
    screen_.get("MettiUna").style.fg =
        coins < prices_.reveal_letter_price ? short_of_coins_ : reveal_fg_;
}

}  // namespace puzzle
