#include "app/Run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameRoot.h"
#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/FrameLoop.h"
#include "engine/Quote.h"
#include "engine/Rest.h"
#include "engine/Script.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace kal {

namespace {

uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

int startSwitch(const Options& o) { return o.startMenu ? 1 : kStartSwitch; }

#ifdef __EMSCRIPTEN__
// The party the page may ask about: it reloads into a new version only between turns.
GameRoot* browserGame = nullptr;
FrameLoop* browserLoop = nullptr;
Rest* browserRest = nullptr;
SdlWindow* browserWindow = nullptr;
StartTimings* browserTimings = nullptr;
SdlPlatform* browserPlatform = nullptr;
bool browserResting = false;
long long browserFramesDrawn = 0;

// One step per animation frame while anything moves. Resting (untouched for a minute),
// the page calls it only as often as a resting frame falls due, on a timer instead of
// every animation frame; the page's first touch or key wakes it at once (kalovra_wake).
void browserStep() {
    if (!browserLoop->step()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (browserLoop->drew()) {
        // Once the first frame is on the screen, not before: sound waits for a touch.
        if (++browserFramesDrawn == 1)
            emscripten_async_call([](void*) { browserPlatform->openDeferredAudio(); }, nullptr, 0);
        browserTimings->finish("first frame");
    }
    const long long now = browserGame->engine.now();
    if (!browserResting && browserRest->resting(now)) {
        browserResting = true;
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / Rest::kRestFps);
    }
}
#endif

}  // namespace

void StartTimings::mark(const char* what) {
    if (on_ && !done_) marks_.emplace_back(what, std::chrono::duration<double, std::milli>(Clock::now() - started_).count());
}

void StartTimings::finish(const char* what) {
    if (!on_ || done_) return;
    mark(what);
    done_ = true;
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(1);
    line << "timings:";
    for (size_t i = 0; i < marks_.size(); ++i) line << (i ? ", " : " ") << marks_[i].first << " " << marks_[i].second << " ms";
    std::cerr << line.str() << std::endl;
}

int runHeadless(const Options& o, StartTimings& timings) {
    std::string text;
    if (std::string why = readNamedFile(o.script, FileKind::Script, text); !why.empty()) {
        std::cerr << "script " << quoted(o.script, kQuotedPathBytes) << ": " << why << "\n";
        return 2;
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parseScript(text, o.script, commands, error)) {
        std::cerr << error << "\n";
        return 2;
    }

    // Shots show the content area at --scale, or the whole simulated screen with --size.
    bool whole = o.width > 0;
    int w = whole ? o.width : static_cast<int>(320 * o.scale + 0.5f);
    int h = whole ? o.height : static_cast<int>(480 * o.scale + 0.5f);
    Console console;
    SdlPlatform platform({.window = false, .width = w, .height = h, .audio = false, .assetsDir = o.assets,
                          .decodeAhead = true, .firstPictures = GameRoot::firstPictures()},
                         console);
    if (!platform.ok()) {
        for (auto& l : console.lines()) std::cerr << l << "\n";
        return 1;
    }
    timings.mark("platform");
    Engine engine(platform, o.seed ? *o.seed : clockSeed());
    // Every line goes to the dumps; errors (a missing or broken asset) also to stderr, so
    // a run that writes no dump still says what went wrong.
    for (auto& l : engine.console().errors()) std::cerr << l << "\n";
    engine.console().setEcho([](const std::string& l) {
        if (l.rfind("ERROR: ", 0) == 0) std::cerr << l << "\n";
    });
    GameRoot game(engine);
    game.deckFolder = o.decks;
    // A replayed script never touches the device's own remembered party.
    game.prefsFolder = o.prefs;
    game.requestedLanguage = o.lang;
    game.start(startSwitch(o));
    timings.mark("game");

    ScriptHooks hooks;
    hooks.shot = [&](const std::string& file) {
        platform.beginFrame();
        engine.render();
        std::string err = platform.savePng(file, whole);
        timings.finish("first shot");
        return err;
    };
    hooks.dump = [&](const std::string& file) -> std::string {
        std::ofstream out(file, std::ios::binary);
        if (!out) return "cannot write " + quoted(file, 200);
        out << dumpText(game.dump());
        return out ? "" : "cannot write " + quoted(file, 200);
    };
    std::string err = runScript(engine, commands, o.script, hooks);
    if (!err.empty()) {
        std::cerr << err << "\n";
        return 2;
    }
    return 0;
}

