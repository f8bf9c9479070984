#include "engine/sdl/Pictures.h"

#include <algorithm>
#include <cmath>

namespace kal::sdldraw {

size_t StillPicture::keep(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& inside) {
    // How far this frame repeats the last one, from the opaque picture on.
    size_t m = 0;
    while (m < last_.size() && start + m < to && same(frame[start + m], last_[m])) ++m;
    steady_ = m == lastMatch_ ? steady_ + 1 : 0;
    lastMatch_ = m;
    // Both lists hold part of a frame at most, so they take the frame's room whenever it
    // grows, rather than a little more on every frame that draws a quad more.
    if (last_.capacity() < frame.capacity()) last_.reserve(frame.capacity());
    if (shown_.capacity() < frame.capacity()) shown_.reserve(frame.capacity());
    last_.assign(frame.begin() + static_cast<long>(start), frame.begin() + static_cast<long>(to));
    bool valid = count_ > 0 && start + count_ <= to;
    for (size_t i = 0; valid && i < count_; ++i) valid = same(frame[start + i], shown_[i]);
    // Rebuilt when it no longer matches, or when more has held still for a few frames.
    if ((!valid || m > count_) && m >= 2 && steady_ >= 2) {
        if (!texture_ || w_ != r_.out.w || h_ != r_.out.h) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(r_.out.renderer, r_.out.pictureFormat(), SDL_TEXTUREACCESS_TARGET, r_.out.w,
                                         r_.out.h);
            w_ = r_.out.w;
            h_ = r_.out.h;
        }
        if (texture_ && SDL_SetRenderTarget(r_.out.renderer, texture_) == 0) {
            SDL_RenderSetClipRect(r_.out.renderer, &inside);
            const SDL_FRect insideF = toF(inside);
            for (size_t i = start; i < start + m; ++i)
                if (!frame[i].cover && overlaps(frame[i], insideF)) r_.drawClipped(frame[i], insideF);
            SDL_SetRenderTarget(r_.out.renderer, nullptr);
            SDL_RenderSetClipRect(r_.out.renderer, &inside);
            shown_.assign(frame.begin() + static_cast<long>(start), frame.begin() + static_cast<long>(start + m));
            count_ = m;
            valid = true;
            ++made_;
        }
    }
    if (!valid || !texture_) return start;
    return start + count_;
}

void StillPicture::copy(const SDL_Rect& r) {
    // The picture starts opaque, so the copy replaces what it covers exactly.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_.out.renderer, texture_, &r, &r);
    ++r_.stats.drawn;
    r_.stats.pixels += static_cast<double>(r.w) * r.h;
}

size_t StillPicture::draw(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& inside) {
    const size_t next = keep(frame, start, to, inside);
    if (next > start) copy(inside);
    return next;
}

void StillPicture::drop() {
    count_ = 0;
    last_.clear();
    steady_ = 0;
}

