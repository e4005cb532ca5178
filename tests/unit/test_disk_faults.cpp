// The save on a real disk under hostile folders: read-only, full, odd files in the way, links,
// long paths, two copies of the game. Each case runs in a child process with its own mount
// namespace, so its mounts vanish with it even when a check fails, and a hang is cut off.

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include <gtest/gtest.h>

#include "platform/files/disk_files.h"
#include "platform/headless/headless.h"
#include "progress/save_system.h"
#include "record_fixtures.h"

namespace {

namespace fs = std::filesystem;
using platform::FileProblem;
using progress::SaveStore;
using progress::SaveSystem;

constexpr const char* kSave = SaveSystem::kFileName;

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "disk-faults-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

// What a child reports: "" when every check held, "SKIP: why" when the kernel refused a
// set-up, otherwise the failed checks.
struct Outcome {
    std::string text;
    bool hung = false;
};

Outcome isolated(const std::function<std::string()>& body, bool own_mounts, int seconds = 30) {
    int fds[2];
    if (::pipe(fds) != 0) return {"pipe failed"};
    pid_t child = ::fork();
    if (child < 0) return {"fork failed"};
    if (child == 0) {
        ::close(fds[0]);
        std::string out;
        if (own_mounts && ::unshare(CLONE_NEWNS) != 0)
            out = std::string("SKIP: unshare(CLONE_NEWNS): ") + std::strerror(errno);
        else if (own_mounts && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            out = std::string("SKIP: private mounts: ") + std::strerror(errno);
        else {
            try {
                out = body();
            } catch (const std::exception& e) {
                out = std::string("threw: ") + e.what();
            }
        }
        size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    Outcome result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0) {
            result.hung = true;
            break;
        }
        char buf[4096];
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        result.text.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (result.hung) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!result.hung && WIFSIGNALED(status))
        result.text += "the child died of signal " + std::to_string(WTERMSIG(status));
    return result;
}

void expect_held(const Outcome& o, const std::string& what) {
    EXPECT_FALSE(o.hung) << what << ": hung past its time limit";
    if (o.text.rfind("SKIP:", 0) == 0) {
        std::cout << "[ skipped  ] " << what << ": " << o.text.substr(6) << "\n";
        return;
    }
    EXPECT_EQ(o.text, "") << what;
}

// One start of the game on a folder.
struct Game {
    explicit Game(const std::string& dir, const std::string& device_id = "disk-device")
        : files(dir), device(device_id), sys(files, device, console, fixtures::record(1, 3)) {}
    platform::DiskFiles files;
    headless::FixedDevice device;
    headless::RecordingConsole console;
    SaveSystem sys;

    bool said(bool error, const std::string& start) const {
        for (const auto& l : console.lines)
            if (l.error == error && l.text.rfind(start, 0) == 0) return true;
        return false;
    }
    std::string lines() const {
        std::string out;
        for (const auto& l : console.lines)
            out += (l.error ? "[err] " : "[out] ") + l.text + "; ";
        return out;
    }
};

// The record a fresh store reads from the folder, or nothing.
std::optional<nlohmann::json> on_disk(const std::string& dir, const std::string& name = kSave,
                                      const std::string& device_id = "disk-device") {
    platform::DiskFiles files(dir);
    headless::FixedDevice device(device_id);
    SaveStore store(files, device, name);
    SaveStore::ReadResult r = store.read();
    if (r.status != SaveStore::Status::Object) return std::nullopt;
    return r.value;
}

bool guessed_on_disk(const std::string& dir, int key, const std::string& name = kSave) {
    auto r = on_disk(dir, name);
    return r && r->contains(std::to_string(key)) &&
           (*r)[std::to_string(key)].value("INDOVINATO", "") == "true";
}

struct Checks {
    std::string failures;
    void operator()(bool ok, const std::string& what) {
        if (!ok) failures += what + "; ";
    }
};

std::string errno_text(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out.flush());
}

