/*
 * Builds a PNG in memory from a PixelImage without compressing it. plainPng lays the pixels out as
 * rows of bytes, wraps them in a zlib stream of stored blocks with its own checksum, and passes
 * the pieces to chunk, which frames each with a length and a CRC. Chunk lengths, CRCs, the
 * picture's size and the zlib checksum go out high byte first through be32, while the lengths of
 * stored blocks go low byte first, as deflate wants them.
 */
#include "engine/PngWrite.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kal {

namespace {

// Built on the first call and kept: entry n is the CRC of the single byte n, so chunk takes a byte
// per step instead of a bit.
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, but the CRC covers the type as well, so `from` is taken after
// the length is written. `type` must have at least four characters.
void chunk(std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    const size_t from = out.size();
    out.append(type, 4);
    out += data;
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < out.size(); ++i)
        crc = crcTable()[(crc ^ static_cast<unsigned char>(out[i])) & 0xFF] ^ (crc >> 8);
    be32(out, crc ^ 0xFFFFFFFFu);
}

}  // namespace

std::string plainPng(const PixelImage& image) {
    const int w = image.width, h = image.height;
    // The loops below index by width and height, so a pixel count that disagrees gives an empty
    // string, as an empty picture does.
    if (w <= 0 || h <= 0 || image.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
    // Each row: filter type 0, then its pixels as R, G, B, A.
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 4 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = image.pixels[static_cast<size_t>(y) * w + x];
            for (int shift = 24; shift >= 0; shift -= 8) raw.push_back(static_cast<char>((p >> shift) & 0xFF));
        }
    }
    // A zlib stream of stored blocks, at most 65535 bytes each.
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        // Adler-32: taking the remainder at each byte keeps both sums below 65521, so they pack
        // into 16 bits each.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    do {
        const size_t len = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(len & 0xFF));
        z.push_back(static_cast<char>(len >> 8));
        // Each length is followed by its complement: 5 is written as 05 00 FA FF.
        z.push_back(static_cast<char>(~len & 0xFF));
        z.push_back(static_cast<char>((~len >> 8) & 0xFF));
        z.append(raw, at, len);
        at += len;
    } while (at < raw.size());
    be32(z, (b << 16) | a);

    std::string header;
    be32(header, static_cast<uint32_t>(w));
    be32(header, static_cast<uint32_t>(h));
    // The length is given because the zero bytes would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter choice, not interlaced
    std::string out = "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

}  // namespace kal
