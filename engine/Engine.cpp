/*
 * Moves a virtual millisecond clock from one due event to the next, and keeps the textures and
 * sound results obtained from the platform. run() picks the earliest of the next tween end, timer
 * and frame, sets now_ to it and handles that one event, so callbacks see the time they were due,
 * not the target. A frame passes through runFrame(): background work, tweens, listeners, then the
 * hook. render() draws the stage without touching the clock.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Display.h"

namespace kal {

// touch_ can bind *stage_ here because stage_ is declared before it. The scene manager receives
// the engine itself, so it is made in the body, though background_ is still null at that point.
Engine::Engine(Platform& platform, uint64_t seed)
    : platform_(platform), random_(seed), stage_(std::make_shared<Group>()), touch_(*stage_, Rect{0, 0, kWidth, kHeight}) {
    stage_->name = "stage";
    scenes_ = std::make_unique<SceneManager>(*this);
    background_ = std::make_unique<Background>(Background::threadsHere());
    stage_->insert(scenes_->layer());
    platform_.reportTo(console_);
}

void Engine::run(long long t, long long skipBefore) {
    if (stalled_) return;
    long long atOnce = 0, lastAt = -1;
    // Events in time order: tweens reaching their end, then timers, then the frame.
    while (true) {
        // Worked out from the frame's number, so rounding does not add up: frames fall at 33, 66
        // and 100 ms.
        long long nextFrame = frameTime(frames_ + 1);
        long long due = timers_.nextDue();
        long long end = tweens_.nextEnd();
        // A negative time means nothing waits; nextFrame stands in for it so that it cannot win
        // the minimum.
        long long soonest = std::min(nextFrame, std::min(due < 0 ? nextFrame : due, end < 0 ? nextFrame : end));
        if (soonest > t) break;
        // The first event at a moment resets the count. Once the limit is passed, stalled_ stays
        // set and every later run() returns at once.
        if (soonest != lastAt) {
            lastAt = soonest;
            atOnce = 0;
        } else if (++atOnce > kMaxEventsAtOnce) {
            stalled_ = true;
            console_.error("the clock stopped at " + std::to_string(std::max(now_, soonest)) +
                           " ms: timers or tweens keep falling due at that moment without end");
            return;
        }
        now_ = std::max(now_, soonest);
        SceneManager::Hold hold(*scenes_);
        // One event is handled per pass, so a timer due at 100 ms fires first and the frame of 100
        // ms is found on a later pass, after anything the timer armed for that same moment.
        if (end >= 0 && end == soonest) {
            tweens_.step(now_, true);
        } else if (due >= 0 && due == soonest) {
            timers_.fireNext(due, [this](long long at) { now_ = std::max(now_, at); });
        } else {
            ++frames_;
            // Skipped frames are still counted, which keeps frameTime() in step. From 0,
            // catchUpTo(1000) skips before 750: frames 1 to 22 (733 ms) pass unrun and frame 23
            // (766 ms) is the first to run.
            if (nextFrame >= skipBefore) runFrame();
        }
    }
    now_ = std::max(now_, t);
}

void Engine::runFrame() {
    background_->collect(framesWaitForBackground_);
    tweens_.step(now_);
    // The handles are a snapshot: a listener added during the walk first runs next frame, and one
    // removed meanwhile gives null and is skipped.
    frameListeners_.handlesInto(frameOrder_);
    for (FrameListenerId h : frameOrder_) {
        auto* fn = frameListeners_.get(h);
        if (!fn) continue;
        std::shared_ptr<std::function<void(long long)>> keep = *fn;  // the listener may remove itself
        (*keep)(now_);
    }
    if (frameHook_) frameHook_();
}

Texture Engine::texture(const std::string& path) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    Texture t = platform_.loadImage(path);
    if (!t) console_.error("cannot load image \"" + path + "\"");
    // A failed load is kept as well, so the file is not tried again until its path is released or
    // replaced.
    textures_[path] = t;
    return t;
}

void Engine::releaseTexture(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end()) return;
    if (it->second) platform_.releaseTexture(it->second);
    textures_.erase(it);
}

void Engine::releasePicture(const std::string& path) {
    for (auto it = textures_.lower_bound(path); it != textures_.end() && it->first.compare(0, path.size(), path) == 0;) {
        const std::string& key = it->first;
        // Keys are sorted, so those sharing the prefix lie together. For "a.png" this drops
        // "a.png" and "a.png@1/2" but steps over "a.png2".
        if (key.size() != path.size() && key[path.size()] != '@') {
            ++it;
            continue;
        }
        if (it->second) platform_.releaseTexture(it->second);
        it = textures_.erase(it);
    }
}

int Engine::textureLevel(int density) const {
    // The small subtraction stops a scale a hair above a whole number from rounding up: 2.005
    // gives 2, while 1.5 still gives 2.
    const int wanted = static_cast<int>(std::ceil(platform_.pixelScale() - 0.01f));
    return std::clamp(wanted, 1, std::max(1, density));
}

Texture Engine::texture(const std::string& path, int density) {
    const int level = textureLevel(density);
    // At full density the plain path's entry is shared; otherwise level and density are both in
    // the key, such as "a.png@2/4".
    if (level >= density) return texture(path);
    const std::string key = path + "@" + std::to_string(level) + "/" + std::to_string(density);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    Texture t = platform_.loadImageShrunk(path, density, level);
    if (!t) console_.error("cannot load image \"" + path + "\"");
    textures_[key] = t;
    return t;
}

std::shared_ptr<Image> Engine::newImage(const std::string& path) {
    Texture t = texture(path);
    return std::make_shared<Image>(t, SourceRect{0, 0, t.width, t.height}, static_cast<float>(t.width),
                                   static_cast<float>(t.height), path);
}

std::shared_ptr<Image> Engine::newImageAt(const std::string& path, int density) {
    Texture t = texture(path, density);
    const float level = static_cast<float>(textureLevel(density));
    // Dividing by the level keeps the size in points steady: 200 texels at level 2 and 400 at
    // level 4 are both 100 points.
    return std::make_shared<Image>(t, SourceRect{0, 0, t.width, t.height}, static_cast<float>(t.width) / level,
                                   static_cast<float>(t.height) / level, path);
}

std::shared_ptr<Image> Engine::newImage(const std::string& path, float w, float h) {
    Texture t = texture(path);
    return std::make_shared<Image>(t, SourceRect{0, 0, t.width, t.height}, w, h, path);
}

bool Engine::loadSound(const std::string& path) {
    auto it = soundsLoaded_.find(path);
    if (it != soundsLoaded_.end()) return it->second;
    bool ok = platform_.loadSound(path);
    if (!ok) console_.error("cannot load sound \"" + path + "\"");
    soundsLoaded_[path] = ok;
    return ok;
}

void Engine::setSoundOn(bool on) {
    if (on == soundOn_) return;
    soundOn_ = on;
    if (!on) platform_.stopSounds();
}

void Engine::playSound(const std::string& path) {
    if (!soundOn_) return;
    // Logged and counted before loading, so a sound that cannot be loaded still appears. The log
    // drops its oldest entry past kKeepSounds, while soundTotal_ goes on counting.
    sounds_.push_back({now_, path});
    if (sounds_.size() > kKeepSounds) sounds_.pop_front();
    ++soundTotal_;
    if (loadSound(path)) platform_.playSound(path);
}

void Engine::stopSound(const std::string& path, int fadeMs) {
    soundStops_.push_back({now_, path});
    if (soundStops_.size() > kKeepSounds) soundStops_.pop_front();
    platform_.stopSound(path, fadeMs);
}

void Engine::render() {
    Renderer& r = platform_.renderer();
    drawTree(*stage_, r);
}

}  // namespace kal
