#include "engine/sdl/SdlDraw.h"

#include <algorithm>
#include <cmath>

namespace kal::sdldraw {

namespace {

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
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
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const SDL_Vertex& a = in.v[i];
        const SDL_Vertex& b = in.v[(i + 1) % in.n];
        bool ia = inside(a), ib = inside(b);
        if (ia && out.n < kMaxPolygon) out.v[out.n++] = a;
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
    Polygon a, b;
    clipEdge(in, a, 0, r.x, false);
    clipEdge(a, b, 0, r.x + r.w, true);
    clipEdge(b, a, 1, r.y, false);
    clipEdge(a, b, 1, r.y + r.h, true);
    return b;
}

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
    for (float y = std::floor(top); y < bottom; y += side)
        for (float x = std::floor(left); x < right; x += side) appendCentredFan(clip(p, {x, y, side, side}), verts, indices);
}

namespace {

bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// The output's layout without an alpha channel, or 0 when it has no such twin.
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

// How many quarter turns clockwise an unmirrored quad is turned by, or -1 when it is
// turned some other way, mirrored or skewed.
int quarterTurns(const Quad& q) {
    for (int k = 0; k < 4; ++k) {
        const SDL_FPoint &tl = q.p[(4 - k) % 4], &tr = q.p[(5 - k) % 4], &br = q.p[(6 - k) % 4], &bl = q.p[(7 - k) % 4];
        if (near(tl.y, tr.y) && near(bl.y, br.y) && near(tl.x, bl.x) && near(tr.x, br.x) && tr.x > tl.x && bl.y > tl.y)
            return k;
    }
    return -1;
}

bool upright(const Quad& q) { return quarterTurns(q) == 0; }

// The pixels whose centres an upright quad covers.
SDL_Rect pixelRect(const Quad& q) {
    int x0 = static_cast<int>(std::lround(q.p[0].x)), y0 = static_cast<int>(std::lround(q.p[0].y));
    int x1 = static_cast<int>(std::lround(q.p[2].x)), y1 = static_cast<int>(std::lround(q.p[2].y));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect pixelRect(const SDL_FRect& r) {
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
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
        poly.v[i].tex_coord = q.plain ? SDL_FPoint{0.5f, 0.5f} : SDL_FPoint{uv[i][0], uv[i][1]};
    }
    return poly;
}

}  // namespace

void Painter::setRenderer(SDL_Renderer* r, SDL_Texture* white, bool software, Uint32 output) {
    renderer_ = r;
    outputFormat_ = output;
    white_ = white;
    software_ = software;
}

void Painter::setLayout(int outW, int outH, SDL_FRect content) {
    if (outW != outW_ || outH != outH_ || content.x != content_.x || content.y != content_.y || content.w != content_.w)
        dropStill();
    outW_ = outW;
    outH_ = outH;
    content_ = content;
}

void Painter::begin() {
    frame_.clear();
    flushed_ = 0;
    stats_ = {};
}

