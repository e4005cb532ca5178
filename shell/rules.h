#pragma once
// The game's rules as data: the "rules" object of assets/settings.json, read once at start
// and typed here, so a designer retunes a price or a threshold without a build.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/control.h"

namespace shell {

struct HintRules {
    int remove_wrong_price;
    int reveal_letter_price;
};

struct TimeAttackRules {
    int guess_bonus;
    int pass_penalty;
    // The last seconds that tick with the countdown effect.
    int countdown_from;
    // The percentage of right answers that beats the game.
    double beat_percentage;
};

struct Rules {
    // The logical canvas every layout is drawn on.
    ui::Vec2 canvas;
    // Guessed players that open random ten and time attack.
    int modes_gate;
    double probe_seconds;
    // How far a finger moves, in canvas units, before a press becomes a scroll.
    float drag_threshold;
    HintRules hints;
    TimeAttackRules time_attack;
};

// Reads the rules from the settings; throws ShippedDataError naming the first bad member.
Rules parse_rules(const nlohmann::json& settings, const std::string& file);

}  // namespace shell
