#include "engine/sdl/TurnedQuad.h"

#include <algorithm>
#include <cmath>

namespace kal::sdldraw {

namespace {

// x * y / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Where along a row the parallelogram's coordinate f(x) = f0 + df * x stays in [0, 1):
// narrows [lo, hi) (pixel centres x + 0.5) to it.
void narrow(double f0, double df, double& lo, double& hi) {
    if (df == 0) {
        if (f0 < 0 || f0 >= 1) hi = lo;
        return;
    }
    double a = (0 - f0) / df, b = (1 - f0) / df;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

}  // namespace

int alphaShift(const SDL_PixelFormat& f) {
    if (f.Amask) return f.Ashift;
    return 48 - f.Rshift - f.Gshift - f.Bshift;  // the byte no colour uses
}

void toLayout(const std::vector<uint32_t>& rgba, const SDL_PixelFormat& f, std::vector<uint32_t>& out) {
    const int rs = f.Rshift, gs = f.Gshift, bs = f.Bshift, as = alphaShift(f);
    out.resize(rgba.size());
    for (size_t i = 0; i < rgba.size(); ++i) {
        const uint32_t p = rgba[i];
        out[i] = ((p >> 24) << rs) | (((p >> 16) & 0xff) << gs) | (((p >> 8) & 0xff) << bs) | ((p & 0xff) << as);
    }
}

long long drawTurnedQuad(const Texels* texels, const SDL_Rect& src, const SDL_FPoint corners[4], SDL_Color tint,
                         const SDL_Rect& clip, const PixelTarget& target) {
    if (!target.pixels || !target.format || tint.a == 0) return 0;
    if (texels && (src.w <= 0 || src.h <= 0 || texels->px.empty())) return 0;
    if (texels && texels->format != target.format->format) return -1;
    // Output point P = p0 + s * e1 + t * e2, for s and t in [0, 1).
    const double x0 = corners[0].x, y0 = corners[0].y;
    const double e1x = corners[1].x - x0, e1y = corners[1].y - y0;
    const double e2x = corners[3].x - x0, e2y = corners[3].y - y0;
    const double det = e1x * e2y - e1y * e2x;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return 0;
    // s and t at a point, and their steps along a row.
    const double dsdx = e2y / det, dtdx = -e1y / det;
    // A quad thinner than a pixel by far steps through its picture faster than the fixed
    // point can count: it shows nothing anyway.
    if (std::fabs(dsdx * src.w) > 1e9 || std::fabs(dtdx * src.h) > 1e9) return 0;
    SDL_Rect box;
    {
        // Far outside any output, a corner is held at a distance that still fits an int.
        auto held = [](float v) { return std::clamp(v, -1e7f, 1e7f); };
        float left = held(corners[0].x), right = left, top = held(corners[0].y), bottom = top;
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, held(corners[i].x));
            right = std::max(right, held(corners[i].x));
            top = std::min(top, held(corners[i].y));
            bottom = std::max(bottom, held(corners[i].y));
        }
        const SDL_Rect bounds{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                              static_cast<int>(std::ceil(right)) - static_cast<int>(std::floor(left)) + 1,
                              static_cast<int>(std::ceil(bottom)) - static_cast<int>(std::floor(top)) + 1};
        SDL_Rect c;
        if (!SDL_IntersectRect(&bounds, &clip, &c) || !SDL_IntersectRect(&c, &target.area, &box)) return 0;
    }
    const SDL_PixelFormat& f = *target.format;
    const int as = alphaShift(f);
    const uint32_t alphaByte = 0xffu << as;
    const uint32_t ta = tint.a;
    // A tint other than white multiplies each texel's colour: the slower way.
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    uint32_t box1 = 0;  // a plain box's colour in the target's layout
    if (!texels)
        box1 = (uint32_t{tint.r} << f.Rshift) | (uint32_t{tint.g} << f.Gshift) | (uint32_t{tint.b} << f.Bshift);
    const uint32_t* px = texels ? texels->px.data() : nullptr;
    const int stride = texels ? texels->w : 0;
    const int u0 = src.x, u1 = src.x + src.w - 1, v0 = src.y, v1 = src.y + src.h - 1;
    const int rs = f.Rshift, gs = f.Gshift, bs = f.Bshift;
    constexpr double kOne = 65536.0;  // texel coordinates in 16.16 fixed point
    long long written = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        const double cy = y + 0.5 - y0;
        // s and t at the centre of the row's pixel 0.
        const double cx0 = 0.5 - x0;
        const double s0 = (cx0 * e2y - cy * e2x) / det, t0 = (e1x * cy - e1y * cx0) / det;
        double lo = box.x, hi = box.x + box.w;
        narrow(s0, dsdx, lo, hi);
        narrow(t0, dtdx, lo, hi);
        // The pixels x with lo <= x < hi (s and t are taken at their centres).
        const int xa = std::max(box.x, static_cast<int>(std::ceil(lo)));
        const int xb = std::min(box.x + box.w, static_cast<int>(std::ceil(hi)));
        if (xa >= xb) continue;
        uint32_t* row = target.pixels + static_cast<ptrdiff_t>(y - target.area.y) * target.pitch - target.area.x;
        long long u = std::llround((src.x + (s0 + dsdx * xa) * src.w) * kOne);
        long long v = std::llround((src.y + (t0 + dtdx * xa) * src.h) * kOne);
        const long long du = std::llround(dsdx * src.w * kOne), dv = std::llround(dtdx * src.h * kOne);
        long long rowWritten = 0;
        for (int x = xa; x < xb; ++x, u += du, v += dv) {
            uint32_t c = box1, a = ta;
            if (px) {
                const int tu = std::clamp(static_cast<int>(u >> 16), u0, u1);
                const int tv = std::clamp(static_cast<int>(v >> 16), v0, v1);
                c = px[static_cast<ptrdiff_t>(tv) * stride + tu];
                a = mul255((c >> as) & 0xff, ta);
                if (a == 0) continue;
                if (tinted)
                    c = (mul255((c >> rs) & 0xff, tint.r) << rs) | (mul255((c >> gs) & 0xff, tint.g) << gs) |
                        (mul255((c >> bs) & 0xff, tint.b) << bs);
            }
            // Each byte blended as s * a + d * (255 - a), over 255, two bytes at a time; the
            // alpha byte as a source of 255, so that it ends a + d * (1 - a).
            const uint32_t s1 = c | alphaByte, d = row[x], keep = 255 - a;
            uint32_t even = (s1 & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * keep + 0x00800080u;
            uint32_t odd = ((s1 >> 8) & 0x00ff00ffu) * a + ((d >> 8) & 0x00ff00ffu) * keep + 0x00800080u;
            even = ((even + ((even >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
            odd = (odd + ((odd >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
            row[x] = even | odd;
            ++rowWritten;
        }
        written += rowWritten;
    }
    return written;
}

}  // namespace kal::sdldraw
