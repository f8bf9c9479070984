#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kal::sdldraw {

// A texture's pixels, kept on the CPU in the layout of the pixels they are drawn into
// (`format`), with their alpha in its alpha byte or, for a layout with none, its spare one.
struct Texels {
    int w = 0, h = 0;
    Uint32 format = 0;
    std::vector<uint32_t> px;
};

// The shift of a 32-bit layout's alpha byte, or of its spare byte when it has no alpha.
int alphaShift(const SDL_PixelFormat& f);

// Pixels 0xRRGGBBAA put into the layout `f`.
void toLayout(const std::vector<uint32_t>& rgba, const SDL_PixelFormat& f, std::vector<uint32_t>& out);

// 32-bit pixels to draw into: `pixels` holds the rectangle `area` of the output, `pitch`
// pixels to a row, laid out as `format` says.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    SDL_Rect area{0, 0, 0, 0};
    const SDL_PixelFormat* format = nullptr;
};

// Draws a quad whose corners (top-left, top-right, bottom-right, bottom-left of `src`)
// make a parallelogram, turned or mirrored any way: each pixel whose centre it covers,
// within `clip`, takes the nearest texel, tinted, blended over what is there. With no
// texels it is a box of the tint. Returns how many pixels it wrote, or -1 if the texels
// are not in the target's layout.
long long drawTurnedQuad(const Texels* texels, const SDL_Rect& src, const SDL_FPoint corners[4], SDL_Color tint,
                         const SDL_Rect& clip, const PixelTarget& target);

}  // namespace kal::sdldraw
