#pragma once
// The wall clock with the system's time zone, SDL's clipboard and SDL's text input.

#include "platform/services.h"

namespace platform {

class SystemCalendar : public Calendar {
  public:
    WallTime wall_now() const override;
};

class SdlClipboard : public Clipboard {
  public:
    void set_text(const std::string& text) override;
    std::string text() const override;
};

class SdlTextInput : public TextInput {
  public:
    void start() override;
    void stop() override;
};

}  // namespace platform
