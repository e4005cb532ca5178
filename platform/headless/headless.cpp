/*
 * Gives tests asset files from disk or from zip packs unpacked into memory, HTTP results that
 * arrive after a set number of polls, text and image sizes worked out by arithmetic, and a
 * calendar driven by the manual clock. A pack has to be mounted before its "pack:name" paths
 * resolve. Fonts go through the same assets object to find faces and to read the WebP headers that
 * give image sizes. The wall time is derived from the clock at each call, so advancing the clock
 * moves the calendar too.
 */
#include "platform/headless/headless.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/utf8_text.h"

namespace headless {

namespace {

std::optional<std::string> slurp(const std::string& path) {
    // An empty file gives an empty string; nullopt means only that the file could not be opened.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

uint32_t le16(const std::string& b, size_t at) {
    // The casts stop a signed char from spreading its sign bit: bytes 34 12 give 0x1234. The
    // caller must make sure both bytes exist.
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}
uint32_t le32(const std::string& b, size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Entries of a zip file stored without compression (the portrait pack stores its WebP files).
std::map<std::string, std::string> read_stored_zip(const std::string& zip) {
    std::map<std::string, std::string> out;
    if (zip.size() < 22) return out;
    size_t eocd = std::string::npos;
    // The end record takes at least 22 bytes and may be followed by a comment of up to 65535, so
    // the search runs backwards from the last place it fits.
    for (size_t i = zip.size() - 22 + 1; i-- > 0;) {
        if (le32(zip, i) == 0x06054b50) {
            eocd = i;
            break;
        }
        if (zip.size() - i > 22 + 65535) break;
    }
    if (eocd == std::string::npos) return out;
    size_t count = le16(zip, eocd + 10);
    size_t at = le32(zip, eocd + 16);
    for (size_t n = 0; n < count && at + 46 <= zip.size(); ++n) {
        if (le32(zip, at) != 0x02014b50) break;
        uint32_t method = le16(zip, at + 10);
        uint32_t csize = le32(zip, at + 20);
        uint32_t name_len = le16(zip, at + 28), extra_len = le16(zip, at + 30),
                 comment_len = le16(zip, at + 32);
        uint32_t local = le32(zip, at + 42);
        if (at + 46 + name_len > zip.size()) break;
        std::string name = zip.substr(at + 46, name_len);
        std::string data;
        if (method == 0 && local + 30 <= zip.size()) {
            // The local header has its own name and extra lengths, which may differ from the
            // directory's, so the data start is computed from these.
            size_t start = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
            if (start + csize <= zip.size()) data = zip.substr(start, csize);
        }
        // A compressed or out-of-range entry keeps its name with empty data, so it still counts as
        // existing.
        out[name] = std::move(data);
        at += 46 + name_len + extra_len + comment_len;
    }
    return out;
}

}  // namespace

platform::Fonts::Size webp_size(std::string_view b) {
    auto u8 = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[i])); };
    if (b.size() < 30 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WEBP") return {};
    std::string_view chunk = b.substr(12, 4);
    if (chunk == "VP8X") {
        // The extended header stores each side less one in 24 bits: bytes 7F 07 00 are 1919, so
        // the width is 1920.
        uint32_t w = 1 + (u8(24) | u8(25) << 8 | u8(26) << 16);
        uint32_t h = 1 + (u8(27) | u8(28) << 8 | u8(29) << 16);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    if (chunk == "VP8 ") {
        // The low 14 bits are the size; the top two are a scaling hint and are masked off.
        uint32_t w = (u8(26) | u8(27) << 8) & 0x3fff;
        uint32_t h = (u8(28) | u8(29) << 8) & 0x3fff;
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    if (chunk == "VP8L" && b.size() >= 25) {
        // Lossless files pack both sides, each less one, into 14-bit fields one after the other.
        uint32_t bits = u8(21) | u8(22) << 8 | u8(23) << 16 | u8(24) << 24;
        return {static_cast<float>((bits & 0x3fff) + 1),
                static_cast<float>(((bits >> 14) & 0x3fff) + 1)};
    }
    return {};
}

DirAssets::DirAssets(std::string root) : root_(std::move(root)) {
    // An empty root stays empty, so paths remain relative to the working directory instead of
    // starting at "/".
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

bool DirAssets::mount(const std::string& pack) {
    // Recorded before anything can fail, so repeated and failed mounts are listed too. A pack that
    // could not be opened is tried again next time.
    mounts.push_back(pack);
    if (packs_.count(pack)) return true;
    auto zip = slurp(root_ + "assets/" + pack);
    if (!zip) return false;
    packs_[pack] = read_stored_zip(*zip);
    return true;
}

bool DirAssets::exists(const std::string& path) const {
    auto colon = path.find(':');
    if (colon != std::string::npos) {
        auto it = packs_.find(path.substr(0, colon));
        return it != packs_.end() && it->second.count(path.substr(colon + 1)) != 0;
    }
    if (path.find("..") != std::string::npos || path.empty() || path[0] == '/') return false;
    std::ifstream in(root_ + path, std::ios::binary);
    return static_cast<bool>(in);
}

std::optional<std::string> DirAssets::file_url(const std::string& path) const {
    // Pack entries have no file of their own, so they get no address.
    if (path.find(':') != std::string::npos || !exists(path)) return std::nullopt;
    return "file:///" + path;
}

std::optional<std::string> DirAssets::read(const std::string& path) const {
    ++reads;
    auto colon = path.find(':');
    if (colon != std::string::npos) {
        auto it = packs_.find(path.substr(0, colon));
        if (it == packs_.end()) return std::nullopt;
        auto e = it->second.find(path.substr(colon + 1));
        if (e == it->second.end()) return std::nullopt;
        return e->second;
    }
    if (path.find("..") != std::string::npos || path.empty() || path[0] == '/') return std::nullopt;
    if (auto it = replaced.find(path); it != replaced.end()) return it->second;
    return slurp(root_ + path);
}

bool ScriptedHttp::start_get(const std::string& url) {
    if (pending_) return false;
    pending_ = true;
    waited_ = 0;
    requested.push_back(url);
    return true;
}

std::optional<platform::HttpOutcome> ScriptedHttp::poll() {
    if (!pending_) return std::nullopt;
    // With latency_polls at 2, two polls return nothing and the third gives the outcome; waited_
    // restarts with each request.
    if (waited_++ < latency_polls) return std::nullopt;
    pending_ = false;
    return outcome;
}

bool MetricFonts::load_face(const std::string& file) {
    if (faces_.count(file)) return true;
    // Only successful faces are remembered, so a missing one counts as another read on every
    // attempt.
    ++face_reads;
    if (!assets_.exists(file)) return false;
    faces_.insert(file);
    return true;
}

platform::Fonts::Size MetricFonts::measure_text(const std::string&, int size, std::string_view text,
                                                float wrap_width) {
    float widest = 0, lines = 0;
    size_t start = 0;
    // Using <= lets empty text, or the end after a final newline, count as one line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        size_t points = platform::utf8_text::count(line);
        float w = 0.55f * static_cast<float>(size) * static_cast<float>(points);
        float n = 1;
        if (wrap_width > 0 && w > wrap_width) {
            // At size 20, five characters are 55 wide; wrapped at 40 they take 2 lines, giving 40
            // by 50.
            n = std::ceil(w / wrap_width);
            w = wrap_width;
        }
        widest = std::max(widest, w);
        lines += n;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {widest, lines * 1.25f * static_cast<float>(size)};
}

platform::Fonts::Size MetricFonts::image_size(const std::string& path) {
    auto it = images_.find(path);
    if (it != images_.end()) return it->second;
    Size s;
    if (auto bytes = assets_.read(path)) s = webp_size(*bytes);
    // Failed reads are cached as well, so each path is read at most once.
    images_[path] = s;
    return s;
}

// Members are built in the header's order, so platform, declared last, receives doubles that are
// already constructed.
HeadlessPlatform::HeadlessPlatform(const std::string& asset_root)
    : assets(asset_root), fonts(assets), platform{clock,    random,    files,     device,
                                                  assets,   sound,     browser,   console,
                                                  http,     ads,       control,   fonts,
                                                  calendar, clipboard, text_input} {}

namespace {
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Division truncates toward zero, so an inexact negative quotient is lowered by one: -1 over
    // 1000000 gives -1, not 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

platform::WallTime ManualCalendar::wall_now() const {
    return {base_ + floor_div(clock_.now_us(), 1000000), offset_};
}

void ManualCalendar::set_local_day(int64_t day) {
    int64_t local = wall_now().utc_seconds + offset_;
    int64_t into_day = local - floor_div(local, 86400) * 86400;
    // Shifts the base by the gap between the wanted and current local times, leaving clock and
    // offset alone. From 13:00 on day 20454, choosing 20455 adds 86400.
    base_ += day * 86400 + into_day - local;
}

}  // namespace headless
