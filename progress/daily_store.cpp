#include "progress/daily_store.h"

#include "progress/save_system.h"

namespace progress {

DailyStore::DailyStore(platform::Files& files, platform::DeviceId& device,
                       platform::Console& console)
    : console_(console), store_(files, device, kFileName) {}

void DailyStore::load() {
    try {
        // The file is older than what is in memory: bring it up to date instead.
        if (memory_newer_) {
            save();
            return;
        }
        SaveStore::ReadResult r = store_.read();
        switch (r.status) {
            case SaveStore::Status::Object:
                history = DailyHistory::from_json(r.value);
                break;
            case SaveStore::Status::Unreadable:
                console_.err("Corrupted daily data!");
                break;
            case SaveStore::Status::Unavailable:
                console_.err("Cannot read the daily file: " + r.reason.detail);
                break;
            case SaveStore::Status::Missing:
                // What this run holds stays, as a failed first write must not lose it.
                break;
        }
    } catch (...) {
    }
}

bool DailyStore::save() {
    bool ok = false;
    try {
        SaveStore::WriteResult r = store_.write(record_text(history.to_json()));
        if (!r.kept_aside.empty())
            console_.err("Kept the unreadable daily file aside as " + r.kept_aside);
        ok = r.ok();
    } catch (...) {
    }
    memory_newer_ = !ok;
    return ok;
}

void DailyStore::reset() {
    store_.remove();
    history = DailyHistory{};
    memory_newer_ = false;
}

bool DailyStore::file_exists() const {
    return store_.exists();
}

}  // namespace progress
