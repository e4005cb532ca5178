#pragma once
// The window and the drawing of a control tree on the game's letterboxed canvas.
// A frame that would look exactly like the last one is neither drawn nor presented.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/shapes.h"
#include "platform/sdl/texture_cache.h"
#include "platform/sdl/ttf_fonts.h"
#include "platform/ui/layout_engine.h"
#include "platform/ui/layout_loader.h"

namespace platform {

struct WindowOptions {
    // 0: half the canvas.
    int width = 0, height = 0;
    const char* title = "Surname Quiz";
    const char* icon = "assets/icon.png";
};

// Whether SDL's video driver puts a window in front of a person; a driver that shows none
// counts only when asked for by name (SDL_VIDEODRIVER).
bool shows_a_window(const char* driver, const char* asked_for);

class Renderer {
  public:
    // canvas: the logical size the layouts are drawn on; theme: the colours where a control
    // names none, and which images are pixel art. Throws when no window or renderer can be made.
    Renderer(const Assets& assets, TtfFonts& fonts, ui::Vec2 canvas, const ui::Theme& theme,
             WindowOptions options = {});
    // Opens the window alone, so it can open while the game's data is read; use_theme()
    // must come before anything is drawn.
    Renderer(const Assets& assets, TtfFonts& fonts, ui::Vec2 canvas, WindowOptions options);
    void use_theme(const ui::Theme& theme);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // held: the button a finger or the mouse is holding down, drawn pressed. True when drawn.
    bool draw(ui::Control& root, const ui::ShownText& shown, const ui::Control* held);
    // Draws the tree, writes what the window shows as a PNG file, then presents it.
    bool save_png(ui::Control& root, const ui::ShownText& shown, const std::string& path);
    // The window's content was lost or its size changed: the next draw happens for sure.
    void invalidate() { last_hash_ = 0; }
    // Another screen is shown: what its first frame does not draw is let go after it.
    void screen_changed() {
        screen_changed_ = true;
        last_hash_ = 0;
        free_bitmaps();
    }
    // Faces or images arrived that earlier frames were drawn without: nothing drawn is kept.
    void forget_textures();
    // Window coordinates to canvas units, through the letterbox.
    ui::Vec2 to_canvas(float wx, float wy) const;
    SDL_Window* window() const { return window_; }
    // The window's icon, set apart from opening the window so it can wait for the first frame.
    void set_window_icon();
    uint64_t frames_drawn() const { return frames_drawn_; }
    // Pictures decoded while the window opened, for the first frame to take.
    void take_pictures_ahead(PicturesAhead&& ahead) { textures_->take(std::move(ahead)); }
    // The pictures the first frame drew and their sizes, for the next start's early decode.
    const std::vector<FirstPicture>& first_frame_pictures() const {
        return textures_->first_frame_images();
    }
    int pictures_taken_early() const { return textures_->taken_early(); }
    // Controls left undrawn so far because a picture drawn after them hid them whole.
    uint64_t controls_hidden() const { return controls_hidden_; }

  private:
    float canvas_w_, canvas_h_;
    SDL_Color bars_{}, label_text_{}, button_text_{}, button_face_{};
    struct View {
        float scale = 1, ox = 0, oy = 0;
    };
    // A playing motion's move and scale about a centre, in canvas units.
    struct Motion {
        float dx = 0, dy = 0, zoom = 1, cx = 0, cy = 0;
    };
    uint64_t hash_tree(ui::Control& root, const ui::ShownText& shown,
                       const ui::Control* held) const;
    void paint(ui::Control& root, const ui::ShownText& shown, const ui::Control* held);
    // The screen's colour and full-screen picture over the whole window, bars included.
    void draw_backdrop(ui::Control& root);
    // The screen's full-screen panels (a dimmed overlay, the loading cover) over the bars.
    void cover_bars(ui::Control& root, const SDL_Rect& canvas);
    void present();
    void draw_control(ui::Control& c, const ui::ShownText& shown, const ui::Control* held,
                      const SDL_Rect& clip);
    void draw_box(const ui::Control& c, const SDL_FRect& r, bool held);
    void draw_space_mark(const SDL_FRect& r, SDL_Color fg);
    // The keyboard's ring around the control that has it, drawn over everything.
    void draw_focus_ring(ui::Control& root);
    void draw_text(const ui::Control& c, const std::string& text, const SDL_FRect& area,
                   SDL_Color fg, bool last_lines = false);
    // The control's own face and content, without its children.
    void draw_own(ui::Control& c, SDL_FRect& r, const ui::ShownText& shown, bool is_held, float s);
    // Where an image goes: the part of its texture and the output rectangle it is drawn to.
    struct Placed {
        const Texture* t = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
    };
    Placed place_image(const ui::Control& c, const SDL_FRect& r, bool fit_only);
    const ui::Control* covering_picture(ui::Control& root, const SDL_Rect& canvas);
    void draw_image(const ui::Control& c, const SDL_FRect& r, bool fit_only, Uint8 alpha);
    // Starts the decoding of the tree's pictures that are not loaded yet.
    void decode_images_ahead(const ui::Control& c, const ui::ShownText& shown);
    void draw_bitmap(const ui::Control& c, const SDL_FRect& r);
    void free_bitmaps();
    void draw_nine_slice(const std::string& path, float slice, const SDL_FRect& r);
    SDL_FRect to_px(const ui::Rect& r) const;
    float motion_zoom() const;
    void update_view();

    const Assets& assets_;
    std::string icon_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TtfFonts& fonts_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<ShapeBatch> shapes_;
    std::unordered_map<uint64_t, SDL_Texture*> bitmaps_;
    View view_;
    std::vector<Motion> motions_;  // of the controls being drawn, outermost first
    int out_w_ = 0, out_h_ = 0;
    uint64_t last_hash_ = 0;
    uint64_t frames_drawn_ = 0;
    bool screen_changed_ = false;
    const ui::Control* hidden_until_ = nullptr;  // the covering picture, until it is drawn
    const ui::Control* backdrop_ = nullptr;      // the screen's picture, drawn window-wide
    uint64_t controls_hidden_ = 0;
};

}  // namespace platform