// Fills the file system under dir until it refuses; returns "" or why it could not.
std::string fill_disk(const std::string& dir) {
    int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return errno_text("open filler");
    std::string block(1 << 16, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    int e = errno;
    ::close(fd);
    return e == ENOSPC ? "" : std::string("filling stopped with ") + std::strerror(e);
}

std::string use_all_inodes(const std::string& dir) {
    for (int i = 0; i < 100000; ++i) {
        int fd = ::open((dir + "/inode" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) return errno == ENOSPC ? "" : errno_text("make a file");
        ::close(fd);
    }
    return "the inodes did not run out";
}

std::string set_immutable(const std::string& dir, bool on) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errno_text("open");
    int flags = 0;
    int rc = ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
    if (rc == 0) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        rc = ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    int e = errno;
    ::close(fd);
    return rc == 0 ? "" : std::string("SKIP: chattr +i: ") + std::strerror(e);
}

std::string bind_read_only(const std::string& dir) {
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return "SKIP: " + errno_text("bind mount");
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return "SKIP: " + errno_text("read-only remount");
    return "";
}

std::string remount_writable(const std::string& dir) {
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) != 0)
        return errno_text("writable remount");
    return "";
}

// A folder the save cannot be written to: the guess stays in memory and on screen, the
// reason is told once per failed save, the next puzzle screen does not bring back the older
// file, and once the folder is mended the next save writes everything and says so.
struct HostileFolder {
    const char* what;
    const char* mount_options;  // of the tmpfs that holds the case
    FileProblem told;
    // Spoils the folder that a first start filled; may move where the game keeps its data.
    std::function<std::string(const std::string& root, std::string& data)> spoil;
    // Undoes it; null when nothing can (the player must move the folder).
    std::function<std::string(const std::string& root, const std::string& data)> mend;
};

std::string play_in(const std::string& root, const HostileFolder& c) {
    if (::mount("tmpfs", root.c_str(), "tmpfs", 0, c.mount_options) != 0)
        return "SKIP: " + errno_text("tmpfs");
    std::string data = root + "/share/surname-quiz";
    {
        Game first(data);
        first.sys.load();
        if (!on_disk(data)) return "the first start wrote no save: " + first.lines();
    }
    if (std::string why = c.spoil(root, data); !why.empty()) return why;

    Checks check;
    Game game(data);
    game.sys.load();
    game.sys.set_player_field(10, "INDOVINATO", "true");
    game.sys.save();
    check(game.sys.is_guessed(10), "the guess left memory");
    check(game.sys.health().problem == c.told,
          "told problem " + std::to_string(static_cast<int>(game.sys.health().problem)));
    check(game.said(true, "Cannot save progress: "), "no error line: " + game.lines());
    int news = game.sys.health().news;
    game.sys.load();  // the next puzzle screen opens
    check(game.sys.is_guessed(10), "the next screen brought back the older file");
    check(game.sys.health().news > news, "the retry at the next screen said nothing");
    if (c.mend) {
        if (std::string why = c.mend(root, data); !why.empty()) return why;
        game.sys.save();
        check(!game.sys.health().failing(), "still failing after the mend: " + game.lines());
        check(game.said(false, "Progress is saved again"), "no word that saving works again");
        check(guessed_on_disk(data, 10), "the guess is not in the file after the mend");
    }
    return check.failures;
}

