/*
 * Stands in for a real platform by keeping to sizes and records. A texture is just a fresh id with
 * a width and height, taken from fakeSizes, a PNG header, a given picture or an estimate from the
 * text. Ids count up from 1 and are not reused, so a test can match the released list against what
 * was made.
 */
#include "engine/StubPlatform.h"

#include "engine/Photo.h"

#include "engine/Files.h"

#include <fstream>
#include <sstream>

namespace kal {

bool readPngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (head[i] != sig[i]) return false;
    // PNG numbers are big-endian; the width sits at byte 16, after the 8-byte signature and the
    // first chunk's 4-byte length and 4-byte type.
    auto be32 = [&](int o) { return (head[o] << 24) | (head[o + 1] << 16) | (head[o + 2] << 8) | head[o + 3]; };
    w = be32(16);
    h = be32(20);
    return w > 0 && h > 0;
}

StubPlatform::StubPlatform(std::string assetsDir) : dir_(std::move(assetsDir)) {}

Texture StubPlatform::loadImage(const std::string& path) {
    int w = 0, h = 0;
    // Looked up by the path as given, without the assets folder, and before the disk.
    auto f = fakeSizes.find(path);
    if (f != fakeSizes.end()) {
        w = f->second.first;
        h = f->second.second;
    } else if (!readPngSize(dir_ + "/" + path, w, h)) {
        return {};
    }
    return {nextId_++, w, h};
}

Texture StubPlatform::loadImageShrunk(const std::string& path, int from, int to) {
    Texture t = loadImage(path);
    if (t && to > 0 && to < from) {
        // Adding from - 1 rounds up: 5 wide at 2/3 gives (10 + 2) / 3 = 4.
        t.width = (t.width * to + from - 1) / from;
        t.height = (t.height * to + from - 1) / from;
    }
    return t;
}

Texture StubPlatform::createTexture(const PixelImage& image) {
    lastMade = image;
    return {nextId_++, image.width, image.height};
}

Texture StubPlatform::renderText(const std::string&, int pixelSize, const std::string& text, Color) {
    if (text.empty()) return {};
    // About half an em a character, a line and a quarter high: enough for layout tests.
    return {nextId_++, static_cast<int>(text.size()) * pixelSize / 2, pixelSize * 5 / 4};
}

bool StubPlatform::readAssetText(const std::string& path, std::string& out) {
    return readWholeFile(dir_ + "/" + path, out);
}

bool StubPlatform::loadSound(const std::string& path) {
    std::ifstream in(dir_ + "/" + path, std::ios::binary);
    return static_cast<bool>(in);
}

std::string StubPlatform::decodeImage(const std::string&, const ImageProbe& probe, PixelImage& out) {
    if (beforeDecode) beforeDecode();
    // The product is taken in 64 bits so it cannot overflow int; 8192 by 8192 is exactly the limit
    // and still passes.
    if (static_cast<long long>(probe.width) * probe.height > (1LL << 26)) return "there is not enough memory to decode it";
    out.width = probe.width;
    out.height = probe.height;
    out.pixels.resize(static_cast<size_t>(probe.width) * probe.height);
    // In an odd width the middle column is red: of 5 columns, 0 to 2 are red.
    for (int y = 0; y < probe.height; ++y)
        for (int x = 0; x < probe.width; ++x)
            out.pixels[static_cast<size_t>(y) * probe.width + x] = 2 * x < probe.width ? 0xdd2222ffu : 0x2222ddffu;
    return {};
}

}  // namespace kal
