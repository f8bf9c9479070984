/*
 * Checks the trimming of leading silence from decoded sound at two levels. The table test hands
 * synthetic samples, flattened to raw bytes, to silentLeadBytes and compares byte counts. The
 * fixture test decodes a real MP3 through SDL_mixer twice, with its Info tag intact and then
 * defaced, and runs dropDecoderSilence on both results. The fixture's audio device, opened once
 * for the suite, must exist before any chunk is loaded.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sdl/SoundTrim.h"

namespace kal {
namespace {

template <typename T>
std::vector<uint8_t> bytesOf(const std::vector<T>& samples) {
    std::vector<uint8_t> out(samples.size() * sizeof(T));
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

TEST(SoundTrim, CutsTheSilentFramesInFrontAndNothingElse) {
    struct Case {
        const char* what;
        std::vector<uint8_t> pcm;
        PcmLayout layout;
        // Counted in bytes, always whole frames: 120 silent frames of 16-bit stereo make 120 * 4 =
        // 480.
        size_t expected;
    };
    std::vector<int16_t> stereo(2 * 300, 0);
    stereo[2 * 120 + 1] = 40;  // the first sound, in the right channel of frame 120
    std::vector<int16_t> hum(2 * 300, 0);
    for (size_t i = 0; i < 2 * 50; ++i) hum[i] = (i % 2) ? 31 : -32;  // below -60 dBFS
    // A negative sample, so loudness has to be judged by magnitude; the lead ends at frame 50,
    // byte 200.
    hum[2 * 50] = -300;
    std::vector<int16_t> loud(2 * 10, 0);
    loud[0] = 1000;
    std::vector<int16_t> pause(2 * 5000, 0);  // 113 ms of silence meant as a pause
    pause[2 * 4999] = 1000;
    std::vector<float> floats(40, 0.f);
    floats[7] = 0.25f;
    const Case cases[] = {
        {"a stereo lead", bytesOf(stereo), {16, false, 2, 44100}, 120 * 4},
        {"quieter than -60 dB counts as silence", bytesOf(hum), {16, false, 2, 44100}, 50 * 4},
        {"sounding from the first sample", bytesOf(loud), {16, false, 2, 44100}, 0},
        {"silent throughout", bytesOf(std::vector<int16_t>(400, 0)), {16, false, 2, 44100}, 0},
        {"a pause longer than 100 ms is kept", bytesOf(pause), {16, false, 2, 44100}, 0},
        {"mono floats", bytesOf(floats), {32, true, 1, 48000}, 7 * 4},
        {"a layout it does not read", std::vector<uint8_t>(100, 0), {8, false, 1, 44100}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(silentLeadBytes(c.pcm.data(), c.pcm.size(), c.layout), c.expected) << c.what;
}

class DecodedSound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL reads the driver's name when audio starts, so this has to come first; the dummy
        // driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Reads the chunk as 16-bit stereo at 44100 Hz, as the suite opens the mixer: i / 2 is the
    // frame, and 44.1 frames last a millisecond. The threshold of 33 is the first whole level
    // above -60 dBFS (32768 / 1000 = 32.8).
    static double firstAudibleMs(const Mix_Chunk* c) {
        const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
        for (size_t i = 0; i < c->alen / 2; ++i)
            if (std::abs(s[i]) >= 33) return static_cast<double>(i / 2) / 44.1;
        // Nothing audible gives a huge time, so a chunk trimmed to silence fails the upper limits
        // below.
        return 1e9;
    }
};

// A decoder that does not know lame's Info frame plays it, and the encoder's delay, as
// silence: what the web build's decoder does. Here the tag is defaced so Debian's
// decoder does the same.
TEST_F(DecodedSound, ADecoderThatKnowsNoGaplessTagStillStartsAtOnce) {
    std::ifstream in(std::string(KALOVRA_ASSETS_DIR) + "/snd_button.mp3", std::ios::binary);
    std::vector<uint8_t> mp3{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(mp3.size(), 200u);
    Mix_Chunk* honoured = Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
    ASSERT_NE(honoured, nullptr) << Mix_GetError();
    const std::string tag(reinterpret_cast<const char*>(mp3.data()) + 21, 4);
    ASSERT_EQ(tag, "Info");
    // Same length, so no other byte of the file moves; the first chunk is already decoded and
    // keeps its samples.
    std::memcpy(mp3.data() + 21, "Junk", 4);
    Mix_Chunk* naive = Mix_LoadWAV_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
    ASSERT_NE(naive, nullptr) << Mix_GetError();
    EXPECT_GT(firstAudibleMs(naive), 45);

    dropDecoderSilence(naive);
    EXPECT_LE(firstAudibleMs(naive), 1.0);
    // Only silence went: all of the sound is still there.
    EXPECT_GE(naive->alen, honoured->alen);
    // Trimmed only after the length comparison above, which needs this chunk's full decoded
    // length.
    dropDecoderSilence(honoured);
    EXPECT_LE(firstAudibleMs(honoured), 1.0);
    Mix_FreeChunk(naive);
    Mix_FreeChunk(honoured);
}

}  // namespace
}  // namespace kal
