#pragma once
#include <SDL.h>

#include <vector>

#include "engine/sdl/Raster.h"

namespace kal::sdldraw {

// On a GPU renderer each call is a draw of its own, whose fixed cost is most of a small
// frame: quads in a row from one texture go as one call of triangles, each quad's tint in
// its corners, drawing the pixels the raster would draw them alone.
class Batch {
public:
    explicit Batch(Raster& raster) : raster_(raster) {}
    // Adds the part of the quad within `bounds`; a quad of another texture sends what waits.
    void add(const Quad& q, const SDL_FRect& bounds);
    // Sends what waits as one call.
    void flush();
    // The calls sent so far.
    int calls() const { return calls_; }

private:
    Raster& raster_;
    std::vector<SDL_Vertex> verts_;  // kept between frames so batching allocates nothing
    std::vector<int> indices_;
    SDL_Texture* texture_ = nullptr;  // what verts_ hold a batch of, if anything
    int calls_ = 0;
};

}  // namespace kal::sdldraw
