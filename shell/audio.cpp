#include "shell/audio.h"

#include <iterator>

namespace shell {

Audio::Audio(platform::Sound& sound) : sound_(sound) {
    sound_.use_effects({std::begin(effect::kAll), std::end(effect::kAll)});
    sound_.set_muted(false);
}

void Audio::toggle() {
    on_ = !on_;
    sound_.set_muted(!on_);
}

void Audio::play(const std::string& name) {
    sound_.play(name);
}

}  // namespace shell
