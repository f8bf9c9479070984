#pragma once
#include <string>

#include "engine/Platform.h"

namespace kal {

// The picture as a PNG file, uncompressed: what a backend without a PNG encoder of its
// own keeps. Any PNG reader reads it back pixel for pixel.
std::string plainPng(const PixelImage& image);

}  // namespace kal
