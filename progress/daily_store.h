#pragma once
// The daily history in its own file beside the save, in the same encrypted container, so the
// save record keeps exactly its members.

#include "platform/services.h"
#include "progress/daily.h"
#include "progress/save_store.h"

namespace progress {

class DailyStore {
  public:
    static constexpr const char* kFileName = "daily.json";

    // With a calendar, dates after its tomorrow are kept in the file but out of play.
    DailyStore(platform::Files& files, platform::DeviceId& device, platform::Console& console,
               const platform::Calendar* calendar = nullptr);

    DailyHistory history;

    // A missing file or an unreadable one (reported) leaves the history in memory as it is;
    // the next save keeps an unreadable file aside before replacing it. After a failed save
    // the file is brought up to date instead of read.
    void load();
    bool save();
    // Progress reset: the file goes and the history with it.
    void reset();
    bool file_exists() const;
    // Whether the history reaches its file, told to the player as the save's own is.
    const SaveHealth& health() const { return health_; }

  private:
    void note(const platform::FileResult& result);

    platform::Console& console_;
    const platform::Calendar* calendar_;
    SaveStore store_;
    // Dates after tomorrow that the file held (a clock set back): written back with the
    // history, and in play again once the clock reaches them.
    std::map<Day, DailyEntry> ahead_;
    SaveHealth health_;
    // The last save failed: the file holds less than memory does.
    bool memory_newer_ = false;
};

}  // namespace progress
