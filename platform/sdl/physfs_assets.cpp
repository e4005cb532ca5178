#include "platform/sdl/physfs_assets.h"

#include <SDL.h>
#include <physfs.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace platform {

namespace {

std::string last_error() {
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

}  // namespace

std::string find_asset_root(const AssetSearch& search) {
    char* base_path = SDL_GetBasePath();
    if (!base_path) throw std::runtime_error(std::string("no program folder: ") + SDL_GetError());
    std::filesystem::path base(base_path);
    SDL_free(base_path);
    std::string tried;
    for (const std::string& place : search.places) {
        std::error_code ec;
        auto dir = std::filesystem::weakly_canonical(base / place, ec);
        if (!ec && std::filesystem::is_regular_file(dir / search.marker, ec)) return dir.string();
        tried += (tried.empty() ? "" : ", ") + (base / place).lexically_normal().string();
    }
    throw std::runtime_error("no " + search.marker + " in " + tried);
}

std::string virtual_path(const std::string& path) {
    size_t colon = path.find(':');
    if (colon == std::string::npos) return path;
    return path.substr(0, colon) + "/" + path.substr(colon + 1);
}

PhysfsAssets::PhysfsAssets(const char* argv0, std::string root) : root_(std::move(root)) {
    if (!PHYSFS_init(argv0)) throw std::runtime_error("PhysicsFS: " + last_error());
    // Only assets/ is reachable, never the rest of the directory that holds it.
    std::string dir = (std::filesystem::path(root_) / "assets").string();
    if (!PHYSFS_mount(dir.c_str(), "assets", 0)) {
        std::string why = last_error();
        PHYSFS_deinit();
        throw std::runtime_error("cannot mount the assets in " + root_ + ": " + why);
    }
}

PhysfsAssets::~PhysfsAssets() {
    PHYSFS_deinit();
}

bool PhysfsAssets::mount(const std::string& pack) {
    if (pack.empty() || pack.find_first_of("/\\:") != std::string::npos ||
        pack.find("..") != std::string::npos)
        return false;
    std::string file = (std::filesystem::path(root_) / "assets" / pack).string();
    return PHYSFS_mount(file.c_str(), pack.c_str(), 1) != 0;
}

bool PhysfsAssets::exists(const std::string& path) const {
    std::string v = virtual_path(path);
    PHYSFS_Stat st;
    return PHYSFS_stat(v.c_str(), &st) && st.filetype == PHYSFS_FILETYPE_REGULAR;
}

std::optional<std::string> PhysfsAssets::file_url(const std::string& path) const {
    if (!exists(path)) return std::nullopt;
    std::string v = virtual_path(path);
    const char* dir = PHYSFS_getRealDir(v.c_str());
    if (!dir) return std::nullopt;
    // The path inside the mounted folder: without the folder's mount point.
    std::string inside = v;
    if (const char* mount = PHYSFS_getMountPoint(dir)) {
        std::string m = mount;
        if (!m.empty() && m != "/" && inside.rfind(m, 0) == 0) inside = inside.substr(m.size());
    }
    std::error_code ec;
    std::filesystem::path file = std::filesystem::path(dir) / inside;
    // Inside a pack there is no file the browser could open.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::string abs = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (ec || abs.empty() || abs[0] != '/') return std::nullopt;
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : abs) {
        bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::optional<std::string> PhysfsAssets::read(const std::string& path) const {
    std::string v = virtual_path(path);
    PHYSFS_File* f = PHYSFS_openRead(v.c_str());
    if (!f) return std::nullopt;
    PHYSFS_sint64 len = PHYSFS_fileLength(f);
    std::optional<std::string> out;
    if (len >= 0) {
        std::string bytes(static_cast<size_t>(len), '\0');
        if (PHYSFS_readBytes(f, bytes.data(), static_cast<PHYSFS_uint64>(len)) == len)
            out = std::move(bytes);
    }
    PHYSFS_close(f);
    return out;
}

}  // namespace platform
