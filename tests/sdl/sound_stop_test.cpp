#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Console.h"
#include "engine/sdl/SdlPlatform.h"

namespace kal {
namespace {

// Turning the sound off reaches the mixer: the spin's whir, seconds long, stops at once,
// and so does every other channel that plays.
TEST(SdlSound, StoppingEverySoundHaltsTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Console console;
    SdlPlatform platform({false, 320, 480, true, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    ASSERT_TRUE(platform.loadSound("snd_spin.mp3"));
    ASSERT_TRUE(platform.loadSound("snd_truth.mp3"));
    platform.playSound("snd_spin.mp3");
    platform.playSound("snd_truth.mp3");
    ASSERT_EQ(Mix_Playing(-1), 2) << "the dummy driver opened no mixer";
    platform.stopSounds();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

}  // namespace
}  // namespace kal
