#pragma once
#include <SDL.h>

#include <cstddef>
#include <vector>

namespace kal::sdldraw {

// A quad clipped by a rectangle has at most eight corners; clipping again by a tile adds four.
constexpr int kMaxPolygon = 12;

struct Polygon {
    SDL_Vertex v[kMaxPolygon];
    int n = 0;
};

// Clips a convex polygon to a rectangle; texture coordinates follow linearly, which is
// exact for an affine quad.
Polygon clip(const Polygon& in, const SDL_FRect& r);

// Twice the polygon's area in pixels (its winding ignored).
float area(const Polygon& p);

// SDL's software rasteriser (SDL 2.26) works out texture coordinates in 32-bit sums of
// triangle area times texel position: a triangle whose area times the texture's larger
// side passes about 2^28 draws wrong (a dark wedge) and, larger still, reads outside the
// texture and crashes. Below this budget every triangle is safe, with a margin of two.
constexpr double kSoftwareTriangleBudget = double(1 << 27);

// Appends the polygon as a fan around its centre: a fan never looks like the two
// triangles of an upright rectangle, which SDL would turn into a plain copy and lose a
// mirror or a quarter turn. With `texels` above zero (the software renderer) the polygon
// is first cut into tiles small enough for the rasteriser.
void appendFan(const Polygon& p, int texels, std::vector<SDL_Vertex>& verts, std::vector<int>& indices);

// One quad of a frame, in output pixels, as the display list asked for it.
struct Quad {
    SDL_Texture* texture = nullptr;
    bool plain = false;   // no picture: a box filled with the colour
    bool opaque = false;  // the picture has no transparent pixel
    bool cover = false;   // the letterbox cover, drawn only over the bars
    bool curtain = false;  // what lies behind it may be drawn as it was when it came to rest
    int lazy = 0;         // with no texture yet: the picture whose texture is made if drawn
    int texW = 1, texH = 1;
    SDL_Rect src{0, 0, 1, 1};
    SDL_FPoint p[4];  // top-left, top-right, bottom-right, bottom-left of the source
    SDL_Color color{255, 255, 255, 255};
};

// How many quarter turns clockwise an unmirrored quad is turned by, or -1 when it is
// turned some other way, mirrored or skewed.
int quarterTurns(const Quad& q);
inline bool upright(const Quad& q) { return quarterTurns(q) == 0; }

// The pixels whose centres an upright quad, or a rectangle, covers.
SDL_Rect pixelRect(const Quad& q);
SDL_Rect pixelRect(const SDL_FRect& r);
SDL_FRect toF(const SDL_Rect& r);
// Whether the quad's bounds reach into the rectangle.
bool overlaps(const Quad& q, const SDL_FRect& r);
// The quad's corners with its texture coordinates and tint.
Polygon polygonOf(const Quad& q);
// Whether two quads draw the same pixels: same picture, part of it, tint and corners.
bool same(const Quad& a, const Quad& b);
// Whether the frame's quads from `at` on repeat `run`, all of it and nothing more.
bool holds(const std::vector<Quad>& frame, size_t at, size_t end, const std::vector<Quad>& run);

// The output's layout without an alpha channel, or 0 when it has no such twin.
Uint32 opaqueFormatOf(Uint32 output);

}  // namespace kal::sdldraw
