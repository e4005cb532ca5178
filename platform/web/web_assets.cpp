#include "platform/web/web_assets.h"

#include <emscripten.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>

namespace platform {

namespace {

// How long the game's fetches must have been quiet before the next level's portraits go.
constexpr int kNextLevelQuietMs = 5000;

// Fetches site/<url> into /<url> in the page (pre.js), which notes its arrival under path.
void start_lazy_fetch(const std::string& path, bool low) {
    std::string url = WebAssets::url_of(path);
    EM_ASM({ Module.quizLazy.fetch(UTF8ToString($0), UTF8ToString($1), $2 != 0); }, path.c_str(),
           url.c_str(), low ? 1 : 0);
}

bool lazy_arrived(const std::string& path) {
    return EM_ASM_INT({ return Module.quizLazy.arrived[UTF8ToString($0)] ? 1 : 0; },
                      path.c_str()) != 0;
}

// The last fetch failed (no network and no offline copy): nobody waits for it any more, and
// the next time it is asked for it is fetched again.
bool lazy_failed(const std::string& path) {
    return EM_ASM_INT({ return Module.quizLazy.failed[UTF8ToString($0)] ? 1 : 0; }, path.c_str()) !=
           0;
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

// Where a present asset lies in the page's file system.
std::string file_of(const std::string& path, bool lazy) {
    return "/" + (lazy ? WebAssets::url_of(path) : path);
}

// Players' keys are level times ten plus the index 0..9: "pg.zip:123.webp" is level 12's.
std::optional<int> portrait_level(const std::string& entry) {
    size_t dot = entry.find('.');
    if (dot == std::string::npos) return std::nullopt;
    int key = 0;
    auto [end, err] = std::from_chars(entry.data(), entry.data() + dot, key);
    if (err != std::errc() || end != entry.data() + dot || key < 10) return std::nullopt;
    return key / 10;
}

}  // namespace

bool safe_asset_path(const std::string& path) {
    if (path.rfind("assets/", 0) != 0 && path.find(':') == std::string::npos) return false;
    if (path.find("..") != std::string::npos || path.find('\\') != std::string::npos) return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7f) return false;
    return path.find("//") == std::string::npos;
}

std::set<std::string> read_lazy_list(const std::string& file) {
    std::set<std::string> out;
    auto text = whole_file(file);
    if (!text) return out;
    size_t at = 0;
    while (at < text->size()) {
        size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(at, end - at);
        if (safe_asset_path(line)) out.insert(line);
        at = end + 1;
    }
    return out;
}

std::string WebAssets::url_of(const std::string& path) {
    size_t colon = path.find(':');
    if (colon != std::string::npos) {
        std::string pack = path.substr(0, colon);
        return "lazy/" + pack.substr(0, pack.rfind('.')) + "/" + path.substr(colon + 1);
    }
    return "lazy/" + path.substr(path.find('/') + 1);
}

WebAssets::WebAssets(std::set<std::string> lazy, std::map<std::string, std::string> pages)
    : lazy_(std::move(lazy)), pages_(std::move(pages)) {
    for (auto& path : lazy_) {
        size_t colon = path.find(':');
        if (colon != std::string::npos) packs_.insert(path.substr(0, colon));
    }
}

bool WebAssets::here(const std::string& path) const {
    if (!lazy(path) || lazy_arrived(path)) return true;
    start_lazy_fetch(path, false);
    wanted_.insert(path);
    return false;
}

void WebAssets::prefetch(const std::string& path) const {
    if (lazy(path) && !lazy_arrived(path)) start_lazy_fetch(path, true);
}

bool WebAssets::settled_under(const std::string& folder) const {
    for (auto it = lazy_.lower_bound(folder); it != lazy_.end() && it->rfind(folder, 0) == 0; ++it)
        if (!lazy_arrived(*it) && !lazy_failed(*it)) return false;
    return true;
}

bool WebAssets::waiting() const {
    for (auto& path : wanted_)
        if (!lazy_arrived(path) && !lazy_failed(path)) return true;
    return false;
}

bool WebAssets::take_arrivals() {
    bool any = false;
    for (auto it = wanted_.begin(); it != wanted_.end();) {
        if (lazy_arrived(*it)) {
            any = true;
            it = wanted_.erase(it);
        } else if (lazy_failed(*it)) {
            it = wanted_.erase(it);
        } else {
            ++it;
        }
    }
    return any;
}

void WebAssets::expect_next_level(const std::string& path) const {
    size_t colon = path.find(':');
    auto level = portrait_level(path.substr(colon + 1));
    if (!level) return;
    std::string pack = path.substr(0, colon + 1);
    std::string ext = path.substr(path.find('.', colon));
    for (int i = 0; i < 10; ++i) {
        std::string next = pack + std::to_string((*level + 1) * 10 + i) + ext;
        if (lazy(next) && !lazy_arrived(next)) next_.push_back(next);
    }
}

void WebAssets::idle() {
    if (next_.empty()) return;
    // Only once the game has fetched nothing for a few seconds, as the service worker waits
    // too: a player who goes straight on gets what the taps ask for without the next level's
    // ten on the same link.
    if (EM_ASM_INT({ return Module.quizLazy.busy($0) ? 1 : 0; }, kNextLevelQuietMs)) return;
    for (auto& path : next_)
        prefetch(path);
    next_.clear();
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
    return packs_.count(pack) != 0;
}

bool WebAssets::exists(const std::string& path) const {
    if (!safe_asset_path(path)) return false;
    bool in_pack = path.find(':') != std::string::npos;
    // A listed asset on its way exists: asked for now, it is drawn once it is here (a flag
    // asked for by a question before it came would otherwise stay blank).
    if (in_pack || (lazy(path) && !lazy_arrived(path))) {
        if (!lazy(path)) return false;
        if (!lazy_arrived(path)) {
            prefetch(path);
            if (in_pack) expect_next_level(path);
        }
        return true;
    }
    return here(path) && regular_file(file_of(path, lazy(path)));
}

std::optional<std::string> WebAssets::read(const std::string& path) const {
    if (!safe_asset_path(path)) return std::nullopt;
    bool is_lazy = lazy(path);
    if (path.find(':') != std::string::npos && !is_lazy) return std::nullopt;
    if (!here(path)) {
        if (path.find(':') != std::string::npos) expect_next_level(path);
        return std::nullopt;
    }
    return whole_file(file_of(path, is_lazy));
}

}  // namespace platform
