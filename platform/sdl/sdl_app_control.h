#pragma once
// The quit flag the loop watches and the system's preferred languages.

#include "platform/services.h"

namespace platform {

class SdlAppControl : public AppControl {
  public:
    void quit() override { quit_ = true; }
    bool quit_requested() const { return quit_; }
    // "ll" or "ll-CC", most wanted first, read from SDL_GetPreferredLocales.
    std::vector<std::string> preferred_locales() const override;
    // In a browser, its prefers-reduced-motion; on the desktop, GTK's own switch
    // (gtk-enable-animations in gtk-3.0/settings.ini), which GNOME's setting also writes.
    bool prefers_reduced_motion() const override;

  private:
    bool quit_ = false;
};

}  // namespace platform
