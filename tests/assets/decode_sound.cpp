// Writes a sound file as the game's mixer decodes it, 44.1 kHz mono 16-bit
// little-endian PCM on stdout, for the loudness test to measure.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: decode_sound FILE\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 1, 1024) != 0) {
        std::fprintf(stderr, "decode_sound: no mixer: %s\n", Mix_GetError());
        return 1;
    }
    Mix_Init(MIX_INIT_MP3);
    Mix_Chunk* chunk = Mix_LoadWAV(argv[1]);
    if (!chunk) {
        std::fprintf(stderr, "decode_sound: %s: %s\n", argv[1], Mix_GetError());
        return 1;
    }
    const bool written = std::fwrite(chunk->abuf, 1, chunk->alen, stdout) == chunk->alen;
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
    return written ? 0 : 1;
}
