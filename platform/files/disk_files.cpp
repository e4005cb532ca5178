#include "platform/files/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

// Names are plain file names chosen by the game; anything with a slash is refused.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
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

}  // namespace

DiskFiles::DiskFiles(std::string directory) : dir_(std::move(directory)) {
    if (!dir_.empty() && dir_.back() == '/') dir_.pop_back();
}

std::string DiskFiles::path(const std::string& name) const {
    return dir_ + "/" + name;
}

bool DiskFiles::exists(const std::string& name) const {
    struct stat st {};
    return plain_name(name) && ::stat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DiskFiles::remove(const std::string& name) {
    return plain_name(name) && ::unlink(path(name).c_str()) == 0;
}

std::optional<std::string> DiskFiles::read(const std::string& name) const {
    if (!plain_name(name)) return std::nullopt;
    int fd = ::open(path(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

bool DiskFiles::write_atomic(const std::string& name, std::string_view bytes) {
    if (!plain_name(name)) return false;
    std::string tmp = path(name) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path(name).c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool DiskFiles::rename(const std::string& from, const std::string& to) {
    return plain_name(from) && plain_name(to) &&
           ::rename(path(from).c_str(), path(to).c_str()) == 0;
}

}  // namespace platform
