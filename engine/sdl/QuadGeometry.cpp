/*
 * Turns quads into clipped, textured triangles, and answers the questions that decide whether a
 * quad can be copied as a rectangle or a run of quads reused. On the triangle path `polygonOf`
 * sets the texture coordinates, `clip` cuts to a rectangle and `appendFan` adds to the caller's
 * buffers, clipping again by tiles when the budget is passed. Nothing here keeps state or calls
 * the renderer.
 */
#include "engine/sdl/QuadGeometry.h"

#include <algorithm>
#include <cmath>

namespace kal::sdldraw {

namespace {

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    // Colour stays that of `a`, which suffices because `polygonOf` gives every corner the same
    // tint.
    SDL_Vertex v = a;
    v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
    v.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    return v;
}

// One edge of the rectangle: keeps what lies on the inner side of `limit` along `axis`.
void clipEdge(const Polygon& in, Polygon& out, int axis, float limit, bool keepBelow) {
    auto coord = [axis](const SDL_Vertex& v) { return axis == 0 ? v.position.x : v.position.y; };
    auto inside = [&](const SDL_Vertex& v) { return keepBelow ? coord(v) <= limit : coord(v) >= limit; };
    // Emptied before `in` is read, so the two must be different polygons.
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const SDL_Vertex& a = in.v[i];
        const SDL_Vertex& b = in.v[(i + 1) % in.n];
        bool ia = inside(a), ib = inside(b);
        if (ia && out.n < kMaxPolygon) out.v[out.n++] = a;
        // The sides differ here, so the divisor is never zero. From x = -2 to x = 6 with the limit
        // at 0, t = 2 / 8 = 0.25.
        if (ia != ib && out.n < kMaxPolygon) out.v[out.n++] = lerp(a, b, (limit - coord(a)) / (coord(b) - coord(a)));
    }
}

void appendCentredFan(const Polygon& p, std::vector<SDL_Vertex>& verts, std::vector<int>& indices) {
    if (p.n < 3) return;
    SDL_Vertex centre = p.v[0];
    centre.position = {0, 0};
    centre.tex_coord = {0, 0};
    for (int i = 0; i < p.n; ++i) {
        centre.position.x += p.v[i].position.x / p.n;
        centre.position.y += p.v[i].position.y / p.n;
        centre.tex_coord.x += p.v[i].tex_coord.x / p.n;
        centre.tex_coord.y += p.v[i].tex_coord.y / p.n;
    }
    // Taken before the insert, so that indices stay right when several tiles share the buffers.
    // Four corners add five vertices and twelve indices.
    const int base = static_cast<int>(verts.size());
    verts.insert(verts.end(), p.v, p.v + p.n);
    verts.push_back(centre);
    for (int i = 0; i < p.n; ++i) {
        indices.push_back(base + p.n);
        indices.push_back(base + i);
        indices.push_back(base + (i + 1) % p.n);
    }
}

}  // namespace

Polygon clip(const Polygon& in, const SDL_FRect& r) {
    // Four passes swap `a` and `b`, so the result ends in `b`. Each edge adds at most one corner
    // to a convex polygon.
    Polygon a, b;
    clipEdge(in, a, 0, r.x, false);
    clipEdge(a, b, 0, r.x + r.w, true);
    clipEdge(b, a, 1, r.y, false);
    clipEdge(a, b, 1, r.y + r.h, true);
    return b;
}

// Shoelace sum left undivided: a 10 by 10 square gives 200, hence the 0.5 at the callers.
float area(const Polygon& p) {
    float twice = 0;
    for (int i = 0; i < p.n; ++i) {
        const SDL_FPoint& a = p.v[i].position;
        const SDL_FPoint& b = p.v[(i + 1) % p.n].position;
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice);
}

void appendFan(const Polygon& p, int texels, std::vector<SDL_Vertex>& verts, std::vector<int>& indices) {
    if (p.n < 3) return;
    // Every triangle of a centred fan lies inside the polygon, so the polygon's area bounds them all.
    if (texels <= 0 || 0.5 * area(p) * texels <= kSoftwareTriangleBudget) {
        appendCentredFan(p, verts, indices);
        return;
    }
    float left = p.v[0].position.x, right = left, top = p.v[0].position.y, bottom = top;
    for (int i = 1; i < p.n; ++i) {
        left = std::min(left, p.v[i].position.x);
        right = std::max(right, p.v[i].position.x);
        top = std::min(top, p.v[i].position.y);
        bottom = std::max(bottom, p.v[i].position.y);
    }
    // Whole-pixel tiles, so that no pixel centre sits on a seam and none is drawn twice.
    const float side = std::max(16.f, std::floor(static_cast<float>(std::sqrt(kSoftwareTriangleBudget / texels))));
    // With 2048 texels the side is sqrt(2^27 / 2048) = 256, so a 600 by 300 quad at the origin
    // takes six tiles. Tiles that miss the polygon clip to under three corners and add nothing.
    for (float y = std::floor(top); y < bottom; y += side)
        for (float x = std::floor(left); x < right; x += side) appendCentredFan(clip(p, {x, y, side, side}), verts, indices);
}

