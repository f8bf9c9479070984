/*
 * Reads the structure of a picture file's raw bytes before decoding, and reworks decoded pixels
 * afterwards. probeImage picks a format's reader by the leading bytes, and that reader either
 * fills an ImageProbe or leaves through refuse with a fault in words. tooLargeToDecode and
 * decodeBytes work from the filled probe alone, so probing comes first. keepPngPixelsOnly and
 * exifOrientation walk the file bytes themselves; the orientation found there is what upright
 * takes, and avatarPhoto crops and frames a PixelImage. Nothing is kept between calls except the
 * CRC table, built on first use.
 */
#include "engine/Photo.h"

#include <algorithm>
#include <cstddef>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kal {

namespace {
// The readers below do no bounds check: the caller must have made sure that every byte from `at`
// on is there. Each char goes through uint8_t first, since a signed char of 0xFF would otherwise
// spread its sign over the upper bits.
uint32_t be16(std::string_view b, size_t at) {
    return (static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]);
}
uint32_t le16(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t be32(std::string_view b, size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
uint32_t le32(std::string_view b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
uint32_t le24(std::string_view b, size_t at) { return le16(b, at) | (static_cast<uint8_t>(b[at + 2]) << 16); }

// Wipes whatever the probe held, so a refused picture carries no size, only its format and fault.
// It returns false so that a reader can refuse and leave in one statement.
bool refuse(ImageProbe& out, const char* format, const char* fault) {
    out = ImageProbe{};
    out.format = format;
    out.fault = fault;
    return false;
}

// Start-of-frame markers carry the size; C4, C8 and CC among them are other tables.
bool startOfFrame(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }
// Markers that stand alone, without a length: the restarts, start and end of image, TEM.
bool standalone(uint8_t m) { return (m >= 0xD0 && m <= 0xD9) || m == 0x01; }

// Walks a JPEG's markers as the standard lays them out, through every scan to the end of
// the image: a file cut short anywhere is refused instead of decoding half grey.
bool probeJpeg(std::string_view b, ImageProbe& out) {
    const char* kFormat = "JPEG";
    // Filled on the side and copied to `out` only once the whole file has passed.
    ImageProbe p;
    p.format = kFormat;
    bool frame = false, scan = false;
    // Past the two bytes of the start-of-image marker, which probeImage has already matched.
    size_t at = 2;
    while (true) {
        if (at >= b.size()) return refuse(out, kFormat, "is cut short");
        if (static_cast<uint8_t>(b[at]) != 0xFF) return refuse(out, kFormat, "is damaged (data where a marker belongs)");
        while (at < b.size() && static_cast<uint8_t>(b[at]) == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) return refuse(out, kFormat, "is cut short");
        const uint8_t marker = static_cast<uint8_t>(b[at++]);
        // The end-of-image marker is the only way out of this loop without a refusal; bytes after
        // it are not looked at.
        if (marker == 0xD9) break;
        if (marker == 0x00 || marker == 0xD8) return refuse(out, kFormat, "is damaged (a stray marker)");
        if (standalone(marker)) continue;
        if (at + 2 > b.size()) return refuse(out, kFormat, "is cut short");
        // The length counts its own two bytes but not the marker, so a segment of length 17 has 15
        // bytes of body, and anything below 2 is impossible.
        const size_t len = be16(b, at);
        if (len < 2) return refuse(out, kFormat, "is damaged (a segment of no length)");
        if (at + len > b.size()) return refuse(out, kFormat, "is cut short");
        const std::string_view body = b.substr(at + 2, len - 2);
        if (startOfFrame(marker)) {
            if (frame) return refuse(out, kFormat, "is damaged (two frames)");
            if (body.size() < 6) return refuse(out, kFormat, "is damaged (a short frame header)");
            frame = true;
            // Byte 0 of the frame header is the sample precision; height comes before width, then
            // the component count, then three bytes for each component.
            p.height = static_cast<int>(be16(body, 1));
            p.width = static_cast<int>(be16(body, 3));
            p.components = static_cast<uint8_t>(body[5]);
            // The sampling factors are read from these three-byte entries just below, so the
            // header has to be long enough for all of them first.
            if (body.size() < 6 + 3 * static_cast<size_t>(p.components))
                return refuse(out, kFormat, "is damaged (a short frame header)");
            // The progressive kinds of frame. Example: 4000 x 3000 with colour halved both ways
            // has hMax = vMax = 2. Brightness takes 500 x 375 blocks of 128 bytes, 24,000,000;
            // each colour component takes 250 x 188 blocks, 6,016,000; together that is 36,032,000
            // bytes.
            if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE) {
                // Each component in whole 8 by 8 blocks at its own sampling, two bytes a coefficient.
                int hMax = 1, vMax = 1;
                for (int c = 0; c < p.components; ++c) {
                    // The second byte of an entry holds the sampling, horizontal in the high four
                    // bits and vertical in the low four: 0x21 means 2 across and 1 down.
                    const uint8_t f = static_cast<uint8_t>(body[6 + 3 * c + 1]);
                    hMax = std::max(hMax, f >> 4);
                    vMax = std::max(vMax, f & 15);
                }
                for (int c = 0; c < p.components; ++c) {
                    const uint8_t f = static_cast<uint8_t>(body[6 + 3 * c + 1]);
                    // A sampling factor of 0 counts as 1, as the maxima above also start at 1, so
                    // the divisors below cannot be 0.
                    const long long h = std::max(1, f >> 4), v = std::max(1, f & 15);
                    // Adding the divisor less one rounds up, so a partly filled block at the right
                    // or bottom edge counts whole.
                    const long long cols = (p.width * h + hMax * 8 - 1) / (hMax * 8);
                    const long long rows = (p.height * v + vMax * 8 - 1) / (vMax * 8);
                    p.coefficientBytes += cols * rows * 64 * 2;
                }
            }
            if (p.width <= 0 || p.height <= 0) return refuse(out, kFormat, "has no size in its frame header");
            if (p.components != 1 && p.components != 3 && p.components != 4)
                return refuse(out, kFormat, "has colour components no photo has");
        } else if (marker == 0xEE && body.size() >= 12 && body.substr(0, 5) == "Adobe") {
            // The transform is the twelfth byte of the Adobe segment, hence the demand for at
            // least 12 bytes of body.
            p.adobeTransform = static_cast<uint8_t>(body[11]);
        }
        at += len;
        // Only a start-of-scan segment is followed by coded data without a length of its own;
        // after any other segment the next marker comes at once.
        if (marker != 0xDA) continue;
        if (!frame) return refuse(out, kFormat, "is damaged (a scan before its frame)");
        scan = true;
        // The scan's coded data runs to the next marker: 0xFF there is followed by 0 (a
        // stuffed byte) or by a restart marker.
        while (true) {
            const void* ff = at < b.size() ? std::memchr(b.data() + at, 0xFF, b.size() - at) : nullptr;
            if (!ff) return refuse(out, kFormat, "is cut short");
            at = static_cast<size_t>(static_cast<const char*>(ff) - b.data());
            if (at + 1 >= b.size()) return refuse(out, kFormat, "is cut short");
            const uint8_t next = static_cast<uint8_t>(b[at + 1]);
            // Stuffed bytes and restarts belong to the scan and are stepped over. Any other marker
            // ends it, with `at` left on its 0xFF for the outer loop to read, so a progressive
            // file's further scans go through the same path.
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) at += 2;
            else break;
        }
    }
    if (!frame || !scan) return refuse(out, kFormat, "has no picture in it");
    out = p;
    return true;
}

// The CRC-32 of PNG chunks (the polynomial of ISO 3309).
uint32_t crc32(std::string_view data) {
    // One entry for each byte value, made on the first call and kept for the run; the lowest bit
    // is handled first, as the reflected polynomial requires.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : data) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Every chunk of a PNG to its end, each checked against its CRC: a file cut short or
// damaged is refused here, so the decoder never meets it (and never writes to stderr).
bool probePng(std::string_view b, ImageProbe& out) {
    const char* kFormat = "PNG";
    // 33 bytes are the 8-byte signature and the whole header chunk: 4 of length, 4 of type, 13 of
    // data and 4 of CRC. The size test stands first because the others read inside those bytes.
    if (b.size() < 33 || b.substr(12, 4) != "IHDR" || be32(b, 8) != 13)
        return refuse(out, kFormat, b.size() < 33 ? "is cut short" : "is damaged (no header chunk)");
    ImageProbe p;
    p.format = kFormat;
    const uint32_t w = be32(b, 16), h = be32(b, 20);
    // The upper limit keeps both sides within an int for the casts below.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return refuse(out, kFormat, "has no size in its header");
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    bool data = false;
    // Starts again at the header chunk, so that its CRC is checked too. `at` never passes the end,
    // since a chunk is stepped over only after it was found to fit, and so the unsigned
    // subtraction cannot wrap.
    for (size_t at = 8;;) {
        if (b.size() - at < 12) return refuse(out, kFormat, "is cut short");
        const uint64_t len = be32(b, at);
        if (len > b.size() - at - 12) return refuse(out, kFormat, "is cut short");
        // The CRC covers the type and the data but not the length, so both are taken as one piece.
        const std::string_view typeAndData = b.substr(at + 4, 4 + static_cast<size_t>(len));
        if (crc32(typeAndData) != be32(b, at + 8 + static_cast<size_t>(len)))
            return refuse(out, kFormat, "is damaged (a chunk fails its check)");
        const std::string_view type = typeAndData.substr(0, 4);
        if (type == "IDAT") data = true;
        if (type == "IEND") break;
        at += 12 + static_cast<size_t>(len);
    }
    if (!data) return refuse(out, kFormat, "has no picture in it");
    out = p;
    return true;
}

}  // namespace

// Slides the kept chunks down over the dropped ones within the same string. Chunks move whole,
// their CRCs with them, so none has to be computed again. Bytes without the PNG signature are left
// untouched.
void keepPngPixelsOnly(std::string& b) {
    if (b.size() < 8 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return;
    // `to` is the end of what is kept so far and never runs ahead of `at`, which makes the forward
    // copy right even where the two ranges overlap.
    size_t to = 8;
    for (size_t at = 8; b.size() - at >= 12;) {
        const uint64_t len = be32(b, at);
        if (len > b.size() - at - 12) break;
        const size_t whole = 12 + static_cast<size_t>(len);
        const std::string_view type = std::string_view(b).substr(at + 4, 4);
        // A critical chunk's type starts in upper case; of the rest only the transparency
        // changes a pixel.
        const bool keep = (type[0] >= 'A' && type[0] <= 'Z') || type == "tRNS";
        if (keep) {
            if (to != at) std::copy(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + whole), b.begin() + static_cast<std::ptrdiff_t>(to));
            to += whole;
        }
        at += whole;
        if (type == "IEND") break;
    }
    // Cuts off what the moves left behind, along with anything that follows the end chunk.
    b.resize(to);
}

namespace {

// A GIF's blocks to its trailer: the decoder allocates each frame as its own descriptor
// says, however small the screen it claims to sit on.
bool probeGif(std::string_view b, ImageProbe& out) {
    const char* kFormat = "GIF";
    if (b.size() < 13) return refuse(out, kFormat, "is cut short");
    ImageProbe p;
    p.format = kFormat;
    p.width = static_cast<int>(le16(b, 6));
    p.height = static_cast<int>(le16(b, 8));
    // Starts from the screen's area; a frame replaces both sides together only when its own area
    // is larger. A 10 x 10 screen with a 5000 x 5000 frame is thus reported as 5000 x 5000 and
    // fails the pixel limit.
    uint64_t largest = static_cast<uint64_t>(p.width) * static_cast<uint64_t>(p.height);
    // The 6-byte signature and the 7-byte screen descriptor.
    size_t at = 13;
    const uint8_t flags = static_cast<uint8_t>(b[10]);
    // The top bit says a colour table follows, the low three bits its size: a value of 7 gives 3
    // << 8 = 768 bytes, 256 colours of three bytes.
    if (flags & 0x80) at += 3u << ((flags & 7) + 1);
    // Sub-blocks, each led by its length, to the empty one.
    auto skipBlocks = [&]() {
        while (at < b.size()) {
            const size_t n = static_cast<uint8_t>(b[at]);
            at += 1 + n;
            if (n == 0) return at <= b.size();
        }
        return false;
    };
    int frames = 0;
    while (true) {
        if (at >= b.size()) return refuse(out, kFormat, "is cut short");
        const uint8_t block = static_cast<uint8_t>(b[at]);
        if (block == 0x3B) break;
        if (block == 0x21) {
            // The extension's introducer and its label; what follows is sub-blocks whatever the
            // label.
            at += 2;
            if (!skipBlocks()) return refuse(out, kFormat, "is cut short");
        } else if (block == 0x2C) {
            // The 10 bytes of the frame descriptor and the code size byte after it.
            if (b.size() - at < 11) return refuse(out, kFormat, "is cut short");
            const int w = static_cast<int>(le16(b, at + 5)), h = static_cast<int>(le16(b, at + 7));
            const uint8_t f = static_cast<uint8_t>(b[at + 9]);
            if (w == 0 || h == 0) return refuse(out, kFormat, "has a frame of no size");
            if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > largest) {
                largest = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
                p.width = w;
                p.height = h;
            }
            at += 10;
            // A frame may bring its own colour table, sized the same way as the screen's.
            if (f & 0x80) at += 3u << ((f & 7) + 1);
            at += 1;  // the LZW code size
            if (at > b.size() || !skipBlocks()) return refuse(out, kFormat, "is cut short");
            ++frames;
        } else {
            // What follows the last whole frame is not read by anyone: a GIF with a broken
            // tail still shows its frames.
            if (frames > 0) break;
            return refuse(out, kFormat, "is damaged (an unknown block)");
        }
    }
    if (frames == 0) return refuse(out, kFormat, "has no picture in it");
    if (p.width <= 0 || p.height <= 0) return refuse(out, kFormat, "has no size in its header");
    out = p;
    return true;
}

// A BMP's size as its kind of header stores it: OS/2's first kind in 16 bits, every later
// kind in 32, the height negative for a picture stored top down.
bool probeBmp(std::string_view b, ImageProbe& out) {
    const char* kFormat = "BMP";
    if (b.size() < 26) return refuse(out, kFormat, "is cut short");
    const uint32_t header = le32(b, 14);
    int64_t w = 0, h = 0;
    if (header == 12) {
        w = le16(b, 18);
        h = le16(b, 20);
    } else if (header >= 16 && header <= 124) {
        w = static_cast<int32_t>(le32(b, 18));
        h = static_cast<int32_t>(le32(b, 22));
    } else {
        return refuse(out, kFormat, "is damaged (a header of no known kind)");
    }
    // Held in 64 bits, the lowest 32-bit value can be negated too; it then fails the upper limit
    // below. A stored height of -480 becomes 480.
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return refuse(out, kFormat, "has no size in its header");
    out = ImageProbe{};
    out.format = kFormat;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

// The orientation tag (0x0112) of an EXIF block: "Exif\0\0", then a TIFF header and its
// first directory of 12-byte entries.
int tiffOrientation(std::string_view t) {
    if (t.size() < 8) return 1;
    // "II" means little-endian and "MM" big-endian, each followed by 42 in that order. The
    // explicit length of 4 is needed because the text contains a zero byte.
    const bool little = t.substr(0, 4) == std::string_view("II*\0", 4);
    if (!little && t.substr(0, 4) != std::string_view("MM\0*", 4)) return 1;
    auto u16 = [&](size_t at) { return little ? le16(t, at) : be16(t, at); };
    auto u32 = [&](size_t at) { return little ? le32(t, at) : be32(t, at); };
    // Offsets count from the TIFF header, so the caller must pass the view with "Exif\0\0" already
    // taken off.
    const uint32_t ifd = u32(4);
    if (ifd > t.size() || t.size() - ifd < 2) return 1;
    const uint32_t entries = u16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = ifd + 2 + static_cast<size_t>(i) * 12;
        if (at + 12 > t.size()) return 1;
        if (u16(at) != 0x0112) continue;
        const uint32_t value = u16(at + 2) == 3 ? u16(at + 8) : 0;  // a SHORT, held in place
        // 0 and anything above 8 count as no turn.
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}
}  // namespace

// Walks the JPEG's leading segments to the first EXIF one and gives 1 as soon as something does
// not fit, so it needs no earlier probe. An APP1 segment holding something else is passed over.
int exifOrientation(std::string_view b) {
    if (b.size() < 4 || static_cast<uint8_t>(b[0]) != 0xFF || static_cast<uint8_t>(b[1]) != 0xD8) return 1;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF) return 1;
        const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
        if (marker == 0xFF) {
            // A fill byte: step by one, so that the second 0xFF can begin the real marker.
            ++at;
            continue;
        }
        if (marker == 0xDA || (marker >= 0xC0 && marker <= 0xCF)) return 1;  // the image itself: no EXIF before it
        if (standalone(marker)) {
            at += 2;
            continue;
        }
        const uint32_t len = be16(b, at + 2);
        if (len < 2 || at + 2 + len > b.size()) return 1;
        const std::string_view body = b.substr(at + 4, len - 2);
        if (marker == 0xE1 && body.size() >= 6 && body.substr(0, 6) == std::string_view("Exif\0\0", 6))
            return tiffOrientation(body.substr(6));
        at += 2 + len;
    }
    return 1;
}

