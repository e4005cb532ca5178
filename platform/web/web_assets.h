#pragma once
// Read-only assets in the browser: the files the first frames need come in the page's
// preloaded data as plain files under /assets; the rest, listed in the site's
// lazy/files.txt, are fetched from lazy/ when first asked for. The portrait pack is laid out
// there as one file per portrait ("pg.zip:100.webp" is lazy/pg/100.webp), so a screen
// fetches only the portraits it shows. As on the desktop, only "assets/..." paths and pack
// entries without ".." are served.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services.h"

namespace platform {

class WebAssets : public Assets {
  public:
    // lazy: the assets not in the preloaded data ("assets/fonts/arial.ttf",
    // "pg.zip:100.webp"); pages: asset paths published beside the page as files of the site.
    WebAssets(std::set<std::string> lazy, std::map<std::string, std::string> pages);

    // A pack is the set of its lazy entries: always there to mount, each entry fetched alone.
    bool mount(const std::string& pack) override;
    // A pack entry's portrait starts on its way when asked about, as its screen opens.
    bool exists(const std::string& path) const override;
    std::optional<std::string> read(const std::string& path) const override;
    // The game's own pages are the site's: their address beside the game's page.
    std::optional<std::string> file_url(const std::string& path) const override;

    // Starts fetching a lazy asset at low priority, without anyone waiting for it.
    void prefetch(const std::string& path) const;
    // Whether every lazy asset under a folder is here or failed to come.
    bool settled_under(const std::string& folder) const;
    // Whether an asset someone asked for is still on its way.
    bool waiting() const;
    // True once after asked-for assets arrived: what was drawn without them is stale.
    bool take_arrivals();
    // With nothing waited for and no fetch for a few seconds: starts what is likely asked for
    // next (the next level's portraits after a level's).
    void idle();

    // The site's address of a lazy asset: "assets/x" is lazy/x, "pg.zip:e" is lazy/pg/e.
    static std::string url_of(const std::string& path);

  private:
    // False for a lazy asset not here yet, whose fetch then starts.
    bool here(const std::string& path) const;
    bool lazy(const std::string& path) const { return lazy_.count(path) != 0; }
    // The portraits of the level after the one of this pack entry, kept for idle time.
    void expect_next_level(const std::string& path) const;

    std::set<std::string> lazy_;
    std::set<std::string> packs_;
    std::map<std::string, std::string> pages_;
    mutable std::set<std::string> wanted_;
    mutable std::vector<std::string> next_;
};

// "assets/x" without "..", backslashes or control bytes; "pg.zip:100.webp" pack entries too.
bool safe_asset_path(const std::string& path);

// The lazy assets the build listed, one a line; empty when the list is missing.
std::set<std::string> read_lazy_list(const std::string& file);

}  // namespace platform
