#pragma once
#include <cstddef>
#include <cstdint>

struct Mix_Chunk;

namespace kal {

// How the mixer holds decoded sound: interleaved frames of native-endian samples.
struct PcmLayout {
    int bits = 16;         // 16 or 32 per sample
    bool isFloat = false;  // 32-bit float rather than signed integers
    int channels = 2;
    int rate = 44100;
};

// Bytes of silence in front of a sound: the whole frames before the first sample louder
// than -60 dBFS. A sound silent throughout, one whose first sound comes later than
// maxLeadMs (a pause someone meant), or a layout it does not read keeps its front: 0.
size_t silentLeadBytes(const uint8_t* data, size_t bytes, const PcmLayout& layout, int maxLeadMs = 100);

// An MP3 decoder that knows no gapless tag plays the encoder's delay and the tag's own
// frame as 51 ms of silence, which every tap would then wait through. Cut at load.
void dropDecoderSilence(Mix_Chunk* chunk);

}  // namespace kal