// Goes over the upright picture and fetches each pixel from where it lay in the source, so every
// output pixel is set exactly once. With a 4 x 3 source and orientation 6 the result is 3 x 4, and
// its top left pixel comes from column 0, row 2, the source's bottom left. `src.pixels` must hold
// width times height entries.
PixelImage upright(const PixelImage& src, int orientation) {
    if (orientation < 2 || orientation > 8 || src.width <= 0 || src.height <= 0) return src;
    const int w = src.width, h = src.height;
    const bool across = orientation >= 5;  // turned a quarter: the sides swap
    PixelImage out{across ? h : w, across ? w : h, std::vector<uint32_t>(src.pixels.size())};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;                  // mirrored
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;  // a half turn
                case 4: sy = h - 1 - y; break;                  // mirrored top to bottom
                case 5: sx = y; sy = x; break;                  // mirrored across the diagonal
                case 6: sx = y; sy = h - 1 - x; break;          // a quarter turn clockwise
                case 7: sx = w - 1 - y; sy = h - 1 - x; break;  // across the other diagonal
                case 8: sx = w - 1 - y; sy = x; break;          // a quarter turn anticlockwise
            }
            out.pixels[static_cast<size_t>(y) * out.width + x] = src.pixels[static_cast<size_t>(sy) * w + sx];
        }
    return out;
}

