#pragma once
// Read-only assets through PhysicsFS: the root's assets/ folder and mounted packs.
// PhysicsFS refuses ".." and absolute paths, so no asset path leaves the sandbox.

#include <string>
#include <vector>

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
    std::optional<std::string> file_url(const std::string& path) const override;
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

// Where to look for the directory that holds assets/, relative to the program's own folder.
struct AssetSearch {
    // Tried in order, each relative to the program's folder ("../share/x", "..").
    std::vector<std::string> places;
    // A file under the root that only the right directory holds ("assets/settings.json").
    std::string marker;
};

// The first place that holds the marker; throws naming every place tried when none does.
std::string find_asset_root(const AssetSearch& search);
// "pg.zip:100.webp" -> "pg.zip/100.webp"; other paths unchanged.
std::string virtual_path(const std::string& path);

}  // namespace platform
