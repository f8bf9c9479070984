#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/StubPlatform.h"

namespace kal {
namespace {

// A platform that notes what the engine asks of its sound.
struct HeardPlatform : StubPlatform {
    using StubPlatform::StubPlatform;
    std::vector<std::string> asked;
    void playSound(const std::string& path) override { asked.push_back("play " + path); }
    void stopSounds() override { asked.push_back("stop all"); }
};

// Switching sound off silences what is still sounding, once, and plays nothing after;
// switching it on again starts nothing by itself.
TEST(SoundSwitch, OffStopsWhatSoundsAndPlaysNothingUntilOn) {
    HeardPlatform platform{KALOVRA_ASSETS_DIR};
    Engine engine{platform, 1};
    const std::string spin = "snd_spin.mp3";
    engine.playSound(spin);
    engine.setSoundOn(false);
    engine.setSoundOn(false);
    engine.playSound(spin);
    engine.setSoundOn(true);
    engine.playSound(spin);
    EXPECT_EQ(platform.asked, (std::vector<std::string>{"play " + spin, "stop all", "play " + spin}));
    EXPECT_EQ(engine.soundTotal(), 2u);
}

}  // namespace
}  // namespace kal
