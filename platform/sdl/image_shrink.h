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

}  // namespace platform
