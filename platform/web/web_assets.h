#pragma once
// Read-only assets in the browser: the files the first frame needs come in the page's
// preloaded data as plain files under /assets; the big ones (the CJK faces and the portrait
// pack) are fetched when first asked for, into the same place. Packs are read with zlib's
// minizip, since PhysicsFS cannot be built here. As on the desktop, only "assets/..." paths
// without ".." are served.

#include <map>
#include <set>
#include <string>

#include "platform/services.h"

namespace platform {

class WebAssets : public Assets {
  public:
    // lazy: asset paths ("assets/pg.zip") that are not in the preloaded data; pages: asset
    // paths published beside the page as files of the site, by their name there.
    WebAssets(std::set<std::string> lazy, std::map<std::string, std::string> pages)
        : lazy_(std::move(lazy)), pages_(std::move(pages)) {}
    ~WebAssets() override;
    WebAssets(const WebAssets&) = delete;
    WebAssets& operator=(const WebAssets&) = delete;

    // A pack that is still on its way is opened as soon as it is here.
    bool mount(const std::string& pack) override;
    bool exists(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path) const override;
    // The game's own pages are the site's: their address beside the game's page.
    std::optional<std::string> file_url(const std::string& path) const override;

    // Starts fetching a lazy asset without anyone waiting for it.
    void prefetch(const std::string& path) const;
    // Whether an asset someone asked for is still on its way.
    bool waiting() const;
    // True once after asked-for assets arrived: what was drawn without them is stale.
    bool take_arrivals();

  private:
    // False for a lazy asset not here yet, whose fetch then starts.
    bool here(const std::string& path) const;
    void open_mounted();

    std::set<std::string> lazy_;
    std::map<std::string, std::string> pages_;
    mutable std::set<std::string> wanted_;
    std::set<std::string> mounts_wanted_;
    std::map<std::string, void*> packs_;  // unzFile per mounted pack name
};

// "assets/x" without "..", backslashes or control bytes; "pg.zip:100.webp" pack entries too.
bool safe_asset_path(const std::string& path);

}  // namespace platform