bool probeImage(std::string_view b, ImageProbe& out) {
    // Cleared first, so bytes of no known format leave both format and fault empty, which tells
    // them apart from a broken file.
    out = ImageProbe{};
    if (b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n") return probePng(b, out);
    if (b.size() >= 3 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8 &&
        static_cast<uint8_t>(b[2]) == 0xFF)
        return probeJpeg(b, out);
    if (b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) return probeGif(b, out);
    if (b.size() >= 2 && b.substr(0, 2) == "BM") return probeBmp(b, out);
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") {
        // The longest of the three headers read below ends at byte 30, so one test covers them
        // all.
        if (b.size() < 30) return refuse(out, "WebP", "is cut short");
        out.format = "WebP";
        // The first chunk decides where the size lies: the extended form stores each side less one
        // in 24 bits, the lossy form stores it as it is in 14 bits, and the lossless form packs
        // both sides less one into one 32-bit word.
        const std::string_view chunk = b.substr(12, 4);
        if (chunk == "VP8X") out.width = static_cast<int>(le24(b, 24) + 1), out.height = static_cast<int>(le24(b, 27) + 1);
        else if (chunk == "VP8 ") out.width = static_cast<int>(le16(b, 26) & 0x3FFF), out.height = static_cast<int>(le16(b, 28) & 0x3FFF);
        else if (chunk == "VP8L") {
            const uint32_t bits = le32(b, 21);
            out.width = static_cast<int>((bits & 0x3FFF) + 1);
            out.height = static_cast<int>(((bits >> 14) & 0x3FFF) + 1);
        } else {
            return refuse(out, "WebP", "is damaged (no picture chunk)");
        }
        if (out.width > 0 && out.height > 0) return true;
        return refuse(out, "WebP", "has no size in its header");
    }
    return false;
}

