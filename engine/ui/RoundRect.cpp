#include "engine/ui/RoundRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace kal::ui {

namespace {
struct Px {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
};

// Signed distance from p to a rounded box spanning [l,t]-[r,b] (negative inside).
float boxDistance(float px, float py, float l, float t, float r, float b, float radius) {
    float cx = (l + r) / 2, cy = (t + b) / 2;
    float hx = (r - l) / 2, hy = (b - t) / 2;
    radius = std::min({radius, hx, hy});
    float qx = std::fabs(px - cx) - (hx - radius), qy = std::fabs(py - cy) - (hy - radius);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

void over(Px& dst, const Color& c, float coverage) {
    float a = c.a * std::clamp(coverage, 0.f, 1.f);
    if (a <= 0) return;
    dst.r = c.r * a + dst.r * (1 - a);
    dst.g = c.g * a + dst.g * (1 - a);
    dst.b = c.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
}

uint32_t pack(const Px& p) {
    if (p.a <= 0) return 0;
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v * 255.f), 0L, 255L)); };
    return byte(p.r / p.a) << 24 | byte(p.g / p.a) << 16 | byte(p.b / p.a) << 8 | byte(p.a);
}
}  // namespace

PixelImage rasterRoundRect(const RoundRectStyle& s, float scale) {
    PixelImage img;
    img.width = std::max(1, static_cast<int>(std::ceil(s.width * scale)));
    img.height = std::max(1, static_cast<int>(std::ceil(s.height * scale)));
    img.pixels.assign(static_cast<size_t>(img.width) * img.height, 0);
    float w = s.width * scale, h = s.height * scale, radius = s.radius * scale;
    float lw = std::max(1.f, s.lineWidth * scale);
    // An inset edge needs one point for its second line: the body sits up and left of it.
    float step = s.edge == Edge::Inset ? scale : 0;
    float bodyR = w - step, bodyB = h - step;
    auto line = [&](float d) { return std::min(d + lw, -d) + 0.5f; };
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            Px out;
            float d = boxDistance(px, py, 0, 0, bodyR, bodyB, radius);
            over(out, s.fill, 0.5f - d);
            if (s.edge == Edge::Plain) {
                over(out, s.stroke, line(d));
            } else if (s.edge == Edge::Inset) {
                over(out, s.light, line(boxDistance(px, py, step, step, w, h, radius)));
                over(out, s.dark, line(d));
            }
            img.pixels[static_cast<size_t>(y) * img.width + x] = pack(out);
        }
    }
    return img;
}

// Rasterised when first drawn: most boxes of the setup pages wait unseen for a while.
RoundRect::RoundRect(Engine& engine, RoundRectStyle style) : engine_(engine), style_(style) { anchorX = anchorY = 0; }

RoundRect::~RoundRect() {
    if (texture_) engine_.platform().releaseTexture(texture_);
}

void RoundRect::setStyle(const RoundRectStyle& s) {
    if (s == style_) return;
    style_ = s;
    renderedScale_ = 0;  // rasterised again when next drawn
}

void RoundRect::setSize(float w, float h) {
    RoundRectStyle s = style_;
    s.width = w;
    s.height = h;
    setStyle(s);
}

void RoundRect::refresh() const {
    if (texture_) engine_.platform().releaseTexture(texture_);
    texture_ = {};
    renderedScale_ = engine_.platform().pixelScale();
    if (style_.width <= 0 || style_.height <= 0) return;
    bool anything = style_.fill.a > 0 || style_.edge != Edge::None;
    if (!anything) return;
    texture_ = engine_.platform().createTexture(rasterRoundRect(style_, renderedScale_));
}

void RoundRect::drawSelf(Renderer& r, const Affine& world, float a) const {
    Vec2 c[4] = {world.apply({0, 0}), world.apply({style_.width, 0}), world.apply({style_.width, style_.height}),
                 world.apply({0, style_.height})};
    // Nothing outside the content area is drawn: a box on a page off to the side waits.
    Rect on = world.mapRect(localBounds());
    if (on.right <= 0 || on.bottom <= 0 || on.left >= Engine::kWidth || on.top >= Engine::kHeight) return;
    if (renderedScale_ != engine_.platform().pixelScale()) refresh();
    if (!texture_) return;
    Color t = tint;
    t.a *= a;
    r.drawQuad(texture_, {0, 0, texture_.width, texture_.height}, c, t);
}

}  // namespace kal::ui
