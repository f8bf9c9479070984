#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayFwd.h"
#include "engine/Handle.h"

namespace kal {

class BitmapText;
class Game;

// The ring beside "Next Turn" for a prompt that names a time: it shows the seconds, a tap
// on it starts them, a dot of the ring goes out as they pass, and the end sounds.
class Countdown {
public:
    static constexpr float kX = 287, kY = 362, kRadius = 21, kTouchSize = 56;
    static constexpr int kDots = 24;
    static constexpr int kEndBuzzMs = 200;
    static constexpr const char* kEndSound = "snd_stop.mp3";

    // `owner` is the table's: leaving it cancels the running seconds with its turn.
    Countdown(Game& game, Owner owner) : game_(game), owner_(owner) {}
    void create(Group& layer);

    // Shows the ring with `seconds` on it, waiting for its tap; 0 hides it.
    void set(int seconds);
    void hide() { set(0); }
    void start();

    bool shown() const { return total_ > 0; }
    bool running() const { return running_; }
    int secondsLeft() const { return left_; }
    void dumpInto(nlohmann::json& state) const;

    std::shared_ptr<Group> group;

private:
    void tick();
    // The dots still lit and the number in the middle, as the seconds left say.
    void paint();

    Game& game_;
    Owner owner_;
    std::vector<std::shared_ptr<Box>> dots_;
    std::shared_ptr<BitmapText> label_;
    int total_ = 0, left_ = 0;
    bool running_ = false;
    TimerId tick_;
};

}  // namespace kal
