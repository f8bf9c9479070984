#include "engine/sdl/Raster.h"

#include <algorithm>
#include <cmath>

namespace kal::sdldraw {

namespace {
// Whether a copy made for the quad (turned, or read back) takes its whole texture, when it is
// small or the part much of it, so that one copy serves every part; else the part alone: on
// the software renderer a glyph needs a few hundred texels of a sheet of millions. A GPU
// turns a sheet quickly, and its glyphs turned then go in one call.
bool takesWholeTexture(const Quad& q, bool software) {
    const long long texels = static_cast<long long>(q.texW) * q.texH, part = static_cast<long long>(q.src.w) * q.src.h;
    return !software || texels <= 4 * part || texels <= 256 * 256;
}
}  // namespace

void Raster::newFrame() {
    ++frames_;
    std::swap(askedNow_, askedLast_);
    askedNow_.clear();
    // Two seconds unused, a kept scaled copy goes, and so do a part turned and a part's texels.
    for (auto it = texels_.begin(); it != texels_.end();)
        it = it->first.part.w >= 0 && it->second.used < frames_ - 60 ? texels_.erase(it) : std::next(it);
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (!it->whole() && it->used < frames_ - 60) {
            if (it->to) SDL_DestroyTexture(it->to);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->used < frames_ - 60) {
            scaledPixels_[it->cut] -= static_cast<long long>(it->key.w) * it->key.h;
            SDL_DestroyTexture(it->to);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

void Raster::forget(SDL_Texture* t) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->key.from == t) {
            scaledPixels_[it->cut] -= static_cast<long long>(it->key.w) * it->key.h;
            SDL_DestroyTexture(it->to);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    askedNow_.clear();
    askedLast_.clear();
    for (auto it = texels_.begin(); it != texels_.end();)
        it = it->first.from == t ? texels_.erase(it) : std::next(it);
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (it->from == t) {
            if (it->to) SDL_DestroyTexture(it->to);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
}

void Raster::releaseAll() {
    for (const Scaled& c : scaled_) SDL_DestroyTexture(c.to);
    scaled_.clear();
    scaledPixels_[0] = scaledPixels_[1] = 0;
    askedNow_.clear();
    askedLast_.clear();
    texels_.clear();
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    for (const Turned& t : turned_)
        if (t.to) SDL_DestroyTexture(t.to);
    turned_.clear();
}

SDL_Texture* Raster::turnedCopy(const Quad& q, int turn, bool make, SDL_Point* size) {
    const int W = q.texW, H = q.texH;
    for (Turned& c : turned_) {
        if (c.from != q.texture || c.turn != turn || (!c.whole() && !SDL_RectEquals(&c.part, &q.src))) continue;
        c.used = frames_;
        const SDL_Rect r = c.whole() ? SDL_Rect{0, 0, W, H} : c.part;
        if (size) *size = {turn % 2 ? r.h : r.w, turn % 2 ? r.w : r.h};
        return c.to;
    }
    if (!make) return nullptr;
    const bool whole = takesWholeTexture(q, out.software);
    const SDL_Rect r = whole ? SDL_Rect{0, 0, W, H} : q.src;
    const int tw = turn % 2 ? r.h : r.w, th = turn % 2 ? r.w : r.h;
    const SDL_Rect key = whole ? SDL_Rect{0, 0, -1, -1} : r;
    SDL_Texture* to = SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!to) {
        turned_.push_back({q.texture, key, turn, nullptr, frames_});
        return nullptr;
    }
    // Turned once, by the renderer itself, about a point that takes the part's pixels onto
    // the copy's: a quarter turn at its own size moves whole pixels.
    SDL_Texture* t = q.texture;
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(t, &mode);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetRenderTarget(out.renderer, to);
    SDL_SetRenderDrawColor(out.renderer, 0, 0, 0, 0);
    SDL_RenderClear(out.renderer);
    const SDL_FRect dst{0, 0, static_cast<float>(r.w), static_cast<float>(r.h)};
    const float about = turn == 1 ? r.h / 2.f : turn == 3 ? r.w / 2.f : 0;
    const SDL_FPoint centre = turn == 2 ? SDL_FPoint{r.w / 2.f, r.h / 2.f} : SDL_FPoint{about, about};
    SDL_RenderCopyExF(out.renderer, t, &r, &dst, 90.0 * turn, &centre, SDL_FLIP_NONE);
    SDL_SetRenderTarget(out.renderer, nullptr);
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureBlendMode(to, SDL_BLENDMODE_BLEND);
    turned_.push_back({q.texture, key, turn, to, frames_});
    if (size) *size = {tw, th};
    return to;
}

long long Raster::keptTurnedTexels() const {
    long long n = 0;
    for (const Turned& c : turned_) {
        int w = 0, h = 0;
        if (c.to) SDL_QueryTexture(c.to, nullptr, nullptr, &w, &h);
        n += static_cast<long long>(w) * h;
    }
    return n;
}

long long Raster::keptReadTexels() const {
    long long n = 0;
    for (const auto& [key, kept] : texels_) n += static_cast<long long>(kept.texels.px.size());
    return n;
}

bool Raster::asUpright(const Quad& q, Quad& u) {
    const int k = quarterTurns(q);
    if (k < 0) return false;
    u = q;
    if (k == 0) return true;
    if (!q.plain) {
        SDL_Point size{0, 0};
        SDL_Texture* t = turnedCopy(q, k, false, &size);
        if (!t) return false;
        const int W = q.texW, H = q.texH;
        const SDL_Rect& r = q.src;
        u.texture = t;
        if (size.x == (k % 2 ? r.h : r.w) && size.y == (k % 2 ? r.w : r.h)) {
            u.src = {0, 0, size.x, size.y};  // the part alone
        } else {
            if (k == 1) u.src = {H - (r.y + r.h), r.x, r.h, r.w};
            if (k == 2) u.src = {W - (r.x + r.w), H - (r.y + r.h), r.w, r.h};
            if (k == 3) u.src = {r.y, W - (r.x + r.w), r.h, r.w};
        }
        u.texW = size.x;
        u.texH = size.y;
    }
    u.p[0] = q.p[(4 - k) % 4];
    u.p[1] = q.p[(5 - k) % 4];
    u.p[2] = q.p[(6 - k) % 4];
    u.p[3] = q.p[(7 - k) % 4];
    return true;
}

bool Raster::countShown(const SDL_Rect& dst, const SDL_FRect& clip) {
    SDL_Rect clipI = pixelRect(clip), shown;
    if (dst.w <= 0 || dst.h <= 0 || !SDL_IntersectRect(&dst, &clipI, &shown)) return false;
    ++stats.drawn;
    stats.pixels += static_cast<double>(shown.w) * shown.h;
    return true;
}

bool Raster::outputPolygon(const Quad& q, const SDL_FRect& clipRect, Polygon& poly) {
    const Polygon quad = polygonOf(q);
    // Cut to the output only (SDL's clip rectangle does the rest), so that a quad is cut
    // into the same triangles whatever else shows: SDL rounds texels per triangle. A pixel
    // past the edge, because SDL leaves the last column of a triangle ending there empty.
    const SDL_FRect edge{-1, -1, static_cast<float>(out.w + 2), static_cast<float>(out.h + 2)};
    poly = clip(quad, edge);
    if (poly.n < 3) return false;
    const float shown = area(clip(quad, clipRect));
    if (shown <= 0) return false;
    ++stats.drawn;
    stats.pixels += 0.5 * shown;
    return true;
}

void Raster::drawClipped(const Quad& quad, const SDL_FRect& clip) {
    Quad q;
    if (!asUpright(quad, q)) {
        if (!out.software || !drawTurned(quad, clip)) drawPolygon(quad, clip, false);
        return;
    }
    SDL_Rect dst = pixelRect(q);
    if (!countShown(dst, clip)) return;
    if (q.plain) {
        SDL_SetRenderDrawColor(out.renderer, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_RenderFillRect(out.renderer, &dst);
        return;
    }
    if (out.software && (dst.w != q.src.w || dst.h != q.src.h) &&
        (dst.x < 0 || dst.y < 0 || dst.x + dst.w > out.w || dst.y + dst.h > out.h)) {
        copyCut(q, dst);
        return;
    }
    if (out.software && (dst.w != q.src.w || dst.h != q.src.h) && copyScaled(q, q.src, dst, false)) return;
    SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(q.texture, q.color.a);
    SDL_RenderCopy(out.renderer, q.texture, &q.src, &dst);
}

bool Raster::scaleInto(SDL_Texture* from, const SDL_Rect& src, SDL_Texture* to, const SDL_Rect& at) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(from, &mode);
    SDL_Texture* was = SDL_GetRenderTarget(out.renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(out.renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(out.renderer);
    if (SDL_SetRenderTarget(out.renderer, to) != 0) return false;
    SDL_RenderSetClipRect(out.renderer, nullptr);
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, 255);
    const bool ok = SDL_RenderCopy(out.renderer, from, &src, &at) == 0;
    SDL_SetTextureBlendMode(from, mode);
    SDL_SetRenderTarget(out.renderer, was);
    SDL_RenderSetClipRect(out.renderer, clipped ? &clip : nullptr);
    return ok;
}

bool Raster::copyScaled(const Quad& q, const SDL_Rect& src, const SDL_Rect& dst, bool cut) {
    const ScaledKey key{q.texture, src, dst.w, dst.h};
    Scaled* kept = nullptr;
    for (Scaled& c : scaled_)
        if (c.key == key) kept = &c;
    if (!kept) {
        const bool again = std::find(askedLast_.begin(), askedLast_.end(), key) != askedLast_.end();
        const long long pixels = static_cast<long long>(dst.w) * dst.h;
        // Kept within two screens of pixels, and cuts within two more of their own; what
        // changes size every frame is never kept.
        if (!again || scaledPixels_[cut] + pixels > 2LL * out.w * out.h) {
            askedNow_.push_back(key);
            return false;
        }
        Uint32 format = 0;
        SDL_QueryTexture(q.texture, &format, nullptr, nullptr, nullptr);
        SDL_Texture* to = SDL_CreateTexture(out.renderer, format, SDL_TEXTUREACCESS_TARGET, dst.w, dst.h);
        if (!to || !scaleInto(q.texture, src, to, {0, 0, dst.w, dst.h})) {
            if (to) SDL_DestroyTexture(to);
            return false;
        }
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(q.texture, &mode);
        SDL_SetTextureBlendMode(to, mode);
        scaled_.push_back({key, to, frames_, cut});
        scaledPixels_[cut] += pixels;
        kept = &scaled_.back();
    }
    kept->used = frames_;
    SDL_SetTextureColorMod(kept->to, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(kept->to, q.color.a);
    const SDL_Rect whole{0, 0, dst.w, dst.h};
    SDL_RenderCopy(out.renderer, kept->to, &whole, &dst);
    return true;
}

void Raster::copyCut(const Quad& q, const SDL_Rect& dst) {
    const SDL_Rect& s = q.src;
    const double kx = static_cast<double>(dst.w) / s.w, ky = static_cast<double>(dst.h) / s.h;
    // The texels whose scaled pixels reach the output, and one more each side for the
    // smoothing between texels; then where they land.
    auto span = [](int d0, double k, int length, int outLength, int& a, int& b, int& p0, int& p1) {
        a = std::max(0, static_cast<int>(std::floor(-d0 / k)) - 1);
        b = std::min(length, static_cast<int>(std::ceil((outLength - d0) / k)) + 1);
        p0 = d0 + static_cast<int>(std::lround(a * k));
        p1 = d0 + static_cast<int>(std::lround(b * k));
    };
    int ax = 0, bx = 0, ay = 0, by = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    span(dst.x, kx, s.w, out.w, ax, bx, x0, x1);
    span(dst.y, ky, s.h, out.h, ay, by, y0, y1);
    if (ax >= bx || ay >= by || x1 <= x0 || y1 <= y0) return;
    const SDL_Rect src{s.x + ax, s.y + ay, bx - ax, by - ay}, cut{x0, y0, x1 - x0, y1 - y0};
    // What stands still (the letterbox cover in the bars, a backdrop reaching past the
    // edge) is cut the same way every frame: from a kept copy once it has been asked twice.
    if (copyScaled(q, src, cut, true)) return;
    Uint32 format = 0;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_QueryTexture(q.texture, &format, nullptr, nullptr, nullptr);
    SDL_GetTextureBlendMode(q.texture, &mode);
    // Scaled at its size into a kept picture, unblended, then copied from there as it is:
    // SDL cuts an unscaled copy to the output itself.
    if (!scratch_ || scratchFormat_ != format || scratchW_ < cut.w || scratchH_ < cut.h) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratchW_ = std::max(cut.w, out.w + 64);
        scratchH_ = std::max(cut.h, out.h + 64);
        scratchFormat_ = format;
        scratch_ = SDL_CreateTexture(out.renderer, format, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
    }
    const SDL_Rect at{0, 0, cut.w, cut.h};
    if (!scratch_ || !scaleInto(q.texture, src, scratch_, at)) {
        // Without the kept picture SDL does the same, with one of its own every time.
        SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(q.texture, q.color.a);
        SDL_RenderCopy(out.renderer, q.texture, &q.src, &dst);
        return;
    }
    SDL_SetTextureBlendMode(scratch_, mode);
    SDL_SetTextureColorMod(scratch_, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(scratch_, q.color.a);
    SDL_RenderCopy(out.renderer, scratch_, &at, &cut);
}

bool Raster::drawTurned(const Quad& q, const SDL_FRect& clipRect) {
    SDL_Rect src = q.src;
    const Texels* texels = q.plain ? nullptr : texelsOf(q, src);
    if (!q.plain && !texels) return false;
    const SDL_Rect clip = pixelRect(clipRect);
    SDL_Texture* target = SDL_GetRenderTarget(out.renderer);
    // What SDL has been asked to draw so far lies beneath.
    SDL_RenderFlush(out.renderer);
    long long written = 0;
    if (!target) {
        SDL_Surface* s = out.offscreen ? out.offscreen : out.window ? SDL_GetWindowSurface(out.window) : nullptr;
        if (!s || s->format->BytesPerPixel != 4) return false;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        const PixelTarget px{static_cast<uint32_t*>(s->pixels), s->pitch / 4, {0, 0, s->w, s->h}, s->format};
        written = drawTurnedQuad(texels, src, q.p, q.color, clip, px);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        if (written < 0) return false;
    } else {
        // A picture being made: its pixels under the quad are read, drawn into and put back.
        Uint32 format = 0;
        int w = 0, h = 0;
        SDL_QueryTexture(target, &format, nullptr, &w, &h);
        if (SDL_BYTESPERPIXEL(format) != 4) return false;
        float left = w, right = 0, top = h, bottom = 0;
        for (const SDL_FPoint& p : q.p) {
            // Held near the picture, so that a corner far outside it still fits an int.
            const float x = std::clamp(p.x, -1.f, w + 1.f), y = std::clamp(p.y, -1.f, h + 1.f);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        const SDL_Rect whole{0, 0, w, h};
        const SDL_Rect around{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                              static_cast<int>(std::ceil(right) - std::floor(left)) + 1,
                              static_cast<int>(std::ceil(bottom) - std::floor(top)) + 1};
        SDL_Rect cut, area;
        if (!SDL_IntersectRect(&around, &clip, &cut) || !SDL_IntersectRect(&cut, &whole, &area)) return true;
        if (texels && texels->format != format) return false;
        SDL_PixelFormat* pf = SDL_AllocFormat(format);
        if (!pf) return false;
        targetPixels_.resize(static_cast<size_t>(area.w) * area.h);
        bool ok = SDL_RenderReadPixels(out.renderer, &area, format, targetPixels_.data(), area.w * 4) == 0;
        if (ok) {
            written = drawTurnedQuad(texels, src, q.p, q.color, clip, {targetPixels_.data(), area.w, area, pf});
            ok = SDL_UpdateTexture(target, &area, targetPixels_.data(), area.w * 4) == 0;
        }
        SDL_FreeFormat(pf);
        if (!ok) return false;
    }
    if (written > 0) {
        ++stats.drawn;
        stats.pixels += static_cast<double>(written);
    }
    return true;
}

const Texels* Raster::texelsOf(const Quad& q, SDL_Rect& src) {
    const bool whole = takesWholeTexture(q, out.software);
    const SDL_Rect r = whole ? SDL_Rect{0, 0, q.texW, q.texH} : q.src;
    src = whole ? q.src : SDL_Rect{0, 0, q.src.w, q.src.h};
    const TexelsKey key{q.texture, whole ? SDL_Rect{0, 0, -1, -1} : r};
    auto found = texels_.find(key);
    if (found != texels_.end()) {
        found->second.used = frames_;
        return found->second.texels.px.empty() ? nullptr : &found->second.texels;
    }
    KeptTexels& kept = texels_[key];
    kept.used = frames_;
    if (r.w <= 0 || r.h <= 0) return nullptr;
    // Copied unblended into a picture of a known layout and read back.
    SDL_Texture* was = SDL_GetRenderTarget(out.renderer);
    SDL_Rect clip;
    SDL_RenderGetClipRect(out.renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(out.renderer);
    SDL_Texture* copy = SDL_CreateTexture(out.renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, r.w, r.h);
    bool ok = copy && SDL_SetRenderTarget(out.renderer, copy) == 0;
    if (ok) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(q.texture, &mode);
        SDL_RenderSetClipRect(out.renderer, nullptr);
        SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(q.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(q.texture, 255);
        std::vector<uint32_t> rgba(static_cast<size_t>(r.w) * r.h);
        ok = SDL_RenderCopy(out.renderer, q.texture, &r, nullptr) == 0 &&
             SDL_RenderReadPixels(out.renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, rgba.data(), r.w * 4) == 0;
        SDL_SetTextureBlendMode(q.texture, mode);
        // In the layout of the output and of the pictures drawn for it.
        SDL_PixelFormat* layout = ok ? SDL_AllocFormat(out.pictureFormat()) : nullptr;
        ok = layout != nullptr;
        if (ok) {
            toLayout(rgba, *layout, kept.texels.px);
            kept.texels.format = layout->format;
            SDL_FreeFormat(layout);
        }
    }
    SDL_SetRenderTarget(out.renderer, was);
    SDL_RenderSetClipRect(out.renderer, clipped ? &clip : nullptr);
    if (copy) SDL_DestroyTexture(copy);
    if (!ok) {
        kept.texels.px.clear();
        return nullptr;
    }
    kept.texels.w = r.w;
    kept.texels.h = r.h;
    return &kept.texels;
}

void Raster::drawPolygon(const Quad& q, const SDL_FRect& clipRect, bool twoTriangles) {
    Polygon poly;
    if (!outputPolygon(q, clipRect, poly)) return;
    SDL_Texture* t = q.plain ? out.white : q.texture;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    verts_.clear();
    indices_.clear();
    const int texels = out.software ? std::max(q.texW, q.texH) : 0;
    if (twoTriangles && (texels == 0 || 0.5 * area(poly) * texels <= kSoftwareTriangleBudget)) {
        verts_.insert(verts_.end(), poly.v, poly.v + poly.n);
        for (int i = 1; i + 1 < poly.n; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    } else {
        appendFan(poly, texels, verts_, indices_);
    }
    SDL_RenderGeometry(out.renderer, t, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

}  // namespace kal::sdldraw
