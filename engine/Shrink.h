#pragma once
#include <cstdint>

#include "engine/Platform.h"

namespace kal {

// The picture made smaller by `to`/`from` (to < from) in both directions, each output
// pixel the average of the area it covers. Colours are weighted by their alpha, so the
// colour of clear texels never darkens an edge. The size rounds up.
PixelImage shrinkPixels(const PixelImage& in, int from, int to);

// Rows of 32-bit pixels `pitch` bytes apart, each 8-bit channel at its own shift: a
// decoded picture as it lies, read without converting it first.
struct PixelRows {
    const void* data = nullptr;
    int width = 0, height = 0, pitch = 0;
    int r = 24, g = 16, b = 8, a = 0;
};

// A side of `size` texels shrunk by `to`/`from`.
int shrunkSide(int size, int from, int to);

// shrinkPixels from rows in any layout, into 0xRRGGBBAA rows `outPitch` bytes apart: only
// the output rows [firstRow, endRow), so that bands of one picture can be shrunk at once.
void shrinkRows(const PixelRows& in, int from, int to, uint32_t* out, int outPitch, int firstRow, int endRow);

}  // namespace kal
