#include "platform/sdl/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__  // the browser build's audio is the page's, not ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform {

namespace {

constexpr int kChannels = 16;

#ifndef __EMSCRIPTEN__
// alsa-lib writes a line per device it fails to open; the game says once that sound is off.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

void MixerSound::start() {
    if (started_) return;
    started_ = true;
#ifndef __EMSCRIPTEN__
    snd_lib_error_set_handler(quiet_alsa);
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        console_.err(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    // A mute set before the device was open.
    Mix_Volume(-1, muted_ ? 0 : MIX_MAX_VOLUME);
    for (const std::string& name : names_) {
        auto bytes = assets_.read("assets/sounds/" + name + ".wav");
        Mix_Chunk* chunk =
            bytes ? Mix_LoadWAV_RW(
                        SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)
                  : nullptr;
        if (chunk)
            chunks_[name] = chunk;
        else
            console_.err("Cannot load the sound " + name);
    }
}

MixerSound::~MixerSound() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSound::play(const std::string& effect) {
    auto it = chunks_.find(effect);
    if (it == chunks_.end()) return;
    // -1: the first free channel; with none free this one effect is skipped.
    int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel >= 0) Mix_Volume(channel, muted_ ? 0 : MIX_MAX_VOLUME);
}

void MixerSound::set_muted(bool muted) {
    muted_ = muted;
    if (open_) Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace platform