long long decodeBytes(const ImageProbe& p) {
    const long long pixels = static_cast<long long>(p.width) * p.height;
    // Four bytes for each output pixel plus the coefficients: the 4000 x 3000 progressive photo
    // above comes to 48,000,000 + 36,032,000 = 84,032,000.
    return pixels * 4 + p.coefficientBytes;
}

std::string tooLargeToDecode(const ImageProbe& p) {
    const std::string size = std::to_string(p.width) + " x " + std::to_string(p.height);
    // Exactly 20,000,000 pixels still pass. This test comes first, which also keeps the numbers
    // small for the sum below.
    if (static_cast<long long>(p.width) * p.height > kMaxPhotoPixels) return size + " is over 20 megapixels";
    // Pixels alone reach 80,000,000 bytes at most here, so only a progressive picture can go over.
    // At 20 megapixels, colour halved both ways adds about 60,000,000 and fits; four components at
    // full size add about 160,000,000 and do not.
    if (p.coefficientBytes > 0 && decodeBytes(p) > kMaxDecodeBytes)
        return size + (p.components == 4 ? " in CMYK" : "") + ", stored progressive, takes more memory to decode than a photo may";
    return {};
}

PixelImage avatarPhoto(const PixelImage& src, int size, const AvatarRing& frame) {
    PixelImage out{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, 0)};
    if (src.width <= 0 || src.height <= 0 || size <= 0) return out;
    const int side = std::min(src.width, src.height);
    // A 300 x 200 picture gives side 200 and starts at column 50, row 0; at size 100 the step is
    // 2, so output column 10 covers source columns 70 and 71.
    const int x0 = (src.width - side) / 2, y0 = (src.height - side) / 2;
    const double step = static_cast<double>(side) / size;
    const double r = size / 2.0, edge = r - 1, outline = r * frame.outlineFrom, ring = r * frame.ringFrom;
    const double paleR = frame.ring[0], paleG = frame.ring[1], paleB = frame.ring[2];
    auto channel = [](uint32_t p, int shift) { return static_cast<double>((p >> shift) & 0xFF); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the middle of the pixel to the middle of the circle.
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            // Beyond the radius the pixel stays 0, fully clear, as `out` was filled.
            if (d >= edge + 1) continue;
            double rr = 0, gg = 0, bb = 0;
            if (d > outline) {
                rr = frame.outline[0], gg = frame.outline[1], bb = frame.outline[2];
            } else if (d > ring) {
                rr = paleR, gg = paleG, bb = paleB;
            } else {
                // The mean of the source pixels this one covers, so a big photo shrinks smoothly.
                const int sx0 = x0 + static_cast<int>(x * step), sy0 = y0 + static_cast<int>(y * step);
                // When a small picture is enlarged the step is below 1 and the range could be
                // empty; at least one source pixel is taken, so `n` is not 0 in the division.
                const int sx1 = std::max(sx0 + 1, x0 + static_cast<int>((x + 1) * step));
                const int sy1 = std::max(sy0 + 1, y0 + static_cast<int>((y + 1) * step));
                double n = 0;
                for (int sy = sy0; sy < sy1 && sy < src.height; ++sy)
                    for (int sx = sx0; sx < sx1 && sx < src.width; ++sx) {
                        const uint32_t p = src.pixels[static_cast<size_t>(sy) * src.width + sx];
                        // Alpha is the lowest byte. With alpha 51, a fifth, a red of 200 over a
                        // ring red of 100 counts as 200 * 0.2 + 100 * 0.8 = 120.
                        const double a = channel(p, 0) / 255;
                        // Transparent parts of the picture show the ring's pale colour.
                        rr += channel(p, 24) * a + paleR * (1 - a);
                        gg += channel(p, 16) * a + paleG * (1 - a);
                        bb += channel(p, 8) * a + paleB * (1 - a);
                        ++n;
                    }
                rr /= n, gg /= n, bb /= n;
            }
            // Fades the rim over the last pixel of the radius so the circle has no jagged edge:
            // with size 100, a distance of 49.25 gives 0.75 and anything up to 49 is solid.
            const double alpha = std::clamp(edge + 1 - d, 0.0, 1.0);
            auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            out.pixels[static_cast<size_t>(y) * size + x] =
                (byte(rr) << 24) | (byte(gg) << 16) | (byte(bb) << 8) | byte(alpha * 255);
        }
    }
    return out;
}

}  // namespace kal
