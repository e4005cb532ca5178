#pragma once
// Textures of images (from the assets and mounted packs) and of shaped text, kept
// while they are drawn and dropped when they have not been drawn for a while.

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "platform/sdl/ttf_fonts.h"
#include "platform/ui/control.h"

namespace platform {

struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool rtl = false;  // text whose first line reads right to left
};

class TextureCache {
  public:
    TextureCache(SDL_Renderer* r, const Assets& assets, TtfFonts& fonts)
        : renderer_(r), assets_(assets), fonts_(fonts) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // An image by asset path; tex is null when it cannot be read (the picture stays empty).
    const Texture& image(const std::string& path);
    // Text in white (tinted when drawn), broken as the layout measured it, drawn at scale.
    const Texture& text(const ui::Font& font, const std::string& text, float wrap, ui::Align align,
                        float scale);
    // Called once per drawn frame: forgets what has not been drawn lately.
    void end_frame();
    void clear();

  private:
    struct Entry {
        Texture t;
        uint64_t used = 0;
    };
    Texture make_text(const ui::Font& font, const std::string& text, float wrap, ui::Align align,
                      int px);
    SDL_Renderer* renderer_;
    const Assets& assets_;
    TtfFonts& fonts_;
    std::unordered_map<std::string, Entry> images_, texts_;
    uint64_t frame_ = 0;
};

}  // namespace platform
