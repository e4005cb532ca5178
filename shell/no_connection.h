#pragma once
// The offline screen: shown while the probe fails, left at the first successful check.

#include "platform/ui/screen.h"

namespace shell {

struct Services;

class NoConnection : public ui::Screen {
  public:
    explicit NoConnection(Services& services) : ui::Screen("NoConnection"), services_(services) {}
    void open() override;

  private:
    void _on_connection_success();
    void _on_Dots_timeout();
    Services& services_;
    int dots_ = 0;
};

}  // namespace shell
