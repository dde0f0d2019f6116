#pragma once
// Draws a pixel with each combination of drawing state that the games'
// frames use, so that a renderer which makes a program for each combination
// when a draw first asks for it (Mesa's llvmpipe, which compiles one with
// LLVM in tens of milliseconds where no shader cache on disk holds it) has
// made them before a level's start needs them.

struct SDL_Renderer;

namespace engine {

// Each blend mode (none, blended, premultiplied) and filter (nearest,
// linear), from a picture of sides that are not powers of two and from one
// whose height is, into a picture and into the window, and a solid colour
// opaque and blended into each. The window's pixels it draws are drawn over
// by the next frame, which these renderers draw whole; the renderer's target,
// clip rectangle, draw colour and blend mode are left as they were. Does
// nothing on SDL's software renderer, which has no programs to make.
void warmDrawStates(SDL_Renderer* renderer);

}  // namespace engine