void Painter::forget(SDL_Texture* t) {
    dropStill();
    texels_.erase(t);
    for (auto it = turned_.begin(); it != turned_.end();) {
        if (it->from == t) {
            SDL_DestroyTexture(it->to);
            it = turned_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::releaseAll() {
    dropStill();
    texels_.clear();
    if (stillTexture_) SDL_DestroyTexture(stillTexture_);
    stillTexture_ = nullptr;
    if (veils_.target) SDL_DestroyTexture(veils_.target);
    if (veils_.picture) SDL_DestroyTexture(veils_.picture);
    veils_.target = veils_.picture = nullptr;
    if (curtains_.picture) SDL_DestroyTexture(curtains_.picture);
    curtains_.picture = nullptr;
    for (const Turned& t : turned_) SDL_DestroyTexture(t.to);
    turned_.clear();
}

SDL_Texture* Painter::turnedCopy(SDL_Texture* t, int w, int h, int turn, bool make) {
    for (const Turned& c : turned_)
        if (c.from == t && c.turn == turn) return c.to;
    if (!make) return nullptr;
    // Turned once, by the renderer itself: a quarter turn at its own size moves whole pixels.
    const int tw = turn % 2 ? h : w, th = turn % 2 ? w : h;
    SDL_Texture* to = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!to) {
        turned_.push_back({t, turn, nullptr});
        return nullptr;
    }
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(t, &mode);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetRenderTarget(renderer_, to);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    const SDL_FRect dst{(tw - w) / 2.f, (th - h) / 2.f, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 90.0 * turn, nullptr, SDL_FLIP_NONE);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureBlendMode(to, SDL_BLENDMODE_BLEND);
    turned_.push_back({t, turn, to});
    return to;
}

bool Painter::resolve(Quad& q) {
    if (!q.texture && q.lazy && make_) q.texture = make_(makeContext_, q.lazy);
    return q.texture != nullptr;
}

void Painter::prepareTurned(size_t from, size_t to, bool covers) {
    for (size_t i = from; i < to; ++i) {
        Quad& q = frame_[i];
        if (q.plain || (q.cover && !covers) || !resolve(q)) continue;
        const int k = quarterTurns(q);
        if (k > 0) turnedCopy(q.texture, q.texW, q.texH, k, true);
    }
}

bool Painter::asUpright(const Quad& q, Quad& out) {
    const int k = quarterTurns(q);
    if (k < 0) return false;
    out = q;
    if (k == 0) return true;
    SDL_Texture* t = q.plain ? q.texture : turnedCopy(q.texture, q.texW, q.texH, k, false);
    if (!t) return false;
    const int W = q.texW, H = q.texH;
    const SDL_Rect& r = q.src;
    out.texture = t;
    if (!q.plain) {
        if (k == 1) out.src = {H - (r.y + r.h), r.x, r.h, r.w};
        if (k == 2) out.src = {W - (r.x + r.w), H - (r.y + r.h), r.w, r.h};
        if (k == 3) out.src = {r.y, W - (r.x + r.w), r.h, r.w};
        if (k % 2) std::swap(out.texW, out.texH);
    }
    out.p[0] = q.p[(4 - k) % 4];
    out.p[1] = q.p[(5 - k) % 4];
    out.p[2] = q.p[(6 - k) % 4];
    out.p[3] = q.p[(7 - k) % 4];
    return true;
}

void Painter::flush(Path path) {
    if (flushed_ >= frame_.size()) return;
    drawRange(flushed_, frame_.size(), path);
    flushed_ = frame_.size();
}

void Painter::redraw(Path path) {
    if (!renderer_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    stats_ = {};
    drawRange(0, frame_.size(), path);
    flushed_ = frame_.size();
}

size_t Painter::firstShown(size_t from, size_t to, bool* opaqueStart) const {
    const SDL_Rect c = pixelRect(content_);
    for (size_t i = to; i-- > from;) {
        const Quad& q = frame_[i];
        if (q.cover || q.color.a != 255 || !(q.plain || q.opaque) || !upright(q)) continue;
        SDL_Rect r = pixelRect(q);
        if (r.x <= c.x && r.y <= c.y && r.x + r.w >= c.x + c.w && r.y + r.h >= c.y + c.h) {
            if (opaqueStart) *opaqueStart = true;
            return i;
        }
    }
    if (opaqueStart) *opaqueStart = false;
    return from;
}

namespace {
bool same(const Quad& a, const Quad& b) {
    if (a.texture != b.texture || a.plain != b.plain || a.cover != b.cover || a.texW != b.texW || a.texH != b.texH)
        return false;
    if (a.src.x != b.src.x || a.src.y != b.src.y || a.src.w != b.src.w || a.src.h != b.src.h) return false;
    if (a.color.r != b.color.r || a.color.g != b.color.g || a.color.b != b.color.b || a.color.a != b.color.a) return false;
    for (int i = 0; i < 4; ++i)
        if (a.p[i].x != b.p[i].x || a.p[i].y != b.p[i].y) return false;
    return true;
}
}  // namespace

void Painter::dropStill() {
    stillCount_ = 0;
    last_.clear();
    steady_ = 0;
    veils_.shown.clear();
    veils_.last.clear();
    veils_.steady = 0;
    veils_.failed = false;
    curtains_.valid = false;
    curtains_.steady = 0;
    curtains_.last.clear();
}

size_t Painter::drawStill(size_t start, size_t to, const SDL_Rect& inside) {
    const size_t next = keepStill(start, to, inside);
    if (next > start) copyStill(inside);
    return next;
}

size_t Painter::keepStill(size_t start, size_t to, const SDL_Rect& inside) {
    // How far this frame repeats the last one, from the opaque picture on.
    size_t m = 0;
    while (m < last_.size() && start + m < to && same(frame_[start + m], last_[m])) ++m;
    steady_ = m == lastMatch_ ? steady_ + 1 : 0;
    lastMatch_ = m;
    // Both lists hold part of a frame at most, so they take the frame's room whenever it
    // grows, rather than a little more on every frame that draws a quad more.
    if (last_.capacity() < frame_.capacity()) last_.reserve(frame_.capacity());
    if (still_.capacity() < frame_.capacity()) still_.reserve(frame_.capacity());
    last_.assign(frame_.begin() + static_cast<long>(start), frame_.begin() + static_cast<long>(to));
    bool valid = stillCount_ > 0 && start + stillCount_ <= to;
    for (size_t i = 0; valid && i < stillCount_; ++i) valid = same(frame_[start + i], still_[i]);
    // Rebuilt when it no longer matches, or when more has held still for a few frames.
    if ((!valid || m > stillCount_) && m >= 2 && steady_ >= 2) {
        if (!stillTexture_ || stillW_ != outW_ || stillH_ != outH_) {
            if (stillTexture_) SDL_DestroyTexture(stillTexture_);
            stillTexture_ = SDL_CreateTexture(renderer_, pictureFormat(), SDL_TEXTUREACCESS_TARGET, outW_, outH_);
            stillW_ = outW_;
            stillH_ = outH_;
        }
        if (stillTexture_ && SDL_SetRenderTarget(renderer_, stillTexture_) == 0) {
            SDL_RenderSetClipRect(renderer_, &inside);
            const SDL_FRect insideF = toF(inside);
            for (size_t i = start; i < start + m; ++i)
                if (!frame_[i].cover && overlaps(frame_[i], insideF)) drawClipped(frame_[i], insideF);
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderSetClipRect(renderer_, &inside);
            still_.assign(frame_.begin() + static_cast<long>(start), frame_.begin() + static_cast<long>(start + m));
            stillCount_ = m;
            valid = true;
        }
    }
    if (!valid || !stillTexture_) return start;
    return start + stillCount_;
}

void Painter::copyStill(const SDL_Rect& r) {
    // The picture starts opaque, so the copy replaces what it covers exactly.
    SDL_SetTextureBlendMode(stillTexture_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, stillTexture_, &r, &r);
    ++stats_.drawn;
    stats_.pixels += static_cast<double>(r.w) * r.h;
}

bool Painter::curtainRun(size_t from, size_t to, const SDL_Rect& inside, size_t& begin, size_t& end,
                         SDL_Rect& rect) const {
    begin = from;
    while (begin < to && !frame_[begin].curtain) ++begin;
    if (begin == from || begin == to) return false;
    SDL_Rect box{0, 0, 0, 0};
    long long area = 0;
    for (end = begin; end < to && frame_[end].curtain; ++end) {
        const Quad& q = frame_[end];
        if (q.cover || !upright(q)) return false;
        const SDL_Rect r = pixelRect(q);
        SDL_Rect shown, both;
        if (!SDL_IntersectRect(&r, &inside, &shown)) continue;  // parked outside
        for (size_t k = begin; k < end; ++k) {
            const SDL_Rect other = pixelRect(frame_[k]);
            if (SDL_IntersectRect(&other, &shown, &both)) return false;  // one over another
        }
        area += static_cast<long long>(shown.w) * shown.h;
        if (box.w > 0)
            SDL_UnionRect(&box, &shown, &box);
        else
            box = shown;
    }
    // Together they must close: no gap between them shows what is behind.
    if (box.w <= 0 || box.h <= 0 || area != static_cast<long long>(box.w) * box.h) return false;
    rect = box;
    return true;
}

bool Painter::keepCurtains(size_t start, size_t behind, bool still, size_t begin, size_t end, const SDL_Rect& rect,
                           const SDL_Rect& inside) {
    const size_t n = end - begin;
    auto holds = [&](const std::vector<Quad>& run) {
        if (run.size() != n) return false;
        for (size_t k = 0; k < n; ++k)
            if (!same(frame_[begin + k], run[k])) return false;
        return true;
    };
    Curtains& c = curtains_;
    c.steady = holds(c.last) ? c.steady + 1 : 0;
    c.last.assign(frame_.begin() + static_cast<long>(begin), frame_.begin() + static_cast<long>(end));
    c.valid = c.valid && holds(c.shown) && SDL_RectEquals(&rect, &c.rect) && c.w == outW_ && c.h == outH_;
    // Made once they have hung still for two frames; what moves behind them from then on
    // is not drawn again until they move.
    if (c.valid || c.steady < 2) return c.valid;
    if (!c.picture || c.w != outW_ || c.h != outH_) {
        if (c.picture) SDL_DestroyTexture(c.picture);
        c.picture = SDL_CreateTexture(renderer_, pictureFormat(), SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        c.w = outW_;
        c.h = outH_;
    }
    if (!c.picture || SDL_SetRenderTarget(renderer_, c.picture) != 0) return false;
    // Drawn as a frame is, clipped to the content (a clip rectangle cutting a scaled copy
    // moves its texels on the software renderer), though only the rectangle is kept.
    SDL_RenderSetClipRect(renderer_, &inside);
    const SDL_FRect insideF = toF(inside), rectF = toF(rect);
    // Behind everything the output is black, as it is cleared each frame.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &inside);
    if (still) copyStill(inside);
    for (size_t i = still ? behind : start; i < end; ++i)
        if (!frame_[i].cover && overlaps(frame_[i], rectF)) drawClipped(frame_[i], insideF);
    SDL_SetRenderTarget(renderer_, nullptr);
    c.shown.assign(frame_.begin() + static_cast<long>(begin), frame_.begin() + static_cast<long>(end));
    c.rect = rect;
    c.valid = true;
    return true;
}

void Painter::drawAround(size_t behind, bool still, size_t begin, const SDL_Rect& rect, const SDL_Rect& in) {
    const SDL_Rect bands[4] = {{in.x, in.y, in.w, rect.y - in.y},
                               {in.x, rect.y + rect.h, in.w, in.y + in.h - (rect.y + rect.h)},
                               {in.x, rect.y, rect.x - in.x, rect.h},
                               {rect.x + rect.w, rect.y, in.x + in.w - (rect.x + rect.w), rect.h}};
    auto shows = [](const SDL_Rect& band) { return band.w > 0 && band.h > 0; };
    if (still)
        for (const SDL_Rect& band : bands)
            if (shows(band)) {
                SDL_RenderSetClipRect(renderer_, &band);
                copyStill(band);
            }
    if (!software_) {
        for (const SDL_Rect& band : bands) {
            if (!shows(band)) continue;
            SDL_RenderSetClipRect(renderer_, &band);
            const SDL_FRect bandF = toF(band);
            for (size_t i = behind; i < begin; ++i)
                if (!frame_[i].cover && overlaps(frame_[i], bandF)) batch(frame_[i], bandF);
            flushBatch();
        }
        return;
    }
    const SDL_FRect inF = toF(in);
    for (size_t i = behind; i < begin; ++i) {
        const Quad& q = frame_[i];
        if (q.cover) continue;
        // SDL's software renderer moves a scaled copy's texels where a clip rectangle cuts it:
        // one reaching behind the curtains is drawn whole, and their picture covers the rest.
        Quad u;
        if (!q.plain && asUpright(q, u)) {
            const SDL_Rect dst = pixelRect(u);
            SDL_Rect behindCurtains;
            if ((dst.w != u.src.w || dst.h != u.src.h) && SDL_IntersectRect(&dst, &rect, &behindCurtains) &&
                !SDL_RectEquals(&dst, &behindCurtains)) {
                SDL_RenderSetClipRect(renderer_, &in);
                drawClipped(q, inF);
                continue;
            }
        }
        for (const SDL_Rect& band : bands) {
            const SDL_FRect bandF = toF(band);
            if (!shows(band) || !overlaps(q, bandF)) continue;
            SDL_RenderSetClipRect(renderer_, &band);
            drawClipped(q, bandF);
        }
    }
}

size_t Painter::veilRun(size_t start, size_t to) const {
    const SDL_Rect c = pixelRect(content_);
    size_t end = start;
    for (; end < to && end < start + 2; ++end) {
        const Quad& q = frame_[end];
        if (q.cover || q.color.a == 255 || q.plain || !q.opaque || !upright(q)) break;
        SDL_Rect r = pixelRect(q);
        if (r.x > c.x || r.y > c.y || r.x + r.w < c.x + c.w || r.y + r.h < c.y + c.h) break;
    }
    return end;
}

bool Painter::composeVeils(size_t start, size_t end, const SDL_Rect& inside) {
    Veils& v = veils_;
    Uint32 format = 0, second = 0, had = 0;
    SDL_QueryTexture(frame_[start].texture, &format, nullptr, nullptr, nullptr);
    SDL_QueryTexture(frame_[start + 1].texture, &second, nullptr, nullptr, nullptr);
    if (format != second || SDL_BYTESPERPIXEL(format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(format)) return false;
    // SDL's software renderer blends a picture at an alpha a score of times faster when it
    // is laid out as the output is, with no alpha of its own; elsewhere it is of the veils'
    // own format. Either way its colours are chosen for the way it blends.
    const Uint32 opaque = software_ ? opaqueFormatOf(outputFormat_) : 0;
    const Uint32 pictureFormat = opaque ? opaque : format;
    if (v.picture) SDL_QueryTexture(v.picture, &had, nullptr, nullptr, nullptr);
    if (!v.target || !v.picture || v.w != outW_ || v.h != outH_ || had != pictureFormat) {
        if (v.target) SDL_DestroyTexture(v.target);
        if (v.picture) SDL_DestroyTexture(v.picture);
        v.target = SDL_CreateTexture(renderer_, outputFormat_, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
        v.picture = SDL_CreateTexture(renderer_, pictureFormat, SDL_TEXTUREACCESS_STATIC, outW_, outH_);
        v.w = outW_;
        v.h = outH_;
        if (!v.target || !v.picture) return false;
        SDL_SetTextureBlendMode(v.picture, SDL_BLENDMODE_BLEND);
    }
    const size_t n = static_cast<size_t>(inside.w) * inside.h, count = end - start;
    v.read.resize(n * count);
    if (SDL_SetRenderTarget(renderer_, v.target) != 0) return false;
    const Stats kept = stats_;
    bool ok = true;
    // Each veil alone and unblended: what is read back is the colour it blends with.
    for (size_t k = 0; k < count && ok; ++k) {
        Quad solid = frame_[start + k];
        solid.color.a = 255;
        SDL_RenderSetClipRect(renderer_, &inside);
        SDL_SetTextureBlendMode(solid.texture, SDL_BLENDMODE_NONE);
        drawClipped(solid, toF(inside));
        SDL_SetTextureBlendMode(solid.texture, SDL_BLENDMODE_BLEND);
        ok = SDL_RenderReadPixels(renderer_, &inside, SDL_PIXELFORMAT_RGBA8888, v.read.data() + k * n, inside.w * 4) == 0;
    }
    stats_ = kept;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &inside);
    if (!ok) return false;
    // Over a level d the two veils leave about mix + d * (1 - alpha), as one veil of that
    // alpha and of colour mix / alpha would; the renderer rounds each blend its own way, so
    // the colour is the one whose blend comes closest to the two, for every d.
    const int a1 = frame_[start].color.a, a2 = frame_[start + 1].color.a;
    const float f1 = a1 / 255.f, f2 = a2 / 255.f;
    const int a8 = static_cast<int>(std::lround(255 * (1 - (1 - f1) * (1 - f2))));
    const std::vector<uint8_t>* t1 = blendTable(a1, format);
    const std::vector<uint8_t>* t2 = blendTable(a2, format);
    if (!t1 || !t2) return false;
    // For each pair of the veils' levels, the colour whose one blend comes closest to their
    // two, over every level d beneath; returns how far the worst pair stays off.
    std::vector<int16_t> best(65536);
    auto fit = [&](int alpha, const std::vector<uint8_t>& t) {
        std::fill(best.begin(), best.end(), int16_t{-1});
        int overall = 0;
        for (size_t p = 0; p < n; ++p)
            for (int c = 0; c < 3; ++c) {
                const int shift = 24 - 8 * c;
                const int c1 = (v.read[p] >> shift) & 0xff, c2 = (v.read[n + p] >> shift) & 0xff;
                int16_t& b = best[c1 * 256 + c2];
                if (b >= 0) continue;
                const float ideal = (c2 * f2 + c1 * f1 * (1 - f2)) * 255 / alpha;
                const int guess = static_cast<int>(std::lround(ideal));
                int worstBest = 256;
                for (int s = std::max(0, guess - 6); s <= std::min(255, guess + 6); ++s) {
                    int worst = 0;
                    for (int d = 0; d < 256 && worst <= worstBest; ++d) {
                        const int twice = (*t2)[c2 * 256 + (*t1)[c1 * 256 + d]];
                        worst = std::max(worst, std::abs(t[s * 256 + d] - twice));
                    }
                    if (worst < worstBest || (worst == worstBest && std::abs(s - guess) < std::abs(b - guess))) {
                        worstBest = worst;
                        b = static_cast<int16_t>(s);
                    }
                }
                overall = std::max(overall, worstBest);
            }
        return overall;
    };
    // Over a level d the two veils leave about mix + d * (1 - alpha), as one veil of that
    // alpha and of colour mix / alpha would; the renderer rounds each blend its own way (the
    // software one to 256ths at an alpha), so an alpha a level or few off may match better.
    int chosen = 0, chosenWorst = 257, fitted = 0;
    for (int k = 0; k <= 8 && chosenWorst > 1; ++k) {
        const int alpha = a8 + (k % 2 ? (k + 1) / 2 : -(k / 2));
        const std::vector<uint8_t>* t = alpha >= 1 && alpha <= 254 ? blendTable(alpha, pictureFormat) : nullptr;
        if (!t) continue;
        const int worst = fit(alpha, *t);
        fitted = alpha;
        if (worst < chosenWorst) {
            chosenWorst = worst;
            chosen = alpha;
        }
    }
    if (!chosen) return false;
    if (fitted != chosen) fit(chosen, *blendTable(chosen, pictureFormat));
    v.alpha = static_cast<Uint8>(chosen);
    for (size_t p = 0; p < n; ++p) {
        const uint32_t one = v.read[p], two = v.read[n + p];
        uint32_t out = 0xff;  // opaque: the picture's alpha is its alpha mod, as the veils' was
        for (int c = 0; c < 3; ++c) {
            const int shift = 24 - 8 * c;
            out |= static_cast<uint32_t>(best[((one >> shift) & 0xff) * 256 + ((two >> shift) & 0xff)]) << shift;
        }
        v.read[p] = out;
    }
    const bool updated =
        SDL_ConvertPixels(inside.w, inside.h, SDL_PIXELFORMAT_RGBA8888, v.read.data(), inside.w * 4, pictureFormat,
                          v.read.data() + n, inside.w * 4) == 0 &&
        SDL_UpdateTexture(v.picture, &inside, v.read.data() + n, inside.w * 4) == 0;
    std::vector<uint32_t>().swap(v.read);  // a few megabytes, needed again only when the veils change
    return updated;
}

const std::vector<uint8_t>* Painter::blendTable(int alpha, Uint32 format) {
    for (const Veils::Blend& b : veils_.blends)
        if (b.alpha == alpha && b.format == format) return &b.level;
    // Every colour over every level, drawn and read back: rows of colour s over columns d,
    // from textures of that format into the output's.
    SDL_Texture* rows = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_Texture* columns = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_Texture* target = SDL_CreateTexture(renderer_, outputFormat_, SDL_TEXTUREACCESS_TARGET, 256, 256);
    std::vector<uint32_t> px(65536), converted(65536);
    auto fill = [&](SDL_Texture* t, int shift) {
        for (uint32_t i = 0; i < 65536; ++i) px[i] = ((i >> shift) & 0xff) * 0x01010100u | 0xffu;
        return SDL_ConvertPixels(256, 256, SDL_PIXELFORMAT_RGBA8888, px.data(), 1024, format, converted.data(), 1024) == 0 &&
               SDL_UpdateTexture(t, nullptr, converted.data(), 1024) == 0;
    };
    bool ok = rows && columns && target && fill(rows, 8) && fill(columns, 0);
    if (ok) {
        SDL_SetTextureBlendMode(columns, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(rows, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(rows, static_cast<Uint8>(alpha));
        ok = SDL_SetRenderTarget(renderer_, target) == 0;
    }
    if (ok) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, columns, nullptr, nullptr);
        SDL_RenderCopy(renderer_, rows, nullptr, nullptr);
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), 1024) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    for (SDL_Texture* t : {rows, columns, target})
        if (t) SDL_DestroyTexture(t);
    if (!ok) return nullptr;
    std::vector<uint8_t> level(65536);
    for (size_t i = 0; i < 65536; ++i) level[i] = static_cast<uint8_t>(px[i] >> 24);
    veils_.blends.push_back({alpha, format, std::move(level)});
    return &veils_.blends.back().level;
}

size_t Painter::drawVeils(size_t start, size_t to, const SDL_Rect& inside) {
    Veils& v = veils_;
    const size_t end = veilRun(start, to);
    auto holds = [&](const std::vector<Quad>& run) {
        if (run.size() != end - start) return false;
        for (size_t i = 0; i < run.size(); ++i)
            if (!same(frame_[start + i], run[i])) return false;
        return true;
    };
    if (holds(v.last)) {
        ++v.steady;
    } else {
        v.steady = 0;
        v.last.assign(frame_.begin() + static_cast<long>(start), frame_.begin() + static_cast<long>(end));
    }
    bool valid = !v.shown.empty() && holds(v.shown);
    // Made once they have held still for a few frames: a fading veil is drawn as it is.
    if (!valid && v.steady >= 2 && !v.failed) {
        valid = composeVeils(start, end, inside);
        v.failed = !valid;
        v.shown.clear();
        if (valid) v.shown.assign(frame_.begin() + static_cast<long>(start), frame_.begin() + static_cast<long>(end));
    }
    if (!valid) return start;
    SDL_SetTextureColorMod(v.picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(v.picture, v.alpha);
    SDL_RenderCopy(renderer_, v.picture, &inside, &inside);
    ++stats_.drawn;
    ++stats_.veils;
    stats_.pixels += static_cast<double>(inside.w) * inside.h;
    return end;
}

void Painter::drawRange(size_t from, size_t to, Path path) {
    if (!renderer_) return;
    stats_.quads += static_cast<int>(to - from);
    // The cover shows only in the bars; with none, its turned copy (a big one, slow to
    // make) would never be drawn.
    const SDL_Rect content = pixelRect(content_);
    const bool barsShow = content.x > 0 || content.y > 0 || content.x + content.w < outW_ || content.y + content.h < outH_;
    if (path == Path::Game || path == Path::Unculled) prepareTurned(from, to, barsShow || path == Path::Unculled);
    if (path != Path::Game) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        const SDL_FRect out{0, 0, static_cast<float>(outW_), static_cast<float>(outH_)};
        for (size_t i = from; i < to; ++i) {
            if (!resolve(frame_[i])) continue;
            if (path == Path::Unculled)
                drawClipped(frame_[i], out);
            else
                drawPolygon(frame_[i], out, path == Path::Raw);
        }
        return;
    }
    // Inside the content area: only what an opaque picture over all of it leaves showing.
    const SDL_Rect inside = pixelRect(content_);
    SDL_RenderSetClipRect(renderer_, &inside);
    const SDL_FRect insideF = toF(inside);
    bool opaqueStart = false;
    size_t start = firstShown(from, to, &opaqueStart);
    size_t hungFrom = 0, hungTo = 0;
    SDL_Rect hung{0, 0, 0, 0};
    if (from == 0 && curtainRun(start, to, inside, hungFrom, hungTo, hung)) {
        // What has not moved since the last frames over an opaque start is one picture.
        const size_t behind = opaqueStart ? keepStill(start, to, inside) : start;
        const bool still = behind > start;
        if (keepCurtains(start, behind, still, hungFrom, hungTo, hung, inside)) {
            // Closed curtains at rest, with what they hide, are one opaque copy.
            drawAround(behind, still, hungFrom, hung, inside);
            SDL_RenderSetClipRect(renderer_, &inside);
            SDL_SetTextureBlendMode(curtains_.picture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, curtains_.picture, &hung, &hung);
            ++stats_.drawn;
            ++stats_.curtains;
            stats_.pixels += static_cast<double>(hung.w) * hung.h;
            start = hungTo;
        } else {
            SDL_RenderSetClipRect(renderer_, &inside);
            if (still) copyStill(inside);
            start = behind;
        }
    } else {
        if (from == 0) {
            curtains_.valid = false;
            curtains_.steady = 0;
            curtains_.last.clear();
        }
        // What has not moved since the last frames over an opaque start is drawn as one copy.
        if (opaqueStart && from == 0) start = drawStill(start, to, inside);
    }
    bool veiled = false;
    for (size_t i = start; i < to; ++i) {
        // One run of veils a frame is drawn as one picture; another as it is.
        if (!veiled && from == 0 && veilRun(i, to) >= i + 2) {
            veiled = true;
            flushBatch();
            const size_t next = drawVeils(i, to, inside);
            if (next > i) {
                i = next - 1;
                continue;
            }
        }
        const Quad& q = frame_[i];
        if (q.cover || !overlaps(q, insideF)) continue;
        if (software_)
            drawClipped(q, insideF);
        else
            batch(q, insideF);
    }
    flushBatch();
    // The bars around it show the cover alone; nothing drawn inside reaches them.
    const SDL_Rect bars[4] = {{0, 0, outW_, inside.y},
                              {0, inside.y + inside.h, outW_, outH_ - inside.y - inside.h},
                              {0, inside.y, inside.x, inside.h},
                              {inside.x + inside.w, inside.y, outW_ - inside.x - inside.w, inside.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        bool set = false;
        for (size_t i = from; i < to; ++i) {
            Quad& q = frame_[i];
            if (!q.cover || !overlaps(q, toF(bar)) || !resolve(q)) continue;
            if (!set) SDL_RenderSetClipRect(renderer_, &bar);
            set = true;
            drawClipped(q, toF(bar));
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool Painter::countShown(const SDL_Rect& dst, const SDL_FRect& clip) {
    SDL_Rect clipI = pixelRect(clip), shown;
    if (dst.w <= 0 || dst.h <= 0 || !SDL_IntersectRect(&dst, &clipI, &shown)) return false;
    ++stats_.drawn;
    stats_.pixels += static_cast<double>(shown.w) * shown.h;
    return true;
}

bool Painter::outputPolygon(const Quad& q, const SDL_FRect& clipRect, Polygon& poly) {
    const Polygon quad = polygonOf(q);
    // Cut to the output only (SDL's clip rectangle does the rest), so that a quad is cut
    // into the same triangles whatever else shows: SDL rounds texels per triangle. A pixel
    // past the edge, because SDL leaves the last column of a triangle ending there empty.
    const SDL_FRect out{-1, -1, static_cast<float>(outW_ + 2), static_cast<float>(outH_ + 2)};
    poly = clip(quad, out);
    if (poly.n < 3) return false;
    const float shown = area(clip(quad, clipRect));
    if (shown <= 0) return false;
    ++stats_.drawn;
    stats_.pixels += 0.5 * shown;
    return true;
}

void Painter::drawClipped(const Quad& quad, const SDL_FRect& clip) {
    Quad q;
    if (!asUpright(quad, q)) {
        if (!software_ || !drawTurned(quad, clip)) drawPolygon(quad, clip, false);
        return;
    }
    SDL_Rect dst = pixelRect(q);
    if (!countShown(dst, clip)) return;
    if (q.plain) {
        SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_RenderFillRect(renderer_, &dst);
        return;
    }
    SDL_SetTextureColorMod(q.texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(q.texture, q.color.a);
    SDL_RenderCopy(renderer_, q.texture, &q.src, &dst);
}

bool Painter::drawTurned(const Quad& q, const SDL_FRect& clipRect) {
    const Texels* texels = q.plain ? nullptr : texelsOf(q.texture);
    if (!q.plain && !texels) return false;
    const SDL_Rect clip = pixelRect(clipRect);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    // What SDL has been asked to draw so far lies beneath.
    SDL_RenderFlush(renderer_);
    long long written = 0;
    if (!target) {
        SDL_Surface* s = offscreen_ ? offscreen_ : window_ ? SDL_GetWindowSurface(window_) : nullptr;
        if (!s || s->format->BytesPerPixel != 4) return false;
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
        const PixelTarget out{static_cast<uint32_t*>(s->pixels), s->pitch / 4, {0, 0, s->w, s->h}, s->format};
        written = drawTurnedQuad(texels, q.src, q.p, q.color, clip, out);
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
        bool ok = SDL_RenderReadPixels(renderer_, &area, format, targetPixels_.data(), area.w * 4) == 0;
        if (ok) {
            written = drawTurnedQuad(texels, q.src, q.p, q.color, clip, {targetPixels_.data(), area.w, area, pf});
            ok = SDL_UpdateTexture(target, &area, targetPixels_.data(), area.w * 4) == 0;
        }
        SDL_FreeFormat(pf);
        if (!ok) return false;
    }
    if (written > 0) {
        ++stats_.drawn;
        stats_.pixels += static_cast<double>(written);
    }
    return true;
}

const Texels* Painter::texelsOf(SDL_Texture* t) {
    auto found = texels_.find(t);
    if (found != texels_.end()) return found->second.px.empty() ? nullptr : &found->second;
    Texels& out = texels_[t];
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    // Copied unblended into a picture of a known layout and read back.
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    bool ok = copy && SDL_SetRenderTarget(renderer_, copy) == 0;
    if (ok) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        SDL_GetTextureBlendMode(t, &mode);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        std::vector<uint32_t> rgba(static_cast<size_t>(w) * h);
        ok = SDL_RenderCopy(renderer_, t, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, rgba.data(), w * 4) == 0;
        SDL_SetTextureBlendMode(t, mode);
        // In the layout of the output and of the pictures drawn for it.
        SDL_PixelFormat* layout = ok ? SDL_AllocFormat(pictureFormat()) : nullptr;
        ok = layout != nullptr;
        if (ok) {
            toLayout(rgba, *layout, out.px);
            out.format = layout->format;
            SDL_FreeFormat(layout);
        }
    }
    SDL_SetRenderTarget(renderer_, was);
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (copy) SDL_DestroyTexture(copy);
    if (!ok) {
        out.px.clear();
        return nullptr;
    }
    out.w = w;
    out.h = h;
    return &out;
}

void Painter::drawPolygon(const Quad& q, const SDL_FRect& clipRect, bool twoTriangles) {
    Polygon poly;
    if (!outputPolygon(q, clipRect, poly)) return;
    SDL_Texture* t = q.plain ? white_ : q.texture;
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    verts_.clear();
    indices_.clear();
    const int texels = software_ ? std::max(q.texW, q.texH) : 0;
    if (twoTriangles && (texels == 0 || 0.5 * area(poly) * texels <= kSoftwareTriangleBudget)) {
        verts_.insert(verts_.end(), poly.v, poly.v + poly.n);
        for (int i = 1; i + 1 < poly.n; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    } else {
        appendFan(poly, texels, verts_, indices_);
    }
    SDL_RenderGeometry(renderer_, t, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::batch(const Quad& quad, const SDL_FRect& bounds) {
    Quad q;
    const bool straight = asUpright(quad, q);
    SDL_Texture* t = quad.plain ? white_ : (straight ? q.texture : quad.texture);
    if (t != batchTexture_) flushBatch();
    batchTexture_ = t;
    Polygon poly;
    if (!straight) {
        // The same fan as drawn alone, so the same pixels.
        if (outputPolygon(quad, bounds, poly)) appendFan(poly, 0, verts_, indices_);
        return;
    }
    const SDL_Rect dst = pixelRect(q);
    if (!countShown(dst, bounds)) return;
    // The corners and texels a copy of src to dst would use, as its two triangles.
    poly = polygonOf(q);
    const float x0 = static_cast<float>(dst.x), y0 = static_cast<float>(dst.y);
    const float x1 = static_cast<float>(dst.x + dst.w), y1 = static_cast<float>(dst.y + dst.h);
    const SDL_FPoint corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const int base = static_cast<int>(verts_.size());
    for (int k = 0; k < 4; ++k) {
        poly.v[k].position = corners[k];
        verts_.push_back(poly.v[k]);
    }
    for (int k : {0, 1, 3, 1, 3, 2}) indices_.push_back(base + k);
}

void Painter::flushBatch() {
    if (batchTexture_ && !indices_.empty()) {
        SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture_, 255);
        SDL_RenderGeometry(renderer_, batchTexture_, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    }
    verts_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

}  // namespace kal::sdldraw
