// Time attack's best run in its own file: only a better run replaces it, and a file with
// counts no run can have reads as no best run at all.

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "progress/best_store.h"
#include "progress/record_text.h"
#include "progress/save_store.h"

namespace {

using progress::TimeAttackRun;

TEST(BestStore, KeepsOnlyABetterRun) {
    headless::MemoryFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    progress::BestStore store(files, device, console);
    EXPECT_FALSE(store.time_attack());
    struct Case {
        TimeAttackRun run;
        bool kept;
        TimeAttackRun best;
    } cases[] = {
        {{5, 8}, true, {5, 8}},     {{4, 4}, false, {5, 8}},  // fewer guessed, however few asked
        {{5, 9}, false, {5, 8}},                              // as many guessed, more asked
        {{5, 6}, true, {5, 6}},                               // as many guessed, fewer asked
        {{12, 30}, true, {12, 30}}, {{12, 30}, false, {12, 30}},  // the same again changes nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.offer_time_attack(c.run), c.kept) << c.run.guessed << "/" << c.run.asked;
        // Read back from the file by another store, as the next screen does.
        auto best = progress::BestStore(files, device, console).time_attack();
        ASSERT_TRUE(best);
        EXPECT_EQ(*best, c.best);
    }
    store.reset();
    EXPECT_FALSE(store.time_attack());
}

TEST(BestStore, ImpossibleCountsAreNoBestRun) {
    const char* texts[] = {
        R"({"version": 1, "time_attack": {"guessed": 9, "asked": 3}})",
        R"({"version": 1, "time_attack": {"guessed": -1, "asked": 3}})",
        R"({"version": 1, "time_attack": {"guessed": 1.5, "asked": 3}})",
        R"({"version": 1, "time_attack": {"guessed": "2", "asked": 3}})",
        R"({"version": 1, "time_attack": [2, 3]})",
        R"([1, 2])",
    };
    for (const char* text : texts) {
        headless::MemoryFiles files;
        headless::FixedDevice device;
        headless::RecordingConsole console;
        progress::SaveStore(files, device, progress::BestStore::kFileName).write(text);
        progress::BestStore store(files, device, console);
        EXPECT_FALSE(store.time_attack()) << text;
        // Any real run then becomes the best one.
        EXPECT_TRUE(store.offer_time_attack({1, 2})) << text;
    }
}

}  // namespace
