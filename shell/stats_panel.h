#pragma once
// The options panel's statistics: guessed players, open levels, dailies played, the streaks
// and how the dailies ended, 0/5 to 5/5, as a bar chart.

#include "platform/ui/screen.h"
#include "shell/services.h"

namespace shell {

class StatsPanel {
  public:
    StatsPanel(Services& services, ui::Screen& screen);
    // Counts everything anew from the record and the daily file, then shows the panel.
    void show();
    void hide();

  private:
    Services& services_;
    ui::Screen& screen_;
};

}  // namespace shell
