#include "engine/Shrink.h"

#include <algorithm>
#include <cmath>

namespace kal {

namespace {

// For each output index along one axis: the input indices it covers and how much of each.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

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

}  // namespace

PixelImage shrinkPixels(const PixelImage& in, int from, int to) {
    if (to <= 0 || from <= to || in.width <= 0 || in.height <= 0) return in;
    const double ratio = static_cast<double>(from) / to;
    PixelImage out;
    out.width = static_cast<int>(std::ceil(in.width / ratio - 1e-9));
    out.height = static_cast<int>(std::ceil(in.height / ratio - 1e-9));
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    const auto xs = taps(in.width, out.width, ratio);
    const auto ys = taps(in.height, out.height, ratio);
    // premultiplied r, g, b and a of one output row, summed over the input rows it covers
    std::vector<float> acc(static_cast<size_t>(out.width) * 4);
    for (int oy = 0; oy < out.height; ++oy) {
        std::fill(acc.begin(), acc.end(), 0.f);
        const Tap& ty = ys[static_cast<size_t>(oy)];
        float area = 0;
        for (size_t k = 0; k < ty.weights.size(); ++k) {
            const uint32_t* row = in.pixels.data() + static_cast<size_t>(ty.first + static_cast<int>(k)) * in.width;
            for (int ox = 0; ox < out.width; ++ox) {
                const Tap& tx = xs[static_cast<size_t>(ox)];
                float* a = &acc[static_cast<size_t>(ox) * 4];
                for (size_t j = 0; j < tx.weights.size(); ++j) {
                    const uint32_t p = row[tx.first + static_cast<int>(j)];
                    const float w = tx.weights[j] * ty.weights[k];
                    const float alpha = static_cast<float>(p & 0xff) * w;
                    a[0] += static_cast<float>(p >> 24) * alpha;
                    a[1] += static_cast<float>((p >> 16) & 0xff) * alpha;
                    a[2] += static_cast<float>((p >> 8) & 0xff) * alpha;
                    a[3] += alpha;
                }
            }
            area += ty.weights[k];
        }
        for (int ox = 0; ox < out.width; ++ox) {
            const Tap& tx = xs[static_cast<size_t>(ox)];
            float cover = 0;
            for (float w : tx.weights) cover += w;
            const float* a = &acc[static_cast<size_t>(ox) * 4];
            uint32_t px = 0;
            if (a[3] > 0) {
                auto channel = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
                px = channel(a[0] / a[3]) << 24 | channel(a[1] / a[3]) << 16 | channel(a[2] / a[3]) << 8 |
                     channel(a[3] / (cover * area));
            }
            out.pixels[static_cast<size_t>(oy) * out.width + ox] = px;
        }
    }
    return out;
}

}  // namespace kal
