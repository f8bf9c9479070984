// A charset's frame table: any bytes give frames with whole, non-negative rectangles, and
// faults of one line each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Charset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    for (const auto& f : kal::parseFrameTable(text, "fuzz.fnt", errors))
        if (f.valid && (f.rect.x < 0 || f.rect.y < 0 || f.rect.w <= 0 || f.rect.h <= 0)) std::abort();
    for (const auto& e : errors)
        if (e.find('\n') != std::string::npos || e.size() > 400) std::abort();
    return 0;
}
