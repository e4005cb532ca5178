#include "platform/sdl/first_pictures.h"

#include <charconv>

namespace platform {

namespace {

constexpr std::string_view kHeader = "surname-quiz first frame 1\n";
constexpr size_t kMostPictures = 16;
constexpr size_t kMostBytes = 4096;
constexpr int kLargestSide = 16384;

// An asset path as the game names them: relative, no step up, nothing but plain characters.
bool plain_path(std::string_view p) {
    if (p.empty() || p.size() > 200 || p.front() == '/' || p.find("..") != p.npos) return false;
    for (char c : p) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '/' || c == '.' || c == '_' || c == '-' || c == ':';
        if (!ok) return false;
    }
    return true;
}

bool side(std::string_view s, int& out) {
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc() && end == s.data() + s.size() && out >= 1 && out <= kLargestSide;
}

}  // namespace

std::string first_pictures_text(const std::vector<FirstPicture>& pictures) {
    std::string out(kHeader);
    for (const FirstPicture& p : pictures)
        out += p.path + ' ' + std::to_string(p.w) + ' ' + std::to_string(p.h) + '\n';
    return out;
}

std::vector<FirstPicture> parse_first_pictures(std::string_view text) {
    if (text.size() > kMostBytes || text.substr(0, kHeader.size()) != kHeader) return {};
    text.remove_prefix(kHeader.size());
    std::vector<FirstPicture> out;
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (end == text.npos || out.size() == kMostPictures) return {};
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        size_t a = line.find(' '), b = a == line.npos ? a : line.find(' ', a + 1);
        if (b == line.npos) return {};
        FirstPicture p{std::string(line.substr(0, a)), 0, 0};
        if (!plain_path(p.path) || !side(line.substr(a + 1, b - a - 1), p.w) ||
            !side(line.substr(b + 1), p.h))
            return {};
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<FirstPicture> read_first_pictures(const DiskFiles& files) {
    std::string text;
    if (!files.read_cache(kFirstPicturesFile, text, kMostBytes, kHeader).ok()) return {};
    return parse_first_pictures(text);
}

}  // namespace platform