TEST(DiskFaults, AFolderThatRefusesTheSaveKeepsTheGuessAndSaysWhy) {
    const HostileFolder cases[] = {
        {"read-only bind mount", "size=4m", FileProblem::ReadOnly,
         [](const std::string&, std::string& data) { return bind_read_only(data); },
         [](const std::string&, const std::string& data) { return remount_writable(data); }},
        {"read-only parent, no folder yet", "size=4m", FileProblem::ReadOnly,
         [](const std::string& root, std::string& data) {
             fs::remove_all(data);
             return bind_read_only(root + "/share");
         },
         [](const std::string& root, const std::string&) {
             return remount_writable(root + "/share");
         }},
        {"disk full", "size=1m", FileProblem::Full,
         [](const std::string& root, std::string&) { return fill_disk(root); },
         [](const std::string& root, const std::string&) {
             return ::unlink((root + "/filler").c_str()) == 0 ? "" : errno_text("unlink");
         }},
        {"no inodes left", "size=4m,nr_inodes=64", FileProblem::Full,
         [](const std::string& root, std::string&) { return use_all_inodes(root); },
         [](const std::string& root, const std::string&) {
             for (int i = 0; i < 100000; ++i)
                 ::unlink((root + "/inode" + std::to_string(i)).c_str());
             return std::string();
         }},
        {"chattr +i on the folder", "size=4m", FileProblem::Denied,
         [](const std::string&, std::string& data) { return set_immutable(data, true); },
         [](const std::string&, const std::string& data) { return set_immutable(data, false); }},
        {"a directory in place of the save", "size=4m", FileProblem::NotAFile,
         [](const std::string&, std::string& data) {
             fs::remove(data + "/" + kSave);
             fs::create_directory(data + "/" + kSave);
             return std::string();
         },
         [](const std::string&, const std::string& data) {
             fs::remove(data + "/" + kSave);
             return std::string();
         }},
        {"a file in place of the folder", "size=4m", FileProblem::InTheWay,
         [](const std::string&, std::string& data) {
             fs::remove_all(data);
             return write_file(data, "not a folder") ? "" : "could not write the file";
         },
         [](const std::string&, const std::string& data) {
             fs::remove(data);
             return std::string();
         }},
        {"a folder name longer than the system allows", "size=4m", FileProblem::PathTooLong,
         [](const std::string& root, std::string& data) {
             data = root + "/" + std::string(300, 'n');
             return std::string();
         },
         nullptr},
    };
    for (const HostileFolder& c : cases) {
        TempDir root;
        ASSERT_FALSE(root.path.empty());
        expect_held(isolated([&] { return play_in(root.path, c); }, true), c.what);
    }
}

// Things in odd places that the save must get past without a word to the player.
struct OddButFine {
    const char* what;
    std::function<std::string(const std::string& data)> arrange;
    std::function<std::string(const std::string& data)> verify;  // after the save
};

TEST(DiskFaults, OddThingsBesideTheSaveDoNotStopIt) {
    static const std::string outside_text = "a file of the player's own";
    const OddButFine cases[] = {
        {"a link at the old temp name points outside the folder",
         [](const std::string& data) {
             write_file(data + "/../outside.txt", outside_text);
             fs::create_symlink(data + "/../outside.txt", data + "/" + kSave + ".tmp");
             return std::string();
         },
         [](const std::string& data) {
             std::ifstream in(data + "/../outside.txt");
             std::string seen((std::istreambuf_iterator<char>(in)), {});
             Checks check;
             check(seen == outside_text, "the file outside the folder changed");
             check(fs::is_symlink(data + "/" + kSave + ".tmp"), "the link was replaced");
             check(fs::is_regular_file(fs::symlink_status(data + "/" + kSave)),
                   "the save is not a regular file");
             return check.failures;
         }},
        {"a directory and a FIFO at temp names",
         [](const std::string& data) {
             fs::create_directory(data + "/" + kSave + ".tmp");
             return ::mkfifo((data + "/" + kSave + ".tmp-0").c_str(), 0600) == 0
                        ? ""
                        : errno_text("mkfifo");
         },
         [](const std::string&) { return std::string(); }},
        {"a directory where the unreadable save is kept aside",
         [](const std::string& data) {
             fs::create_directory(data + "/" + kSave + ".unreadable");
             return write_file(data + "/" + kSave, "damaged") ? "" : "could not damage the save";
         },
         [](const std::string& data) {
             std::ifstream in(data + "/" + kSave + ".unreadable.2");
             std::string kept((std::istreambuf_iterator<char>(in)), {});
             return kept == "damaged" ? "" : "the damaged save was not kept aside";
         }},
        {"a save linked into another folder (a synced one, say)",
         [](const std::string& data) {
             fs::create_directories(data + "/../synced");
             fs::rename(data + "/" + kSave, data + "/../synced/" + kSave);
             fs::create_symlink("../synced/" + std::string(kSave), data + "/" + kSave);
             return std::string();
         },
         [](const std::string& data) {
             Checks check;
             check(fs::is_symlink(data + "/" + kSave), "the link was replaced by a file");
             check(guessed_on_disk(data + "/../synced", 10), "the link's target missed the save");
             return check.failures;
         }},
        {"a data path longer than PATH_MAX",
         [](const std::string&) { return std::string(); },  // the path itself is the case
         [](const std::string&) { return std::string(); }},
    };
    for (const OddButFine& c : cases) {
        TempDir root;
        ASSERT_FALSE(root.path.empty());
        auto body = [&]() -> std::string {
            std::string data = root.path + "/surname-quiz";
            if (std::string(c.what).find("PATH_MAX") != std::string::npos) {
                data = root.path;
                while (data.size() < PATH_MAX + 100)
                    data += "/" + std::string(200, 'd');
            }
            {
                Game first(data);
                first.sys.load();
            }
            if (std::string why = c.arrange(data); !why.empty()) return why;
            Game game(data);
            game.sys.load();
            game.sys.set_player_field(10, "INDOVINATO", "true");
            game.sys.save();
            Checks check;
            check(!game.sys.health().failing(), "the save failed: " + game.lines());
            check(!game.said(true, "Cannot save progress"), "an error line: " + game.lines());
            Game later(data);
            later.sys.load();
            check(later.sys.is_guessed(10), "the next start lost the guess: " + later.lines());
            return check.failures + c.verify(data);
        };
        expect_held(isolated(body, false), c.what);
    }
}

