#pragma once
#include <memory>

#include "engine/DisplayFwd.h"
#include "engine/Handle.h"

namespace kal {

class Game;

// The animated party backdrop: the table surface, the swaying party picture and four
// scrolling slogans. The default backdrop, the table and the menu each build a copy;
// every copy moves from the clock alone, so they all move in step.
class AnimatedBackdrop {
public:
    explicit AnimatedBackdrop(Game& game) : game_(game) {}
    ~AnimatedBackdrop();
    AnimatedBackdrop(const AnimatedBackdrop&) = delete;
    AnimatedBackdrop& operator=(const AnimatedBackdrop&) = delete;

    // Builds the objects into `view` and places the letterbox cover on the stage.
    void build(Group& view);
    // Starts the per-frame motion; starting it again changes nothing.
    void startMotion();
    // Sets every moving property for the time t, in ms since start-up.
    void pose(long long t);
    bool built() const { return mapback != nullptr; }

    std::shared_ptr<Image> mapback, BG1, BG2, BC;
    ObjectPtr MyTextBig1, MyText1, MyText2, MyTextBig2;

private:
    Game& game_;
    FrameListenerId motion_;
};

}  // namespace kal
