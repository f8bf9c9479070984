/*
 * Holds ImageDecoder to SDL_image's own loader: a picture decoded on its threads must have the
 * same pixels as a direct IMG_Load. The fixture fills a temporary folder with generated PNGs, a
 * fake one and a text file. One test starts the decoder and takes the pictures singly, freeing
 * what it gets; the other destroys decoders that still hold untaken work.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/ImageDecoder.h"

namespace kal {
namespace {

namespace fs = std::filesystem;

// A w by h picture whose pixels tell where they are; `alpha` for all of them.
void writePng(const fs::path& file, int w, int h, Uint8 alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    // Red holds x, green y and blue x ^ y, so pixel (5, 3) is 5, 3, 6. The casts wrap past 255: x
    // = 300 gives red 44. The pitch counts bytes, hence the division by 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x), static_cast<Uint8>(y), static_cast<Uint8>(x ^ y), alpha);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Compares row by row over the width alone, because the pitch may add padding bytes that mean
// nothing. A null on either side counts as different.
bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * a->format->BytesPerPixel) != 0)
            return false;
    return true;
}

class ImageDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0);
        IMG_Init(IMG_INIT_PNG);
        dir = fs::temp_directory_path() / ("kalovra_decoder_" + std::to_string(getpid()));
        // A process id can come round again, so leftovers under the same name go first.
        fs::remove_all(dir);
        fs::create_directories(dir / "sheets");
        writePng(dir / "big.png", 400, 300, 255);
        writePng(dir / "small.png", 3, 2, 128);
        writePng(dir / "sheets" / "a.png", 64, 64, 255);
        writePng(dir / "sheets" / "b.png", 17, 5, 0);
        // Must be listed for its name yet fail to decode, while notes.txt must not be listed.
        std::ofstream(dir / "broken.png") << "not a picture";
        std::ofstream(dir / "notes.txt") << "not a picture either, and not one by name";
    }
    void TearDown() override {
        fs::remove_all(dir);
        IMG_Quit();
        SDL_Quit();
    }
    fs::path dir;
};

TEST_F(ImageDecoderTest, HandsOverEveryPictureAsTheMainThreadWouldHaveDecodedIt) {
    struct Want {
        const char* path;
        bool decodes, opaque;
    };
    const std::vector<Want> wants = {{"sheets/b.png", true, false}, {"big.png", true, true}, {"broken.png", false, false},
                                     {"small.png", true, false},    {"sheets/a.png", true, true}};
    for (int threads : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ImageDecoder decoder(dir.string());
        const std::vector<std::string> files = decoder.pictureFiles();
        EXPECT_EQ(files, (std::vector<std::string>{"big.png", "broken.png", "sheets/a.png", "sheets/b.png", "small.png"}));
        // Some first, one named twice and one that is not there: each is still decoded once.
        decoder.start(files, threads, {"sheets/a.png", "missing.png", "small.png", "sheets/a.png"});
        // This order follows neither the list nor the names put first, so take cannot count on its
        // picture being next.
        for (const Want& w : wants) {
            SCOPED_TRACE(w.path);
            Decoded d = decoder.take(w.path);
            SDL_Surface* direct = IMG_Load((dir / w.path).string().c_str());
            EXPECT_EQ(d.surface != nullptr, w.decodes);
            EXPECT_EQ(direct != nullptr, w.decodes);
            if (w.decodes) {
                EXPECT_TRUE(samePixels(d.surface, direct));
            }
            EXPECT_EQ(d.opaque, w.opaque);
            // The surface from take is the caller's to free; for broken.png both are null, which
            // SDL_FreeSurface accepts.
            SDL_FreeSurface(d.surface);
            SDL_FreeSurface(direct);
        }
        EXPECT_EQ(decoder.waiting(), 0u);
        // Asked again, or for a file it never queued, it decodes there and then.
        Decoded again = decoder.take("big.png");
        EXPECT_TRUE(again.surface && again.surface->w == 400 && again.opaque);
        SDL_FreeSurface(again.surface);
        EXPECT_EQ(decoder.take("missing.png").surface, nullptr);
    }
}

TEST_F(ImageDecoderTest, ADecoderLeftWithPicturesNobodyTookEndsCleanly) {
    for (int i = 0; i < 20; ++i) writePng(dir / ("extra" + std::to_string(i) + ".png"), 200, 200, 255);
    // Twenty extras and the fixture's five make 25 queued files, leaving 25, 24 and 22 untaken.
    for (int taken : {0, 1, 3}) {
        ImageDecoder decoder(dir.string());
        decoder.start(decoder.pictureFiles(), 4);
        for (int i = 0; i < taken; ++i) SDL_FreeSurface(decoder.take("extra" + std::to_string(i) + ".png").surface);
        // Destroyed with decodes still running and surfaces never taken (the sanitizers see leaks).
    }
    ImageDecoder never(dir.string());
    never.start({}, 4);
    EXPECT_EQ(never.waiting(), 0u);
}

}  // namespace
}  // namespace kal
