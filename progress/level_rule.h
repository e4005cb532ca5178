#pragma once
// When a level opens: the guessed total it needs. The level map and the stats both ask.

#include "progress/save_system.h"

namespace progress {

// Levels 1 and 2 need none; level z needs 10 x (z - 2) guessed players.
inline int guessed_needed(int level) {
    return level <= 2 ? 0 : 10 * (level - 2);
}

inline int levels_open(int guessed) {
    int open = 0;
    for (int level = kFirstLevel; level <= kLastLevel; ++level)
        open += guessed >= guessed_needed(level) ? 1 : 0;
    return open;
}

}  // namespace progress