void StillPicture::release() {
    drop();
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

bool CurtainPicture::run(const std::vector<Quad>& frame, size_t from, size_t to, const SDL_Rect& inside, size_t& begin,
                         size_t& end, SDL_Rect& rect) {
    begin = from;
    while (begin < to && !frame[begin].curtain) ++begin;
    if (begin == from || begin == to) return false;
    SDL_Rect box{0, 0, 0, 0};
    long long area = 0;
    for (end = begin; end < to && frame[end].curtain; ++end) {
        const Quad& q = frame[end];
        if (q.cover || !upright(q)) return false;
        const SDL_Rect r = pixelRect(q);
        SDL_Rect shown, both;
        if (!SDL_IntersectRect(&r, &inside, &shown)) continue;  // parked outside
        for (size_t k = begin; k < end; ++k) {
            const SDL_Rect other = pixelRect(frame[k]);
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

bool CurtainPicture::keep(const std::vector<Quad>& frame, size_t start, size_t behind, StillPicture* still,
                          size_t begin, size_t end, const SDL_Rect& rect, const SDL_Rect& inside) {
    steady_ = holds(frame, begin, end, last_) ? steady_ + 1 : 0;
    last_.assign(frame.begin() + static_cast<long>(begin), frame.begin() + static_cast<long>(end));
    valid_ =
        valid_ && holds(frame, begin, end, shown_) && SDL_RectEquals(&rect, &rect_) && w_ == r_.out.w && h_ == r_.out.h;
    // Made once they have hung still for two frames; what moves behind them from then on
    // is not drawn again until they move.
    if (valid_ || steady_ < 2) return valid_;
    if (!picture_ || w_ != r_.out.w || h_ != r_.out.h) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ =
            SDL_CreateTexture(r_.out.renderer, r_.out.pictureFormat(), SDL_TEXTUREACCESS_TARGET, r_.out.w, r_.out.h);
        w_ = r_.out.w;
        h_ = r_.out.h;
    }
    if (!picture_ || SDL_SetRenderTarget(r_.out.renderer, picture_) != 0) return false;
    // Drawn as a frame is, clipped to the content (a clip rectangle cutting a scaled copy
    // moves its texels on the software renderer), though only the rectangle is kept.
    SDL_RenderSetClipRect(r_.out.renderer, &inside);
    const SDL_FRect insideF = toF(inside), rectF = toF(rect);
    // Behind everything the output is black, as it is cleared each frame.
    SDL_SetRenderDrawColor(r_.out.renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(r_.out.renderer, &inside);
    if (still) still->copy(inside);
    for (size_t i = still ? behind : start; i < end; ++i)
        if (!frame[i].cover && overlaps(frame[i], rectF)) r_.drawClipped(frame[i], insideF);
    SDL_SetRenderTarget(r_.out.renderer, nullptr);
    shown_.assign(frame.begin() + static_cast<long>(begin), frame.begin() + static_cast<long>(end));
    rect_ = rect;
    valid_ = true;
    ++made_;
    return true;
}

void CurtainPicture::drawAround(const std::vector<Quad>& frame, size_t behind, StillPicture* still, size_t begin,
                                const SDL_Rect& rect, const SDL_Rect& in, Batch& batch) {
    const SDL_Rect bands[4] = {{in.x, in.y, in.w, rect.y - in.y},
                               {in.x, rect.y + rect.h, in.w, in.y + in.h - (rect.y + rect.h)},
                               {in.x, rect.y, rect.x - in.x, rect.h},
                               {rect.x + rect.w, rect.y, in.x + in.w - (rect.x + rect.w), rect.h}};
    auto shows = [](const SDL_Rect& band) { return band.w > 0 && band.h > 0; };
    if (still)
        for (const SDL_Rect& band : bands)
            if (shows(band)) {
                SDL_RenderSetClipRect(r_.out.renderer, &band);
                still->copy(band);
            }
    if (!r_.out.software) {
        for (const SDL_Rect& band : bands) {
            if (!shows(band)) continue;
            SDL_RenderSetClipRect(r_.out.renderer, &band);
            const SDL_FRect bandF = toF(band);
            for (size_t i = behind; i < begin; ++i)
                if (!frame[i].cover && overlaps(frame[i], bandF)) batch.add(frame[i], bandF);
            batch.flush();
        }
        return;
    }
    const SDL_FRect inF = toF(in);
    for (size_t i = behind; i < begin; ++i) {
        const Quad& q = frame[i];
        if (q.cover) continue;
        // SDL's software renderer moves a scaled copy's texels where a clip rectangle cuts it:
        // one reaching behind the curtains is drawn whole, and their picture covers the rest.
        Quad u;
        if (!q.plain && r_.asUpright(q, u)) {
            const SDL_Rect dst = pixelRect(u);
            SDL_Rect behindCurtains;
            if ((dst.w != u.src.w || dst.h != u.src.h) && SDL_IntersectRect(&dst, &rect, &behindCurtains) &&
                !SDL_RectEquals(&dst, &behindCurtains)) {
                SDL_RenderSetClipRect(r_.out.renderer, &in);
                r_.drawClipped(q, inF);
                continue;
            }
        }
        for (const SDL_Rect& band : bands) {
            const SDL_FRect bandF = toF(band);
            if (!shows(band) || !overlaps(q, bandF)) continue;
            SDL_RenderSetClipRect(r_.out.renderer, &band);
            r_.drawClipped(q, bandF);
        }
    }
}

void CurtainPicture::draw(const SDL_Rect& rect) {
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_.out.renderer, picture_, &rect, &rect);
    ++r_.stats.drawn;
    ++r_.stats.curtains;
    r_.stats.pixels += static_cast<double>(rect.w) * rect.h;
}

void CurtainPicture::drop() {
    valid_ = false;
    steady_ = 0;
    last_.clear();
}

void CurtainPicture::release() {
    drop();
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ = nullptr;
}

size_t VeilPicture::run(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& content) {
    const SDL_Rect& c = content;
    size_t end = start;
    for (; end < to && end < start + 2; ++end) {
        const Quad& q = frame[end];
        if (q.cover || q.color.a == 255 || q.plain || !q.opaque || !upright(q)) break;
        SDL_Rect r = pixelRect(q);
        if (r.x > c.x || r.y > c.y || r.x + r.w < c.x + c.w || r.y + r.h < c.y + c.h) break;
    }
    return end;
}

bool VeilPicture::compose(const std::vector<Quad>& frame, size_t start, size_t end, const SDL_Rect& inside) {
    Uint32 format = 0, second = 0, had = 0;
    SDL_QueryTexture(frame[start].texture, &format, nullptr, nullptr, nullptr);
    SDL_QueryTexture(frame[start + 1].texture, &second, nullptr, nullptr, nullptr);
    if (format != second || SDL_BYTESPERPIXEL(format) != 4 || !SDL_ISPIXELFORMAT_ALPHA(format)) return false;
    // SDL's software renderer blends a picture at an alpha a score of times faster when it
    // is laid out as the output is, with no alpha of its own; elsewhere it is of the veils'
    // own format. Either way its colours are chosen for the way it blends.
    const Uint32 opaque = r_.out.software ? opaqueFormatOf(r_.out.format) : 0;
    const Uint32 pictureFormat = opaque ? opaque : format;
    if (picture_) SDL_QueryTexture(picture_, &had, nullptr, nullptr, nullptr);
    if (!target_ || !picture_ || w_ != r_.out.w || h_ != r_.out.h || had != pictureFormat) {
        if (target_) SDL_DestroyTexture(target_);
        if (picture_) SDL_DestroyTexture(picture_);
        target_ = SDL_CreateTexture(r_.out.renderer, r_.out.format, SDL_TEXTUREACCESS_TARGET, r_.out.w, r_.out.h);
        picture_ = SDL_CreateTexture(r_.out.renderer, pictureFormat, SDL_TEXTUREACCESS_STATIC, r_.out.w, r_.out.h);
        w_ = r_.out.w;
        h_ = r_.out.h;
        if (!target_ || !picture_) return false;
        SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_BLEND);
    }
    const size_t n = static_cast<size_t>(inside.w) * inside.h, count = end - start;
    read_.resize(n * count);
    if (SDL_SetRenderTarget(r_.out.renderer, target_) != 0) return false;
    const Stats kept = r_.stats;
    bool ok = true;
    // Each veil alone and unblended: what is read back is the colour it blends with.
    for (size_t k = 0; k < count && ok; ++k) {
        Quad solid = frame[start + k];
        solid.color.a = 255;
        SDL_RenderSetClipRect(r_.out.renderer, &inside);
        SDL_SetTextureBlendMode(solid.texture, SDL_BLENDMODE_NONE);
        r_.drawClipped(solid, toF(inside));
        SDL_SetTextureBlendMode(solid.texture, SDL_BLENDMODE_BLEND);
        ok = SDL_RenderReadPixels(r_.out.renderer, &inside, SDL_PIXELFORMAT_RGBA8888, read_.data() + k * n,
                                  inside.w * 4) == 0;
    }
    r_.stats = kept;
    SDL_SetRenderTarget(r_.out.renderer, nullptr);
    SDL_RenderSetClipRect(r_.out.renderer, &inside);
    if (!ok) return false;
    // Over a level d the two veils leave about mix + d * (1 - alpha), as one veil of that
    // alpha and of colour mix / alpha would; the renderer rounds each blend its own way, so
    // the colour is the one whose blend comes closest to the two, for every d.
    const int a1 = frame[start].color.a, a2 = frame[start + 1].color.a;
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
                const int c1 = (read_[p] >> shift) & 0xff, c2 = (read_[n + p] >> shift) & 0xff;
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
    alpha_ = static_cast<Uint8>(chosen);
    for (size_t p = 0; p < n; ++p) {
        const uint32_t one = read_[p], two = read_[n + p];
        uint32_t out = 0xff;  // opaque: the picture's alpha is its alpha mod, as the veils' was
        for (int c = 0; c < 3; ++c) {
            const int shift = 24 - 8 * c;
            out |= static_cast<uint32_t>(best[((one >> shift) & 0xff) * 256 + ((two >> shift) & 0xff)]) << shift;
        }
        read_[p] = out;
    }
    const bool updated = SDL_ConvertPixels(inside.w, inside.h, SDL_PIXELFORMAT_RGBA8888, read_.data(), inside.w * 4,
                                           pictureFormat, read_.data() + n, inside.w * 4) == 0 &&
                         SDL_UpdateTexture(picture_, &inside, read_.data() + n, inside.w * 4) == 0;
    std::vector<uint32_t>().swap(read_);  // a few megabytes, needed again only when the veils change
    return updated;
}

const std::vector<uint8_t>* VeilPicture::blendTable(int alpha, Uint32 format) {
    for (const Blend& b : blends_)
        if (b.alpha == alpha && b.format == format) return &b.level;
    // Every colour over every level, drawn and read back: rows of colour s over columns d,
    // from textures of that format into the output's.
    SDL_Texture* rows = SDL_CreateTexture(r_.out.renderer, format, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_Texture* columns = SDL_CreateTexture(r_.out.renderer, format, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_Texture* target = SDL_CreateTexture(r_.out.renderer, r_.out.format, SDL_TEXTUREACCESS_TARGET, 256, 256);
    std::vector<uint32_t> px(65536), converted(65536);
    auto fill = [&](SDL_Texture* t, int shift) {
        for (uint32_t i = 0; i < 65536; ++i) px[i] = ((i >> shift) & 0xff) * 0x01010100u | 0xffu;
        return SDL_ConvertPixels(256, 256, SDL_PIXELFORMAT_RGBA8888, px.data(), 1024, format, converted.data(), 1024) ==
                   0 &&
               SDL_UpdateTexture(t, nullptr, converted.data(), 1024) == 0;
    };
    bool ok = rows && columns && target && fill(rows, 8) && fill(columns, 0);
    if (ok) {
        SDL_SetTextureBlendMode(columns, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(rows, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(rows, static_cast<Uint8>(alpha));
        ok = SDL_SetRenderTarget(r_.out.renderer, target) == 0;
    }
    if (ok) {
        SDL_RenderSetClipRect(r_.out.renderer, nullptr);
        SDL_RenderCopy(r_.out.renderer, columns, nullptr, nullptr);
        SDL_RenderCopy(r_.out.renderer, rows, nullptr, nullptr);
        ok = SDL_RenderReadPixels(r_.out.renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), 1024) == 0;
        SDL_SetRenderTarget(r_.out.renderer, nullptr);
    }
    for (SDL_Texture* t : {rows, columns, target})
        if (t) SDL_DestroyTexture(t);
    if (!ok) return nullptr;
    std::vector<uint8_t> level(65536);
    for (size_t i = 0; i < 65536; ++i) level[i] = static_cast<uint8_t>(px[i] >> 24);
    blends_.push_back({alpha, format, std::move(level)});
    return &blends_.back().level;
}

size_t VeilPicture::draw(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& inside) {
    const size_t end = run(frame, start, to, inside);
    if (holds(frame, start, end, last_)) {
        ++steady_;
    } else {
        steady_ = 0;
        last_.assign(frame.begin() + static_cast<long>(start), frame.begin() + static_cast<long>(end));
    }
    bool valid = !shown_.empty() && holds(frame, start, end, shown_);
    // Made once they have held still for a few frames: a fading veil is drawn as it is.
    if (!valid && steady_ >= 2 && !failed_) {
        valid = compose(frame, start, end, inside);
        failed_ = !valid;
        shown_.clear();
        if (valid) ++made_;
        if (valid) shown_.assign(frame.begin() + static_cast<long>(start), frame.begin() + static_cast<long>(end));
    }
    if (!valid) return start;
    SDL_SetTextureColorMod(picture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture_, alpha_);
    SDL_RenderCopy(r_.out.renderer, picture_, &inside, &inside);
    ++r_.stats.drawn;
    ++r_.stats.veils;
    r_.stats.pixels += static_cast<double>(inside.w) * inside.h;
    return end;
}

void VeilPicture::drop() {
    shown_.clear();
    last_.clear();
    steady_ = 0;
    failed_ = false;
}

void VeilPicture::release() {
    drop();
    if (target_) SDL_DestroyTexture(target_);
    if (picture_) SDL_DestroyTexture(picture_);
    target_ = picture_ = nullptr;
}

}  // namespace kal::sdldraw
