/*
 * Shrinks pictures by averaging: each output pixel is the mean of the input area it covers, with
 * colours weighted by alpha so that transparent texels do not tint the edges. shrinkRows works on
 * a range of output rows and hands small whole-number ratios to shrinkWhole; for other ratios it
 * takes the share of each texel from taps. shrinkPixels sets up the buffers and runs it over a
 * whole picture. Both ways write red in the top byte, then green, blue and alpha, whatever the
 * input's channel order.
 */
#include "engine/Shrink.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kal {

namespace {

// For each output index along one axis: the input indices it covers and how much of each.
struct Tap {
    int first = 0;
    // weights[k] belongs to input index first + k.
    std::vector<float> weights;
};

// With 5 inputs, 2 outputs and a ratio of 2.5, output 0 starts at 0 with weights 1, 1, 0.5 and
// output 1 starts at 2 with weights 0.5, 1, 1: the middle texel is shared. Capping `hi` at inSize
// keeps the last output from reaching past the input.
std::vector<Tap> taps(int inSize, int outSize, double ratio) {
    std::vector<Tap> out(static_cast<size_t>(outSize));
    for (int o = 0; o < outSize; ++o) {
        const double lo = o * ratio, hi = std::min<double>(inSize, (o + 1) * ratio);
        Tap& t = out[static_cast<size_t>(o)];
        t.first = static_cast<int>(std::floor(lo));
        for (int i = t.first; i < hi; ++i) t.weights.push_back(static_cast<float>(std::min<double>(i + 1, hi) - std::max<double>(i, lo)));
    }
    return out;
}

// Rounds to the nearest whole number, then clamps, since float sums can land slightly above 255.
uint32_t channel(float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); }

const uint32_t* rowOf(const PixelRows& in, int y) {
    // The pitch is in bytes, so the step is made on a byte pointer. Widening y first keeps the
    // product from overflowing an int in a large picture.
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(in.data) + static_cast<std::ptrdiff_t>(y) * in.pitch);
}

// A whole number of texels to a pixel: every weight is one, so every sum is a whole number
// below 2^24, which floats hold exactly however they are added; the result is the general
// way's to the bit, a few times sooner.
void shrinkWhole(const PixelRows& in, int n, uint32_t* out, int outPitch, int firstRow, int endRow) {
    const int outW = shrunkSide(in.width, n, 1);
    endRow = std::min(endRow, shrunkSide(in.height, n, 1));
    for (int oy = firstRow; oy < endRow; ++oy) {
        // The last block may be cut short: 10 rows at n = 4 give 3 output rows, the last covering
        // only 2.
        const int y0 = oy * n, y1 = std::min(in.height, y0 + n);
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<std::ptrdiff_t>(oy) * outPitch);
        for (int ox = 0; ox < outW; ++ox) {
            const int x0 = ox * n, x1 = std::min(in.width, x0 + n);
            uint32_t r = 0, g = 0, b = 0, a = 0;
            for (int y = y0; y < y1; ++y) {
                const uint32_t* row = rowOf(in, y);
                for (int x = x0; x < x1; ++x) {
                    const uint32_t p = row[x], alpha = (p >> in.a) & 0xff;
                    r += ((p >> in.r) & 0xff) * alpha;
                    g += ((p >> in.g) & 0xff) * alpha;
                    b += ((p >> in.b) & 0xff) * alpha;
                    a += alpha;
                }
            }
            uint32_t px = 0;
            // A block with no alpha at all stays 0, which also avoids dividing by zero.
            if (a > 0) {
                const float fa = static_cast<float>(a);
                const float area = static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0);
                // Dividing by the alpha sum undoes the weighting, while alpha itself is averaged
                // over the whole block. One opaque red texel among four, the rest clear, gives red
                // 65025 / 255 = 255 and alpha 255 / 4, rounded to 64.
                px = channel(static_cast<float>(r) / fa) << 24 | channel(static_cast<float>(g) / fa) << 16 |
                     channel(static_cast<float>(b) / fa) << 8 | channel(fa / area);
            }
            dst[ox] = px;
        }
    }
}

}  // namespace

