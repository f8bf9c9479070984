#include <gtest/gtest.h>

#include <string>

#include "engine/Photo.h"
#include "game/AvatarFrame.h"

namespace kal {
namespace {

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}
std::string pngHeader(int w, int h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bytes({0, 0, 0, 13}) + "IHDR" +
           bytes({(w >> 24) & 255, (w >> 16) & 255, (w >> 8) & 255, w & 255, (h >> 24) & 255, (h >> 16) & 255,
                  (h >> 8) & 255, h & 255});
}

TEST(Photo, TheHeaderTellsFormatAndSizeAndAnythingElseIsNoPicture) {
    struct Case {
        const char* what;
        std::string data;
        bool ok;
        const char* format;
        int w, h;
    };
    const std::string jpeg = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC4, 0, 2, 0xFF, 0xC2, 0, 11, 8,
                                    0x0B, 0xB8, 0x0F, 0xA0, 3});
    const std::vector<Case> cases = {
        {"png", pngHeader(640, 480), true, "PNG", 640, 480},
        {"jpeg past its other segments and a table", jpeg, true, "JPEG", 4000, 3000},
        {"gif", std::string("GIF89a") + bytes({0x40, 1, 0xF0, 0, 0, 0}), true, "GIF", 320, 240},
        {"bmp stored top down", std::string("BM") + std::string(16, '\0') + bytes({100, 0, 0, 0, 0x9C, 0xFF, 0xFF, 0xFF}),
         true, "BMP", 100, 100},
        {"webp", std::string("RIFF") + bytes({0, 0, 0, 0}) + "WEBPVP8X" + std::string(8, '\0') +
                     bytes({0x7F, 0x02, 0, 0xDF, 0x01, 0}), true, "WebP", 640, 480},
        {"text", "hello, this is no picture at all", false, "", 0, 0},
        {"png cut short", pngHeader(640, 480).substr(0, 20), false, "", 0, 0},
        {"png of no size", pngHeader(0, 480), false, "", 0, 0},
        {"jpeg without a frame", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0}), false, "", 0, 0},
        {"empty", "", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        ImageProbe p;
        ASSERT_EQ(probeImage(c.data, p), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(p.format, c.format) << c.what;
        EXPECT_EQ(p.width, c.w) << c.what;
        EXPECT_EQ(p.height, c.h) << c.what;
    }
}

// A wide picture, red, green and blue thirds: its centred square is the green third.
TEST(Photo, AnAvatarIsTheCentredSquareInsideTheRingAndClearOutside) {
    PixelImage wide{30, 10, {}};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) wide.pixels.push_back(x < 10 ? 0xff0000ffu : x < 20 ? 0x00ff00ffu : 0x0000ffffu);
    const PixelImage a = avatarPhoto(wide, 100, kAvatarRing);
    ASSERT_EQ(a.width, 100);
    ASSERT_EQ(a.height, 100);
    auto at = [&](int x, int y) { return a.pixels[static_cast<size_t>(y) * 100 + x]; };
    for (auto [x, y] : {std::pair{50, 50}, std::pair{10, 50}, std::pair{89, 50}, std::pair{50, 10}})
        EXPECT_EQ(at(x, y), 0x00ff00ffu) << x << "," << y << ": only the middle third, scaled up";
    for (auto [x, y] : {std::pair{0, 0}, std::pair{99, 0}, std::pair{0, 99}, std::pair{99, 99}, std::pair{2, 20}})
        EXPECT_EQ(at(x, y) & 0xff, 0u) << x << "," << y << ": clear outside the circle";
    EXPECT_EQ(at(1, 50), 0x2a0f3aff) << "the dark outline at the edge";
    EXPECT_EQ(at(2, 50), 0xe9e7ebff) << "then the pale ring";

    // A tall one shrinks onto its middle square, averaged: black and white rows give grey,
    // and none of the red above and below gets in.
    PixelImage tall{40, 120, {}};
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 40; ++x)
            tall.pixels.push_back(y < 40 || y >= 80 ? 0xff0000ffu : y % 2 ? 0xffffffffu : 0x000000ffu);
    const PixelImage g = avatarPhoto(tall, 10, kAvatarRing);
    EXPECT_EQ(g.pixels[5 * 10 + 5], 0x808080ffu);
}

