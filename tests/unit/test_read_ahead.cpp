// The start-up's read of the save on a worker: its result is in place before anything reads
// the record, and a save made while it runs is neither lost nor undone by it.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

using nlohmann::json;
using progress::SaveStore;
using progress::SaveSystem;

namespace {

// A disk slow enough that the worker is still reading when the caller goes on.
class SlowFiles : public headless::MemoryFiles {
  public:
    platform::FileResult read(const std::string& name, std::string& out, size_t max_bytes,
                              std::string_view must_begin_with) const override {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return MemoryFiles::read(name, out, max_bytes, must_begin_with);
    }
};

struct ReadAheadTest : ::testing::Test {
    SlowFiles files;
    headless::FixedDevice device{"device-A"};
    headless::RecordingConsole console;

    // The file another run left: the default with coins and one guess changed.
    json write_earlier_run(int coins) {
        json r = fixtures::record(1, 3);
        r["coins"] = coins;
        r["21"]["INDOVINATO"] = "true";
        headless::MemoryFiles& plain = files;
        SaveStore other(plain, device, SaveSystem::kFileName);
        EXPECT_TRUE(other.write(progress::record_text(r)));
        return r;
    }
    json on_disk() {
        SaveStore check(files, device, SaveSystem::kFileName);
        return check.read().value;
    }
};

TEST_F(ReadAheadTest, TheLoadWaitsForTheWorkerAndTakesTheFilesRecord) {
    json earlier = write_earlier_run(42);
    SaveSystem sys(files, device, console, fixtures::record(1, 3));
    sys.read_ahead();
    sys.load();  // the worker is still asleep in its read
    EXPECT_EQ(sys.record(), earlier);
    EXPECT_EQ(sys.coins(), 42);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].text, "save data esistente");
    // The next load reads the file again rather than the worker's copy.
    sys.set_coins(5);
    sys.save();
    sys.load();
    EXPECT_EQ(sys.coins(), 5);
}

TEST_F(ReadAheadTest, ASaveBeforeTheLoadIsWhatTheLoadThenGives) {
    write_earlier_run(42);
    SaveSystem sys(files, device, console, fixtures::record(1, 3));
    sys.read_ahead();
    sys.set_coins(7);
    sys.save();  // while the worker reads the earlier run's file
    EXPECT_EQ(on_disk().at("coins"), 7);
    sys.load();
    EXPECT_EQ(sys.coins(), 7);
    EXPECT_FALSE(sys.is_guessed(21));  // the earlier file was replaced, as the save said
    EXPECT_EQ(on_disk(), sys.record());
}

TEST_F(ReadAheadTest, AnUnreadableFileFoundAheadIsStillKeptAsideByTheSave) {
    files.files[SaveSystem::kFileName] = "not a save";
    SaveSystem sys(files, device, console, fixtures::record(1, 3));
    sys.read_ahead();
    sys.save();
    EXPECT_EQ(files.files.at(SaveSystem::kFileName + std::string(".unreadable")), "not a save");
    EXPECT_EQ(on_disk(), sys.record());
}

TEST_F(ReadAheadTest, AMissingFileIsCreatedByTheLoadAsWithoutTheWorker) {
    SaveSystem sys(files, device, console, fixtures::record(1, 3));
    sys.read_ahead();
    sys.load();
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0].text, "No saved data! - create db");
    EXPECT_EQ(on_disk(), sys.record());
}

// The whole app as the program starts it: the splash's load applies the saved language.
TEST(ReadAheadApp, TheSplashShowsTheSavedLanguage) {
    headless::HeadlessPlatform hp(QUIZ_SOURCE_DIR);
    {
        game::Game first(hp.platform);
        first.start();
        first.save_system().load();  // no file yet: creates it
        first.save_system().set_locale("it");
        first.save_system().save();
    }
    game::Game app(hp.platform);
    app.save_system().read_ahead();
    app.start();
    EXPECT_EQ(app.save_system().locale(), "it");
    EXPECT_EQ(app.translator().language(), "it");
}

}  // namespace
