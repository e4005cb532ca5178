#pragma once
// The short line over the bottom of whatever screen is current that tells the player when
// progress cannot be saved, and why, and when it is saved again: the save record's or the
// daily history's, whichever fails. It takes no presses and goes away after its time; every
// failed save shows it anew.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/layout_loader.h"
#include "platform/ui/screen.h"
#include "platform/ui/translator.h"
#include "progress/daily_store.h"
#include "progress/save_system.h"

namespace shell {

// The translation key of the words for a file problem.
const char* save_problem_key(platform::FileProblem problem);

class SaveNotice {
  public:
    // layout_text: the text of assets/layouts/SaveNotice.json.
    SaveNotice(const progress::SaveSystem& save, const progress::DailyStore& daily,
               const ui::Translator& translator, const std::string& layout_text,
               const ui::Theme& theme);
    // After every step that may save or switch screens: shows, refreshes or hides the notice.
    void update(ui::Screen* screen, int64_t now_us);

  private:
    // The words for the store that has news; a failing other one keeps its reason shown.
    std::string message(const progress::SaveHealth& news, const progress::SaveHealth& other) const;

    const progress::SaveSystem& save_;
    const progress::DailyStore& daily_;
    const ui::Translator& translator_;
    std::string layout_text_;
    const ui::Theme& theme_;
    double seconds_ = 5;
    int seen_save_news_ = 0;
    int seen_daily_news_ = 0;
    int64_t until_us_ = 0;
    std::string text_;
};

}  // namespace shell
