// What the disk is asked, and in which order, while a file is replaced: the new bytes into a
// temporary file, that file flushed, renamed over the old one, and the folder flushed. Only
// that order leaves the old file or the new one after a power cut, never a torn or empty one.
// The system calls are caught at link time (ld --wrap, see tests/CMakeLists.txt), so the
// files code under test is built exactly as the game has it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/disk_files.h"

namespace {

// One call as the test sees it: what was done, to which file (device and inode), by name.
struct Call {
    std::string what;
    dev_t dev = 0;
    ino_t ino = 0;
    bool directory = false;
    size_t bytes = 0;
    std::string from, to;
};

// Recorded only while a test holds it, so the test framework's own output is left alone.
std::vector<Call>* g_calls = nullptr;

Call about_fd(const char* what, int fd) {
    Call c;
    c.what = what;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        c.dev = st.st_dev;
        c.ino = st.st_ino;
        c.directory = S_ISDIR(st.st_mode);
    }
    return c;
}

}  // namespace

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_renameat(int from_dir, const char* from, int to_dir, const char* to);
int __real_renameat2(int from_dir, const char* from, int to_dir, const char* to,
                     unsigned int flags);

ssize_t __wrap_write(int fd, const void* data, size_t size) {
    ssize_t n = __real_write(fd, data, size);
    if (g_calls && n > 0) {
        Call c = about_fd("write", fd);
        c.bytes = static_cast<size_t>(n);
        g_calls->push_back(c);
    }
    return n;
}
// A flush is a flush, whether the data alone or the data and the metadata.
int __wrap_fsync(int fd) {
    if (g_calls) g_calls->push_back(about_fd("flush", fd));
    return __real_fsync(fd);
}
int __wrap_fdatasync(int fd) {
    if (g_calls) g_calls->push_back(about_fd("flush", fd));
    return __real_fdatasync(fd);
}
int __wrap_renameat(int from_dir, const char* from, int to_dir, const char* to) {
    int r = __real_renameat(from_dir, from, to_dir, to);
    if (g_calls && r == 0) {
        Call c;
        c.what = "rename";
        c.from = from;
        c.to = to;
        g_calls->push_back(c);
    }
    return r;
}
int __wrap_renameat2(int from_dir, const char* from, int to_dir, const char* to,
                     unsigned int flags) {
    int r = __real_renameat2(from_dir, from, to_dir, to, flags);
    if (g_calls && r == 0) {
        Call c;
        c.what = "rename";
        c.from = from;
        c.to = to;
        g_calls->push_back(c);
    }
    return r;
}
}

namespace {

namespace fs = std::filesystem;

class SaveWriteOrder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "write-order-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        g_calls = nullptr;
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // The calls made by `act`, with the folder already claimed.
    template <class Act>
    std::vector<Call> calls_of(platform::DiskFiles& files, Act act) {
        EXPECT_TRUE(files.claim().ok());
        std::vector<Call> calls;
        g_calls = &calls;
        act();
        g_calls = nullptr;
        return calls;
    }
    struct stat stat_of(const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st;
    }
    fs::path dir_;
};

bool same_file(const Call& c, const struct stat& st) {
    return c.dev == st.st_dev && c.ino == st.st_ino;
}

TEST_F(SaveWriteOrder, BytesThenTheirFlushThenTheRenameThenTheFoldersFlush) {
    // A first save and one over it: the second is the one a power cut could tear.
    for (const std::string& bytes : {std::string(100, 'a'), std::string(70000, 'b')}) {
        SCOPED_TRACE(bytes.size());
        platform::DiskFiles files(dir_.string());
        auto calls =
            calls_of(files, [&] { ASSERT_TRUE(files.write_atomic("game-data.json", bytes).ok()); });
        struct stat saved = stat_of(dir_ / "game-data.json");
        struct stat folder = stat_of(dir_);

        // Collapse the run of writes; each call must concern the file that became the save,
        // or its folder.
        std::vector<std::string> order;
        size_t written = 0;
        for (const Call& c : calls) {
            if (c.what == "write") {
                ASSERT_TRUE(same_file(c, saved)) << "a write to another file";
                written += c.bytes;
                if (order.empty() || order.back() != "write the new file")
                    order.push_back("write the new file");
            } else if (c.what == "flush") {
                if (same_file(c, saved))
                    order.push_back("flush the new file");
                else if (c.directory && same_file(c, folder))
                    order.push_back("flush the folder");
                else
                    order.push_back("flush something else");
            } else {
                ASSERT_EQ(c.to, "game-data.json");
                EXPECT_NE(c.from, "game-data.json");
                order.push_back("rename over the save");
            }
        }
        EXPECT_EQ(written, bytes.size());
        EXPECT_EQ(order, (std::vector<std::string>{"write the new file", "flush the new file",
                                                   "rename over the save", "flush the folder"}));
    }
}

// Keeping a file aside under a new name is durable too: the folder is flushed after it.
TEST_F(SaveWriteOrder, AFileKeptAsideIsFollowedByTheFoldersFlush) {
    platform::DiskFiles files(dir_.string());
    ASSERT_TRUE(files.write_atomic("game-data.json", "old").ok());
    auto calls = calls_of(files, [&] {
        ASSERT_TRUE(files.rename("game-data.json", "game-data.json.unreadable").ok());
    });
    struct stat folder = stat_of(dir_);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().what, "flush");
    EXPECT_TRUE(calls.back().directory && same_file(calls.back(), folder));
}

}  // namespace
