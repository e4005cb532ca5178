#include "shell/audio.h"

namespace shell {

Audio::Audio(platform::Sound& sound) : sound_(sound) {
    sound_.set_muted(false);
}

void Audio::audio_on_off() {
    if (audio_is_on_ == "true") {
        sound_.set_muted(true);
        audio_is_on_ = "false";
    } else {
        sound_.set_muted(false);
        audio_is_on_ = "true";
    }
}

void Audio::play(const std::string& name) {
    sound_.play(name);
}

}  // namespace shell
