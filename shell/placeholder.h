#pragma once
// A screen that is not built yet: its layout shows its name and a way back to the menu.

#include "platform/ui/screen.h"

namespace shell {

class App;

class Placeholder : public ui::Screen {
  public:
    Placeholder(App& app, std::string name) : ui::Screen(std::move(name)), app_(app) {}
    void open() override;
    void key(const std::string& name) override;

  private:
    App& app_;
};

}  // namespace shell
