/*
 * Keeps named files in one folder, so that a write either replaces a file whole or leaves the old
 * one standing. Writers call claim() first, which opens or makes the folder and locks it where the
 * file system can; the descriptor stays in dir_fd_ and later calls work relative to it. Readers
 * borrow that descriptor, or open the folder briefly without creating or locking it.
 * write_atomic() follows a link to its target while write_cache() replaces the link, but both end
 * in replace_in(), which writes a temporary file and renames it.
 */
#include "platform/files/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Names are plain file names chosen by the game; anything with a slash is refused.
bool plain_name(const std::string& name) {
    // A name that passes is one entry directly in the folder; "." and ".." hold no slash but stand
    // for directories, so they are refused by hand.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

FileResult failure(int error, const std::string& what) {
    return {problem_of_errno(error), what + ": " + std::strerror(error)};
}

FileResult not_plain(const std::string& name) {
    return {FileProblem::Failed, "\"" + name + "\" is not a plain file name"};
}

bool write_all(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Owns one descriptor and closes it on every way out; -1 means none. It cannot be copied, as two
// owners would close the same number twice, and the second close could hit a file opened since.
// release() hands the descriptor on unclosed.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Opens the directory one component at a time, so a path near PATH_MAX still opens; with
// `make`, missing components are created. Returns the descriptor, or -1 with errno set.
int open_directory(const std::string& path, bool make) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    // The walk starts at the root or the current folder and keeps only the latest descriptor open.
    // "/a//b" splits into an empty part, "a", another empty part and "b"; the empty ones are
    // skipped.
    int at = ::open(path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) return -1;
    size_t i = 0;
    while (i < path.size()) {
        size_t end = path.find('/', i);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(i, end - i);
        i = end + 1;
        if (part.empty() || part == ".") continue;
        int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && make) {
            // EEXIST is no failure: someone else may have made the folder since openat() looked.
            // Mode 0700 keeps it to its owner.
            if (::mkdirat(at, part.c_str(), 0700) != 0 && errno != EEXIST) {
                int e = errno;
                ::close(at);
                errno = e;
                return -1;
            }
            next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        int e = errno;
        ::close(at);
        if (next < 0) {
            errno = e;
            return -1;
        }
        at = next;
    }
    return at;
}

constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempHexDigits = 16;

std::string temp_name_for(const std::string& name) {
    // Eight random bytes become sixteen hex digits, so a temporary for "save" looks like
    // "save.tmp-0123456789abcdef". is_temp_name_of() tests for this shape, so the two must change
    // together.
    unsigned char bytes[kTempHexDigits / 2];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the kernel's randomness the name is still unique enough: O_EXCL decides.
        uint64_t v = static_cast<uint64_t>(::getpid()) * 0x9e3779b97f4a7c15ull ^
                     static_cast<uint64_t>(std::rand());
        std::memcpy(bytes, &v, sizeof bytes);
    }
    static const char hex[] = "0123456789abcdef";
    std::string out = name + kTempMark;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

// The match is strict because sweep_temp_files() deletes what passes: the exact name, the mark,
// then sixteen lowercase hex digits and nothing more. "save.tmp-old" does not match.
bool is_temp_name_of(const char* entry, const std::string& name) {
    std::string prefix = name + kTempMark;
    if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
    const char* digits = entry + prefix.size();
    if (std::strlen(digits) != kTempHexDigits) return false;
    return std::strspn(digits, "0123456789abcdef") == kTempHexDigits;
}

}  // namespace

FileProblem problem_of_errno(int error) {
    switch (error) {
        case 0:
            return FileProblem::None;
        case ENOENT:
            return FileProblem::Missing;
        case EROFS:
            return FileProblem::ReadOnly;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileProblem::Full;
        case EACCES:
        case EPERM:
            return FileProblem::Denied;
        case ENAMETOOLONG:
            return FileProblem::PathTooLong;
        case EISDIR:
        case ENOTDIR:
        case ENOTEMPTY:
        case ELOOP:
            return FileProblem::InTheWay;
        case EEXIST:
            return FileProblem::Exists;
        case EWOULDBLOCK:
            return FileProblem::Busy;
        default:
            return FileProblem::Failed;
    }
}

