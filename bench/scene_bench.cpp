// Every phase of a party drawn the game's way and, in the same run, as a plain replay of
// the same quads through SDL (two triangles each, nothing culled or cached), beside the
// machine's floor: one opaque full-screen picture at the same size and renderer. Prints a
// table, or with --json one line a phase, size and renderer.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/GameRoot.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/StubPlatform.h"
#include "engine/sdl/SdlPlatform.h"
#include "table/Table.h"

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_mallocs{0};
}  // namespace

#if defined(__GLIBC__)
// Every allocation at malloc level, on every thread, SDL's and the drivers' included: the
// bench's own malloc stands in front of the C library's.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
void* malloc(std::size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    void* p = memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

// Every allocation of the process is counted, so a frame's own can be told.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace kal;
using Clock = std::chrono::steady_clock;

constexpr int kFrameMs = 1000 / Engine::kFps + 1;  // one frame a step, never two
// With two, the first measured frame made the still picture, and on OpenGL its shaders
// (a dozen allocations a frame on average that no steady frame makes).
constexpr int kSettleFrames = 6;

struct Player {
    Engine& engine;
    // Draws the screen before each touch, as the game has drawn it for the player, so that
    // what its first drawing makes once is made before the phase is measured, not in it.
    std::function<void()> look{};
    void wait(long long ms) { engine.advance(ms); }
    void tap(float x, float y) {
        if (look) look();
        engine.touchEvent(TouchPhase::Began, 0, x, y);
        engine.advance(50);
        engine.touchEvent(TouchPhase::Ended, 0, x, y);
    }
    void drag(float x0, float y, float x1) {
        if (look) look();
        engine.touchEvent(TouchPhase::Began, 0, x0, y);
        engine.advance(30);
        engine.touchEvent(TouchPhase::Moved, 0, x1, y);
        engine.advance(30);
        engine.touchEvent(TouchPhase::Ended, 0, x1, y);
    }
    void title() { wait(1100); }
    void settingsWith18() {
        title();
        tap(160, 300);  // Start Party
        wait(600);
        tap(267, 463);  // Next: the party settings
        wait(600);
        drag(161, 96, 400);  // the player count to its end, 18
        wait(600);
    }
    // Plays on to the spin: the bottle turning over the full table.
    void spin() {
        settingsWith18();
        tap(267, 463);
        wait(600);
        tap(160, 260);  // OK
        wait(600);
        tap(267, 463);  // to the table
        wait(1000);
        tap(100, 200);  // spin
        wait(1000);
    }
    // Plays on to the reveal's start, when the prompt is laid out and begins flying in;
    // false if it never comes.
    bool revealStart(GameRoot& game) {
        spin();
        for (int i = 0; i < 400; ++i) {
            if (game.b1.mtb1->alpha > 0) return true;
            wait(kFrameMs);
        }
        return false;
    }
    // The middle of the reveal: the curtains have closed, half the longest prompt is in
    // and the rest still flying.
    bool reveal(GameRoot& game) {
        if (!revealStart(game)) return false;
        wait(1200);
        return true;
    }
};

// A phase of a party: played to its start, then measured over `frames` frames, after a
// few frames to settle when it is a screen at rest rather than a moment that passes.
struct Scene {
    const char* name;
    std::function<bool(Player&, GameRoot&)> reach;
    bool settle = true;
    int frames = 20;
};

// The seed whose spin brings the longest prompt, found on the stand-in platform, whose
// game runs the same turns without drawing anything; and how long after the spin's wait
// that prompt starts to come in.
uint64_t longestPromptSeed(long long& revealAfter) {
    uint64_t best = 1;
    size_t longest = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        StubPlatform stub(KALOVRA_ASSETS_DIR);
        Engine engine(stub, seed);
        GameRoot game(engine);
        game.start();
        Player p{engine};
        p.spin();
        int waited = 0;
        while (waited < 400 && game.b1.mtb1->alpha <= 0) {
            p.wait(kFrameMs);
            ++waited;
        }
        if (waited >= 400) continue;
        size_t n = game.b1.mtb1->text().size();
        if (n > longest) {
            longest = n;
            best = seed;
            revealAfter = static_cast<long long>(waited) * kFrameMs;
        }
    }
    return best;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Target {
    bool window;
    int w, h;
    const char* driver;  // the render driver asked for, or nullptr for SDL's choice
};

SdlPlatform::Options optionsFor(const Target& t) {
    return {.window = t.window, .width = t.w, .height = t.h, .audio = false, .assetsDir = KALOVRA_ASSETS_DIR,
            .hidden = true, .windowLayout = true};
}

// Asks SDL for the target's renderer, as the environment tells it, while a platform lives.
struct Driver {
    explicit Driver(const char* name) {
        if (name) setenv("SDL_RENDER_DRIVER", name, 1);
    }
    ~Driver() { unsetenv("SDL_RENDER_DRIVER"); }
};

struct Result {
    std::string scene, renderer, size;
    double frameMs = 0, worstMs = 0, rawMs = 0, fill = 0, rawFill = 0, allocs = 0, mallocs = 0;
    int quads = 0;
};

// The floor: one opaque full-screen picture, drawn and shown as a frame is.
double floorMs(const Target& t, int frames) {
    Driver driver(t.driver);
    Console console;
    SdlPlatform platform(optionsFor(t), console);
    if (!platform.ok()) return 0;
    PixelImage opaque{320, 480, std::vector<uint32_t>(320 * 480, 0x806040ffu)};
    Texture tex = platform.createTexture(opaque);
    Image picture(tex, {0, 0, 320, 480}, 320, 480, "floor");
    std::vector<double> times;
    for (int f = 0; f < frames + kSettleFrames; ++f) {
        Clock::time_point t0 = Clock::now();
        platform.beginFrame();
        drawTree(picture, platform);
        platform.finishFrame();
        if (f >= kSettleFrames) times.push_back(ms(Clock::now() - t0));
    }
    return median(times);
}

// One phase at one size: `rounds` fresh games, each played to the phase and then
// measured frame by frame, the game's frame and the raw replay taking turns.
bool measure(const Scene& scene, const Target& t, uint64_t seed, int rounds, int frames, Result& out) {
    std::vector<double> game, raw, fill, rawFill;
    long long allocs = 0, mallocs = 0, counted = 0;
    int quads = 0;
    const double screen = static_cast<double>(t.w) * t.h;
    for (int r = 0; r < rounds; ++r) {
        Driver driver(t.driver);
        Console console;
        SdlPlatform platform(optionsFor(t), console);
        if (!platform.ok()) return false;
        out.renderer = platform.rendererName();
        Engine engine(platform, seed);
        GameRoot gameRoot(engine);
        gameRoot.start();
        // The wait for the renderer is the bench's own (a pixel read back), not the game's:
        // what it allocates is left out of the frame's count.
        long long waitMallocs = 0;
        auto draw = [&] {
            platform.beginFrame();
            engine.render();
            platform.flushFrame();
            const long long before = g_mallocs.load();
            platform.finishFrame();
            waitMallocs += g_mallocs.load() - before;
        };
        Player player{engine, draw};
        if (!scene.reach(player, gameRoot)) return false;
        engine.setFrameHook(draw);
        // Frames to settle textures and buffers that the first drawing makes, and the
        // pictures of what stands still, made once it has held still for a few frames.
        if (scene.settle)
            for (int f = 0; f < kSettleFrames; ++f) engine.advance(kFrameMs);
        for (int f = 0; f < frames; ++f) {
            const long long before = g_allocations.load(), mallocsBefore = g_mallocs.load();
            waitMallocs = 0;
            Clock::time_point t0 = Clock::now();
            engine.advance(kFrameMs);
            Clock::time_point t1 = Clock::now();
            allocs += g_allocations.load() - before;
            mallocs += g_mallocs.load() - mallocsBefore - waitMallocs;
            ++counted;
            const DrawStats s = platform.drawStats();
            quads = std::max(quads, s.quads);
            fill.push_back(s.pixels / screen);
            Clock::time_point t2 = Clock::now();
            platform.redraw(DrawPath::Raw);
            platform.finishFrame();
            Clock::time_point t3 = Clock::now();
            rawFill.push_back(platform.drawStats().pixels / screen);
            game.push_back(ms(t1 - t0));
            raw.push_back(ms(t3 - t2));
        }
        engine.setFrameHook({});
    }
    out.scene = scene.name;
    out.size = std::to_string(t.w) + "x" + std::to_string(t.h);
    out.frameMs = median(game);
    out.worstMs = game.empty() ? 0 : *std::max_element(game.begin(), game.end());
    out.rawMs = median(raw);
    out.fill = median(fill);
    out.rawFill = median(rawFill);
    out.allocs = counted ? static_cast<double>(allocs) / counted : 0;
    out.mallocs = counted ? static_cast<double>(mallocs) / counted : 0;
    out.quads = quads;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false, quick = false;
    std::string only, onlySize;  // one phase, one size
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) {
            json = true;
        } else if (!std::strcmp(argv[i], "--quick")) {
            quick = true;
        } else if (!std::strcmp(argv[i], "--phase") && i + 1 < argc) {
            only = argv[++i];
        } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            onlySize = argv[++i];
        } else {
            std::fprintf(stderr, "scene_bench: unknown option \"%s\" (use --json, --quick, --phase NAME, --size WxH)\n",
                         argv[i]);
            return 2;
        }
    }
    long long revealAfter = 0;
    const uint64_t seed = longestPromptSeed(revealAfter);
    const int frames = quick ? 8 : 20;
    // Moments that pass are measured from their start for as long as they last.
    const Scene scenes[] = {
        {"title-first-second", [](Player&, GameRoot&) { return true; }, false, 30},
        {"title", [](Player& p, GameRoot&) { p.title(); return true; }},
        {"page-slide",
         [](Player& p, GameRoot&) {
             p.title();
             p.tap(160, 300);  // Start Party: the first page slides in
             return true;
         },
         false, 18},
        {"setup18", [](Player& p, GameRoot&) { p.settingsWith18(); return true; }},
        {"zoom-to-table",
         [](Player& p, GameRoot&) {
             p.settingsWith18();
             p.tap(267, 463);
             p.wait(600);
             p.tap(160, 260);  // OK
             p.wait(600);
             if (p.look) p.look();
            p.engine.touchEvent(TouchPhase::Began, 0, 267, 463);  // to the table, measured from the release
             p.wait(50);
             p.engine.touchEvent(TouchPhase::Ended, 0, 267, 463);
             return true;
         },
         false, 30},
        {"spin", [](Player& p, GameRoot&) { p.spin(); return true; }},
        {"curtains-closing",
         [revealAfter](Player& p, GameRoot&) {
             p.spin();
             p.wait(std::max(0LL, revealAfter - 1500));
             return true;
         },
         false, 45},
        {"reveal", [](Player& p, GameRoot& g) { return p.reveal(g); }},
        {"next-turn",
         [](Player& p, GameRoot& g) {
             if (!p.reveal(g)) return false;
             p.wait(3000);
             p.tap(160, 363);  // Next Turn
             return true;
         },
         false, 30},
    };
    std::vector<Target> targets = {{false, 320, 480, nullptr}, {false, 480, 720, nullptr}, {false, 1080, 1920, nullptr}};
    // A real renderer needs a display; under none the software figures stand alone.
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        for (const char* driver : {"opengl", "software"})
            for (auto [w, h] : {std::pair{320, 480}, std::pair{480, 720}, std::pair{1080, 1920}})
                targets.push_back({true, w, h, driver});
    const int rounds = quick ? 1 : 3;
    if (!json)
        std::printf("%-18s %-9s %-9s %8s %8s %8s %6s %7s %7s %7s %8s %7s %7s\n", "phase", "renderer", "size", "median",
                    "worst", "raw", "ratio", "floor", "floors", "fill", "raw fill", "news", "mallocs");
    int failures = 0;
    for (const Target& t : targets) {
        if (!onlySize.empty() && onlySize != std::to_string(t.w) + "x" + std::to_string(t.h)) continue;
        const double floor = floorMs(t, frames);
        for (const Scene& s : scenes) {
            if (!only.empty() && only != s.name) continue;
            Result r;
            if (!measure(s, t, seed, rounds, s.settle ? frames : (quick ? std::min(s.frames, 12) : s.frames), r)) {
                std::fprintf(stderr, "scene_bench: could not reach \"%s\" at %dx%d%s\n", s.name, t.w, t.h,
                             t.window ? " in a window" : "");
                ++failures;
                continue;
            }
            if (json)
                std::printf(
                    "{\"scene\": \"%s\", \"phase\": \"%s\", \"renderer\": \"%s\", \"size\": \"%s\", \"frame_ms\": %.3f, "
                    "\"worst_ms\": %.3f, \"raw_ms\": %.3f, \"floor_ms\": %.3f, \"fill_screens\": %.3f, "
                    "\"allocs_per_frame\": %.2f, \"mallocs_per_frame\": %.2f, \"quads\": %d}\n",
                    r.scene.c_str(), r.scene.c_str(), r.renderer.c_str(), r.size.c_str(), r.frameMs, r.worstMs,
                    r.rawMs, floor, r.fill, r.allocs, r.mallocs, r.quads);
            else
                std::printf("%-18s %-9s %-9s %8.2f %8.2f %8.2f %6.2f %7.2f %7.2f %7.2f %8.2f %7.2f %7.2f\n",
                            r.scene.c_str(), r.renderer.c_str(), r.size.c_str(), r.frameMs, r.worstMs, r.rawMs,
                            r.rawMs > 0 ? r.frameMs / r.rawMs : 0, floor, floor > 0 ? r.worstMs / floor : 0, r.fill,
                            r.rawFill, r.allocs, r.mallocs);
            std::fflush(stdout);
        }
    }
    return failures ? 1 : 0;
}
