#include "platform/web/web_platform.h"

#include <SDL.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace platform {

namespace {

// Not in the preloaded data: fetched when first asked for (see tools/web/stage_site.sh).
std::set<std::string> lazy_assets() {
    return {"assets/pg.zip", "assets/fonts/KosugiMaru-Regular.ttf",
            "assets/fonts/ZCOOLKuaiLe-Regular.ttf"};
}

// Published beside the page by tools/web/stage_assets.sh, so a new tab can show them.
std::map<std::string, std::string> site_pages() {
    return {{"assets/terms.html", "terms.html"}};
}

}  // namespace

WebSdlSession::WebSdlSession() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL: ") + SDL_GetError());
}

WebSdlSession::~WebSdlSession() {
    SDL_Quit();
}

WebProbe web_probe(const Assets& assets) {
    WebProbe probe;
    auto text = assets.read("assets/settings.json");
    auto settings = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!settings.is_object()) return probe;
    auto p = settings.find("probe");
    if (p != settings.end() && p->is_object()) {
        auto t = p->find("timeout_seconds");
        if (t != p->end() && t->is_number() && t->get<double>() > 0 && t->get<double>() < 3600)
            probe.timeout_ms = std::lround(t->get<double>() * 1000);
    }
    auto w = settings.find("web");
    if (w != settings.end() && w->is_object()) {
        auto a = w->find("probe_url");
        if (a != w->end() && a->is_string()) probe.address = a->get<std::string>();
    }
    return probe;
}

WebPlatform::WebPlatform()
    : assets(lazy_assets(), site_pages()),
      http(web_probe(assets).timeout_ms, web_probe(assets).address) {}

}  // namespace platform
