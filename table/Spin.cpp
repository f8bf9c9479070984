#include "table/Spin.h"

#include <cmath>

namespace kal::spin {

namespace {
constexpr double kDeg = 180.0 / 3.14159265358979323846;
double acosDeg(double v) { return std::acos(std::fmax(-1.0, std::fmin(1.0, v))) * kDeg; }
}  // namespace

std::optional<double> aimBearing(double ex, double ey) {
    if (ex == kCx && ey == kCy) return std::nullopt;
    if (ex >= kCx && ey <= kCy) {
        double a = ex - kCx, b = kCy - ey;
        return acosDeg(b / std::hypot(a, b));
    }
    if (ex > kCx && ey > kCy) {
        double a = ex - kCx, b = ey - kCy;
        return 90 + acosDeg(a / std::hypot(a, b));
    }
    if (ex <= kCx && ey >= kCy) {
        double a = kCx - ex, b = ey - kCy;
        return 180 + acosDeg(b / std::hypot(a, b));
    }
    double a = kCx - ex, b = ey - kCy;  // b < 0 here: the leg as the table gives it
    return 270 + acosDeg(a / std::hypot(a, b));
}

double aimedTarget(double R, double theta) {
    double e = 360 - std::fmod(R, 360.0) + 180 + theta;
    return R + 1080 + e;
}

double randomTarget(double R, int k) { return R + 1080 + k / 10.0; }

int choose(double T, int n) {
    double s = 360.0 / n;
    double a = std::fmod(T, 360.0);
    if (a < 0) a += 360;
    double v = a / s + 1.5;
    if (v > 2 && v < n + 1) {
        int k = static_cast<int>(std::ceil(v)) - 1;  // k < v <= k + 1
        return k;
    }
    return 1;
}

}  // namespace kal::spin
