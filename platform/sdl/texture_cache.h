#pragma once
// Textures of images (from the assets and mounted packs) and of shaped text, kept
// while they are drawn and dropped when they have not been drawn for a while.

#include <SDL.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/first_pictures.h"
#include "platform/sdl/ttf_fonts.h"
#include "platform/ui/control.h"
#include "platform/worker.h"

namespace platform {

struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;     // an image's own size, which layouts and source rectangles are in
    int tw = 0, th = 0;   // the texture's, smaller when the image is drawn smaller
    bool rtl = false;     // text whose first line reads right to left
    bool opaque = false;  // a picture with no pixel that lets what is under it show
    // Text: h is its lines' box, as the layout measured it; th adds the rows of ink reaching
    // beyond it (accents, dots, tails the faces' ascent and descent leave out), above of them
    // over the box.
    int above = 0;
};

// True when no pixel of s lets what is drawn under it show: no alpha channel and no colour
// key, or an alpha of 255 everywhere. Formats it cannot read count as see-through.
bool every_pixel_opaque(SDL_Surface* s);

// An image decoded and shrunk on a worker, waiting for its upload.
struct ImageDecoding {
    SDL_Surface* surface = nullptr;  // at the texture's size
    int w = 0, h = 0;                // the image's own
    bool early = false;              // started before there was a renderer
    std::atomic<bool> done{false};   // the work has finished: a join does not wait
    platform::Worker worker;
    ~ImageDecoding();
};

// Pictures decoded and shrunk on workers before the window and its renderer exist; the
// texture cache they are handed to takes each one it draws at the size it was made for.
class PicturesAhead {
  public:
    // Reads the asset here and decodes it on a worker, shrunk to the picture's size (never
    // larger than its own).
    void start(const Assets& assets, const FirstPicture& picture);
    size_t size() const { return decoding_.size(); }
    // Waits until every decode has finished; a frame otherwise decodes the pictures whose
    // decode is still running itself.
    void wait();

  private:
    friend class TextureCache;
    std::unordered_map<std::string, std::unique_ptr<ImageDecoding>> decoding_;
};

class TextureCache {
  public:
    // pixel_art: path prefixes of images drawn with no smoothing between their pixels.
    TextureCache(SDL_Renderer* r, const Assets& assets, TtfFonts& fonts,
                 std::vector<std::string> pixel_art = {})
        : renderer_(r), assets_(assets), fonts_(fonts), pixel_art_(std::move(pixel_art)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // An image by asset path; tex is null when it cannot be read (the picture stays empty).
    const Texture& image(const std::string& path) { return image(path, nullptr); }
    // The same, kept no larger than it is drawn: drawn_size gives the output pixels the whole
    // image covers at its own size. A later, larger drawing loads it again at full size.
    using DrawnSize = std::function<SDL_FPoint(float w, float h)>;
    const Texture& image(const std::string& path, const DrawnSize& drawn_size);
    // Starts decoding and shrinking an image that is not loaded yet on a worker, so several
    // decode at once; image() then takes the result. drawn_size is called on the worker.
    void decode_ahead(const std::string& path, DrawnSize drawn_size);
    // Decodes started before the cache existed; those the next frame does not take go.
    void take(PicturesAhead&& ahead);
    // The images the first drawn frame uploaded, at their textures' sizes.
    const std::vector<FirstPicture>& first_frame_images() const { return first_frame_; }
    // How many images came from decodes handed to take().
    int taken_early() const { return taken_early_; }
    // Text in white (tinted when drawn), broken as the layout measured it, drawn at scale.
    // last_lines > 0: only the text's last lines are drawn, as a field showing where typing
    // goes on needs; a long paste would otherwise make a texture taller than a GPU allows.
    const Texture& text(const ui::Font& font, const std::string& text, float wrap, ui::Align align,
                        float scale, int last_lines = 0);
    // Called once per drawn frame: forgets what has not been drawn lately, and with
    // only_this_frame everything this frame did not draw (the screen has just changed).
    void end_frame(bool only_this_frame = false);
    void clear();

  private:
    struct Entry {
        Texture t;
        uint64_t used = 0;
    };
    bool is_pixel_art(const std::string& path) const;
    Texture make_image(const std::string& path, const DrawnSize& drawn_size);
    Texture upload(SDL_Surface* surface, int w, int h, bool pixel_art) const;
    Texture make_text(const ui::Font& font, const std::string& text, float wrap, ui::Align align,
                      int px, int last_lines);
    SDL_Renderer* renderer_;
    const Assets& assets_;
    TtfFonts& fonts_;
    std::vector<std::string> pixel_art_;
    std::unordered_map<std::string, Entry> images_, texts_;
    std::unordered_map<std::string, std::unique_ptr<ImageDecoding>> decoding_;
    // Early decodes the frame did not wait for, kept until they finish.
    std::vector<std::unique_ptr<ImageDecoding>> unfinished_;
    std::vector<FirstPicture> first_frame_;
    int taken_early_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace platform
