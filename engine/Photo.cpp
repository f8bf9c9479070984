#include "engine/Photo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kal {

namespace {
uint32_t be16(std::string_view b, size_t at) {
    return (static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]);
}
uint32_t le16(std::string_view b, size_t at) {
    return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}
uint32_t be32(std::string_view b, size_t at) { return (be16(b, at) << 16) | be16(b, at + 2); }
uint32_t le32(std::string_view b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
uint32_t le24(std::string_view b, size_t at) { return le16(b, at) | (static_cast<uint8_t>(b[at + 2]) << 16); }

bool probeJpeg(std::string_view b, ImageProbe& out) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF) return false;
        const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const uint32_t len = be16(b, at + 2);
        // Start-of-frame markers carry the size; C4, C8 and CC are other tables.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (at + 9 > b.size()) return false;
            out = {"JPEG", static_cast<int>(be16(b, at + 7)), static_cast<int>(be16(b, at + 5))};
            return out.width > 0 && out.height > 0;
        }
        if (len < 2) return false;
        at += 2 + len;
    }
    return false;
}
// The orientation tag (0x0112) of an EXIF block: "Exif\0\0", then a TIFF header and its
// first directory of 12-byte entries.
int tiffOrientation(std::string_view t) {
    if (t.size() < 8) return 1;
    const bool little = t.substr(0, 4) == std::string_view("II*\0", 4);
    if (!little && t.substr(0, 4) != std::string_view("MM\0*", 4)) return 1;
    auto u16 = [&](size_t at) { return little ? le16(t, at) : be16(t, at); };
    auto u32 = [&](size_t at) { return little ? le32(t, at) : be32(t, at); };
    const uint32_t ifd = u32(4);
    if (ifd > t.size() || t.size() - ifd < 2) return 1;
    const uint32_t entries = u16(ifd);
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = ifd + 2 + static_cast<size_t>(i) * 12;
        if (at + 12 > t.size()) return 1;
        if (u16(at) != 0x0112) continue;
        const uint32_t value = u16(at + 2) == 3 ? u16(at + 8) : 0;  // a SHORT, held in place
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}
}  // namespace

int exifOrientation(std::string_view b) {
    if (b.size() < 4 || static_cast<uint8_t>(b[0]) != 0xFF || static_cast<uint8_t>(b[1]) != 0xD8) return 1;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF) return 1;
        const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xDA || (marker >= 0xC0 && marker <= 0xCF)) return 1;  // the image itself: no EXIF before it
        const uint32_t len = be16(b, at + 2);
        if (len < 2 || at + 2 + len > b.size()) return 1;
        const std::string_view body = b.substr(at + 4, len - 2);
        if (marker == 0xE1 && body.size() >= 6 && body.substr(0, 6) == std::string_view("Exif\0\0", 6))
            return tiffOrientation(body.substr(6));
        at += 2 + len;
    }
    return 1;
}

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
    if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n" && b.substr(12, 4) == "IHDR") {
        out = {"PNG", static_cast<int>(be32(b, 16)), static_cast<int>(be32(b, 20))};
        return out.width > 0 && out.height > 0;
    }
    if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8) return probeJpeg(b, out);
    if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
        out = {"GIF", static_cast<int>(le16(b, 6)), static_cast<int>(le16(b, 8))};
        return out.width > 0 && out.height > 0;
    }
    if (b.size() >= 26 && b.substr(0, 2) == "BM") {
        const auto h = static_cast<int32_t>(le32(b, 22));
        out = {"BMP", static_cast<int>(static_cast<int32_t>(le32(b, 18))), h < 0 ? -h : h};
        return out.width > 0 && out.height > 0;
    }
    if (b.size() >= 30 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") {
        const std::string_view chunk = b.substr(12, 4);
        if (chunk == "VP8X") out = {"WebP", static_cast<int>(le24(b, 24) + 1), static_cast<int>(le24(b, 27) + 1)};
        else if (chunk == "VP8 ") out = {"WebP", static_cast<int>(le16(b, 26) & 0x3FFF), static_cast<int>(le16(b, 28) & 0x3FFF)};
        else if (chunk == "VP8L" && b.size() >= 25) {
            const uint32_t bits = le32(b, 21);
            out = {"WebP", static_cast<int>((bits & 0x3FFF) + 1), static_cast<int>(((bits >> 14) & 0x3FFF) + 1)};
        } else {
            return false;
        }
        return out.width > 0 && out.height > 0;
    }
    return false;
}

PixelImage avatarPhoto(const PixelImage& src, int size, const AvatarRing& frame) {
    PixelImage out{size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, 0)};
    if (src.width <= 0 || src.height <= 0 || size <= 0) return out;
    const int side = std::min(src.width, src.height);
    const int x0 = (src.width - side) / 2, y0 = (src.height - side) / 2;
    const double step = static_cast<double>(side) / size;
    const double r = size / 2.0, edge = r - 1, outline = r * frame.outlineFrom, ring = r * frame.ringFrom;
    const double paleR = frame.ring[0], paleG = frame.ring[1], paleB = frame.ring[2];
    auto channel = [](uint32_t p, int shift) { return static_cast<double>((p >> shift) & 0xFF); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            if (d >= edge + 1) continue;
            double rr = 0, gg = 0, bb = 0;
            if (d > outline) {
                rr = frame.outline[0], gg = frame.outline[1], bb = frame.outline[2];
            } else if (d > ring) {
                rr = paleR, gg = paleG, bb = paleB;
            } else {
                // The mean of the source pixels this one covers, so a big photo shrinks smoothly.
                const int sx0 = x0 + static_cast<int>(x * step), sy0 = y0 + static_cast<int>(y * step);
                const int sx1 = std::max(sx0 + 1, x0 + static_cast<int>((x + 1) * step));
                const int sy1 = std::max(sy0 + 1, y0 + static_cast<int>((y + 1) * step));
                double n = 0;
                for (int sy = sy0; sy < sy1 && sy < src.height; ++sy)
                    for (int sx = sx0; sx < sx1 && sx < src.width; ++sx) {
                        const uint32_t p = src.pixels[static_cast<size_t>(sy) * src.width + sx];
                        const double a = channel(p, 0) / 255;
                        // Transparent parts of the picture show the ring's pale colour.
                        rr += channel(p, 24) * a + paleR * (1 - a);
                        gg += channel(p, 16) * a + paleG * (1 - a);
                        bb += channel(p, 8) * a + paleB * (1 - a);
                        ++n;
                    }
                rr /= n, gg /= n, bb /= n;
            }
            const double alpha = std::clamp(edge + 1 - d, 0.0, 1.0);
            auto byte = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
            out.pixels[static_cast<size_t>(y) * size + x] =
                (byte(rr) << 24) | (byte(gg) << 16) | (byte(bb) << 8) | byte(alpha * 255);
        }
    }
    return out;
}

}  // namespace kal
