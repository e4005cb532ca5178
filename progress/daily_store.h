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

    DailyStore(platform::Files& files, platform::DeviceId& device, platform::Console& console);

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
    SaveStore store_;
    SaveHealth health_;
    // The last save failed: the file holds less than memory does.
    bool memory_newer_ = false;
};

}  // namespace progress