namespace {
bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }
}  // namespace

Uint32 opaqueFormatOf(Uint32 output) {
    switch (output) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGB888:
            return SDL_PIXELFORMAT_RGB888;
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_BGR888:
            return SDL_PIXELFORMAT_BGR888;
        default:
            return 0;
    }
}

int quarterTurns(const Quad& q) {
    for (int k = 0; k < 4; ++k) {
        // Tries each corner as the one shown top-left: after one clockwise turn that is `p[3]`,
        // the source's bottom-left. `Raster::asUpright` reorders corners by the same indices, so
        // both must change together. The strict comparisons turn away mirrored and empty quads.
        const SDL_FPoint &tl = q.p[(4 - k) % 4], &tr = q.p[(5 - k) % 4], &br = q.p[(6 - k) % 4], &bl = q.p[(7 - k) % 4];
        if (near(tl.y, tr.y) && near(bl.y, br.y) && near(tl.x, bl.x) && near(tr.x, br.x) && tr.x > tl.x && bl.y > tl.y)
            return k;
    }
    return -1;
}

SDL_Rect pixelRect(const Quad& q) {
    int x0 = static_cast<int>(std::lround(q.p[0].x)), y0 = static_cast<int>(std::lround(q.p[0].y));
    int x1 = static_cast<int>(std::lround(q.p[2].x)), y1 = static_cast<int>(std::lround(q.p[2].y));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect pixelRect(const SDL_FRect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    // Rounds the far edge, not the size, so neighbours sharing an edge leave no gap: x = 10.4 with
    // w = 10.2 covers 10 to 21, eleven pixels.
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_FRect toF(const SDL_Rect& r) {
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

bool overlaps(const Quad& q, const SDL_FRect& r) {
    float left = q.p[0].x, right = left, top = q.p[0].y, bottom = top;
    for (const SDL_FPoint& p : q.p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Strict, so merely touching does not count. A turned quad is judged by its bounding box and
    // may pass without reaching in.
    return right > r.x && left < r.x + r.w && bottom > r.y && top < r.y + r.h;
}

Polygon polygonOf(const Quad& q) {
    const float u0 = static_cast<float>(q.src.x) / q.texW, v0 = static_cast<float>(q.src.y) / q.texH;
    const float u1 = static_cast<float>(q.src.x + q.src.w) / q.texW, v1 = static_cast<float>(q.src.y + q.src.h) / q.texH;
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Polygon poly;
    poly.n = 4;
    for (int i = 0; i < 4; ++i) {
        poly.v[i].position = q.p[i];
        poly.v[i].color = q.color;
        // A plain quad samples the middle of the texture at every corner, so its colour comes from
        // the tint alone when `drawPolygon` binds the white one.
        poly.v[i].tex_coord = q.plain ? SDL_FPoint{0.5f, 0.5f} : SDL_FPoint{uv[i][0], uv[i][1]};
    }
    return poly;
}

bool same(const Quad& a, const Quad& b) {
    if (a.texture != b.texture || a.plain != b.plain || a.cover != b.cover || a.texW != b.texW || a.texH != b.texH)
        return false;
    if (a.src.x != b.src.x || a.src.y != b.src.y || a.src.w != b.src.w || a.src.h != b.src.h) return false;
    if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a) return false;
    // Compared exactly, without the tolerance of `near`: the smallest movement counts as a change.
    for (int i = 0; i < 4; ++i)
        if (a.p[i].x != b.p[i].x || a.p[i].y != b.p[i].y) return false;
    return true;
}

bool holds(const std::vector<Quad>& frame, size_t at, size_t end, const std::vector<Quad>& run) {
    // Checked first, as it bounds the loop below; `at` must not pass `end`, nor `end` the frame's
    // size. An empty run holds where `at` equals `end`.
    if (run.size() != end - at) return false;
    for (size_t k = 0; k < run.size(); ++k)
        if (!same(frame[at + k], run[k])) return false;
    return true;
}

}  // namespace kal::sdldraw
