#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameRoot.h"
#include "engine/Engine.h"
#include "engine/StubPlatform.h"

#ifndef KALOVRA_ASSETS_DIR
#define KALOVRA_ASSETS_DIR "assets"
#endif

namespace kal {
namespace {

// Notes every picture asked for, in order.
struct RecordingPlatform : StubPlatform {
    RecordingPlatform() : StubPlatform(KALOVRA_ASSETS_DIR) {}
    Texture loadImage(const std::string& path) override {
        asked.push_back(path);
        return StubPlatform::loadImage(path);
    }
    std::vector<std::string> asked;
};

// The pictures decoded ahead before the rest are the ones the start asks for first, in
// the order it asks: a list gone stale would leave the start waiting on them.
TEST(FirstPictures, AreTheOnesTheStartAsksForFirstInItsOrder) {
    const std::vector<std::string> first = GameRoot::firstPictures();
    ASSERT_EQ(first.size(), 19u);
    EXPECT_EQ(first.front(), "themes/theme_1/gfx_widgets.png");
    EXPECT_EQ(first[14], "themes/theme_5/gfx_mask.png");
    EXPECT_EQ(first.back(), "fonts/Small3_White.png");
    for (int startSwitch : {kStartSwitch, 1}) {
        SCOPED_TRACE(startSwitch == 1 ? "through the menu" : "straight to the party");
        RecordingPlatform platform;
        Engine engine(platform, 3);
        GameRoot game(engine);
        game.start(startSwitch);
        ASSERT_GE(platform.asked.size(), first.size());
        EXPECT_EQ(std::vector<std::string>(platform.asked.begin(), platform.asked.begin() + 19), first);
    }
}

}  // namespace
}  // namespace kal
