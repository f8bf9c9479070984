/*
 * Finds the near-silence at the front of a decoded sound and cuts it off in place. The mixer's
 * output format is turned into a layout, the samples are scanned in that layout, and the chunk is
 * shortened by the whole frames found. Whatever cannot be read that way leaves the chunk
 * unchanged.
 */
#include "engine/sdl/SoundTrim.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

namespace kal {

namespace {
// For 16-bit samples this is 32 of 32768: a sample of 32 still counts as silence, 33 does not.
constexpr double kQuiet = 1.0 / 1024;  // -60 dBFS

// Brings each format to the range -1 to 1, so one threshold serves them all. The copy avoids
// reading through a pointer that may not be aligned.
double sampleAt(const uint8_t* p, const PcmLayout& layout) {
    if (layout.bits == 16) {
        int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v / 32768.0;
    }
    if (layout.isFloat) {
        float v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v / 2147483648.0;
}
}  // namespace

size_t silentLeadBytes(const uint8_t* data, size_t bytes, const PcmLayout& layout, int maxLeadMs) {
    if (!data || layout.channels < 1 || layout.rate < 1) return 0;
    if (layout.bits != 16 && layout.bits != 32) return 0;
    if (layout.isFloat && layout.bits != 32) return 0;
    const size_t sampleBytes = static_cast<size_t>(layout.bits / 8);
    const size_t frameBytes = sampleBytes * static_cast<size_t>(layout.channels);
    const size_t frames = bytes / frameBytes;
    // At 44100 Hz and 100 ms this is 4410 frames. In 16-bit stereo, sound first heard in frame
    // 2250 gives 2250 * 4 = 9000 bytes.
    const size_t limit = static_cast<size_t>(layout.rate) * static_cast<size_t>(maxLeadMs) / 1000;
    for (size_t f = 0; f < frames && f <= limit; ++f)
        for (size_t ch = 0; ch < static_cast<size_t>(layout.channels); ++ch)
            if (std::fabs(sampleAt(data + f * frameBytes + ch * sampleBytes, layout)) > kQuiet) return f * frameBytes;
    return 0;
}

void dropDecoderSilence(Mix_Chunk* chunk) {
    if (!chunk || !chunk->abuf) return;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The mixer converts sounds to its output format as it loads them, so the device's format
    // describes the chunk.
    if (!Mix_QuerySpec(&rate, &format, &channels)) return;
    // Only the signed and float layouts the mixer is opened with; anything else is left as decoded.
    const bool bigEndian = SDL_AUDIO_ISBIGENDIAN(format) != 0;
    if (!SDL_AUDIO_ISSIGNED(format) || bigEndian != (SDL_BYTEORDER == SDL_BIG_ENDIAN)) return;
    PcmLayout layout{static_cast<int>(SDL_AUDIO_BITSIZE(format)), SDL_AUDIO_ISFLOAT(format) != 0, channels, rate};
    const size_t cut = silentLeadBytes(chunk->abuf, chunk->alen, layout);
    if (cut == 0) return;
    // The ranges overlap, hence memmove. The samples move rather than abuf, which must stay the
    // pointer that was allocated for it to be freed.
    std::memmove(chunk->abuf, chunk->abuf + cut, chunk->alen - cut);
    chunk->alen -= static_cast<Uint32>(cut);
}

}  // namespace kal
