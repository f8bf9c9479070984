// What the game costs at rest: played to the table in a real window, left untouched (as
// if for a minute already, so the backdrop has slowed), then the process's CPU time over
// the seconds that follow, on each renderer. Run under `xvfb-run -a`.
//
//   idle_bench [--seconds N] [--json]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/GameRoot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/Rest.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlWindow.h"

namespace {

using namespace kal;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Figure {
    std::string renderer;
    double seconds = 0, cpu = 0;
    long long frames = 0;  // drawn
};

// The taps from the title to the table, at their moments after the window opens.
struct Tap {
    long long at;
    float x, y;
};
const Tap kToTable[] = {{1100, 160, 300}, {1700, 267, 463}, {2300, 267, 463}, {2900, 160, 260}, {3500, 267, 463}};
constexpr long long kAtTableMs = 5000;

bool atRest(const char* driver, double seconds, Figure& out) {
    setenv("SDL_RENDER_DRIVER", driver, 1);
    Console console;
    SdlPlatform platform({.window = true, .width = 480, .height = 720, .audio = false,
                          .assetsDir = KALOVRA_ASSETS_DIR, .decodeAhead = true,
                          .firstPictures = GameRoot::firstPictures()},
                         console);
    unsetenv("SDL_RENDER_DRIVER");
    if (!platform.ok()) return false;
    out.renderer = platform.rendererName();
    Engine engine(platform, 7);
    GameRoot game(engine);
    game.start();
    SdlWindow window(platform);
    FrameLoop loop(engine, window);
    Rest rest;
    size_t next = 0;
    bool down = false;
    double cpu0 = 0, wall0 = 0;
    long long drawn = 0;
    bool measuring = false;
    // The desktop loop of the game itself, with the taps played into it.
    while (loop.step()) {
        if (measuring && loop.drew()) ++drawn;
        const long long now = window.elapsedMs();
        if (next < std::size(kToTable) && now >= kToTable[next].at + (down ? 50 : 0)) {
            engine.touchEvent(down ? TouchPhase::Ended : TouchPhase::Began, 0, kToTable[next].x, kToTable[next].y);
            rest.touched(engine.now());
            if (down) ++next;
            down = !down;
            continue;
        }
        if (!measuring && now >= kAtTableMs) {
            rest.touched(engine.now() - Rest::kAfterMs);  // untouched for a minute
            measuring = true;
            cpu0 = cpuSeconds();
            wall0 = wallSeconds();
        }
        if (measuring && wallSeconds() - wall0 >= seconds) break;
        window.waitInput(rest.waitMs(engine.now(), engine.nextFrameTime(), engine.nextTimerDue()));
    }
    out.seconds = wallSeconds() - wall0;
    out.cpu = out.seconds > 0 ? (cpuSeconds() - cpu0) / out.seconds : 0;
    out.frames = drawn;
    return measuring;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    double seconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) {
            json = true;
        } else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            if (seconds <= 0) {
                std::fprintf(stderr, "idle_bench: --seconds wants a positive number\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "idle_bench: unknown option \"%s\" (use --seconds N, --json)\n", argv[i]);
            return 2;
        }
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "idle_bench: needs a display (run it under xvfb-run -a)\n");
        return 2;
    }
    int failures = 0;
    for (const char* driver : {"opengl", "software"}) {
        Figure f;
        if (!atRest(driver, seconds, f)) {
            std::fprintf(stderr, "idle_bench: could not rest on the table with the %s renderer\n", driver);
            ++failures;
            continue;
        }
        if (json)
            std::printf("{\"renderer\": \"%s\", \"seconds\": %.1f, \"cpu_fraction\": %.4f}\n", f.renderer.c_str(),
                        f.seconds, f.cpu);
        else
            std::printf("at rest on the table, %-9s %5.1f s: %.4f of a core (%lld frames drawn)\n", f.renderer.c_str(),
                        f.seconds, f.cpu, f.frames);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
