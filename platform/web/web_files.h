#pragma once
// The save folder on IDBFS: files live in memory and reach IndexedDB through FS.syncfs.
// Every change starts a sync (one at a time; a change during a sync starts one more after
// it). IDBFS writes a sync's files in one IndexedDB transaction, so a replaced file is old
// or new there too, also when the tab closes mid-sync. The page flushes again when hidden.

#include "platform/files/disk_files.h"

namespace platform {

// How far the last change has got, as the page also sees it (Module.quizSave).
enum class SyncState { Idle = 0, Syncing = 1, Stored = 2, Failed = 3 };

class WebFiles : public Files {
  public:
    // directory: the IDBFS mount point, filled from IndexedDB before the game starts.
    explicit WebFiles(std::string directory) : disk_(std::move(directory)) {}
    bool exists(const std::string& name) const override { return disk_.exists(name); }
    FileResult remove(const std::string& name) override;
    FileResult read(const std::string& name, std::string& out, size_t max_bytes,
                    std::string_view must_begin_with = {}) const override {
        return disk_.read(name, out, max_bytes, must_begin_with);
    }
    // Failed also while the browser's storage refuses writes (the last sync failed), so a
    // save that cannot reach IndexedDB is not reported as kept; the bytes are kept in memory
    // and go with the next sync that succeeds.
    FileResult write_atomic(const std::string& name, std::string_view bytes) override;
    FileResult rename(const std::string& from, const std::string& to) override;
    // The folder is this tab's alone once the page holds its Web Lock.
    FileResult claim() override { return disk_.claim(); }
    // The answer to navigator.storage.persist(), once it came.
    std::optional<bool> kept_under_pressure() const override;
    std::optional<bool> take_storage_change() override;

    static SyncState state();

  private:
    DiskFiles disk_;
    bool refusing_ = false;  // the storage refused the last sync, as last told
};

}  // namespace platform