std::string xdg_data_dir(const char* xdg_data_home, const char* home, const std::string& app) {
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == '/')
            s.pop_back();
        return s;
    };
    // A relative XDG_DATA_HOME is skipped as if unset and HOME is tried next: "/home/me/" with the
    // app "game" gives "/home/me/.local/share/game". With neither absolute the result is empty,
    // and an empty folder name is what claim() reports as Missing.
    if (xdg_data_home && xdg_data_home[0] == '/') return trimmed(xdg_data_home) + "/" + app;
    if (home && home[0] == '/') return trimmed(home) + "/.local/share/" + app;
    return "";
}

DiskFiles::DiskFiles(std::string directory) : dir_(std::move(directory)) {
    while (dir_.size() > 1 && dir_.back() == '/')
        dir_.pop_back();
}

DiskFiles::~DiskFiles() {
    if (dir_fd_ >= 0) ::close(dir_fd_);  // the lock goes with it
}

FileResult DiskFiles::claim() {
    // Once refused, this object stays refused: nothing here clears busy_, even if the other copy
    // quits.
    if (busy_) return {FileProblem::Busy, "another copy of the game is using " + dir_};
    if (dir_fd_ >= 0) {
        struct stat st {};
        // An open descriptor outlives its folder's name; a link count of zero shows that the
        // folder was removed.
        if (::fstat(dir_fd_, &st) == 0 && st.st_nlink > 0) return {};
        // The folder was deleted while held: make it anew rather than save into nothing.
        ::close(dir_fd_);
        dir_fd_ = -1;
        swept_.clear();
    }
    if (dir_.empty()) return {FileProblem::Missing, "there is no per-user data folder"};
    Fd dir(open_directory(dir_, true));
    if (dir.get() < 0) return failure(errno, "make the folder " + dir_);
    // Non-blocking, so a second copy gets Busy at once instead of hanging until the first one
    // ends.
    if (::flock(dir.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            busy_ = true;
            return {FileProblem::Busy, "another copy of the game is using " + dir_};
        }
        // A file system without locks (some network mounts) is used unlocked.
    }
    // The lock lasts as long as this descriptor stays open, so it moves out of the Fd, which would
    // close it on return.
    dir_fd_ = dir.release();
    return {};
}

