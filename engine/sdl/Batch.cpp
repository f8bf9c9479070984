/*
 * Gathers successive quads of one texture into shared vertex and index lists for a single SDL
 * geometry call. A change of texture sends what has gathered; the last batch waits for the
 * caller's flush.
 */
#include "engine/sdl/Batch.h"

namespace kal::sdldraw {

void Batch::add(const Quad& quad, const SDL_FRect& bounds) {
    Quad q;
    const bool straight = raster_.asUpright(quad, q);
    SDL_Texture* t = quad.plain ? raster_.out.white : (straight ? q.texture : quad.texture);
    // Flushing clears texture_, so the new texture is stored only afterwards.
    if (t != texture_) flush();
    texture_ = t;
    Polygon poly;
    if (!straight) {
        // The same fan as drawn alone, so the same pixels.
        if (raster_.outputPolygon(quad, bounds, poly)) appendFan(poly, 0, verts_, indices_);
        return;
    }
    const SDL_Rect dst = pixelRect(q);
    if (!raster_.countShown(dst, bounds)) return;
    // The corners and texels a copy of src to dst would use, as its two triangles.
    poly = polygonOf(q);
    const float x0 = static_cast<float>(dst.x), y0 = static_cast<float>(dst.y);
    const float x1 = static_cast<float>(dst.x + dst.w), y1 = static_cast<float>(dst.y + dst.h);
    const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const int base = static_cast<int>(verts_.size());
    // Only the positions change, to whole-pixel corners clockwise from the top left.
    for (int k = 0; k < 4; ++k) {
        poly.v[k].position = corners[k];
        verts_.push_back(poly.v[k]);
    }
    // With base 4 this adds 4, 5, 7 and 5, 7, 6, two triangles sharing the top-right to
    // bottom-left diagonal.
    for (int k : {0, 1, 3, 1, 3, 2}) indices_.push_back(base + k);
}

void Batch::flush() {
    if (texture_ && !indices_.empty()) {
        SDL_SetTextureColorMod(texture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture_, 255);
        SDL_RenderGeometry(raster_.out.renderer, texture_, verts_.data(), static_cast<int>(verts_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
        ++calls_;
    }
    // Indices count from the start of verts_, so both lists must empty together.
    verts_.clear();
    indices_.clear();
    texture_ = nullptr;
}

}  // namespace kal::sdldraw
