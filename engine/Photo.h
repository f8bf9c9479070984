#pragma once
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace kal {

// What a picture file's header says: its format and size, read before anything is decoded.
struct ImageProbe {
    std::string format;  // "PNG", "JPEG", "GIF", "BMP" or "WebP"
    int width = 0, height = 0;
};

// False for anything that is not one of the five formats, or whose header is cut short.
bool probeImage(std::string_view bytes, ImageProbe& out);

// How a JPEG's camera says its pixels are to be turned to stand upright: the EXIF
// orientation, 1 (as stored) to 8; 1 for any other picture, or a tag missing or broken.
int exifOrientation(std::string_view bytes);

// The picture turned and mirrored as an EXIF orientation asks, upright.
PixelImage upright(const PixelImage& src, int orientation);

// Larger pictures are refused before decoding: a phone photo is 12 megapixels or so.
inline constexpr long long kMaxPhotoPixels = 20'000'000;

// How the game frames an avatar: an outline from `outlineFrom` of the radius out, a ring
// from `ringFrom` to it, each in its colour; a picture's clear parts show the ring's.
struct AvatarRing {
    uint8_t outline[3];
    uint8_t ring[3];
    double outlineFrom, ringFrom;
};

// A picture made into an avatar: its centred square, scaled to size x size, inside the
// avatars' circle with its outline and ring, clear outside it.
PixelImage avatarPhoto(const PixelImage& src, int size, const AvatarRing& frame);

}  // namespace kal
