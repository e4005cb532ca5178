// A process killed in the middle of saving leaves a save file that reads as a record it saved.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include <gtest/gtest.h>

#include "platform/files/disk_files.h"
#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

namespace {

using nlohmann::json;
using progress::SaveStore;
using progress::SaveSystem;

// Distinct records whose every player carries the sequence number, so a torn mix shows.
json numbered(const json& base, int64_t seq) {
    json r = base;
    r["coins"] = seq;
    for (auto& [key, player] : r.items()) {
        if (player.is_object()) player["singole_comprate"] = seq % 1000;
    }
    return r;
}

struct TempDir {
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "save-crash-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

[[noreturn]] void saver(const std::string& dir, const json& base, int64_t first, int ready_fd) {
    platform::DiskFiles files(dir);
    headless::FixedDevice device("crash-device");
    headless::RecordingConsole console;
    SaveSystem sys(files, device, console, base);
    sys.load();  // derives the key before the first timed save
    char byte = 1;
    if (::write(ready_fd, &byte, 1) != 1) _exit(2);
    for (int64_t seq = first;; ++seq) {
        sys.replace_record(numbered(base, seq));
        sys.save();
    }
}

TEST(SaveCrash, KilledMidSaveTheFileHoldsARecordThatWasSaved) {
    TempDir tmp;
    ASSERT_FALSE(tmp.path.empty());
    const json base = fixtures::record(1, 8);
    {
        platform::DiskFiles files(tmp.path);
        headless::FixedDevice device("crash-device");
        SaveStore store(files, device, SaveSystem::kFileName);
        ASSERT_TRUE(store.write(progress::record_text(numbered(base, 0))));
    }

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay_us(0, 12000);
    platform::DiskFiles files(tmp.path);
    headless::FixedDevice device("crash-device");
    const int rounds = 220;
    int64_t last_seen = 0;
    int advanced = 0;
    for (int round = 1; round <= rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saver(tmp.path, base, int64_t(round) * 1'000'000, fds[1]);
        }
        ::close(fds[1]);
        char byte = 0;
        ASSERT_EQ(::read(fds[0], &byte, 1), 1);
        ::close(fds[0]);
        ::usleep(static_cast<useconds_t>(delay_us(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        SaveStore reader(files, device, SaveSystem::kFileName);
        SaveStore::ReadResult r = reader.read();
        ASSERT_EQ(r.status, SaveStore::Status::Object) << "round " << round;
        ASSERT_TRUE(r.value["coins"].is_number_integer()) << "round " << round;
        int64_t seq = r.value["coins"].get<int64_t>();
        ASSERT_EQ(r.value, numbered(base, seq)) << "round " << round;
        // Either this round's saver finished a save or the previous record is still there.
        ASSERT_TRUE(seq == last_seen || seq / 1'000'000 == round) << "round " << round;
        if (seq != last_seen) ++advanced;
        last_seen = seq;
    }
    EXPECT_FALSE(files.exists(std::string(SaveSystem::kFileName) + ".unreadable"));
    EXPECT_GT(advanced, 0);
    std::cout << "save crash test: " << rounds << " kills, " << advanced
              << " of them after a new save; the file read back as a saved record every time\n";
    ::testing::Test::RecordProperty("kills", rounds);
}

}  // namespace