// Files that are not saves at all, read without hanging or reading without end.
struct OddFile {
    const char* what;
    std::function<std::string(const std::string& data)> place;
    bool kept_aside;  // content (too large): moved aside and replaced; otherwise left alone
};

TEST(DiskFaults, OddFilesAtTheSavePathNeitherHangNorEatMemory) {
    const OddFile cases[] = {
        {"a FIFO",
         [](const std::string& data) {
             return ::mkfifo((data + "/" + kSave).c_str(), 0600) == 0 ? "" : errno_text("mkfifo");
         },
         false},
        {"a link to /dev/zero",
         [](const std::string& data) {
             fs::create_symlink("/dev/zero", data + "/" + kSave);
             return std::string();
         },
         false},
        {"a 3 GiB sparse file",
         [](const std::string& data) {
             int fd = ::open((data + "/" + kSave).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             if (fd < 0) return errno_text("open");
             int rc = ::ftruncate(fd, 3ll << 30);
             ::close(fd);
             return rc == 0 ? "" : "SKIP: " + errno_text("ftruncate to 3 GiB");
         },
         true},
    };
    for (const OddFile& c : cases) {
        TempDir root;
        ASSERT_FALSE(root.path.empty());
        auto body = [&]() -> std::string {
            std::string data = root.path + "/surname-quiz";
            fs::create_directories(data);
            if (std::string why = c.place(data); !why.empty()) return why;
            Game game(data);
            auto start = std::chrono::steady_clock::now();
            game.sys.load();
            game.sys.set_player_field(10, "INDOVINATO", "true");
            game.sys.save();
            auto took = std::chrono::steady_clock::now() - start;
            Checks check;
            check(took < std::chrono::seconds(5), "load and save took too long");
            check(game.sys.is_guessed(10), "the guess left memory");
            if (c.kept_aside) {
                check(game.said(true, "Corrupted data!"), "not told unreadable: " + game.lines());
                check(fs::file_size(data + "/" + kSave + ".unreadable") == (3ull << 30),
                      "the large file was not kept aside");
                check(guessed_on_disk(data, 10), "no fresh save beside it");
            } else {
                check(game.said(true, "Cannot read the save: "), "not told: " + game.lines());
                check(game.sys.health().problem == FileProblem::NotAFile, "wrong reason");
                check(!fs::exists(fs::symlink_status(data + "/" + kSave + ".unreadable")),
                      "something was kept aside");
                check(!fs::is_regular_file(fs::symlink_status(data + "/" + kSave)),
                      "the odd file was replaced");
            }
            return check.failures;
        };
        expect_held(isolated(body, false, 20), c.what);
    }
}

TEST(DiskFaults, ASaveThatMayNotBeReadIsNeitherKeptAsideNorReplaced) {
    TempDir root;
    ASSERT_FALSE(root.path.empty());
    auto body = [&]() -> std::string {
        std::string data = root.path + "/surname-quiz";
        {
            Game first(data);
            first.sys.load();
            first.sys.set_player_field(20, "INDOVINATO", "true");
            first.sys.save();
        }
        // The folder belongs to the player, the save to someone else, unreadable to them.
        const uid_t nobody = 65534;
        if (::chown(root.path.c_str(), nobody, nobody) != 0 ||
            ::chown(data.c_str(), nobody, nobody) != 0 ||
            ::chmod((data + "/" + kSave).c_str(), 0600) != 0)
            return "SKIP: " + errno_text("chown");
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) return "SKIP: " + errno_text("setuid");
        Checks check;
        Game game(data);
        game.sys.load();
        check(game.said(true, "Cannot read the save: "), "not told: " + game.lines());
        check(!game.said(true, "Corrupted data!"), "called corrupted");
        check(game.sys.health().problem == FileProblem::Denied, "wrong reason");
        game.sys.set_player_field(10, "INDOVINATO", "true");
        game.sys.save();
        check(game.sys.health().failing(), "the save claims to have worked");
        check(!fs::exists(data + "/" + kSave + ".unreadable"), "it was kept aside");
        struct stat st {};
        check(::stat((data + "/" + kSave).c_str(), &st) == 0 && st.st_uid == 0, "it was replaced");
        return check.failures;
    };
    expect_held(isolated(body, false), "a save that may not be read");
}

