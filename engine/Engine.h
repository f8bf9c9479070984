#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Background.h"
#include "engine/Console.h"
#include "engine/DisplayFwd.h"
#include "engine/Handle.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Scenes.h"
#include "engine/TextInput.h"
#include "engine/Timers.h"
#include "engine/Touch.h"
#include "engine/Tweens.h"

namespace kal {

struct SoundPlay {
    long long t;
    std::string file;
};

// The 2D platform the game runs on: one clock in milliseconds, frames at 30 a second,
// timers, tweens, per-frame listeners, the stage with its scene layer, touch delivery,
// sounds, the random source and the console. The clock is virtual: a window moves it
// along with real time, the headless runner and tests move it by hand.
class Engine {
public:
    static constexpr int kWidth = 320, kHeight = 480, kFps = 30;

    explicit Engine(Platform& platform, uint64_t seed = 1);

    Platform& platform() { return platform_; }
    Console& console() { return console_; }
    const Console& console() const { return console_; }
    Random& random() { return random_; }
    Group& stage() { return *stage_; }
    SceneManager& scenes() { return *scenes_; }
    TouchDispatcher& touch() { return touch_; }
    Tweens& tweens() { return tweens_; }

    long long now() const { return now_; }

    // --- timers, tweens and per-frame listeners ---
    // Each names its owner, so cancelOwned ends it with all the others that owner made;
    // leaving a scene cancels its owner's.
    TimerId after(long long ms, std::function<void()> fn, Owner owner) {
        return timers_.after(now_, ms, std::move(fn), owner);
    }
    void cancelTimer(TimerId h) { timers_.cancel(h); }
    bool timerPending(TimerId h) { return timers_.pending(h); }
    TweenId tween(const ObjectPtr& target, TweenTo params, Owner owner) {
        return tweens_.to(now_, target, std::move(params), owner);
    }
    void cancelTween(TweenId h) { tweens_.cancel(h); }
    // Every pending timer and running tween of one owner, cancelled: no callbacks, no completions.
    void cancelOwned(Owner owner) {
        timers_.cancelOwned(owner);
        tweens_.cancelOwned(owner);
        background_->cancelOwned(owner);
    }
    // Work too slow for a frame, done beside the game; `done` runs at the start of the
    // first frame after the work has finished (see Background). A live window lets the
    // frames run on meanwhile; everywhere else (headless, tests) the next frame waits for
    // the work, so a run plays the same on every machine.
    BackgroundId inBackground(std::function<void()> work, std::function<void()> done, Owner owner) {
        return background_->run(std::move(work), std::move(done), owner);
    }
    void cancelBackground(BackgroundId id) { background_->cancel(id); }
    bool backgroundBusy() const { return background_->busy(); }
    void setFramesWaitForBackground(bool wait) { framesWaitForBackground_ = wait; }
    FrameListenerId onFrame(std::function<void(long long now)> fn) {
        return frameListeners_.add(std::make_shared<std::function<void(long long)>>(std::move(fn)));
    }
    void removeFrameListener(FrameListenerId h) { frameListeners_.remove(h); }

    // Moves the clock to `t`, firing timers at their due times and running every frame
    // that falls on the way, in time order (a timer due at a frame's time fires first).
    void advanceTo(long long t) { run(t, -1); }
    void advance(long long ms) { advanceTo(now_ + ms); }
    // The same for a live window after a stall: timers still fire and tweens still end
    // at their exact times, but of the frames on the way only those of the last
    // kCatchUpMs run, so a long stall costs a few frames rather than a burst of them.
    static constexpr long long kCatchUpMs = 250;
    void catchUpTo(long long t) { run(t, t - kCatchUpMs); }
    // More events than this at one moment means something re-arms itself with no delay:
    // the clock stops there, with an error, rather than spin for ever.
    static constexpr long long kMaxEventsAtOnce = 100000;
    bool stalled() const { return stalled_; }
    long long frameCount() const { return frames_; }
    // When the next frame falls due, and the next timer (-1 when none waits).
    long long nextFrameTime() const { return frameTime(frames_ + 1); }
    long long nextTimerDue() { return timers_.nextDue(); }
    // Called after each frame's update, e.g. to draw it.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // A touch, stamped with the current clock.
    void touchEvent(TouchPhase phase, int id, float x, float y) {
        SceneManager::Hold hold(*scenes_);
        touch_.dispatch(phase, id, x, y, now_);
    }

