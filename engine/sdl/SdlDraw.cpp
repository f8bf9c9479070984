/*
 * Draws a frame from the list of quads in frame_, with flushed_ marking how many of them are
 * already drawn. A caller sets the renderer and the layout, then for a frame calls begin, adds
 * quads and flushes; drawRange does the work, first inside the content area and then in the bars
 * around it. The kept pictures take part only in a range that starts at quad 0, so later flushes
 * of a frame go without them. shown_ and shownValid_ outlive the frame and tell whether a new one
 * matches the last one kept.
 */
#include "engine/sdl/SdlDraw.h"

namespace kal::sdldraw {

void Painter::setRenderer(SDL_Renderer* r, SDL_Texture* white, bool software, Uint32 output) {
    raster_.out.renderer = r;
    raster_.out.format = output;
    raster_.out.white = white;
    raster_.out.software = software;
}

void Painter::setLayout(int outW, int outH, SDL_FRect content) {
    // Compared before the new values are stored, so setting the same layout again keeps the
    // pictures.
    if (outW != raster_.out.w || outH != raster_.out.h || content.x != content_.x || content.y != content_.y ||
        content.w != content_.w || content.h != content_.h)
        dropPictures();
    raster_.out.w = outW;
    raster_.out.h = outH;
    content_ = content;
}

void Painter::begin() {
    raster_.newFrame();
    frame_.clear();
    flushed_ = 0;
    raster_.stats = {};
}

// Once a flush has drawn something the answer is no, even for an equal frame: ask after the last
// add and before the first flush.
bool Painter::repeatsShown() const {
    return shownValid_ && flushed_ == 0 && holds(frame_, 0, frame_.size(), shown_);
}

void Painter::keepShown() {
    if (shown_.capacity() < frame_.capacity()) shown_.reserve(frame_.capacity());
    shown_.assign(frame_.begin(), frame_.end());
    shownValid_ = true;
}

void Painter::dropPictures() {
    shownValid_ = false;
    still_.drop();
    veils_.drop();
    curtains_.drop();
}

// Any kept picture may show the texture, and shown_ may still hold its pointer, so these go as
// well as the raster's copies.
void Painter::forget(SDL_Texture* t) {
    dropPictures();
    raster_.forget(t);
}

void Painter::releaseAll() {
    shownValid_ = false;
    still_.release();
    veils_.release();
    curtains_.release();
    raster_.releaseAll();
}

// The texture is stored in the frame's own quad, so later calls find it there; if the maker
// returns null, the next call asks again.
bool Painter::resolve(Quad& q) {
    if (!q.texture && q.lazy && make_) q.texture = make_(makeContext_, q.lazy);
    return q.texture != nullptr;
}

void Painter::prepareTurned(size_t from, size_t to, bool covers) {
    const SDL_FRect output{0, 0, static_cast<float>(raster_.out.w), static_cast<float>(raster_.out.h)};
    for (size_t i = from; i < to; ++i) {
        Quad& q = frame_[i];
        // resolve comes last, so a quad off the output, or a cover no bar shows, makes no texture.
        // Upright quads need this pass too: the Game loop over the content does not resolve them
        // itself.
        if (q.plain || (q.cover && !covers) || !overlaps(q, output) || !resolve(q)) continue;
        const int k = quarterTurns(q);
        if (k > 0) raster_.turnedCopy(q, k, true);
    }
}

void Painter::flush(Path path) {
    if (flushed_ >= frame_.size()) return;
    drawRange(flushed_, frame_.size(), path);
    flushed_ = frame_.size();
}

void Painter::redraw(Path path) {
    if (!raster_.out.renderer) return;
    shownValid_ = false;
    SDL_RenderSetClipRect(raster_.out.renderer, nullptr);
    SDL_SetRenderDrawColor(raster_.out.renderer, 0, 0, 0, 255);
    SDL_RenderClear(raster_.out.renderer);
    raster_.stats = {};
    drawRange(0, frame_.size(), path);
    flushed_ = frame_.size();
}

size_t Painter::firstShown(size_t from, size_t to, bool* opaqueStart) const {
    const SDL_Rect c = pixelRect(content_);
    // Goes backwards, as the last covering quad hides all before it. The test precedes the
    // decrement, so i never wraps below 0. With content 300 by 200 at (10, 0), a quad 320 by 200
    // at (0, 0) passes: 0 <= 10 and 320 >= 310.
    for (size_t i = to; i-- > from;) {
        const Quad& q = frame_[i];
        if (q.cover || q.color.a != 255 || !(q.plain || q.opaque) || !upright(q)) continue;
        SDL_Rect r = pixelRect(q);
        if (r.x <= c.x && r.y <= c.y && r.x + r.w >= c.x + c.w && r.y + r.h >= c.y + c.h) {
            if (opaqueStart) *opaqueStart = true;
            return i;
        }
    }
    // The index alone cannot tell a covering first quad from none found.
    if (opaqueStart) *opaqueStart = false;
    return from;
}

void Painter::drawRange(size_t from, size_t to, Path path) {
    if (!raster_.out.renderer) return;
    raster_.stats.quads += static_cast<int>(to - from);
    // The cover shows only in the bars; with none, its turned copy (a big one, slow to
    // make) would never be drawn.
    const SDL_Rect content = pixelRect(content_);
    const bool barsShow = content.x > 0 || content.y > 0 || content.x + content.w < raster_.out.w ||
                          content.y + content.h < raster_.out.h;
    if (path == Path::Game || path == Path::Unculled) prepareTurned(from, to, barsShow || path == Path::Unculled);
    if (path != Path::Game) {
        SDL_RenderSetClipRect(raster_.out.renderer, nullptr);
        const SDL_FRect out{0, 0, static_cast<float>(raster_.out.w), static_cast<float>(raster_.out.h)};
        for (size_t i = from; i < to; ++i) {
            if (!resolve(frame_[i])) continue;
            if (path == Path::Unculled)
                raster_.drawClipped(frame_[i], out);
            else
                raster_.drawPolygon(frame_[i], out, path == Path::Raw);
        }
        return;
    }
    // Inside the content area: only what an opaque picture over all of it leaves showing.
    const SDL_Rect inside = pixelRect(content_);
    SDL_RenderSetClipRect(raster_.out.renderer, &inside);
    const SDL_FRect insideF = toF(inside);
    bool opaqueStart = false;
    size_t start = firstShown(from, to, &opaqueStart);
    size_t hungFrom = 0, hungTo = 0;
    SDL_Rect hung{0, 0, 0, 0};
    if (from == 0 && CurtainPicture::run(frame_, start, to, inside, hungFrom, hungTo, hung)) {
        // What has not moved since the last frames over an opaque start is one picture.
        const size_t behind = opaqueStart ? still_.keep(frame_, start, to, inside) : start;
        StillPicture* still = behind > start ? &still_ : nullptr;
        if (curtains_.keep(frame_, start, behind, still, hungFrom, hungTo, hung, inside)) {
            // Closed curtains at rest, with what they hide, are one opaque copy.
            curtains_.drawAround(frame_, behind, still, hungFrom, hung, inside, batch_);
            SDL_RenderSetClipRect(raster_.out.renderer, &inside);
            curtains_.draw(hung);
            start = hungTo;
        } else {
            SDL_RenderSetClipRect(raster_.out.renderer, &inside);
            if (still) still->copy(inside);
            start = behind;
        }
    } else {
        // A later range of the same frame must not throw the curtains' picture away.
        if (from == 0) curtains_.drop();
        // What has not moved since the last frames over an opaque start is drawn as one copy.
        if (opaqueStart && from == 0) start = still_.draw(frame_, start, to, inside);
    }
    bool veiled = false;
    for (size_t i = start; i < to; ++i) {
        // One run of veils a frame is drawn as one picture; another as it is.
        if (!veiled && from == 0 && VeilPicture::run(frame_, i, to, inside) >= i + 2) {
            veiled = true;
            // Quads still waiting in the batch lie under the veils, so they have to be drawn
            // first.
            batch_.flush();
            const size_t next = veils_.draw(frame_, i, to, inside);
            if (next > i) {
                // The loop adds one: with i = 5 and next = 9, i becomes 8 and quad 9 follows.
                i = next - 1;
                continue;
            }
        }
        const Quad& q = frame_[i];
        if (q.cover || !overlaps(q, insideF)) continue;
        if (raster_.out.software)
            raster_.drawClipped(q, insideF);
        else
            batch_.add(q, insideF);
    }
    // Must come before the clip moves to the bars.
    batch_.flush();
    // The bars around it show the cover alone; nothing drawn inside reaches them.
    const SDL_Rect bars[4] = {{0, 0, raster_.out.w, inside.y},
                              {0, inside.y + inside.h, raster_.out.w, raster_.out.h - inside.y - inside.h},
                              {0, inside.y, inside.x, inside.h},
                              {inside.x + inside.w, inside.y, raster_.out.w - inside.x - inside.w, inside.h}};
    // The four bars do not overlap, so a translucent cover blends once per pixel. Output 1000 by
    // 600 with content 800 by 500 at (100, 50) gives 1000 by 50 above and below, 100 by 500 left
    // and right.
    for (const SDL_Rect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        bool set = false;
        for (size_t i = from; i < to; ++i) {
            Quad& q = frame_[i];
            if (!q.cover || !overlaps(q, toF(bar)) || !resolve(q)) continue;
            if (!set) SDL_RenderSetClipRect(raster_.out.renderer, &bar);
            set = true;
            raster_.drawClipped(q, toF(bar));
        }
    }
    SDL_RenderSetClipRect(raster_.out.renderer, nullptr);
}

}  // namespace kal::sdldraw
