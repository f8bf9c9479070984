#pragma once
#include <optional>
#include <vector>

#include "engine/Engine.h"

namespace kal::spin {

// Bearings are degrees clockwise from straight up around the table centre.
constexpr float kCx = Engine::kWidth / 2.f, kCy = Engine::kHeight / 2.f;
constexpr long long kAimHoldMs = 1000;
constexpr long long kSpinMs = 4000;

// The bearing of a press point, by the four quadrant tests in their fixed order.
// The centre itself has no bearing.
std::optional<double> aimBearing(double ex, double ey);
// Target rotation of an aimed spin from rotation R: at rest the tail end points at the
// press and the pointing end straight away from it.
double aimedTarget(double R, double theta);
// Target rotation of a random spin, for k drawn from 10 to 7200.
double randomTarget(double R, int k);
// The player whose seat is nearest the pointing end at rotation T, of n players;
// a boundary goes to the lower number, and between n and 1 to player 1.
int choose(double T, int n);
// When the clicker ticks, in ms from the release, for a spin turning `degrees`: a buzz
// at first that slows with the bottle into single clicks, the last of them just before
// it rests.
std::vector<long long> tickTimes(double degrees);

}  // namespace kal::spin
