#pragma once
// The offline screen: shown while the probe fails, left at the first successful check.

#include "platform/ui/screen.h"

namespace shell {

class App;

class NoConnection : public ui::Screen {
  public:
    explicit NoConnection(App& app) : ui::Screen("NoConnection"), app_(app) {}
    void open() override;

  private:
    void _on_connection_success();
    void _on_Dots_timeout();
    App& app_;
    int dots_ = 0;
};

}  // namespace shell
