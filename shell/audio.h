#pragma once
// The app-wide sound service: six named effects and the master on/off state.

#include <string>

#include "platform/services.h"
#include "platform/ui/control.h"

namespace shell {

namespace effect {
inline constexpr const char* ButtonInterfacePressed = "ButtonInterfacePressed";
inline constexpr const char* InGameLetteraMessa = "InGameLetteraMessa";
inline constexpr const char* InGameLetteraTolta = "InGameLetteraTolta";
inline constexpr const char* InGameIndovinato = "InGameIndovinato";
inline constexpr const char* Vento = "Vento";
inline constexpr const char* Countdown = "Countdown";
// Every effect above, as the sound output is told them at start.
inline constexpr const char* kAll[] = {ButtonInterfacePressed,
                                       InGameLetteraMessa,
                                       InGameLetteraTolta,
                                       InGameIndovinato,
                                       Vento,
                                       Countdown};
}  // namespace effect

class Audio {
  public:
    static constexpr const char* kIconSoundOn = "assets/pics/sound_on.webp";
    static constexpr const char* kIconSoundOff = "assets/pics/sound_off.webp";

    explicit Audio(platform::Sound& sound);
    // In memory only: on at every start.
    bool is_on() const { return on_; }
    // Mutes or unmutes the master output.
    void toggle();
    // Starts an effect whatever the state: a muted output keeps it silent.
    void play(const std::string& effect);
    // The icon shows the action a press would take: sound on shows "sound_off".
    const char* icon() const { return on_ ? kIconSoundOff : kIconSoundOn; }
    void apply_icon(ui::Control& sound_texture) const { sound_texture.image = icon(); }

  private:
    platform::Sound& sound_;
    bool on_ = true;
};

}  // namespace shell
