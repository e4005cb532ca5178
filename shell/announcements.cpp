/*
 * Turns the state of a screen's controls into lines to be spoken. On a call, watch finds controls
 * by name, builds a short text for an event and queues a line when that text differs from the one
 * remembered from the call before; take then hands the queue over and empties it. That memory is
 * what lets watch run every frame without repeating itself. The free functions word control names
 * and results, and the share line uses the same results wording as watch.
 */
#include "shell/announcements.h"

#include <algorithm>

#include "platform/ui/focus.h"

namespace shell {

namespace {

// The mark between the items of a list the language's own way ("، " in Arabic, "、" in Japanese).
std::string comma(const ui::Translator& translator) {
    return translator.tr("say.comma");
}

// At most three digits pass, so a later stoi cannot overflow: "007" is a number, "1000" and "" are
// not.
bool is_number(const std::string& s) {
    return !s.empty() && s.size() < 4 &&
           std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

bool shown(ui::Control* c) {
    return c && c->is_visible_in_tree();
}

// Controls named prefix<n>, in number order.
std::vector<ui::Control*> numbered(ui::Control& root, const std::string& prefix) {
    // The number comes first in the pair so that sorting goes by value: Thumb2 stands before
    // Thumb10, which sorting by name would reverse.
    std::vector<std::pair<int, ui::Control*>> found;
    root.walk([&](ui::Control& c) {
        // The name must be longer than the prefix, so stoi never gets an empty string; a name such
        // as "ThumbBox" is dropped by the digit test.
        if (c.name.size() <= prefix.size() || c.name.compare(0, prefix.size(), prefix) != 0) return;
        std::string rest = c.name.substr(prefix.size());
        if (std::all_of(rest.begin(), rest.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            found.emplace_back(std::stoi(rest), &c);
    });
    std::sort(found.begin(), found.end());
    std::vector<ui::Control*> out;
    for (auto& [n, c] : found)
        out.push_back(c);
    return out;
}

// The region code of a flag picture ("assets/pics/flags/AR.webp" -> "AR").
std::string region_of(const std::string& image) {
    auto slash = image.rfind('/');
    auto dot = image.rfind('.');
    // Empty when there is no slash or dot, when the last dot is in a folder's name, or when
    // nothing stands between the two.
    if (slash == std::string::npos || dot == std::string::npos || dot <= slash + 1) return "";
    return image.substr(slash + 1, dot - slash - 1);
}

}  // namespace

std::string results_words(const std::vector<bool>& right, const ui::Translator& translator) {
    std::string list;
    long long count = 0;
    // For right, missed, right the count is 2, the total 3 and the list names the three outcomes
    // in order; no answers give 0 of 0 and an empty list.
    for (bool r : right) {
        if (!list.empty()) list += comma(translator);
        list += translator.tr(r ? "say.right" : "say.missed");
        count += r ? 1 : 0;
    }
    return translator.tr(
        "say.results",
        {{"right", count}, {"total", static_cast<long long>(right.size())}, {"list", list}});
}

std::string share_line_words(int64_t daily_number, const std::string& marks,
                             const ui::Translator& translator) {
    std::vector<bool> right;
    for (char m : marks)
        right.push_back(m == 'S');
    // The number names the daily, never a count: it is passed as words.
    return translator.tr("say.share_line", {{"title", translator.tr("daily.share_title")},
                                            {"number", std::to_string(daily_number)},
                                            {"results", results_words(right, translator)}});
}

std::string accessible_name(const ui::Control& c, const std::string& shown,
                            const ui::Translator& translator) {
    // A control's own spoken text wins over whatever its name, text or picture would give.
    if (!c.spoken.empty()) return c.spoken;
    auto has = [&c](const char* part) { return c.image.find(part) != std::string::npos; };
    const std::string& n = c.name;
    if (n.rfind("ButtonU", 0) == 0) {
        std::string letter = c.text.empty()  ? translator.tr("say.blank")
                             : c.text == " " ? translator.tr("say.space")
                                             : c.text;
        // Slots are named from 0 and spoken from 1: "ButtonU4" holding M is read as "5: M". The
        // "0" put in front keeps stoi from failing on a name with no number and does not change
        // the value of the others.
        std::string said =
            std::to_string(std::stoi(std::string("0").append(n.substr(7))) + 1) + ": " + letter;
        // A disabled slot that holds a letter is spoken as revealed; an empty one is only blank.
        if (c.disabled && !c.text.empty())
            said.append(comma(translator)).append(translator.tr("say.revealed"));
        return said;
    }
    if (shown == " ") return translator.tr("say.space");
    std::string name = shown;
    // Pictures are consulted only when no text is shown, and the first match in the chain decides.
    if (name.empty()) {
        if (has("back"))
            name = translator.tr("say.back");
        else if (has("pause"))
            name = translator.tr("say.pause");
        else if (has("sound"))
            name = translator.tr("menu.sound");
        else if (c.image.rfind("pg.zip:", 0) == 0) {
            // The level screen's portraits are named by their place, 0 to 9.
            name = translator.tr("say.portrait");
            if (is_number(n)) name.append(" ").append(std::to_string(std::stoi(n) + 1));
        } else if (has("check"))
            name = n + comma(translator) + translator.tr("say.done");
        else if (c.kind == ui::Kind::Button)
            name = n;
    }
    // A level button shows its number or a tick; a lock badge under it says it is shut.
    if (c.disabled && c.kind == ui::Kind::Button && !name.empty() && n.rfind("ButtonD", 0) != 0)
        name += comma(translator) + translator.tr("say.locked");
    return name;
}

void Announcements::say(std::string text, std::string region) {
    queue_.push_back({std::move(text), std::move(region)});
    // With eight lines waiting, a ninth pushes out the oldest.
    if (queue_.size() > kKept) queue_.erase(queue_.begin());
}

std::vector<Announcement> Announcements::take() {
    std::vector<Announcement> out;
    out.swap(queue_);
    return out;
}

std::string Announcements::slots_so_far(ui::Control& root) const {
    std::string out;
    for (ui::Control* slot : numbered(root, "ButtonU")) {
        if (!slot->visible) continue;
        if (!out.empty()) out += comma(translator_);
        out += slot->text.empty()  ? tr("say.blank")
               : slot->text == " " ? tr("say.space")
                                   : slot->text;
    }
    return out;
}

void Announcements::watch(ui::Control& root, bool new_screen) {
    if (new_screen) {
        // Forgetting what was heard makes the new screen's question, solve or results count as
        // changes. The coins differ: their first reading is only stored.
        question_.clear();
        coins_.clear();
        solved_.clear();
        wrong_.clear();
        results_.clear();
        seconds_.clear();
        refused_at_ = -1;
    }
    ui::Control* name = root.find("Name");
    ui::Control* grid = root.find("GridSopra");
    ui::Control* board = root.find("ContSotto");
    // A question: its first name, its flag and the length of the surname to spell.
    if (shown(name) && shown(board) && grid) {
        size_t letters = 0;
        // Only visible slots count towards the length, so hidden ones in the grid do not lengthen
        // the surname.
        for (auto& k : grid->children())
            letters += k->visible ? 1 : 0;
        ui::Control* flag = root.find("FlagBox");
        std::string region = flag ? region_of(flag->image) : "";
        // Joins the three parts, as in "Ana|AR|8", so questions that share a first name still
        // differ by flag or length.
        std::string key = name->text + "|" + region + "|" + std::to_string(letters);
        if (key != question_) {
            question_ = key;
            // The country's name is the page's to give, in its own language: its field stays.
            say(translator_.tr(region.empty() ? "say.question_no_country" : "say.question",
                               {{"country", std::string("{country}")},
                                {"first", name->text},
                                {"letters", static_cast<long long>(letters)}}),
                region);
        }
    } else {
        // With the board hidden the question is forgotten, so it is said again when the board
        // comes back.
        question_.clear();
    }
    // A full board that is not the surname.
    ui::Control* wrong = root.find("WrongMark");
    // Empties as soon as the mark is hidden, so the same wrong letters are announced again on a
    // second try.
    std::string wrong_now = shown(wrong) ? slots_so_far(root) : "";
    if (!wrong_now.empty() && wrong_now != wrong_) {
        say(translator_.tr("say.wrong", {{"letters", wrong_now}}));
    }
    wrong_ = wrong_now;
    // A solve.
    ui::Control* solved = root.find("ContRisolto");
    std::string solved_now;
    if (shown(solved)) {
        ui::Control* first = root.find("NameRisolto");
        ui::Control* last = root.find("SurnameRisolto");
        solved_now = (first ? first->text : "") + " " + (last ? last->text : "");
    }
    if (!solved_now.empty() && solved_now != solved_) {
        say(translator_.tr("say.solved", {{"name", solved_now}}));
    }
    solved_ = solved_now;
    // The coins; a hint refused for want of them pulses the balance in its warning colour.
    ui::Control* coins = root.find("CoinLabel");
    if (shown(coins)) {
        // The first balance seen on a screen is not a change: "" to "120" is silent, "120" to
        // "110" is said.
        if (!coins_.empty() && coins->text != coins_) {
            say(translator_.tr("say.coins", {{"coins", coins->text}}));
        }
        coins_ = coins->text;
        bool refused = coins->motion.kind == ui::Motion::Pulse && coins->motion.tint;
        // The start time tells one pulse from the next: a pulse lasting many frames is said once,
        // and a later refusal with a new start time is said again.
        if (refused && coins->motion.start_us != refused_at_) {
            refused_at_ = coins->motion.start_us;
            say(translator_.tr("say.hint_refused", {{"coins", coins->text}}));
        }
    }
    // The results: how many were right, and each question's outcome in order.
    std::string results_now;
    for (const char* panel : {"Results", "DailyResults"}) {
        ui::Control* p = root.find(panel);
        if (!shown(p)) continue;
        std::vector<bool> right;
        std::vector<ui::Control*> marks = numbered(*p, "Thumb");
        // The daily's marks are looked for only when the panel has no thumbs.
        if (marks.empty()) marks = numbered(*p, "DailyMark");
        for (ui::Control* thumb : marks) {
            auto shows = [thumb](const char* part) {
                return thumb->image.find(part) != std::string::npos;
            };
            bool up = shows("thumb_up") || shows("mark_solved");
            bool down = shows("thumb_down") || shows("mark_missed");
            // A mark with neither picture is left out of the total: three up, one down and one
            // unset read as 3 of 4.
            if (up || down) right.push_back(up);
        }
        if (!right.empty()) results_now = results_words(right, translator_);
    }
    if (!results_now.empty() && results_now != results_) say(results_now);
    results_ = results_now;
    // The time attack's last ten seconds, each once.
    ui::Control* clock = root.find("CounterLabel");
    ui::Control* time = root.find("TimeChange");
    std::string seconds_now;
    // The digit and length tests come before stoi, so it sees one or two digits: "10" is said,
    // "11" is not. A text meant for translation is a key, not a time.
    if (time && shown(clock) && !clock->translate && !clock->text.empty() &&
        std::all_of(clock->text.begin(), clock->text.end(),
                    [](char ch) { return ch >= '0' && ch <= '9'; }) &&
        clock->text.size() <= 2 && std::stoi(clock->text) <= 10)
        seconds_now = clock->text;
    if (!seconds_now.empty() && seconds_now != seconds_) {
        say(translator_.tr("say.seconds", {{"n", std::stoll(seconds_now)}}));
    }
    // Stored even when empty, so a clock that goes back above ten and returns is counted down
    // again.
    seconds_ = seconds_now;
}

}  // namespace shell
