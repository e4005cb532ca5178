#pragma once
// Time attack's best run, kept in its own file beside the save (in the same encrypted
// container), so the save record keeps exactly its members.

#include <optional>

#include "platform/services.h"
#include "progress/save_store.h"

namespace progress {

// One finished run: players guessed of players asked.
struct TimeAttackRun {
    int guessed = 0;
    int asked = 0;
    // More guessed is better; of two with as many, the one asked fewer.
    bool better_than(const TimeAttackRun& other) const {
        return guessed != other.guessed ? guessed > other.guessed : asked < other.asked;
    }
    bool operator==(const TimeAttackRun&) const = default;
};

class BestStore {
  public:
    static constexpr const char* kFileName = "best.json";

    BestStore(platform::Files& files, platform::DeviceId& device, platform::Console& console);

    // The best run so far; none before the first run ends, or when the file cannot be read.
    std::optional<TimeAttackRun> time_attack();
    // Keeps the run when it beats the best one; true when it is the new best.
    bool offer_time_attack(const TimeAttackRun& run);
    // Progress reset: the file goes.
    void reset();

  private:
    platform::Console& console_;
    SaveStore store_;
};

}  // namespace progress
