/*
 * Keeps the daily history in step between memory and its file, also when the clock is set back or
 * a write fails. load splits the file into history and ahead_, and save joins the two again, so
 * dates past tomorrow survive a rewrite. memory_newer_ records a failed write: while it is set,
 * load writes instead of reading, so older data cannot replace newer. note turns write results
 * into health_, where news goes up on a failure and on the first success after one.
 */
#include "progress/daily_store.h"

#include "progress/save_system.h"

namespace progress {

DailyStore::DailyStore(platform::Files& files, platform::DeviceId& device,
                       platform::Console& console, const platform::Calendar* calendar)
    : console_(console), calendar_(calendar), store_(files, device, kFileName) {}

// Nothing thrown here gets out. history and ahead_ are replaced only once read_json has returned,
// so a throw while reading leaves both as they were.
void DailyStore::load() {
    try {
        // The file is older than what is in memory: bring it up to date instead.
        if (memory_newer_) {
            save();
            return;
        }
        SaveStore::ReadResult r = store_.read();
        switch (r.status) {
            case SaveStore::Status::Object: {
                // Without a calendar the limit is the last date the text can hold, so each date
                // that is read comes into play.
                Day tomorrow = calendar_ ? daily_date(calendar_->wall_now()) + 1 : kLastDailyDate;
                DailyHistory::Read read = DailyHistory::read_json(r.value, tomorrow);
                history = std::move(read.history);
                ahead_ = std::move(read.ahead);
                if (read.dropped)
                    console_.err("Left out " + std::to_string(read.dropped) +
                                 " daily entries outside " + date_text(kFirstDaily) + " … " +
                                 date_text(tomorrow) + " or with a time that is no date");
                break;
            }
            case SaveStore::Status::Unreadable:
                console_.err("Corrupted daily data!");
                break;
            case SaveStore::Status::Unavailable:
                console_.err("Cannot read the daily file: " + r.reason.detail);
                health_.problem = r.reason.problem;
                ++health_.news;
                break;
            case SaveStore::Status::Missing:
                // What this run holds stays, as a failed first write must not lose it.
                break;
        }
    } catch (...) {
    }
}

void DailyStore::note(const platform::FileResult& result) {
    if (result.ok()) {
        if (health_.failing()) {
            console_.out("The daily history is saved again");
            health_.problem = platform::FileProblem::None;
            ++health_.news;
        }
        return;
    }
    console_.err("Cannot save the daily history: " + result.detail);
    health_.problem = result.problem;
    ++health_.news;
}

bool DailyStore::save() {
    SaveStore::WriteResult r;
    try {
        nlohmann::json j = history.to_json();
        for (auto& [d, e] : ahead_) {
            std::string date = date_text(d);
            // An entry in play wins over the one held aside for the same date.
            if (history.days.count(d)) continue;
            nlohmann::json entry = {{"marks", e.marks}};
            if (e.finished_at) {
                entry["utc"] = e.finished_at->utc_seconds;
                entry["offset"] = e.finished_at->offset_seconds;
            }
            j["days"][date] = std::move(entry);
        }
        r = store_.write(record_text(j));
    } catch (const std::exception& e) {
        r.file = {platform::FileProblem::Failed, e.what()};
    }
    if (!r.kept_aside.empty())
        console_.err("Kept the unreadable daily file aside as " + r.kept_aside);
    note(r.file);
    memory_newer_ = !r.ok();
    return r.ok();
}

void DailyStore::reset() {
    history = DailyHistory{};
    ahead_.clear();
    platform::FileResult removed = store_.remove();
    // A file that stays would bring the old history back at the next load: the empty one
    // replaces it as soon as a write works.
    bool stays = !removed.ok() && removed.problem != platform::FileProblem::Missing;
    if (stays) note(removed);
    // If the file is gone, an earlier failed save is forgotten too: the next load must not write a
    // file just to bring it up to date.
    memory_newer_ = stays;
}

bool DailyStore::file_exists() const {
    return store_.exists();
}

}  // namespace progress
