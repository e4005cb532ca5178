#pragma once
// The selection state that outlives screen switches.

#include <cstdint>
#include <optional>

namespace shell {

struct Global {
    // The chosen level, 1..33; 0 until the level map sets it.
    int chosen_level = 0;
    // The chosen player's index in the level, 0..9; -1 until the level screen sets it.
    int chosen_index = -1;
    // The past date the daily plays as practice (days since 1970); none for today's own.
    std::optional<int64_t> practice_day;
    // Moments earned by the last guess, shown once by the screen they belong to.
    int level_completed = 0;
    int level_opened = 0;
    bool modes_opened = false;
    // A key typed a letter or took one back this run: the device has a keyboard after all.
    bool keyboard_used = false;
};

}  // namespace shell
