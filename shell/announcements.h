#pragma once
// What a screen reader should hear as the game goes: one line per event (a new question, a
// wrong full board, a solve, a refused hint, the coins, the results, the time attack's last
// seconds), never one per tile. Read from the shared names of the screens' controls, so every
// screen that shows a puzzle, coins or results is heard without code of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/control.h"
#include "platform/ui/translator.h"

namespace shell {

struct Announcement {
    std::string text;
    // A region code whose name the listener puts in place of "{country}", in the page's own
    // language; empty when the text has none.
    std::string region;
};

// What a reader calls a control: its shown text, or for a picture-only button what it does
// ("Back", "Pause", a level done or locked), for a slot its number and letter. Empty for a
// control that says nothing.
std::string accessible_name(const ui::Control& c, const std::string& shown,
                            const ui::Translator& translator);

// "3 of 5: right, wrong, right, right, wrong": how many were right of the answers, and each
// answer in order.
std::string results_words(const std::vector<bool>& right, const ui::Translator& translator);

// The daily's share line as a reader says it: its title, the daily's number and the results in
// words, where the line itself has a mark per answer ('S' solved, else missed).
std::string share_line_words(int64_t daily_number, const std::string& marks,
                             const ui::Translator& translator);

class Announcements {
  public:
    explicit Announcements(const ui::Translator& translator) : translator_(translator) {}
    // Compares the screen with what was heard last and queues a line for each change.
    // A new screen starts afresh.
    void watch(ui::Control& root, bool new_screen);
    // The lines queued since the last take, oldest first; at most kKept are kept.
    std::vector<Announcement> take();
    // The slots so far, said on request ("M, E, blank, blank, blank").
    std::string slots_so_far(ui::Control& root) const;
    // A line of a screen's own (a moment, an archive entry), already translated.
    void say(std::string text, std::string region = "");

    static constexpr size_t kKept = 8;

  private:
    std::string tr(const std::string& key) const { return translator_.tr(key); }

    const ui::Translator& translator_;
    std::vector<Announcement> queue_;
    std::string question_, coins_, solved_, wrong_, results_, seconds_;
    int64_t refused_at_ = -1;
};

}  // namespace shell
