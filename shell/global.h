#pragma once
// The selection state that outlives screen switches.

#include <string>

namespace shell {

struct Global {
    // The chosen level, 1..33; 0 until the level map sets it.
    int lvl_scelto = 0;
    // The chosen index "0".."9"; "" until the level screen sets it.
    std::string player_scelto;
};

}  // namespace shell
