// The start-up picture list is a cache: on the real disk, a link at its name is never
// followed (for writing or reading), and it is kept only in a data folder that is the
// player's own and writable by no one else. Built only where the unit tests link the SDL
// platform (QUIZ_TESTS_WITH_SDL).
#ifdef QUIZ_TESTS_WITH_SDL

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/files/disk_files.h"
#include "platform/sdl/first_pictures.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "cache-file-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

std::string content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
}

TEST(CacheFile, NeverFollowsALinkAndOnlyInAFolderOfThePlayersOwn) {
    const std::vector<platform::FirstPicture> list = {{"assets/pics/splash.webp", 540, 960}};
    const std::string text = platform::first_pictures_text(list);
    struct Case {
        const char* what;
        // Prepares the data folder `dir` beside the file `victim` that must stay as it is;
        // "" when it could be set up, else why not.
        std::function<std::string(const std::string& dir, const std::string& victim)> set_up;
        bool written;
    };
    const std::vector<Case> cases = {
        {"a folder of the player's own", [](auto&, auto&) { return ""; }, true},
        {"a link at the name to another file",
         [](const std::string& dir, const std::string& victim) {
             fs::create_symlink(victim, dir + "/first-frame.txt");
             return "";
         },
         true},
        {"a dangling link at the name",
         [](const std::string& dir, const std::string& victim) {
             fs::create_symlink(victim + ".none", dir + "/first-frame.txt");
             return "";
         },
         true},
        {"a folder writable by others",
         [](const std::string& dir, auto&) {
             ::chmod(dir.c_str(), 0777);
             return "";
         },
         false},
        {"a folder writable by others with the sticky bit",
         [](const std::string& dir, auto&) {
             ::chmod(dir.c_str(), 01777);
             return "";
         },
         false},
        {"a folder writable by another group",
         [](const std::string& dir, auto&) {
             if (::chown(dir.c_str(), static_cast<uid_t>(-1), ::getegid() + 1) != 0)
                 return "only root can give the folder another group";
             ::chmod(dir.c_str(), 0770);
             return "";
         },
         false},
        {"a folder of another owner",
         [](const std::string& dir, auto&) {
             if (::chown(dir.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) != 0)
                 return "only root can give the folder another owner";
             return "";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        ASSERT_FALSE(tmp.path.empty());
        const std::string dir = tmp.path + "/data";
        const std::string victim = tmp.path + "/victim.txt";
        fs::create_directory(dir);
        ::chmod(dir.c_str(), 0700);
        std::ofstream(victim) << "someone else's text";
        ::chmod(victim.c_str(), 0644);
        if (std::string why = c.set_up(dir, victim); !why.empty()) {
            std::cout << "skipped \"" << c.what << "\": " << why << "\n";
            continue;
        }
        const bool linked = fs::is_symlink(dir + "/first-frame.txt");
        platform::DiskFiles files(dir);
        // A link at the name is never read through either.
        if (linked) {
            EXPECT_TRUE(platform::read_first_pictures(files).empty());
        }
        platform::FileResult r = files.write_cache(platform::kFirstPicturesFile, text);
        EXPECT_EQ(r.ok(), c.written) << r.detail;
        EXPECT_EQ(content(victim), "someone else's text");
        EXPECT_EQ(mode_of(victim) & 07777, 0644u);
        if (c.written) {
            EXPECT_TRUE(S_ISREG(mode_of(dir + "/first-frame.txt")));
            EXPECT_EQ(content(dir + "/first-frame.txt"), text);
            EXPECT_EQ(platform::read_first_pictures(files), list);
        } else {
            EXPECT_EQ(r.problem, platform::FileProblem::Denied);
            EXPECT_FALSE(r.detail.empty());
            EXPECT_EQ(linked, fs::is_symlink(dir + "/first-frame.txt"));
            EXPECT_TRUE(platform::read_first_pictures(files).empty());
        }
    }
}

TEST(CacheFile, ThePlantedListIsNotReadFromAFolderOthersCanWrite) {
    TempDir tmp;
    const std::string dir = tmp.path + "/data";
    fs::create_directory(dir);
    ::chmod(dir.c_str(), 0700);
    const std::string text = platform::first_pictures_text({{"assets/pics/logo.webp", 10, 10}});
    {
        platform::DiskFiles files(dir);
        ASSERT_TRUE(files.write_cache(platform::kFirstPicturesFile, text).ok());
        EXPECT_FALSE(platform::read_first_pictures(files).empty());
    }
    ::chmod(dir.c_str(), 0757);
    platform::DiskFiles files(dir);
    EXPECT_TRUE(platform::read_first_pictures(files).empty());
    // The save's own reading is not a cache's: the folder stays the player's to choose.
    std::string out;
    EXPECT_TRUE(files.read(platform::kFirstPicturesFile, out, 1000).ok());
}

}  // namespace

#endif  // QUIZ_TESTS_WITH_SDL
