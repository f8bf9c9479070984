#pragma once
#include "engine/Platform.h"

namespace kal {

// The picture made smaller by `to`/`from` (to < from) in both directions, each output
// pixel the average of the area it covers. Colours are weighted by their alpha, so the
// colour of clear texels never darkens an edge. The size rounds up.
PixelImage shrinkPixels(const PixelImage& in, int from, int to);

}  // namespace kal
