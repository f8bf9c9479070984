// A camera's JPEG and its EXIF block: the orientation is 1 to 8 whatever the bytes, and
// turning a picture by it keeps every pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int orientation = kal::exifOrientation(bytes);
    if (orientation < 1 || orientation > 8) std::abort();
    const kal::PixelImage small{3, 2, {1, 2, 3, 4, 5, 6}};
    const kal::PixelImage turned = kal::upright(small, orientation);
    if (turned.pixels.size() != small.pixels.size() ||
        static_cast<size_t>(turned.width) * static_cast<size_t>(turned.height) != turned.pixels.size())
        std::abort();
    return 0;
}
