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

std::vector<long long> tickTimes(double degrees) {
    // The tick rate follows the bottle's speed to the power 0.4 rather than the speed
    // itself: a tick per so many degrees would fall silent for the last second and a
    // half, when the bottle creeps through its last few degrees and the table holds its
    // breath. Four turns give a tick every 27 ms at the release, a third of a second
    // apart at the end; longer spins tick a little more.
    constexpr double kPower = 0.4, kTicksInFourTurns = 54;
    constexpr long long kQuietBeforeRestMs = 120;  // the stop's own knock comes then
    std::vector<long long> out;
    if (!(degrees > 0)) return out;
    const double total = kTicksInFourTurns * std::pow(degrees / 1440, kPower);
    for (int n = 1; n < total; ++n) {
        // The ticks so far are the rate summed over the ease-out 1 - 2^(-10 t / kSpinMs).
        const double t = -static_cast<double>(kSpinMs) / (10 * kPower) * std::log2(1 - n / total);
        if (t > static_cast<double>(kSpinMs - kQuietBeforeRestMs)) break;
        out.push_back(std::llround(t));
    }
    return out;
}

}  // namespace kal::spin
