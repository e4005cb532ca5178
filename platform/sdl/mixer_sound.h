#pragma once
// The game's effects on SDL_mixer, loaded once; the master mute sets every channel's volume.

#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

struct Mix_Chunk;

namespace platform {

struct MixerApi;

class MixerSound : public Sound {
  public:
    MixerSound(const Assets& assets, Console& console) : assets_(assets), console_(console) {}
    // Opens the device and loads the effects; until then nothing plays. Kept out of the way
    // of the first frame. Without an audio device the game runs silent; the problem is told
    // once.
    void start();
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    void use_effects(const std::vector<std::string>& names) override { names_ = names; }
    void play(const std::string& effect) override;
    void set_muted(bool muted) override;
    bool muted() const override { return muted_; }

  private:
    const Assets& assets_;
    Console& console_;
    const MixerApi* mix_ = nullptr;  // once started
    bool started_ = false;
    bool open_ = false;
    bool muted_ = false;
    std::vector<std::string> names_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace platform
