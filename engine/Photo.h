#pragma once
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace kal {

// What a picture file's structure says, read before anything is decoded.
struct ImageProbe {
    std::string format;  // "PNG", "JPEG", "GIF", "BMP" or "WebP"
    // The largest picture the decoder will allocate: for a GIF, the largest of its screen
    // and every frame, whatever the screen says.
    int width = 0, height = 0;
    // A JPEG's colour components (1 grey, 3 colour, 4 CMYK or YCCK) and the transform its
    // Adobe marker names (-1 without one: 0 CMYK as stored, 1 YCbCr, 2 YCCK).
    int components = 0;
    int adobeTransform = -1;
    // A progressive JPEG is decoded from all its coefficients held at once: this many
    // bytes of them (0 for any other picture).
    long long coefficientBytes = 0;
    // Why a file of a known format is refused ("is cut short", ...); empty when it is not
    // one of the five formats at all.
    std::string fault;
};

// False for anything that is not one of the five formats, and for one of them whose
// structure is broken or cut short (then `fault` says which); checks every segment of a
// JPEG, chunk of a PNG and frame of a GIF, so a file that would decode half or at
// another size than its header shows is refused before decoding.
bool probeImage(std::string_view bytes, ImageProbe& out);

// A PNG's bytes cut down, in place, to the chunks that make its pixels: a colour profile,
// text or a timestamp goes, so the decoder has nothing left to warn about on its own
// console line (a phone's "incorrect sRGB profile", say). Anything else is left as it is.
void keepPngPixelsOnly(std::string& bytes);

// How a JPEG's camera says its pixels are to be turned to stand upright: the EXIF
// orientation, 1 (as stored) to 8; 1 for any other picture, or a tag missing or broken.
int exifOrientation(std::string_view bytes);

// The picture turned and mirrored as an EXIF orientation asks, upright.
PixelImage upright(const PixelImage& src, int orientation);

// Larger pictures are refused before decoding: a phone photo is 12 megapixels or so.
inline constexpr long long kMaxPhotoPixels = 20'000'000;
// The most the decoder may hold for one photo at once: its pixels and, for a progressive
// JPEG, its coefficients. A 20-megapixel photo in colour fits; in CMYK, stored
// progressive, it would not.
inline constexpr long long kMaxDecodeBytes = 180'000'000;
// What decoding the probed picture will allocate, in bytes, at most.
long long decodeBytes(const ImageProbe& probe);
// Why the probed picture is too large to decode ("30000 x 30000 is over 20 megapixels"),
// or "" when it is not.
std::string tooLargeToDecode(const ImageProbe& probe);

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
