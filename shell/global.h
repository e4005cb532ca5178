#pragma once
// The selection state that outlives screen switches.

namespace shell {

struct Global {
    // The chosen level, 1..33; 0 until the level map sets it.
    int chosen_level = 0;
    // The chosen player's index in the level, 0..9; -1 until the level screen sets it.
    int chosen_index = -1;
};

}  // namespace shell