int shrunkSide(int size, int from, int to) {
    const double ratio = static_cast<double>(from) / to;
    // Rounds up so that a partly covered last pixel is kept: 7 texels at 2 to 1 make 4. The small
    // subtraction stops a quotient a hair above a whole number from adding an extra pixel.
    return static_cast<int>(std::ceil(size / ratio - 1e-9));
}

// `out` points at row 0 of the whole result, not at firstRow, and outPitch is in bytes. Only rows
// from firstRow up to endRow are written, so separate ranges can be done in separate calls. When
// there is nothing to shrink, `out` is left untouched.
void shrinkRows(const PixelRows& in, int from, int to, uint32_t* out, int outPitch, int firstRow, int endRow) {
    if (to <= 0 || from <= to || in.width <= 0 || in.height <= 0) return;
    // The limit of 16 keeps shrinkWhole's sums exact: 16 * 16 * 255 * 255 is 16,646,400, just
    // under 2^24, and 17 would go over.
    if (from % to == 0 && from / to <= 16) {
        shrinkWhole(in, from / to, out, outPitch, firstRow, endRow);
        return;
    }
    const double ratio = static_cast<double>(from) / to;
    const int outW = shrunkSide(in.width, from, to), outH = shrunkSide(in.height, from, to);
    endRow = std::min(endRow, outH);
    const auto xs = taps(in.width, outW, ratio);
    const auto ys = taps(in.height, outH, ratio);
    // premultiplied r, g, b and a of one output row, summed over the input rows it covers
    std::vector<float> acc(static_cast<size_t>(outW) * 4);
    for (int oy = firstRow; oy < endRow; ++oy) {
        std::fill(acc.begin(), acc.end(), 0.f);
        const Tap& ty = ys[static_cast<size_t>(oy)];
        float area = 0;
        for (size_t k = 0; k < ty.weights.size(); ++k) {
            const uint32_t* row = rowOf(in, ty.first + static_cast<int>(k));
            for (int ox = 0; ox < outW; ++ox) {
                const Tap& tx = xs[static_cast<size_t>(ox)];
                float* a = &acc[static_cast<size_t>(ox) * 4];
                for (size_t j = 0; j < tx.weights.size(); ++j) {
                    const uint32_t p = row[tx.first + static_cast<int>(j)];
                    // The share of the texel's area inside this output pixel: half its width and
                    // half its height make a quarter.
                    const float w = tx.weights[j] * ty.weights[k];
                    const float alpha = static_cast<float>((p >> in.a) & 0xff) * w;
                    a[0] += static_cast<float>((p >> in.r) & 0xff) * alpha;
                    a[1] += static_cast<float>((p >> in.g) & 0xff) * alpha;
                    a[2] += static_cast<float>((p >> in.b) & 0xff) * alpha;
                    a[3] += alpha;
                }
            }
            area += ty.weights[k];
        }
        uint32_t* dst = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + static_cast<std::ptrdiff_t>(oy) * outPitch);
        for (int ox = 0; ox < outW; ++ox) {
            const Tap& tx = xs[static_cast<size_t>(ox)];
            float cover = 0;
            for (float w : tx.weights) cover += w;
            const float* a = &acc[static_cast<size_t>(ox) * 4];
            uint32_t px = 0;
            if (a[3] > 0)
                px = channel(a[0] / a[3]) << 24 | channel(a[1] / a[3]) << 16 | channel(a[2] / a[3]) << 8 |
                     channel(a[3] / (cover * area));
            dst[ox] = px;
        }
    }
}

PixelImage shrinkPixels(const PixelImage& in, int from, int to) {
    // Hands back the picture as it is when there is nothing to shrink, since shrinkRows would
    // leave the output blank.
    if (to <= 0 || from <= to || in.width <= 0 || in.height <= 0) return in;
    PixelImage out;
    out.width = shrunkSide(in.width, from, to);
    out.height = shrunkSide(in.height, from, to);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    const PixelRows rows{in.pixels.data(), in.width, in.height, in.width * 4};
    shrinkRows(rows, from, to, out.pixels.data(), out.width * 4, 0, out.height);
    return out;
}

}  // namespace kal
