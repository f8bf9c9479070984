#pragma once
#include <cstdint>
#include <string>

namespace kal::test {

inline std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}
inline std::string be32(uint32_t v) {
    return bytes({static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                  static_cast<int>(v & 255)});
}
inline std::string le16(int v) { return bytes({v & 255, (v >> 8) & 255}); }
inline std::string le32(uint32_t v) { return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>(v >> 16)); }

// One PNG chunk with its CRC, worked out bit by bit.
inline std::string pngChunk(const std::string& type, const std::string& data) {
    const std::string body = type + data;
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : body) {
        c ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (c & 1 ? 0xEDB88320u : 0);
    }
    return be32(static_cast<uint32_t>(data.size())) + body + be32(~c);
}

// A PNG whole in its structure (its pixel data is no real deflate stream): enough for the
// probe, and for the stand-in decoder, which only reads the size.
inline std::string pngFile(uint32_t w, uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", be32(w) + be32(h) + bytes({8, 6, 0, 0, 0})) +
           pngChunk("IDAT", "data") + pngChunk("IEND", "");
}

// A GIF whose screen claims one size and whose one frame has another.
inline std::string gifFile(int screenW, int screenH, int frameW, int frameH) {
    return "GIF89a" + le16(screenW) + le16(screenH) + bytes({0, 0, 0, 0x2C}) + le16(0) + le16(0) + le16(frameW) +
           le16(frameH) + bytes({0, 2, 2, 0x4C, 0x01, 0, 0x3B});
}

}  // namespace kal::test
