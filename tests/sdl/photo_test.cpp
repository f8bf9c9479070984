#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Photo.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlWindow.h"
#include "support/Pictures.h"

namespace kal {
namespace {

// The two small pictures under tests/photos: a JPEG photo of a red ball on a beach and
// a PNG of a yellow band across purple, as a phone's gallery would hand them over.
TEST(SdlPhotos, ThePicturesOfAPhonesGalleryDecode) {
    Console console;
    SdlPlatform platform({false, 320, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    struct Spot {
        int x, y;
        uint32_t rgba;
    };
    struct Case {
        const char* file;
        int width, height;
        int tolerance;  // JPEG is lossy
        std::vector<Spot> spots;
    };
    const Case cases[] = {
        {"ball.jpg", 120, 80, 16, {{10, 10, 0x5aa0e6ff}, {60, 40, 0xd03030ff}, {10, 70, 0xe6c878ff}}},
            {"band.png", 64, 64, 0, {{5, 5, 0x6e2896ff}, {60, 5, 0xfad23cff}, {32, 32, 0xfad23cff}}},
        // Written in CMYK, as print-minded editors do, with the Adobe marker that says so.
        {"cmyk.jpg", 48, 24, 16, {{5, 5, 0xd22828ff}, {40, 20, 0x2828d2ff}}},
        // The same picture stored as YCCK, as the Adobe marker's transform 2 says.
        {"ycck.jpg", 48, 24, 16, {{5, 5, 0xd22828ff}, {40, 20, 0x2828d2ff}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string bytes;
        ASSERT_TRUE(readWholeFile(std::string(KALOVRA_TEST_PHOTOS) + "/" + c.file, bytes));
        PixelImage img;
        ImageProbe probe;
        ASSERT_TRUE(probeImage(bytes, probe));
        ASSERT_EQ(platform.decodeImage(bytes, probe, img), "");
        ASSERT_EQ(img.width, c.width);
        ASSERT_EQ(img.height, c.height);
        for (const Spot& s : c.spots) {
            const uint32_t got = img.pixels[static_cast<size_t>(s.y) * img.width + s.x];
            for (int shift : {24, 16, 8, 0}) {
                const int want = static_cast<int>((s.rgba >> shift) & 0xff), have = static_cast<int>((got >> shift) & 0xff);
                EXPECT_LE(std::abs(want - have), c.tolerance) << s.x << "," << s.y << " channel at bit " << shift;
            }
        }
    }
}

// What the probe lets through can still fail in the decoder: it says so in words, and a
// picture whose data decodes at another size than its header said is refused.
TEST(SdlPhotos, ADecoderThatDisagreesWithTheProbeRefuses) {
    Console console;
    SdlPlatform platform({false, 320, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    std::string band;
    ASSERT_TRUE(readWholeFile(std::string(KALOVRA_TEST_PHOTOS) + "/band.png", band));
    ImageProbe probe;
    ASSERT_TRUE(probeImage(band, probe));
    PixelImage img;
    ImageProbe smaller = probe;
    smaller.width = 32;
    EXPECT_EQ(platform.decodeImage(band, smaller, img), "the PNG data decodes at another size than its header says");
    EXPECT_TRUE(img.pixels.empty());
    EXPECT_EQ(platform.decodeImage("just some words", probe, img), "the PNG data cannot be decoded");
}

// An OS/2 bitmap keeps its size in 16 bits; read as a later kind it would say 6553700 by
// 1572865. Built here: 100 by 100, 24 bits a pixel, a red top half and a blue bottom half.
TEST(SdlPhotos, AnOs2BitmapIsReadAtItsSize) {
    using namespace test;
    std::string bmp = "BM" + le32(14 + 12 + 300 * 100) + le32(0) + le32(26) + le32(12) + le16(100) + le16(100) +
                      le16(1) + le16(24);
    for (int y = 0; y < 100; ++y)  // bottom row first
        for (int x = 0; x < 100; ++x) bmp += y < 50 ? bytes({200, 30, 30}) : bytes({30, 30, 200});
    ImageProbe probe;
    ASSERT_TRUE(probeImage(bmp, probe)) << probe.fault;
    EXPECT_EQ(probe.width, 100);
    EXPECT_EQ(probe.height, 100);
    Console console;
    SdlPlatform platform({false, 320, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    PixelImage img;
    ASSERT_EQ(platform.decodeImage(bmp, probe, img), "");
    ASSERT_EQ(img.width, 100);
    EXPECT_EQ(img.pixels[10 * 100 + 10], 0xc81e1effu) << "stored as B, G, R: red on top";
    EXPECT_EQ(img.pixels[90 * 100 + 10], 0x1e1ec8ffu);
}

// A phone's camera stores a portrait photo as the sensor saw it, sideways, and says so in
// its EXIF orientation: this one, red on the left and blue on the right as stored, tagged
// 6 (a quarter turn clockwise to stand), stands red above blue.
TEST(SdlPhotos, ACameraPhotoStoredSidewaysStandsUpright) {
    Console console;
    SdlPlatform platform({false, 320, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    std::string bytes;
    ASSERT_TRUE(readWholeFile(std::string(KALOVRA_TEST_PHOTOS) + "/sideways.jpg", bytes));
    EXPECT_EQ(exifOrientation(bytes), 6);
    PixelImage stored;
    ImageProbe probe;
    ASSERT_TRUE(probeImage(bytes, probe));
    ASSERT_EQ(platform.decodeImage(bytes, probe, stored), "");
    ASSERT_EQ(stored.width, 80);
    const PixelImage up = upright(stored, exifOrientation(bytes));
    ASSERT_EQ(up.width, 40);
    ASSERT_EQ(up.height, 80);
    auto red = [&](int x, int y) {
        const uint32_t p = up.pixels[static_cast<size_t>(y) * up.width + x];
        return (p >> 24) > 160 && ((p >> 8) & 0xff) < 100;
    };
    auto blue = [&](int x, int y) {
        const uint32_t p = up.pixels[static_cast<size_t>(y) * up.width + x];
        return (p >> 24) < 100 && ((p >> 8) & 0xff) > 160;
    };
    for (int x : {5, 20, 35}) {
        EXPECT_TRUE(red(x, 10)) << x;
        EXPECT_TRUE(blue(x, 70)) << x;
    }
}

// A phone's PNG carries a colour profile, text and the like, which the decoder warns
// about on a line of its own naming no file; cut down to its pixels' chunks it decodes to
// the same pixels, and the transparency chunk stays.
TEST(SdlPhotos, APngsExtrasGoBeforeDecodingSoTheDecoderSaysNothing) {
    Console console;
    SdlPlatform platform({false, 320, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    std::string band;
    ASSERT_TRUE(readWholeFile(std::string(KALOVRA_TEST_PHOTOS) + "/band.png", band));
    // A profile too short to be one, compressed as the format wants it.
    const std::string profile = std::string("icc\0\0", 5) + test::bytes({120, 156, 99, 96, 96, 96, 0, 0, 0, 4, 0, 1});
    std::string withExtras = band;
    withExtras.insert(33, test::pngChunk("iCCP", profile) + test::pngChunk("tEXt", std::string("Comment\0hi", 10)));
    ImageProbe probe;
    ASSERT_TRUE(probeImage(withExtras, probe));
    PixelImage plain, asIs, cut;
    ASSERT_EQ(platform.decodeImage(band, probe, plain), "");
    ::testing::internal::CaptureStderr();
    const std::string asIsWhy = platform.decodeImage(withExtras, probe, asIs);
    const std::string warned = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(asIsWhy, "");
    EXPECT_NE(warned, "") << "the decoder warns about the broken profile";
    std::string cutDown = withExtras;
    keepPngPixelsOnly(cutDown);
    EXPECT_EQ(cutDown, band);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(platform.decodeImage(cutDown, probe, cut), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(cut.pixels, plain.pixels);
    // The transparency of a picture with a palette or a colour key is its pixels' own.
    const std::string keyed = band.substr(0, 33) + test::pngChunk("tRNS", test::bytes({0, 1, 0, 2, 0, 3})) +
                              test::pngChunk("tIME", test::bytes({7, 234, 12, 26, 5, 0, 0})) + band.substr(33);
    std::string keyedCut = keyed;
    keepPngPixelsOnly(keyedCut);
    EXPECT_EQ(keyedCut, band.substr(0, 33) + test::pngChunk("tRNS", test::bytes({0, 1, 0, 2, 0, 3})) + band.substr(33));
    std::string notPng = "GIF89a and more";
    keepPngPixelsOnly(notPng);
    EXPECT_EQ(notPng, "GIF89a and more");
}

// The browser's picker writes the chosen file into memory; the window hands it over as a
// drop, then removes it: the game read it while the drop was handled.
TEST(SdlPhotos, APickedFileArrivesAsADropAndGoesOnceRead) {
    Console console;
    SdlPlatform platform({false, 320, 480, false, KALOVRA_ASSETS_DIR}, console);
    ASSERT_TRUE(platform.ok());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SdlWindow window(platform);
    const auto file = std::filesystem::temp_directory_path() /
                      ("kalovra_picked_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".jpg");
    std::ofstream(file, std::ios::binary) << "bytes";
    SdlWindow::handOverPicked(file.string());
    InputEvent ev;
    ASSERT_TRUE(window.pollInput(ev));
    EXPECT_EQ(ev.kind, InputEvent::Kind::DropFile);
    EXPECT_EQ(ev.path, file.string());
    EXPECT_TRUE(std::filesystem::exists(file)) << "still there while the drop is handled";
    EXPECT_FALSE(window.pollInput(ev));
    EXPECT_FALSE(std::filesystem::exists(file));
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace kal
