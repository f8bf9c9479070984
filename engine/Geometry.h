/*
 * Small value types for points, colours, rectangles and 2D transforms. Affine maps are built by
 * trs(), chained with *, undone by inverse() and applied to rectangles by mapRect().
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace kal {

struct Vec2 {
    float x = 0, y = 0;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    // Only r, g and b are divided by 255; alpha is already a fraction. Nothing is clamped.
    static Color rgb255(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
    bool operator==(const Color&) const = default;
};

struct Rect {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    // A rectangle of zero width or height is not empty, and contains() includes all four edges.
    bool empty() const { return right < left || bottom < top; }
    bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    // The start value for a union: united() ignores it, whereas a default Rect is the point (0, 0)
    // and would pull the origin in.
    static Rect none() { return {0, 0, -1, -1}; }
};

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this ∘ o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    bool invertible() const { return std::fabs(a * d - b * c) > 1e-12f; }

    Affine inverse() const {
        float det = a * d - b * c;
        // A map that cannot be undone, such as one with a zero scale, gives all zeros, sending
        // every point to (0, 0).
        if (std::fabs(det) <= 1e-12f) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone through the inverted matrix: for scale 2 and tx 10 the inverse has
        // scale 0.5 and tx -5, so 14 goes back to 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // Translation, then rotation (degrees, clockwise on a y-down screen), then scale.
    static Affine trs(float x, float y, float rotationDeg, float sx, float sy) {
        float r = rotationDeg * 3.14159265358979f / 180.f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }

    // Rotation can put any corner at an extreme, so all four are mapped and their upright bounds
    // returned. An empty rectangle does not stay empty.
    Rect mapRect(const Rect& r) const {
        Vec2 p[4] = {apply({r.left, r.top}), apply({r.right, r.top}), apply({r.right, r.bottom}),
                     apply({r.left, r.bottom})};
        Rect out{p[0].x, p[0].y, p[0].x, p[0].y};
        for (auto& q : p) {
            out.left = std::min(out.left, q.x);
            out.top = std::min(out.top, q.y);
            out.right = std::max(out.right, q.x);
            out.bottom = std::max(out.bottom, q.y);
        }
        return out;
    }
};

}  // namespace kal