int runWindow(const Options& o, StartTimings& timings) {
    std::ofstream record;
    if (!o.record.empty()) {
        record.open(o.record, std::ios::binary);
        if (!record) {
            std::cerr << "kalovra: cannot write the recording \"" << o.record << "\"\n";
            return 2;
        }
    }
    Console console;
    console.setEcho([](const std::string& l) { std::cout << l << std::endl; });
    int w = o.width > 0 ? o.width : 480, h = o.height > 0 ? o.height : 720;
    SdlPlatform platform({.window = true, .width = w, .height = h, .audio = true, .assetsDir = o.assets,
                          .decodeAhead = true, .firstPictures = GameRoot::firstPictures()},
                         console);
    if (!platform.ok()) return 1;
    timings.mark("platform");
    uint64_t seed = o.seed ? *o.seed : clockSeed();
    Engine engine(platform, seed);
    engine.console().setEcho([](const std::string& l) { std::cout << l << std::endl; });
    engine.setFramesWaitForBackground(false);  // a photo opening leaves the page live
    GameRoot game(engine);
    game.deckFolder = o.decks;
    game.prefsFolder = o.prefs.empty() ? platform.prefsFolder() : o.prefs;
    game.requestedLanguage = o.lang;
    game.start(startSwitch(o));
    timings.mark("game");

    ScriptRecorder recorder(0);
    if (record)
        record << "# recorded by kalovra; replay with --headless --script FILE --seed " << seed
               << (o.decks.empty() ? "" : " --decks " + o.decks) << "\n";

    SdlWindow window(platform);
    FrameLoop loop(engine, window);
    Rest rest;
    loop.onTouch = [&](const InputEvent& ev) {
        rest.touched(engine.now());
        if (!record) return;
        // Line by line, so a party cut short still leaves what was played.
        recorder.touch(ev.phase, ev.id, ev.x, ev.y, engine.now());
        record << recorder.take() << std::flush;
    };
#ifdef __EMSCRIPTEN__
    // The browser runs one step per animation frame. This call does not return and
    // unwinds nothing: everything above lives on with the page.
    browserLoop = &loop;
    browserRest = &rest;
    browserWindow = &window;
    browserGame = &game;
    browserTimings = &timings;
    browserPlatform = &platform;
    emscripten_set_main_loop(browserStep, 0, true);
#else
    // Asleep until the next frame or timer falls due, or input comes.
    while (loop.step()) {
        if (loop.drew()) timings.finish("first frame");
        window.waitInput(rest.waitMs(engine.now(), engine.nextFrameTime(), engine.nextTimerDue()));
    }
#endif
    if (record) {
        recorder.finish(engine.now());
        record << recorder.take();
        if (!record.flush()) {
            std::cerr << "kalovra: cannot write the recording \"" << o.record << "\"\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace kal

#ifdef __EMSCRIPTEN__
// 1 while no turn is under way: away from the table, or at it with the bottle waiting
// for a spin; 0 from a spin until Next Turn.
// The page saw a touch, a key or a pointer: a resting game steps every animation frame
// again from now, not when its timer next falls due.
extern "C" EMSCRIPTEN_KEEPALIVE void kalovra_wake() {
    if (!kal::browserResting || !kal::browserLoop) return;
    kal::browserResting = false;
    kal::browserRest->touched(kal::browserWindow->elapsedMs());
    emscripten_cancel_main_loop();
    emscripten_set_main_loop(kal::browserStep, 0, false);
}

// 1 while the game rests, stepping only as often as a resting frame falls due.
extern "C" EMSCRIPTEN_KEEPALIVE int kalovra_resting() { return kal::browserResting ? 1 : 0; }

// How many frames the game has drawn so far.
extern "C" EMSCRIPTEN_KEEPALIVE double kalovra_frames_drawn() { return static_cast<double>(kal::browserFramesDrawn); }

// The page has written more languages (texts, decks, fuller charsets) into the assets.
extern "C" EMSCRIPTEN_KEEPALIVE void kalovra_assets_arrived() {
    if (kal::browserGame) kal::browserGame->assetsArrived();
}

// The language the game plays in now ("tr", "pt-BR").
extern "C" EMSCRIPTEN_KEEPALIVE const char* kalovra_language() {
    return kal::browserGame ? kal::browserGame->words.language().c_str() : "";
}

extern "C" EMSCRIPTEN_KEEPALIVE int kalovra_between_turns() {
    const kal::GameRoot* game = kal::browserGame;
    if (!game) return 0;
    return game->engine.scenes().current() != "b1" || game->b1.armed() ? 1 : 0;
}
#endif
