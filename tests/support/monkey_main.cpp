// The long random-touch run: `kalovra_monkey [TOUCHES [SEEDS [FIRST]]]`, by default a
// million touches shared over eight seeds, 1 to 8. Prints the figures of each seed and exits non-zero
// if any rule broke or any game could not get back to a table.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/Monkey.h"

namespace {
long long number(const char* text, const char* what) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!end || *end || v <= 0) {
        std::fprintf(stderr, "kalovra_monkey: %s must be a whole number above 0, not \"%s\"\n", what, text);
        std::exit(2);
    }
    return v;
}
}  // namespace

int main(int argc, char** argv) {
    const long long touches = argc > 1 ? number(argv[1], "TOUCHES") : 1000000;
    const long long seeds = argc > 2 ? number(argv[2], "SEEDS") : 8;
    const long long first = argc > 3 ? number(argv[3], "FIRST") : 1;
    kal::test::MonkeyFigures total;
    long long failedSeeds = 0;
    const auto began = std::chrono::steady_clock::now();
    for (long long s = first; s < first + seeds; ++s) {
        kal::test::MonkeyFigures f;
        const double secs = kal::test::Monkey::runFresh(static_cast<uint32_t>(s), touches / seeds, f);
        std::printf("seed %lld: %lld touches, %lld events, %lld bursts, %.1f h of play in %.1f s; %lld broken rules, %lld failed recoveries\n",
                    s, f.touches, f.events, f.bursts, static_cast<double>(f.virtualMs) / 3.6e6, secs, f.brokenRules,
                    f.failedRecoveries);
        for (const auto& fault : f.firstFaults) std::printf("  %s\n", fault.c_str());
        std::fflush(stdout);
        std::printf("  fingers down by screen:");
        for (const auto& [name, n] : f.screens) std::printf(" %s %lld;", name.c_str(), n);
        std::printf("\n");
        failedSeeds += f.brokenRules || f.failedRecoveries ? 1 : 0;
        total.touches += f.touches;
        total.events += f.events;
        total.bursts += f.bursts;
        total.brokenRules += f.brokenRules;
        total.failedRecoveries += f.failedRecoveries;
        total.virtualMs += f.virtualMs;
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("all: %lld touches, %lld events, %lld bursts, %.1f h of play in %.1f s; %lld broken rules, %lld failed recoveries\n",
                total.touches, total.events, total.bursts, static_cast<double>(total.virtualMs) / 3.6e6, secs,
                total.brokenRules, total.failedRecoveries);
    // The closing line a CI log is read by, as ctest ends with its own.
    std::printf("%lld seeds passed, %lld failed\n", seeds - failedSeeds, failedSeeds);
    return total.brokenRules || total.failedRecoveries ? 1 : 0;
}