// A JPEG's start and an APP1 segment holding `tiff` after the EXIF header, then the
// start of a frame: what a camera writes before its pixels.
std::string jpegWithExif(const std::string& tiff) {
    const std::string body = std::string("Exif\0\0", 6) + tiff;
    const int len = static_cast<int>(body.size()) + 2;
    return bytes({0xFF, 0xD8, 0xFF, 0xE1, (len >> 8) & 255, len & 255}) + body +
           bytes({0xFF, 0xC0, 0, 11, 8, 0, 2, 0, 3, 3});
}
// A TIFF header and one directory of one entry: tag, type, count 1, value.
std::string tiff(bool little, int tag, int type, int value) {
    auto u16 = [&](int v) { return little ? bytes({v & 255, v >> 8}) : bytes({v >> 8, v & 255}); };
    auto u32 = [&](int v) { return little ? u16(v & 0xffff) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xffff); };
    return (little ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + u32(8) + u16(1) + u16(tag) + u16(type) +
           u32(1) + u16(value) + u16(0) + u32(0);
}

TEST(Photo, TheOrientationACameraWroteIsReadAndAnythingBrokenIsUpright) {
    struct Case {
        const char* what;
        std::string file;
        int orientation;
    } cases[] = {
        {"little-endian, a quarter turn", jpegWithExif(tiff(true, 0x0112, 3, 6)), 6},
        {"big-endian, the other quarter", jpegWithExif(tiff(false, 0x0112, 3, 8)), 8},
        {"mirrored", jpegWithExif(tiff(true, 0x0112, 3, 2)), 2},
        {"no such value", jpegWithExif(tiff(true, 0x0112, 3, 9)), 1},
        {"not a SHORT", jpegWithExif(tiff(true, 0x0112, 4, 6)), 1},
        {"another tag only", jpegWithExif(tiff(true, 0x010F, 3, 6)), 1},
        {"not TIFF", jpegWithExif("XX*\0\0\0\0\x08"), 1},
        {"its directory past the end", jpegWithExif(tiff(true, 0x0112, 3, 6).substr(0, 12)), 1},
        {"a segment longer than the file", jpegWithExif(tiff(true, 0x0112, 3, 6)).substr(0, 20), 1},
        {"no EXIF at all", bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 2, 0, 3, 3}), 1},
        {"a PNG", pngHeader(3, 2), 1},
        {"nothing", "", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(exifOrientation(c.file), c.orientation) << c.what;
}

TEST(Photo, EachOrientationIsTurnedUpright) {
    // Stored 3 wide and 2 high, pixels numbered along the rows: 1 2 3 / 4 5 6.
    const PixelImage stored{3, 2, {1, 2, 3, 4, 5, 6}};
    struct Case {
        int orientation;
        int width;
        std::vector<uint32_t> shown;  // what stands upright, row by row
    } cases[] = {
        {1, 3, {1, 2, 3, 4, 5, 6}}, {2, 3, {3, 2, 1, 6, 5, 4}}, {3, 3, {6, 5, 4, 3, 2, 1}},
        {4, 3, {4, 5, 6, 1, 2, 3}}, {5, 2, {1, 4, 2, 5, 3, 6}}, {6, 2, {4, 1, 5, 2, 6, 3}},
        {7, 2, {6, 3, 5, 2, 4, 1}}, {8, 2, {3, 6, 2, 5, 1, 4}},
    };
    for (const Case& c : cases) {
        const PixelImage up = upright(stored, c.orientation);
        EXPECT_EQ(up.width, c.width) << c.orientation;
        EXPECT_EQ(up.height, 6 / c.width) << c.orientation;
        EXPECT_EQ(up.pixels, c.shown) << c.orientation;
    }
}

}  // namespace
}  // namespace kal
