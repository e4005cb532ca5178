#pragma once
// Read-only assets through PhysicsFS: the root's assets/ folder and mounted packs.
// PhysicsFS refuses ".." and absolute paths, so no asset path leaves the sandbox.

#include <string>

#include "platform/services.h"

namespace platform {

class PhysfsAssets : public Assets {
  public:
    // root: the directory that holds assets/. Throws when PhysicsFS cannot start.
    PhysfsAssets(const char* argv0, std::string root);
    ~PhysfsAssets() override;
    PhysfsAssets(const PhysfsAssets&) = delete;
    PhysfsAssets& operator=(const PhysfsAssets&) = delete;

    // Mounts assets/<pack> so that "<pack>:<name>" reads <name> from it.
    bool mount(const std::string& pack) override;
    bool exists(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path) const override;
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

// The directory holding assets/ next to the executable or above it, else the fallback.
std::string find_asset_root(const std::string& fallback);
// "pg.zip:100.webp" -> "pg.zip/100.webp"; other paths unchanged.
std::string virtual_path(const std::string& path);

}  // namespace platform
