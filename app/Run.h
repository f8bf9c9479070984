#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "app/Options.h"

namespace kal {

// Moments of the start since main() began, said on one line once the first picture is
// out (with --timings): "timings: platform 1.2 ms, game 80.5 ms, first shot 95.0 ms".
class StartTimings {
public:
    using Clock = std::chrono::steady_clock;
    StartTimings(bool on, Clock::time_point started) : on_(on), started_(started) {}
    void mark(const char* what);
    // Marks the first picture and prints the line; later calls do nothing.
    void finish(const char* what);

private:
    bool on_;
    bool done_ = false;
    Clock::time_point started_;
    std::vector<std::pair<const char*, double>> marks_;
};

// Each returns the process exit code.
int runHeadless(const Options& options, StartTimings& timings);
int runWindow(const Options& options, StartTimings& timings);

}  // namespace kal
