// Frame cost and start-up cost, on the SDL software renderer with no display.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/GameRoot.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"

namespace {

kal::SdlPlatform::Options offscreen() {
    kal::SdlPlatform::Options o;
    o.window = false;
    o.width = 320;
    o.height = 480;
    o.audio = false;
    o.assetsDir = KALOVRA_ASSETS_DIR;
    return o;
}

// A few hundred textured quads, each turning and drifting every frame on tweens and a
// per-frame listener, updated and drawn into a software surface.
void BM_FrameWithMovingQuads(benchmark::State& state) {
    kal::Console console;
    kal::SdlPlatform platform(offscreen(), console);
    kal::Engine engine(platform, 1);
    const int n = static_cast<int>(state.range(0));
    std::vector<std::shared_ptr<kal::Image>> quads;
    for (int i = 0; i < n; ++i) {
        auto img = engine.newImage("hm" + std::to_string(i % 8 + 1) + ".png", 40, 40);
        img->x = static_cast<float>(i * 37 % 320);
        img->y = static_cast<float>(i * 53 % 480);
        img->alpha = 0.8f;
        engine.stage().insert(img);
        kal::TweenTo t;
        t.rotation = 360;
        t.xScale = 1.5f;
        t.time = 100000;
        engine.tween(img, t, kal::Owner::none());
        quads.push_back(img);
    }
    engine.onFrame([&](long long now) {
        for (int i = 0; i < n; ++i) quads[i]->y = static_cast<float>(i * 53 % 480) + 10 * std::sin(now / 500.0 + i);
    });
    engine.setFrameHook([&] {
        platform.beginFrame();
        engine.render();
    });
    for (auto _ : state) engine.advance(34);  // exactly one frame a step
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithMovingQuads)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame of the game.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        kal::Console console;
        kal::SdlPlatform platform(offscreen(), console);
        kal::Engine engine(platform, 1);
        kal::GameRoot game(engine);
        game.start();
        engine.advance(34);
        platform.beginFrame();
        engine.render();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// Reading the eight shipped decks at start-up, each prompt laid out once to check it fits.
void BM_LoadDecks(benchmark::State& state) {
    kal::Console console;
    kal::SdlPlatform platform(offscreen(), console);
    kal::Engine engine(platform, 1);
    kal::GameRoot game(engine);
    for (auto _ : state) game.loadDecks();
}
BENCHMARK(BM_LoadDecks)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
