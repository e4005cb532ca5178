#pragma once
// Rounded rectangles as triangles, with a one-pixel feathered edge against jaggies,
// borders as rings and soft drop shadows. All in output pixels.

#include <SDL.h>

#include <vector>

namespace platform {

class ShapeBatch {
  public:
    explicit ShapeBatch(SDL_Renderer* r);
    ~ShapeBatch();
    ShapeBatch(const ShapeBatch&) = delete;
    ShapeBatch& operator=(const ShapeBatch&) = delete;
    void fill(const SDL_FRect& r, float radius, SDL_Color c);
    // A ring of width w inside the rectangle's edge.
    void ring(const SDL_FRect& r, float radius, float w, SDL_Color c);
    void shadow(const SDL_FRect& r, float radius, float blur, SDL_Color c);
    // The part src (in texture pixels of a tw x th texture) drawn into r, cut to the
    // rounded rectangle, so a picture's corners follow its frame.
    void picture(const SDL_FRect& r, float radius, SDL_Texture* tex, const SDL_Rect& src, int tw,
                 int th, Uint8 alpha);

  private:
    // The outline pushed out by d (negative: inward); every outline has the same point count.
    void outline(const SDL_FRect& r, float radius, float d, std::vector<SDL_FPoint>& out) const;
    // The band between the outlines at d0 and d1, coloured c0 to c1.
    void band(const SDL_FRect& r, float radius, float d0, SDL_Color c0, float d1, SDL_Color c1);
    void fan(const SDL_FRect& r, float radius, float d, SDL_Color c);
    int segments(float radius) const;
    void flush();
    // Counts what went to the renderer and hands it on to the driver now and then.
    void queued(size_t indices);

    SDL_Renderer* renderer_;
    void (*gl_flush_)() = nullptr;  // the GL driver's own, where the renderer draws with GL
    SDL_Texture* white_ = nullptr;  // one white texel, where the renderer draws with GL
    size_t queued_ = 0;             // indices drawn since the driver last took them
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FPoint> a_, b_;
};

}  // namespace platform