// The device identifier changes twice (a home folder shared by two systems): each file that
// cannot be read is kept, numbered, and the first system's save still reads back.
TEST(DiskFaults, EveryFileKeptAsideSurvivesTwoChangesOfDevice) {
    TempDir root;
    ASSERT_FALSE(root.path.empty());
    std::string data = root.path + "/surname-quiz";
    {
        Game here(data, "device-here");
        here.sys.load();
        here.sys.set_player_field(10, "INDOVINATO", "true");
        here.sys.save();
    }
    {
        Game there(data, "device-there");
        there.sys.load();
        there.sys.save();
        EXPECT_TRUE(there.said(
            true, "Kept the unreadable save aside as " + std::string(kSave) + ".unreadable"))
            << there.lines();
    }
    {
        Game back(data, "device-here");
        back.sys.load();
        back.sys.save();
        EXPECT_TRUE(back.said(
            true, "Kept the unreadable save aside as " + std::string(kSave) + ".unreadable.2"))
            << back.lines();
    }
    auto first = on_disk(data, std::string(kSave) + ".unreadable", "device-here");
    ASSERT_TRUE(first) << "the first system's save was overwritten";
    EXPECT_EQ((*first)["10"]["INDOVINATO"], "true");
    EXPECT_TRUE(on_disk(data, std::string(kSave) + ".unreadable.2", "device-there"));
}