    // --- assets ---
    // Loaded once and kept; a missing file writes one console error and gives an empty texture.
    Texture texture(const std::string& path);
    // A picture made at `density` texels a point, at as many texels a point as the output
    // has pixels (from one up to `density`): shrunk once as it loads, so that no renderer
    // samples it down by more than about a half.
    Texture texture(const std::string& path, int density);
    // The texels a point texture(path, density) gives on this output.
    int textureLevel(int density) const;
    // An image at its own size in points (one pixel a point), or at a given size.
    std::shared_ptr<Image> newImage(const std::string& path);
    std::shared_ptr<Image> newImage(const std::string& path, float w, float h);
    // A picture made at `density` texels a point, at its size in points.
    std::shared_ptr<Image> newImageAt(const std::string& path, int density);
    // A texture the game made, found by texture(path) from now on like a loaded image.
    void addTexture(const std::string& path, const Texture& tex) { textures_[path] = tex; }
    // Lets a texture the game made go: the platform frees it, and the path is unknown again.
    void releaseTexture(const std::string& path);
    // Lets a loaded picture go at every density it was made at, so the next use reads its
    // file again (a file the browser has replaced since).
    void releasePicture(const std::string& path);
    // A picture file handed to the game: dropped on the window, picked or photographed.
    void setFileDropHandler(std::function<void(const std::string&)> fn) { fileDrop_ = std::move(fn); }
    void dropFile(const std::string& path) {
        if (fileDrop_) fileDrop_(path);
        else console_.log("dropped \"" + path + "\": nothing takes files here");
    }
    // The device's keyboard types into one field at a time: `field` is where it lies, in
    // content points (an input method opens its window beside it, a browser lays its own
    // text box over it), `text` what it holds. Every event goes to `onEvent` until
    // stopTextInput; starting another field stops the one before.
    void startTextInput(const Rect& field, const std::string& text, std::function<void(const TextInputEvent&)> onEvent) {
        textInput_ = std::move(onEvent);
        platform_.startTextInput(field, text);
    }
    void stopTextInput() {
        if (!textInput_) return;
        textInput_ = nullptr;
        platform_.stopTextInput();
    }
    bool typing() const { return static_cast<bool>(textInput_); }
    // What the keyboard typed; nothing listens while no field asked for it.
    void textInput(const TextInputEvent& ev) {
        if (!textInput_) return;
        SceneManager::Hold hold(*scenes_);
        // The handler may stop the input, or start another field, while it runs.
        auto handler = textInput_;
        handler(ev);
    }
    // Every sound of the game passes here: while sound is off it is neither played nor logged.
    void playSound(const std::string& path);
    // Switching off also silences whatever is still sounding.
    void setSoundOn(bool on);
    bool soundOn() const { return soundOn_; }
    // A long sound whose moment has passed (the spin's whir when the table is left).
    void stopSound(const std::string& path, int fadeMs);
    bool loadSound(const std::string& path);
    // The latest sounds played, oldest first (a long party plays a few a turn), and how
    // many were played in all.
    static constexpr size_t kKeepSounds = 200;
    const std::deque<SoundPlay>& soundLog() const { return sounds_; }
    size_t soundTotal() const { return soundTotal_; }
    // The latest sounds cut short, as the log above keeps its latest plays.
    const std::deque<SoundPlay>& soundStopLog() const { return soundStops_; }

    void render();

private:
    long long frameTime(long long n) const { return n * 1000 / kFps; }
    // Frames due before `skipBefore` pass without running.
    void run(long long t, long long skipBefore);
    void runFrame();

    Platform& platform_;
    Console console_;
    Random random_;
    std::shared_ptr<Group> stage_;
    std::unique_ptr<SceneManager> scenes_;
    TouchDispatcher touch_;
    Timers timers_;
    Tweens tweens_;
    // Shared, so a frame holds a listener that removes itself without copying it.
    SlotMap<std::shared_ptr<std::function<void(long long)>>, FrameListenerId> frameListeners_;
    std::vector<FrameListenerId> frameOrder_;
    std::function<void()> frameHook_;
    std::unique_ptr<Background> background_;
    bool framesWaitForBackground_ = true;
    long long now_ = 0;
    long long frames_ = 0;
    bool stalled_ = false;
    std::map<std::string, Texture> textures_;
    std::map<std::string, bool> soundsLoaded_;
    std::deque<SoundPlay> sounds_;
    size_t soundTotal_ = 0;
    bool soundOn_ = true;
    std::function<void(const std::string&)> fileDrop_;
    std::function<void(const TextInputEvent&)> textInput_;
    std::deque<SoundPlay> soundStops_;
};

}  // namespace kal
