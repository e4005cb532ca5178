#pragma once
// The wall clock with the system's time zone, SDL's clipboard and SDL's text input.

#include <utility>

#include "platform/services.h"

namespace platform {

class SystemCalendar : public Calendar {
  public:
    WallTime wall_now() const override;
};

// The desktop has no share sheet: a share copies. Its clipboard reads at once.
class SdlClipboard : public Clipboard {
  public:
    void set_text(const std::string& text) override;
    std::string text() const override;
    void request_text() override { read_ = text(); }
    std::optional<std::string> take_text() override { return std::exchange(read_, std::nullopt); }
    void share(const std::string& text) override;
    void copy(const std::string& text) override;
    std::optional<ShareEnd> take_share_end() override {
        return std::exchange(shared_, std::nullopt);
    }

  private:
    std::optional<std::string> read_;
    std::optional<ShareEnd> shared_;
};

class SdlTextInput : public TextInput {
  public:
    void start() override;
    void stop() override;
};

}  // namespace platform