// Temp files of `name` left by a writer that was killed; none is alive while we hold the lock.
void DiskFiles::sweep_temp_files(const std::string& name) {
    // closedir() also closes the descriptor it reads through, so it is given a duplicate. The
    // flock() lock belongs to the open file both share, so closing the copy leaves it held through
    // dir_fd_.
    int copy = ::dup(dir_fd_);
    if (copy < 0) return;
    DIR* d = ::fdopendir(copy);
    if (!d) {
        ::close(copy);
        return;
    }
    while (dirent* e = ::readdir(d)) {
        if (!is_temp_name_of(e->d_name, name)) continue;
        struct stat st {};
        if (::fstatat(dir_fd_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dir_fd_, e->d_name, 0);
    }
    ::closedir(d);
}

// Returns a descriptor to borrow, not to close. If the folder had to be opened for this call, the
// descriptor is also put in spare, which the caller must own; with a held dir_fd_, spare keeps its
// -1. A failed open returns -1 and fills problem.
int DiskFiles::reading_fd(int& spare, FileResult& problem) const {
    if (dir_fd_ >= 0) return dir_fd_;
    spare = open_directory(dir_, false);
    if (spare < 0) problem = failure(errno, "open the folder " + dir_);
    return spare;
}

bool DiskFiles::exists(const std::string& name) const {
    if (!plain_name(name)) return false;
    FileResult problem;
    int spare = -1;
    int dfd = reading_fd(spare, problem);
    Fd keep(spare);
    struct stat st {};
    return dfd >= 0 && ::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

FileResult DiskFiles::remove(const std::string& name) {
    if (!plain_name(name)) return not_plain(name);
    if (FileResult r = claim(); !r.ok()) return r;
    // Flag 0 removes files and links but not directories, and a link goes without its target. A
    // name that is not there comes back as Missing, not as success.
    if (::unlinkat(dir_fd_, name.c_str(), 0) != 0) return failure(errno, "delete " + name);
    return {};
}

FileResult DiskFiles::read(const std::string& name, std::string& out, size_t max_bytes,
                           std::string_view must_begin_with) const {
    return read_file(name, out, max_bytes, must_begin_with, false);
}

// Checks the entry by name, opens it, then checks again on the open descriptor, because the entry
// may be swapped in between. With cache set, the folder must first pass cache_folder_problem(),
// and a link is refused instead of followed.
FileResult DiskFiles::read_file(const std::string& name, std::string& out, size_t max_bytes,
                                std::string_view must_begin_with, bool cache) const {
    out.clear();
    if (!plain_name(name)) return not_plain(name);
    FileResult problem;
    int spare = -1;
    int dfd = reading_fd(spare, problem);
    Fd keep(spare);
    if (dfd < 0) return problem;
    if (cache) {
        if (FileResult r = cache_folder_problem(dfd); !r.ok()) return r;
    }
    const int no_link = cache ? AT_SYMLINK_NOFOLLOW : 0;
    // Only a regular file is opened: a FIFO would block, a device never ends.
    struct stat st {};
    if (::fstatat(dfd, name.c_str(), &st, no_link) != 0) return failure(errno, "read " + name);
    if (!S_ISREG(st.st_mode)) return {FileProblem::NotAFile, name + " is not a regular file"};
    Fd fd(::openat(dfd, name.c_str(),
                   O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (cache ? O_NOFOLLOW : 0)));
    if (fd.get() < 0) return failure(errno, "open " + name);
    if (::fstat(fd.get(), &st) != 0) return failure(errno, "read " + name);
    if (!S_ISREG(st.st_mode)) return {FileProblem::NotAFile, name + " is not a regular file"};
    if (static_cast<uint64_t>(st.st_size) > max_bytes)
        return {FileProblem::TooLarge,
                name + " is larger than " + std::to_string(max_bytes) + " bytes"};

    // The limit is for out as a whole, not for one call, so the second use carries on behind the
    // prefix already read. False means a read error; an early end of file still gives true.
    auto read_up_to = [&](size_t limit) -> bool {
        char buf[65536];
        while (out.size() < limit) {
            size_t want = std::min(sizeof buf, limit - out.size());
            ssize_t n = ::read(fd.get(), buf, want);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        return true;
    };
    if (!must_begin_with.empty()) {
        if (!read_up_to(must_begin_with.size())) return failure(errno, "read " + name);
        // A wrong beginning is not an error: the result is ok and out holds only the bytes
        // compared. With a four-byte prefix, a two-byte file leaves two bytes in out, so the
        // caller must look at the beginning itself.
        if (std::string_view(out) != must_begin_with) return {};
    }
    out.reserve(static_cast<size_t>(st.st_size));
    // One byte past the cap tells a file that grew while it was read.
    if (!read_up_to(max_bytes + 1)) return failure(errno, "read " + name);
    if (out.size() > max_bytes) {
        out.clear();
        return {FileProblem::TooLarge,
                name + " is larger than " + std::to_string(max_bytes) + " bytes"};
    }
    return {};
}

FileResult DiskFiles::write_atomic(const std::string& name, std::string_view bytes) {
    if (!plain_name(name)) return not_plain(name);
    if (FileResult r = claim(); !r.ok()) return r;

    // A save that is a link (say into a synced folder) is replaced where it points, so the
    // link stays and its target keeps updating.
    Fd other_dir;
    int target_dir = dir_fd_;
    std::string target = name;
    struct stat st {};
    if (::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            std::string link = dir_ + "/" + name;
            char* real = ::realpath(link.c_str(), nullptr);
            if (!real) return failure(errno, "follow the link " + name);
            std::string resolved(real);
            std::free(real);
            struct stat tst {};
            if (::stat(resolved.c_str(), &tst) != 0) return failure(errno, "write " + resolved);
            if (!S_ISREG(tst.st_mode))
                return {FileProblem::InTheWay,
                        name + " links to " + resolved + ", which is not a regular file"};
            size_t slash = resolved.rfind('/');
            std::string folder = slash == 0 ? "/" : resolved.substr(0, slash);
            target = resolved.substr(slash + 1);
            other_dir.reset(open_directory(folder, false));
            if (other_dir.get() < 0) return failure(errno, "open the folder " + folder);
            target_dir = other_dir.get();
        } else if (!S_ISREG(st.st_mode)) {
            return {FileProblem::InTheWay, name + " is not a regular file"};
        }
    }

    // Only the held folder is swept, as the lock does not cover others, where a matching file may
    // belong to a live writer. insert() reports true just the first time, so a name is swept once
    // per claimed folder.
    if (target_dir == dir_fd_ && swept_.insert(target).second) sweep_temp_files(target);
    return replace_in(target_dir, target, bytes);
}

// Writes the bytes aside in the target's own folder, since a rename cannot cross file systems,
// then moves them over the name in one step. Until the rename succeeds, the old file is untouched.
FileResult DiskFiles::replace_in(int target_dir, const std::string& target,
                                 std::string_view bytes) {
    // A fresh name, created here and now: never an existing file, never a link's target.
    std::string tmp;
    Fd fd;
    for (int attempt = 0; attempt < 16 && fd.get() < 0; ++attempt) {
        tmp = temp_name_for(target);
        fd.reset(::openat(target_dir, tmp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0 && errno != EEXIST) return failure(errno, "create " + tmp);
    }
    if (fd.get() < 0) return failure(EEXIST, "create a temporary file for " + target);

    // fsync() comes before the rename, since a crash could otherwise leave the name on data that
    // never reached the disk.
    bool written = write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    int error = errno;
    // Some file systems report a failed write only at close(), so that counts too, but it does not
    // replace an earlier error.
    if (::close(fd.release()) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlinkat(target_dir, tmp.c_str(), 0);
        return failure(error, "write " + tmp);
    }
    // A rename replaces whatever entry stands at the name, a link included, never its target.
    if (::renameat(target_dir, tmp.c_str(), target_dir, target.c_str()) != 0) {
        error = errno;
        ::unlinkat(target_dir, tmp.c_str(), 0);
        return failure(error, "replace " + target);
    }
    // The rename is durable only once the directory entry is on disk.
    ::fsync(target_dir);
    return {};
}

// Looks at an open descriptor, so the folder checked is the folder used. For a folder the player
// owns, mode 0777 is refused, and 0775 passes only if its group is the process's effective group.
FileResult DiskFiles::cache_folder_problem(int dir) const {
    struct stat st {};
    if (::fstat(dir, &st) != 0) return failure(errno, "look at the folder " + dir_);
    if (st.st_uid != ::geteuid())
        return {FileProblem::Denied,
                dir_ + " belongs to another user (uid " + std::to_string(st.st_uid) + ")"};
    // A group-writable folder is still the player's own with a group of their own alone.
    if ((st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != ::getegid()))
        return {FileProblem::Denied, dir_ + " is writable by others"};
    return {};
}

FileResult DiskFiles::write_cache(const std::string& name, std::string_view bytes) {
    if (!plain_name(name)) return not_plain(name);
    if (FileResult r = claim(); !r.ok()) return r;
    if (FileResult r = cache_folder_problem(dir_fd_); !r.ok()) return r;
    struct stat st {};
    // A link is let through: the rename in replace_in() puts a regular file in its place and
    // leaves the link's target as it was.
    if (::fstatat(dir_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode))
        return {FileProblem::InTheWay, name + " is not a regular file"};
    if (swept_.insert(name).second) sweep_temp_files(name);
    return replace_in(dir_fd_, name, bytes);
}

FileResult DiskFiles::read_cache(const std::string& name, std::string& out, size_t max_bytes,
                                 std::string_view must_begin_with) const {
    return read_file(name, out, max_bytes, must_begin_with, true);
}

FileResult DiskFiles::rename(const std::string& from, const std::string& to) {
    if (!plain_name(from)) return not_plain(from);
    if (!plain_name(to)) return not_plain(to);
    if (FileResult r = claim(); !r.ok()) return r;
#ifdef __EMSCRIPTEN__
    // The browser's file system has neither RENAME_NOREPLACE nor hard links; one thread and
    // one tab on the folder (a Web Lock) leave nothing to take the name between look and move.
    struct stat taken {};
    if (::fstatat(dir_fd_, to.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return failure(EEXIST, "move " + from + " to " + to);
    if (::renameat(dir_fd_, from.c_str(), dir_fd_, to.c_str()) != 0)
        return failure(errno, "move " + from + " to " + to);
    return {};
#else
    // The kernel refuses a taken name in the same step as the move, so no file can slip in
    // between; failure() turns EEXIST into Exists.
    if (::renameat2(dir_fd_, from.c_str(), dir_fd_, to.c_str(), RENAME_NOREPLACE) == 0) {
        ::fsync(dir_fd_);
        return {};
    }
    // These two errors are read as the flag or the call being unsupported, and only then does the
    // two-step way follow. Between link and unlink the file bears both names, so a stop there does
    // not lose it.
    if (errno != EINVAL && errno != ENOSYS) return failure(errno, "move " + from + " to " + to);
    // A file system without RENAME_NOREPLACE: a hard link refuses a taken name just the same.
    if (::linkat(dir_fd_, from.c_str(), dir_fd_, to.c_str(), 0) != 0)
        return failure(errno, "move " + from + " to " + to);
    ::unlinkat(dir_fd_, from.c_str(), 0);
    ::fsync(dir_fd_);
    return {};
#endif
}

}  // namespace platform