// Two copies of the game on one folder: the second never writes, says so, and a kill of the
// first in the middle of a save leaves a whole record.
TEST(DiskFaults, ASecondCopyOfTheGameNeverWritesTheSave) {
    TempDir root;
    ASSERT_FALSE(root.path.empty());
    std::string data = root.path + "/surname-quiz";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::close(fds[0]);
        Game game(data);
        game.sys.load();
        char byte = 1;
        if (::write(fds[1], &byte, 1) != 1) ::_exit(2);
        for (int coins = 1;; ++coins) {
            game.sys.set_coins(coins);
            game.sys.save();
        }
    }
    ::close(fds[1]);
    char byte = 0;
    ASSERT_EQ(::read(fds[0], &byte, 1), 1);
    ::close(fds[0]);

    {
        Game second(data);
        second.sys.load();
        EXPECT_EQ(second.sys.health().problem, FileProblem::Busy);
        EXPECT_TRUE(second.said(true, "Cannot save progress: another copy of the game"))
            << second.lines();
        second.sys.set_coins(999999);
        second.sys.save();
        EXPECT_EQ(second.sys.health().problem, FileProblem::Busy);
        ::usleep(20000);
        ASSERT_EQ(::kill(first, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(first, &status, 0), first);
        second.sys.save();  // the lock is free now, but this copy began as the second
        EXPECT_EQ(second.sys.health().problem, FileProblem::Busy);
    }
    auto left = on_disk(data);
    ASSERT_TRUE(left) << "the kill left a save that does not read";
    EXPECT_NE((*left)["coins"], 999999) << "the second copy wrote";
    EXPECT_GT((*left)["coins"].get<int>(), 0);

    // The next start takes the folder and clears what a killed writer left behind, and
    // nothing else.
    ASSERT_TRUE(write_file(data + "/" + kSave + ".tmp-0123456789abcdef", "half a save"));
    ASSERT_TRUE(write_file(data + "/notes.txt.tmp-0123456789abcdef", "the player's own"));
    Game next(data);
    next.sys.load();
    next.sys.save();
    EXPECT_FALSE(next.sys.health().failing()) << next.lines();
    for (const auto& entry : fs::directory_iterator(data)) {
        std::string name = entry.path().filename().string();
        bool stale_temp = name.rfind(kSave, 0) == 0 && name.find(".tmp-") != std::string::npos;
        EXPECT_FALSE(stale_temp) << name;
    }
    EXPECT_TRUE(fs::exists(data + "/notes.txt.tmp-0123456789abcdef"));
}

// The player deletes the data folder while the game runs: the next save makes it anew
// instead of writing into the deleted folder, where nobody would find it.
TEST(DiskFaults, ADeletedFolderIsMadeAgainByTheNextSave) {
    TempDir root;
    ASSERT_FALSE(root.path.empty());
    std::string data = root.path + "/surname-quiz";
    Game game(data);
    game.sys.load();
    fs::remove_all(data);
    game.sys.mark_guessed(10);
    game.sys.save();
    EXPECT_FALSE(game.sys.health().failing()) << game.lines();
    EXPECT_TRUE(guessed_on_disk(data, 10));
}

// A relative or empty XDG_DATA_HOME is ignored, as the XDG rule says.
TEST(DataFolder, FollowsTheXdgRule) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data/share", "/home/ana", "/data/share/surname-quiz"},
        {"/data/share/", "/home/ana", "/data/share/surname-quiz"},
        {"", "/home/ana", "/home/ana/.local/share/surname-quiz"},
        {"relative/share", "/home/ana", "/home/ana/.local/share/surname-quiz"},
        {nullptr, "/home/ana/", "/home/ana/.local/share/surname-quiz"},
        {nullptr, "", ""},
        {"", "relative", ""},
        {"/", "/home/ana", "/surname-quiz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::xdg_data_dir(c.xdg, c.home, "surname-quiz"), c.folder)
            << (c.xdg ? c.xdg : "unset") << " / " << (c.home ? c.home : "unset");
}

TEST(DataFolder, NoFolderAtAllStillPlaysWithTheNotice) {
    platform::DiskFiles files("");
    headless::FixedDevice device;
    headless::RecordingConsole console;
    SaveSystem sys(files, device, console, fixtures::record(1, 1));
    sys.load();
    sys.mark_guessed(10);
    sys.save();
    EXPECT_TRUE(sys.is_guessed(10));
    EXPECT_TRUE(sys.health().failing());
    EXPECT_EQ(console.lines.back().text, "Cannot save progress: there is no per-user data folder");
}

}  // namespace
