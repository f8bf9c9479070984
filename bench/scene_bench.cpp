// The game's busiest screens drawn the game's way and, in the same run, as a plain
// replay of the same quads through SDL (two triangles each, nothing culled or cached).
// Prints a table, or with --json one line a scene and size.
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
#include "engine/Engine.h"
#include "engine/StubPlatform.h"
#include "engine/sdl/SdlPlatform.h"
#include "table/Table.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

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
    void wait(long long ms) { engine.advance(ms); }
    void tap(float x, float y) {
        engine.touchEvent(TouchPhase::Began, 0, x, y);
        engine.advance(50);
        engine.touchEvent(TouchPhase::Ended, 0, x, y);
    }
    void drag(float x0, float y, float x1) {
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

struct Scene {
    const char* name;
    std::function<bool(Player&, GameRoot&)> reach;
};

// The seed whose spin brings the longest prompt, found on the stand-in platform, whose
// game runs the same turns without drawing anything.
uint64_t longestPromptSeed() {
    uint64_t best = 1;
    size_t longest = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        StubPlatform stub(KALOVRA_ASSETS_DIR);
        Engine engine(stub, seed);
        GameRoot game(engine);
        game.start();
        Player p{engine};
        if (!p.revealStart(game)) continue;
        size_t n = game.b1.mtb1->text().size();
        if (n > longest) {
            longest = n;
            best = seed;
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

struct Result {
    std::string scene, renderer, size;
    double frameMs = 0, rawMs = 0, fill = 0, rawFill = 0, allocs = 0;
    int quads = 0;
};

// One scene at one size: `rounds` fresh games, each played to the moment and then
// measured over `frames` frames, the game's frame and the raw replay taking turns.
bool measure(const Scene& scene, bool window, int w, int h, uint64_t seed, int rounds, int frames, Result& out) {
    std::vector<double> game, raw, fill, rawFill;
    long long allocs = 0, counted = 0;
    int quads = 0;
    for (int r = 0; r < rounds; ++r) {
        Console console;
        SdlPlatform platform({.window = window, .width = w, .height = h, .audio = false,
                              .assetsDir = KALOVRA_ASSETS_DIR, .hidden = true},
                             console);
        if (!platform.ok()) return false;
        out.renderer = platform.rendererName();
        Engine engine(platform, seed);
        GameRoot gameRoot(engine);
        gameRoot.start();
        Player player{engine};
        if (!scene.reach(player, gameRoot)) return false;
        engine.setFrameHook([&] {
            platform.beginFrame();
            engine.render();
            platform.finishFrame();
        });
        // Frames to settle textures and buffers that the first drawing makes, and the
        // pictures of what stands still, made once it has held still for a few frames.
        for (int f = 0; f < kSettleFrames; ++f) engine.advance(kFrameMs);
        for (int f = 0; f < frames; ++f) {
            long long before = g_allocations.load();
            Clock::time_point t0 = Clock::now();
            engine.advance(kFrameMs);
            Clock::time_point t1 = Clock::now();
            allocs += g_allocations.load() - before;
            ++counted;
            const DrawStats s = platform.drawStats();
            quads = std::max(quads, s.quads);
            fill.push_back(s.pixels / (static_cast<double>(w) * h));
            Clock::time_point t2 = Clock::now();
            platform.redraw(DrawPath::Raw);
            platform.finishFrame();
            Clock::time_point t3 = Clock::now();
            rawFill.push_back(platform.drawStats().pixels / (static_cast<double>(w) * h));
            game.push_back(ms(t1 - t0));
            raw.push_back(ms(t3 - t2));
        }
        engine.setFrameHook({});
    }
    out.scene = scene.name;
    out.size = std::to_string(w) + "x" + std::to_string(h);
    out.frameMs = median(game);
    out.rawMs = median(raw);
    out.fill = median(fill);
    out.rawFill = median(rawFill);
    out.allocs = counted ? static_cast<double>(allocs) / counted : 0;
    out.quads = quads;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false, quick = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) {
            json = true;
        } else if (!std::strcmp(argv[i], "--quick")) {
            quick = true;
        } else {
            std::fprintf(stderr, "scene_bench: unknown option \"%s\" (use --json, --quick)\n", argv[i]);
            return 2;
        }
    }
    const uint64_t seed = longestPromptSeed();
    const Scene scenes[] = {
        {"title", [](Player& p, GameRoot&) { p.title(); return true; }},
        {"setup18", [](Player& p, GameRoot&) { p.settingsWith18(); return true; }},
        {"spin", [](Player& p, GameRoot&) { p.spin(); return true; }},
        {"reveal", [](Player& p, GameRoot& g) { return p.reveal(g); }},
    };
    struct Target {
        bool window;
        int w, h;
    };
    std::vector<Target> targets = {{false, 320, 480}, {false, 480, 720}};
    // A real renderer needs a display; under none the software figures stand alone.
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        targets.push_back({true, 320, 480});
        targets.push_back({true, 480, 720});
        targets.push_back({true, 1920, 1080});  // a full-screen desktop window
    }
    const int rounds = quick ? 1 : 3, frames = quick ? 8 : 20;
    if (!json)
        std::printf("%-8s %-9s %-8s %9s %8s %6s %9s %9s %7s %5s\n", "scene", "renderer", "size", "frame ms", "raw ms",
                    "ratio", "fill", "raw fill", "allocs", "quads");
    int failures = 0;
    for (const Target& t : targets)
        for (const Scene& s : scenes) {
            Result r;
            if (!measure(s, t.window, t.w, t.h, seed, rounds, frames, r)) {
                std::fprintf(stderr, "scene_bench: could not reach \"%s\" at %dx%d%s\n", s.name, t.w, t.h,
                             t.window ? " in a window" : "");
                ++failures;
                continue;
            }
            if (json)
                std::printf(
                    "{\"scene\": \"%s\", \"renderer\": \"%s\", \"size\": \"%s\", \"frame_ms\": %.3f, \"raw_ms\": %.3f, "
                    "\"fill_screens\": %.3f, \"allocs_per_frame\": %.2f, \"quads\": %d}\n",
                    r.scene.c_str(), r.renderer.c_str(), r.size.c_str(), r.frameMs, r.rawMs, r.fill, r.allocs, r.quads);
            else
                std::printf("%-8s %-9s %-8s %9.2f %8.2f %6.2f %9.2f %9.2f %7.2f %5d\n", r.scene.c_str(),
                            r.renderer.c_str(), r.size.c_str(), r.frameMs, r.rawMs, r.rawMs > 0 ? r.frameMs / r.rawMs : 0,
                            r.fill, r.rawFill, r.allocs, r.quads);
            std::fflush(stdout);
        }
    return failures ? 1 : 0;
}
