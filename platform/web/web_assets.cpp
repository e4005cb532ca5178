#include "platform/web/web_assets.h"

#include <emscripten.h>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Fetches site/lazy/<name> into /<path> in the page (pre.js), which notes its arrival.
void start_lazy_fetch(const char* path) {
    EM_ASM({ Module.quizLazy.fetch(UTF8ToString($0)); }, path);
}

bool lazy_arrived(const char* path) {
    return EM_ASM_INT({ return Module.quizLazy.arrived[UTF8ToString($0)] ? 1 : 0; }, path) != 0;
}

// The last fetch failed (no network and no offline copy): nobody waits for it any more, and
// the next time it is asked for it is fetched again.
bool lazy_failed(const char* path) {
    return EM_ASM_INT({ return Module.quizLazy.failed[UTF8ToString($0)] ? 1 : 0; }, path) != 0;
}

bool regular_file(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One read of the whole file: a stream copy goes byte by byte, which costs a tenth of a
// second of the first frame in wasm.
std::optional<std::string> whole_file(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> out;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::string bytes(static_cast<size_t>(st.st_size), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        if (done == bytes.size()) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

std::optional<std::string> pack_entry(void* pack, const std::string& name) {
    auto* zip = static_cast<unzFile>(pack);
    if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK) return std::nullopt;
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(info.uncompressed_size), '\0');
    int got = bytes.empty()
                  ? 0
                  : unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    // unzCloseCurrentFile checks the entry's CRC once all of it was read.
    bool ok = unzCloseCurrentFile(zip) == UNZ_OK && got == static_cast<int>(bytes.size());
    return ok ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

}  // namespace

bool safe_asset_path(const std::string& path) {
    if (path.rfind("assets/", 0) != 0 && path.find(':') == std::string::npos) return false;
    if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos) return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return false;
    return path.find("//") == std::string::npos;
}

WebAssets::~WebAssets() {
    for (auto& [name, zip] : packs_)
        unzClose(static_cast<unzFile>(zip));
}

bool WebAssets::here(const std::string& path) const {
    if (!lazy_.count(path)) return true;
    if (lazy_arrived(path.c_str())) return true;
    start_lazy_fetch(path.c_str());
    wanted_.insert(path);
    return false;
}

void WebAssets::prefetch(const std::string& path) const {
    if (lazy_.count(path)) start_lazy_fetch(path.c_str());
}

bool WebAssets::waiting() const {
    for (auto& path : wanted_)
        if (!lazy_arrived(path.c_str()) && !lazy_failed(path.c_str())) return true;
    return false;
}

bool WebAssets::take_arrivals() {
    bool any = false;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        if (lazy_arrived(it->c_str())) {
            any = true;
            it = wanted_.erase(it);
        } else if (lazy_failed(it->c_str())) {
            it = wanted_.erase(it);
        } else {
            ++it;
        }
    }
    if (any) open_mounted();
    return any;
}

void WebAssets::open_mounted() {
    for (auto it = mounts_wanted_.begin(); it != mounts_wanted_.end();) {
        std::string file = "assets/" + *it;
        if (!here(file)) {
            ++it;
            continue;
        }
        if (unzFile zip = unzOpen64(("/" + file).c_str())) packs_[*it] = zip;
        it = mounts_wanted_.erase(it);
    }
}

std::optional<std::string> WebAssets::file_url(const std::string& path) const {
    auto it = pages_.find(path);
    if (it == pages_.end()) return std::nullopt;
    // Addresses from the game's data are short; a longer one is not opened.
    std::string out(2048, '\0');
    int n = EM_ASM_INT(
        {
            const url = new URL(UTF8ToString($0), location.href).href;
            return lengthBytesUTF8(url) < $2 ? stringToUTF8(url, $1, $2) : -1;
        },
        it->second.c_str(), out.data(), static_cast<int>(out.size()));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<size_t>(n));
    return out;
}

bool WebAssets::mount(const std::string& pack) {
    if (pack.empty() || pack.find_first_of("/\\:") != std::string::npos ||
        pack.find("..") != std::string::npos)
        return false;
    if (packs_.count(pack)) return true;
    if (!lazy_.count("assets/" + pack) && !regular_file("/assets/" + pack)) return false;
    mounts_wanted_.insert(pack);
    open_mounted();
    return true;
}

bool WebAssets::exists(const std::string& path) const {
    if (!safe_asset_path(path)) return false;
    size_t colon = path.find(':');
    if (colon != std::string::npos) {
        auto it = packs_.find(path.substr(0, colon));
        if (it == packs_.end()) return false;
        return unzLocateFile(static_cast<unzFile>(it->second), path.substr(colon + 1).c_str(), 1) ==
               UNZ_OK;
    }
    return here(path) && regular_file("/" + path);
}

std::optional<std::string> WebAssets::read(const std::string& path) const {
    if (!safe_asset_path(path)) return std::nullopt;
    size_t colon = path.find(':');
    if (colon != std::string::npos) {
        std::string pack = path.substr(0, colon);
        auto it = packs_.find(pack);
        if (it == packs_.end()) {
            here("assets/" + pack);
            return std::nullopt;
        }
        return pack_entry(it->second, path.substr(colon + 1));
    }
    if (!here(path)) return std::nullopt;
    return whole_file("/" + path);
}

}  // namespace platform
