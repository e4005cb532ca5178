#pragma once
// Smaller copies of decoded images, made once so that textures are no larger than drawn.

#include <SDL.h>

namespace platform {

// A copy of s at w x h, as the renderer's linear filtering would sample it when drawing it
// at that size, written straight into ARGB8888; nullptr for pixel formats it cannot read.
// A copy at exactly half the size is made in whole numbers, to the same bytes.
SDL_Surface* shrink_linear(SDL_Surface* s, int w, int h);
// The general way of shrink_linear, for any size.
SDL_Surface* shrink_linear_sampled(SDL_Surface* s, int w, int h);
// Pixel art keeps its hard edges: every pixel taken from the nearest one.
SDL_Surface* shrink_nearest(SDL_Surface* s, int w, int h);
// The pixels of an RGB24 surface (an opaque WebP as SDL_image decodes it) padded to
// XBGR8888, which a GLES2 renderer takes as it is; nullptr for any other format. Without it
// SDL converts the picture as it becomes a texture, pixel by pixel through its generic blit
// where its specialised blitters are not built.
SDL_Surface* padded_rgb24(SDL_Surface* s);

}  // namespace platform
