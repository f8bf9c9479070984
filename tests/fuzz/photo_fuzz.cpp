// A picture file as a player drops it: the probe must refuse or size it without reading
// past its end, and what it lets through must fit what decoding may allocate.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kal::ImageProbe probe;
    if (kal::probeImage(bytes, probe)) {
        if (probe.width <= 0 || probe.height <= 0 || !probe.fault.empty()) std::abort();
        if (kal::tooLargeToDecode(probe).empty() &&
            (static_cast<long long>(probe.width) * probe.height > kal::kMaxPhotoPixels || kal::decodeBytes(probe) <= 0))
            std::abort();
    } else if (probe.width != 0 || probe.height != 0) {
        std::abort();
    }
    return 0;
}
