#include "platform/sdl/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifndef __EMSCRIPTEN__  // the browser build's audio is the page's, not ALSA
#include <alsa/asoundlib.h>
#include "platform/dynamic_library.h"
#endif

namespace platform {

// The calls the game makes. On the desktop SDL_mixer is opened when sound starts, after the
// first frame, not linked: its decoders' libraries (FluidSynth, GLib, JACK, PulseAudio and
// more) would otherwise be loaded and mapped before the window opens.
struct MixerApi {
    decltype(&Mix_OpenAudio) open_audio = nullptr;
    decltype(&Mix_AllocateChannels) allocate_channels = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_LoadWAV_RW) load_wav = nullptr;
    decltype(&Mix_PlayChannel) play_channel = nullptr;
    decltype(&Mix_HaltChannel) halt_channel = nullptr;
    decltype(&Mix_FreeChunk) free_chunk = nullptr;
    decltype(&Mix_CloseAudio) close_audio = nullptr;
};

namespace {

constexpr int kChannels = 16;

#ifndef __EMSCRIPTEN__
// alsa-lib writes a line per device it fails to open; the game says once that sound is off.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// SDL opens the same alsa-lib by this name when it starts its ALSA driver, so the handler
// set here is the one that library uses.
void quiet_alsa_errors() {
    if (void* alsa = open_library("libasound.so.2")) {
        decltype(&snd_lib_error_set_handler) set_handler = nullptr;
        if (bind_symbol(alsa, "snd_lib_error_set_handler", set_handler)) set_handler(quiet_alsa);
    }
}

// Null when SDL_mixer cannot be opened: the game then runs silent. Kept open for the
// program's life, as the audio thread may still run in it.
const MixerApi* mixer_api() {
    static const MixerApi* api = []() -> const MixerApi* {
        void* lib = open_library("libSDL2_mixer-2.0.so.0");
        if (!lib) return nullptr;
        static MixerApi a;
        bool ok = bind_symbol(lib, "Mix_OpenAudio", a.open_audio) &&
                  bind_symbol(lib, "Mix_AllocateChannels", a.allocate_channels) &&
                  bind_symbol(lib, "Mix_Volume", a.volume) &&
                  bind_symbol(lib, "Mix_LoadWAV_RW", a.load_wav) &&
                  bind_symbol(lib, "Mix_PlayChannel", a.play_channel) &&
                  bind_symbol(lib, "Mix_HaltChannel", a.halt_channel) &&
                  bind_symbol(lib, "Mix_FreeChunk", a.free_chunk) &&
                  bind_symbol(lib, "Mix_CloseAudio", a.close_audio);
        return ok ? &a : nullptr;
    }();
    return api;
}
#else
const MixerApi* mixer_api() {
    static const MixerApi a{Mix_OpenAudio,   Mix_AllocateChannels, Mix_Volume,    Mix_LoadWAV_RW,
                            Mix_PlayChannel, Mix_HaltChannel,      Mix_FreeChunk, Mix_CloseAudio};
    return &a;
}
#endif

}  // namespace

void MixerSound::start() {
    if (started_) return;
    started_ = true;
#ifndef __EMSCRIPTEN__
    quiet_alsa_errors();
#endif
    mix_ = mixer_api();
    if (!mix_) {
        console_.err("Sound is off: SDL_mixer cannot be opened");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        mix_->open_audio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        console_.err(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    mix_->allocate_channels(kChannels);
    // A mute set before the device was open.
    mix_->volume(-1, muted_ ? 0 : MIX_MAX_VOLUME);
    for (const std::string& name : names_) {
        auto bytes = assets_.read("assets/sounds/" + name + ".wav");
        Mix_Chunk* chunk =
            bytes ? mix_->load_wav(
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
    mix_->halt_channel(-1);
    for (auto& [name, chunk] : chunks_)
        mix_->free_chunk(chunk);
    mix_->close_audio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSound::play(const std::string& effect) {
    auto it = chunks_.find(effect);
    if (it == chunks_.end()) return;
    // -1: the first free channel; with none free this one effect is skipped.
    int channel = mix_->play_channel(-1, it->second, 0);
    if (channel >= 0) mix_->volume(channel, muted_ ? 0 : MIX_MAX_VOLUME);
}

void MixerSound::set_muted(bool muted) {
    muted_ = muted;
    if (open_) mix_->volume(-1, muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace platform
