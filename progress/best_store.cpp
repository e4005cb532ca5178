/*
 * Reads and replaces the one stored best run of time attack. No copy stays in memory: time_attack
 * reads the file on each call, and offer_time_attack calls it to decide before it overwrites. A
 * file that is missing, damaged or out of range counts as no best, so the next run offered takes
 * its place.
 */
#include "progress/best_store.h"

#include "progress/record_text.h"

namespace progress {

namespace {

// A count no run can reach is no count: the catalogue holds 330 players.
constexpr int64_t kMaxCount = 100000;

// The range is checked in 64 bits, before the value is narrowed to int.
std::optional<int> count(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    auto v = it->get<int64_t>();
    if (v < 0 || v > kMaxCount) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

BestStore::BestStore(platform::Files& files, platform::DeviceId& device, platform::Console& console)
    : console_(console), store_(files, device, kFileName) {}

std::optional<TimeAttackRun> BestStore::time_attack() {
    SaveStore::ReadResult r = store_.read();
    if (r.status == SaveStore::Status::Unreadable) console_.err("Corrupted best score data!");
    if (r.status != SaveStore::Status::Object) return std::nullopt;
    auto run = r.value.find("time_attack");
    if (run == r.value.end() || !run->is_object()) return std::nullopt;
    auto guessed = count(*run, "guessed"), asked = count(*run, "asked");
    if (!guessed || !asked || *guessed > *asked) return std::nullopt;
    return TimeAttackRun{*guessed, *asked};
}

// True means the run beat the stored one, even if the write then failed. With 7 of 10 stored, 7 of
// 9 wins; an equal run is refused and writes nothing.
bool BestStore::offer_time_attack(const TimeAttackRun& run) {
    std::optional<TimeAttackRun> best = time_attack();
    if (best && !run.better_than(*best)) return false;
    nlohmann::json j = {{"version", 1},
                        {"time_attack", {{"guessed", run.guessed}, {"asked", run.asked}}}};
    SaveStore::WriteResult w;
    try {
        w = store_.write(record_text(j));
    } catch (const std::exception& e) {
        w.file = {platform::FileProblem::Failed, e.what()};
    }
    if (!w.ok()) console_.err("Cannot save the best score: " + w.file.detail);
    return true;
}

void BestStore::reset() {
    store_.remove();
}

}  // namespace progress
