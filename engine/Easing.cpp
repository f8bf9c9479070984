/*
 * Maps a tween's progress from 0 to 1 onto an eased fraction, and gives each curve its name as
 * text.
 */
#include "engine/Easing.h"

#include <cmath>

namespace kal {

namespace {
constexpr float kPi = 3.14159265358979f;

// Four arcs of the same parabola, each shifted to its own centre and raised so that they meet at
// 1. For p = 0.5 the second applies: p becomes about -0.045, and the result is 0.0156 + 0.75,
// about 0.766.
float outBounce(float p) {
    const float n = 7.5625f, d = 2.75f;
    if (p < 1 / d) return n * p * p;
    if (p < 2 / d) { p -= 1.5f / d; return n * p * p + 0.75f; }
    if (p < 2.5f / d) { p -= 2.25f / d; return n * p * p + 0.9375f; }
    p -= 2.625f / d;
    return n * p * p + 0.984375f;
}
}  // namespace

float ease(Easing e, float p) {
    if (p <= 0) return 0;
    // Pins the end exactly: OutExpo's formula alone would stop at 1 - 1/1024.
    if (p >= 1) return 1;
    switch (e) {
        case Easing::Linear: return p;
        case Easing::InQuad: return p * p;
        case Easing::OutQuad: return p * (2 - p);
        case Easing::OutExpo: return 1 - std::pow(2.f, -10 * p);
        case Easing::OutElastic:
            return std::pow(2.f, -10 * p) * std::sin((p * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Easing::OutBounce: return outBounce(p);
    }
    return p;
}

std::string_view easingName(Easing e) {
    switch (e) {
        case Easing::Linear: return "linear";
        case Easing::InQuad: return "inQuad";
        case Easing::OutQuad: return "outQuad";
        case Easing::OutExpo: return "outExpo";
        case Easing::OutElastic: return "outElastic";
        case Easing::OutBounce: return "outBounce";
    }
    return "?";
}

}  // namespace kal
