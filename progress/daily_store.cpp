#include "progress/daily_store.h"

#include "progress/save_system.h"

namespace progress {

DailyStore::DailyStore(platform::Files& files, platform::DeviceId& device,
                       platform::Console& console)
    : console_(console), store_(files, device, FILE_NAME) {}

void DailyStore::load() {
    try {
        SaveStore::ReadResult r = store_.read();
        if (r.status == SaveStore::Status::Object)
            history = DailyHistory::from_json(r.value);
        else if (r.status == SaveStore::Status::Unreadable)
            console_.err("Corrupted daily data!");
        // Missing: what this run holds stays, as a failed first write must not lose it.
    } catch (...) {
    }
}

bool DailyStore::save() {
    try {
        return store_.write(record_text(history.to_json()));
    } catch (...) {
        return false;
    }
}

void DailyStore::reset() {
    store_.remove();
    history = DailyHistory{};
}

bool DailyStore::file_exists() const {
    return store_.exists();
}

}  // namespace progress
