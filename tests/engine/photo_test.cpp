/*
 * Builds small PNG, JPEG, GIF, BMP and WebP files byte by byte and checks what the photo code
 * makes of them, from the header to the finished avatar. The probe tests expect a format and size,
 * or a fault in words; tooLargeToDecode then judges a probe that has already succeeded. The pixel
 * tests start from PixelImage values filled in memory and check the avatar's crop and the turning
 * upright. Some cases cut or patch a file at a counted offset, so a change to a builder's byte
 * layout moves what they hit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Photo.h"
#include "game/AvatarFrame.h"
#include "support/Pictures.h"

namespace kal {
namespace {

using namespace test;

// A JPEG of the markers given, each segment's length worked out, closed by a short scan.
std::string jpeg(std::initializer_list<std::pair<int, std::string>> segments, const std::string& scanData = "\x12\x34\xFF\x00\x56\xFF\xD3\x78") {
    std::string s = bytes({0xFF, 0xD8});
    for (const auto& [marker, body] : segments) {
        s += bytes({0xFF, marker});
        // Restart markers (D0 to D7) and 01 stand alone in a JPEG, with neither length nor body,
        // so a body given for one is dropped.
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
        // The length counts its own two bytes but not the marker: a 15-byte frame body is written
        // as 17. It has 16 bits, so a body can be at most 65533 bytes.
        const int len = static_cast<int>(body.size()) + 2;
        s += bytes({len >> 8, len & 255}) + body;
    }
    // The scan header counts 8 bytes with its length: one component and its tables, then
    // coefficients 0 to 63. FF D9 ends the picture.
    return s + bytes({0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0}) + scanData + bytes({0xFF, 0xD9});
}
// Gives a frame header's body without marker or length: 8-bit samples, height before width, high
// bytes first, then three bytes a component. The 11 hex among them sets each component's sampling
// to 1 by 1. Three components make 6 + 9 = 15 bytes, hence the 17 wherever a test writes the
// segment by hand.
std::string frame(int w, int h, int components = 3) {
    return bytes({8, h >> 8, h & 255, w >> 8, w & 255, components}) + std::string(static_cast<size_t>(components) * 3, '\x11');
}
std::string gif(int screenW, int screenH, std::initializer_list<std::pair<int, int>> frames) {
    // The three zero bytes mean no global colour table, so blocks start right after these 13
    // bytes.
    std::string s = "GIF89a" + le16(screenW) + le16(screenH) + bytes({0, 0, 0});
    s += bytes({0x21, 0xF9, 4, 0, 0, 0, 0, 0});  // a graphic control extension
    // Each frame sits at 0,0 with its own width and height, which may exceed the screen's. After
    // the flags come the code size, one data block of 2 bytes and the 0 that ends the blocks.
    for (auto [w, h] : frames) s += bytes({0x2C}) + le16(0) + le16(0) + le16(w) + le16(h) + bytes({0, 2, 2, 0x4C, 0x01, 0});
    return s + ";";
}
std::string bmp(uint32_t header, const std::string& size) {
    // The pixel offset is 14 bytes of file header plus the info header. `size` follows the
    // header's own length field, and zeros fill the rest, so `header` must be at least 4 +
    // size.size() or the subtraction wraps round.
    return "BM" + le32(0) + le32(0) + le32(14 + header) + le32(header) + size + std::string(header - 4 - size.size(), '\0');
}

TEST(Photo, TheProbeFindsTheSizeTheDecoderWillAllocate) {
    struct Case {
        const char* what;
        std::string data;
        const char* format;
        int w, h;
    };
    // A restart marker carries no length: read as a segment, its "length" (the next
    // marker's bytes) skipped past the real frame to a small one planted 64 KB on.
    std::string planted(65500, '\0');
    // The offset is where a wrong reading lands. Taking FF C0 after the restart marker as a length
    // skips 65472 bytes from there; the real frame takes 19 of them and the next segment's marker
    // and length 4, which leaves 65449 = 65484 - 35 into this body. The 19 bytes replaced are the
    // small frame's marker, length and body, so the body stays 65500 long.
    planted.replace(65484 - 35, 19, bytes({0xFF, 0xC0, 0, 17}) + frame(16, 16));
    const std::string restart = jpeg({{0xE0, "JFIF"}, {0xD0, ""}, {0xC0, frame(12000, 12000)}, {0xE2, planted}});
    // The explicit 12 keeps the zero bytes inside the literal; without it the string would end
    // after "Adobe". The last byte, 2, is the colour transform.
    const std::string adobe = jpeg({{0xEE, std::string("Adobe\0\x64\0\0\0\0\x02", 12)}, {0xC0, frame(640, 480, 4)}});
    // Sizes are stored differently in each format. The WebP canvas is kept less one in 24 bits,
    // low byte first: 7F 02 00 is 639, so 640. A negative BMP height means rows from the top down,
    // so -100 is a height of 100. The C4 segment is a Huffman table although its number lies among
    // the frame markers, so it must be stepped over.
    const std::vector<Case> cases = {
        {"png", pngFile(640, 480), "PNG", 640, 480},
        {"jpeg past its other segments and a table", jpeg({{0xE1, "Exif"}, {0xC4, "\x01"}, {0xC2, frame(4000, 3000)}}), "JPEG", 4000, 3000},
        {"jpeg with a restart marker before its frame", restart, "JPEG", 12000, 12000},
        {"jpeg with fill bytes before a marker", jpeg({{0xC0, frame(20, 10)}}).insert(2, "\xFF\xFF"), "JPEG", 20, 10},
        {"a 1 by 1 gif screen holding a 30000 by 30000 frame", gif(1, 1, {{30000, 30000}}), "GIF", 30000, 30000},
        {"the largest of a gif's frames", gif(100, 100, {{10, 10}, {300, 200}, {50, 50}}), "GIF", 300, 200},
        {"bmp stored top down", bmp(40, le32(100) + le32(static_cast<uint32_t>(-100))), "BMP", 100, 100},
        {"an OS/2 bmp's sizes in 16 bits", bmp(12, le16(100) + le16(100)), "BMP", 100, 100},
        {"an OS/2 2.x bmp", bmp(64, le32(320) + le32(240)), "BMP", 320, 240},
        {"webp", std::string("RIFF") + le32(0) + "WEBPVP8X" + std::string(8, '\0') + bytes({0x7F, 0x02, 0, 0xDF, 0x01, 0}),
         "WebP", 640, 480},
    };
    for (const auto& c : cases) {
        ImageProbe p;
        ASSERT_TRUE(probeImage(c.data, p)) << c.what << ": " << p.fault;
        EXPECT_EQ(p.format, c.format) << c.what;
        EXPECT_EQ(p.width, c.w) << c.what;
        EXPECT_EQ(p.height, c.h) << c.what;
    }
    ImageProbe p;
    ASSERT_TRUE(probeImage(adobe, p));
    EXPECT_EQ(p.components, 4);
    EXPECT_EQ(p.adobeTransform, 2) << "YCCK";
    ASSERT_TRUE(probeImage(jpeg({{0xC0, frame(8, 8)}}), p));
    // With no Adobe segment the transform is -1, which keeps "not stated" apart from a stated 0.
    // The same probe is used again here, so the 2 from the file before must not linger.
    EXPECT_EQ(p.adobeTransform, -1);
}

TEST(Photo, APictureCutShortOrBrokenIsRefusedWithWhy) {
    struct Case {
        const char* what;
        std::string data;
        const char* fault;  // "" for no picture at all
    };
    const std::string png = pngFile(64, 64);
    std::string badCrc = png;
    // Byte 41 is the first of the data: 8 of signature, 25 of IHDR chunk, then 8 for the IDAT's
    // length and type. Flipping one bit leaves the chunk's stored check wrong.
    badCrc[41] ^= 1;  // in the IDAT data
    const std::string whole = jpeg({{0xC0, frame(64, 64)}});
    // The scan holds no FF byte at all, so a search for the end marker has to stop at the end of
    // the file.
    const std::string endless = bytes({0xFF, 0xD8, 0xFF, 0xC0, 0, 17}) + frame(64, 64) + bytes({0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0}) + std::string(100, '\x55');
    // The last 12 bytes of a PNG are its IEND chunk, so the first case loses exactly that. The GIF
    // cut at 30 ends just after the frame's height: 13 bytes of header, 8 of extension, 9 of
    // descriptor. A BMP height of INT_MIN has no positive counterpart in an int, so it counts as
    // no size.
    const std::vector<Case> cases = {
        {"png without its end", png.substr(0, png.size() - 12), "is cut short"},
        {"png cut in a chunk", png.substr(0, 40), "is cut short"},
        {"png with a damaged chunk", badCrc, "is damaged (a chunk fails its check)"},
        {"png of no size", pngFile(0, 480), "has no size in its header"},
        {"png of a size past 31 bits", pngFile(0x80000000u, 10), "has no size in its header"},
        {"jpeg cut in its scan", whole.substr(0, whole.size() - 6), "is cut short"},
        {"jpeg scan that never ends", endless, "is cut short"},
        {"jpeg without a frame", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xD9}), "has no picture in it"},
        {"jpeg with a segment longer than the file", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0, 0}), "is cut short"},
        {"jpeg of height 0", jpeg({{0xC0, frame(64, 0)}}), "has no size in its frame header"},
        {"gif cut in a frame", gif(10, 10, {{10, 10}}).substr(0, 30), "is cut short"},
        {"gif with no frame", std::string("GIF89a") + le16(1) + le16(1) + bytes({0, 0, 0}) + ";", "has no picture in it"},
        {"bmp of height INT_MIN", bmp(40, le32(100) + le32(0x80000000u)), "has no size in its header"},
        {"bmp of no known header", bmp(200, le32(100) + le32(100)), "is damaged (a header of no known kind)"},
        {"text", "hello, this is no picture at all", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        ImageProbe p;
        EXPECT_FALSE(probeImage(c.data, p)) << c.what;
        EXPECT_EQ(p.fault, c.fault) << c.what;
    }
}

// A progressive JPEG holds all its coefficients while it decodes: at 20 megapixels in
// CMYK, each component sampled in full, that is 160 MB more than its pixels.
TEST(Photo, APhotoTooLargeToDecodeIsRefusedBeforeDecoding) {
    const std::string fullSampling(3, '\x11');
    const std::string cmyk = bytes({8, 4000 >> 8, 4000 & 255, 5000 >> 8, 5000 & 255, 4}) + fullSampling + fullSampling +
                             fullSampling + fullSampling;
    // The first component is sampled 2 by 2 and the others 1 by 1, so each of those holds a
    // quarter as many samples. That is 1.5 a pixel against 4 in the CMYK file: 60 MB of two-byte
    // coefficients instead of 160.
    const std::string subsampled = bytes({8, 4000 >> 8, 4000 & 255, 5000 >> 8, 5000 & 255, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    struct Case {
        const char* what;
        std::string file;
        const char* says;
    } cases[] = {
        {"20 megapixels", pngFile(5000, 4000), ""},
        {"a row more", pngFile(5000, 4001), "5000 x 4001 is over 20 megapixels"},
        {"progressive CMYK", jpeg({{0xC2, cmyk}}), "5000 x 4000 in CMYK, stored progressive, takes more memory to decode than a photo may"},
        {"the same stored whole", jpeg({{0xC0, cmyk}}), ""},
        {"progressive colour, its colours at half", jpeg({{0xC2, subsampled}}), ""},
    };
    for (const Case& c : cases) {
        ImageProbe p;
        // The probe accepts these files; refusing one for its size is left to tooLargeToDecode,
        // which returns an empty string when the photo may be decoded.
        ASSERT_TRUE(probeImage(c.file, p)) << c.what << ": " << p.fault;
        EXPECT_EQ(tooLargeToDecode(p), c.says) << c.what;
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
    // The first four are corners. The last, 2,20, is about 56 pixels from the centre and so
    // outside the radius of 50, though 2,50 in the same column lies on the ring.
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
    // The middle 40 rows shrink to 10, so each pixel averages four rows, two white and two black:
    // 510 / 4 = 127.5, rounded up to 80 hex.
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
    // The directory starts at 8, right after the header. A SHORT fills the first two bytes of the
    // four-byte value field in either byte order, so the value is written before its padding; a
    // big-endian u32 would put it in the wrong half.
    return (little ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + u32(8) + u16(1) + u16(tag) + u16(type) +
           u32(1) + u16(value) + u16(0) + u32(0);
}

TEST(Photo, TheOrientationACameraWroteIsReadAndAnythingBrokenIsUpright) {
    // Anything unusable must give 1, the upright value. Cutting the TIFF data to 12 bytes leaves a
    // directory that promises one entry but holds just its tag. Cutting the file to 20 ends it
    // after the TIFF header, while the segment's length still claims 34.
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
        {"a PNG", pngFile(3, 2), 1},
        {"a restart marker before the EXIF", std::string("\xFF\xD8\xFF\xD0", 4) + jpegWithExif(tiff(true, 0x0112, 3, 6)).substr(2), 6},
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
