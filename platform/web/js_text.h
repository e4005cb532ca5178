#pragma once
// Text from the page's JavaScript into the game: a call leaves its answer in Module.quizStash,
// this takes it out.

#include <string>

namespace platform {

// The stashed text, which is then cleared.
std::string take_js_stash();

}  // namespace platform
