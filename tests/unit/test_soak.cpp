// A seeded random player presses whatever it can, types, lets time pass, and now and then
// damages, deletes or replaces the save file. Nothing may crash or throw, and every guess
// made since the file was last replaced must be in the save file at the end.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "headless_app.h"
#include "progress/save_store.h"
#include "progress/save_system.h"
#include "puzzle/board.h"
#include "puzzle/puzzle_screen.h"

namespace {

constexpr int kActions = 20000;

std::string deep_nesting(int depth) {
    return "{\"coins\": " + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

// Records that are JSON objects but not what the game wrote.
const std::vector<std::string>& odd_records() {
    static const std::vector<std::string> records = {
        "{}",
        R"({"coins": "lots", "locale": 7, "ads": null})",
        R"({"coins": 1e308, "10": {"SURNAME": 12, "INDOVINATO": true, "singole_comprate": 1e19}})",
        R"({"coins": -5, "11": {"SURNAME": "", "NAME": "", "singole_comprate": -3, "VIAFALSE": "true"}})",
        R"({"coins": 30, "12": {"SURNAME": "A B", "singole_comprate": 99, "ISO": "../../etc"}, "13": []})",
        R"j({"coins": 20.7, "14": {"SURNAME": "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ", "URL": "javascript:alert(1)"}})j",
        deep_nesting(3000),
    };
    return records;
}

struct Soak : fixtures::HeadlessApp {
    std::mt19937_64 rng{20261230};
    std::set<int> guesses;  // keys solved since the file last got foreign content
    std::map<std::string, int> visits;
    int replacements = 0;
    int failing_spells = 0;
    bool second_half = false;

    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

    void advance(double seconds) {
        int64_t target = hp.clock.now_us() + static_cast<int64_t>(seconds * 1e6);
        while (hp.clock.now_us() < target) {
            hp.clock.set(std::min(target, hp.clock.now_us() + 1'000'000 / 30));
            app.frame();
            note_guesses();
        }
    }

    void press_something() {
        std::vector<ui::Control*> pressable;
        app.screen()->root().walk([&](ui::Control& c) {
            if (c.is_pressable() && !c.disabled && c.is_visible_in_tree()) pressable.push_back(&c);
        });
        if (pressable.empty()) return advance(0.5);
        // The menu has many panels; lean towards the modes so the puzzles get played too.
        if (app.screen()->name() == "MainMenu" && pick(2) == 0) {
            for (const char* name : {"Levels", "Random10", "TimeAttack", "Play"}) {
                ui::Control* c = app.screen()->find(name);
                if (c && c->is_pressable() && !c->disabled && c->is_visible_in_tree() &&
                    pick(2) == 0) {
                    app.press(*c);
                    return;
                }
            }
        }
        ui::Control* c = pressable[pick(pressable.size())];
        // Quitting and resetting would end the soak early; the player leaves them alone.
        if (c->name == "Quit" || c->name == "YesButton") return;
        app.press(*c);
    }

    void type_something() {
        static const std::vector<std::string> keys = {"A", "E", "I",         "O",      "R", "S",
                                                      "N", "É", "Backspace", "Escape", " "};
        std::string surname = puzzle::surname_on_show(app.screen());
        if (!surname.empty() && pick(3) == 0) {
            // Type the right next letter now and then, so boards actually get solved.
            std::vector<std::string> chars = puzzle::characters(surname);
            // Sometimes one letter, sometimes the whole answer after taking every letter back.
            bool whole = pick(2) == 0;
            if (whole) {
                for (size_t k = 0; k < chars.size(); ++k) {
                    ui::Control* slot = app.screen()->find("ButtonU" + std::to_string(k));
                    if (slot && !slot->text.empty() && !slot->disabled) app.press(*slot);
                }
            }
            for (size_t k = 0; k < chars.size(); ++k) {
                if (puzzle::surname_on_show(app.screen()) != surname) return;
                ui::Control* slot = app.screen()->find("ButtonU" + std::to_string(k));
                if (slot && slot->text.empty() && !slot->disabled) {
                    app.key(chars[k]);
                    note_guesses();
                    if (!whole) return;
                }
            }
            return;
        }
        app.key(keys[pick(keys.size())]);
    }

    void meddle_with_the_file() {
        auto& files = hp.files.files;
        const std::string name = progress::SaveSystem::kFileName;
        // In the second half the file is only damaged or deleted, so the modes stay open.
        switch (pick(second_half ? 2 : 3)) {
            case 0:
                if (files.count(name) && !files[name].empty())
                    files[name][pick(files[name].size())] ^= 0x41;
                break;
            case 1:
                files.erase(name);
                break;
            default: {
                progress::SaveStore store(hp.files, hp.device, name);
                if (store.write(odd_records()[pick(odd_records().size())])) {
                    guesses.clear();
                    ++replacements;
                }
                break;
            }
        }
    }

    // A solve on the level puzzle screen is a guess that must survive.
    void note_guesses() {
        ui::Screen* s = app.screen();
        if (!s || s->name() != "Player") return;
        auto& g = app.global();
        if (g.chosen_index < 0 || g.chosen_index > 9) return;
        int key = g.chosen_level * 10 + g.chosen_index;
        ui::Control* solved = s->find("ContRisolto");
        if (solved && solved->visible && app.save_system().is_guessed(key)) guesses.insert(key);
    }

    void play() {
        for (int i = 0; i < kActions; ++i) {
            ASSERT_NE(app.screen(), nullptr);
            ++visits[app.screen()->name()];
            if (i == kActions / 2) {
                // Second half: a player far enough in for random ten and time attack.
                second_half = true;
                guess(10, 129);
            }
            // Now and then the folder refuses every write for a while (a full disk, say):
            // the guesses made meanwhile must reach the file once it takes writes again.
            if (pick(400) == 0) {
                bool failing = hp.files.fail_with != platform::FileProblem::None;
                hp.files.fail_with =
                    failing ? platform::FileProblem::None : platform::FileProblem::Full;
                failing_spells += failing ? 0 : 1;
            }
            // The network comes and goes.
            if (pick(500) == 0)
                hp.http.outcome = pick(3) == 0 ? platform::HttpOutcome::CantConnect
                                               : platform::HttpOutcome::Success;
            size_t roll = pick(100);
            if (roll < 60)
                press_something();
            else if (roll < 80)
                type_something();
            else if (roll < 99 || i > kActions * 9 / 10)
                advance(0.05 + static_cast<double>(pick(40)) / 10.0);
            else
                meddle_with_the_file();
            note_guesses();
        }
    }
};

TEST(Soak, RandomPlayerNeverCrashesAndKeepsItsGuesses) {
    Soak soak;
    ASSERT_NO_THROW(soak.play());
    // The folder takes writes again; one more write-through save, as the next guess or hint
    // would make.
    soak.hp.files.fail_with = platform::FileProblem::None;
    soak.app.save_system().save();
    progress::SaveStore store(soak.hp.files, soak.hp.device, progress::SaveSystem::kFileName);
    auto read = store.read();
    ASSERT_EQ(read.status, progress::SaveStore::Status::Object);
    for (int key : soak.guesses) {
        SCOPED_TRACE(key);
        const auto& record = read.value;
        ASSERT_TRUE(record.contains(std::to_string(key)));
        EXPECT_EQ(record[std::to_string(key)].value("INDOVINATO", ""), "true");
    }
    std::cout << "soak: " << kActions << " actions, " << soak.guesses.size()
              << " guesses kept after " << soak.replacements << " file replacements and "
              << soak.failing_spells << " spells of a folder refusing writes, "
              << soak.hp.sound.started.size() << " effects; actions per screen:";
    for (auto& [name, n] : soak.visits)
        std::cout << " " << name << "=" << n;
    std::cout << "\n";
    // A soak that never reached a screen has not tried it.
    for (const auto& name : soak.app.screens().names())
        EXPECT_GT(soak.visits[name], 0) << name << " was never reached";
}

}  // namespace
