#pragma once
// The archive's calendar: the dates a past daily can be played on, in weeks of seven, the
// played ones marked and today's framed.

#include <functional>

#include "platform/ui/screen.h"
#include "platform/ui/translator.h"
#include "progress/daily.h"

namespace modes {

// Fills `ArchiveGrid` (and `ArchiveRange`) with one button `Archive<YYYY-MM-DD>` per date of
// today's window; a press hands its date to `picked`.
void fill_archive(ui::Screen& screen, const ui::Theme& theme, const ui::Translator& translator,
                  const progress::DailyHistory& history, progress::Day today,
                  const std::function<void(progress::Day)>& picked);

}  // namespace modes
