#include "platform/sdl/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace platform {

namespace {

constexpr const char* kEffects[] = {"ButtonInterfacePressed",
                                    "InGameLetteraMessa",
                                    "InGameLetteraTolta",
                                    "InGameIndovinato",
                                    "Vento",
                                    "Countdown"};
constexpr int kChannels = 16;

}  // namespace

MixerSound::MixerSound(const Assets& assets, Console& console) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        console.err(std::string("No sound: ") + SDL_GetError());
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    for (const char* name : kEffects) {
        auto bytes = assets.read(std::string("assets/sounds/") + name + ".wav");
        Mix_Chunk* chunk =
            bytes ? Mix_LoadWAV_RW(
                        SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1)
                  : nullptr;
        if (chunk)
            chunks_[name] = chunk;
        else
            console.err(std::string("Cannot load the sound ") + name);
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
