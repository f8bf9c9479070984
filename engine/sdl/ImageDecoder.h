#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Platform.h"

struct SDL_Surface;

namespace kal {

struct ImageProbe;

// Decodes a picture file's bytes whose probe passed into RGBA pixels: "" or why it cannot
// ("the JPEG data cannot be decoded", "not enough memory ..."). A picture that decodes at
// another size than its probe said is refused, and a CMYK or YCCK JPEG comes out in its
// colours.
std::string decodePicture(const std::string& bytes, const ImageProbe& probe, PixelImage& out);

// A decoded picture handed over by the decoder.
struct Decoded {
    SDL_Surface* surface = nullptr;  // nullptr: the file could not be read as a picture
    bool opaque = false;             // no pixel lets anything under it show through
};

// Whether a surface has no transparent pixel.
bool opaqueSurface(const SDL_Surface* s);

// Decodes the pictures of the assets folder on a few threads while the game builds its
// screens, so that asking for one usually finds it ready. Only decoding happens off the
// main thread; textures are made by whoever takes the surface. Where threads are not
// available (a browser build without them) every picture is decoded when it is taken.
class ImageDecoder {
public:
    explicit ImageDecoder(std::string assetsDir) : dir_(std::move(assetsDir)) {}
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Starts decoding these files (paths under the assets folder) on up to `threads`
    // threads: those of `first` among them in that order, then the rest, smallest first.
    // Called once; later calls do nothing.
    void start(std::vector<std::string> paths, int threads, const std::vector<std::string>& first = {});
    // Every picture file under the assets folder, as paths relative to it.
    std::vector<std::string> pictureFiles() const;
    // The picture at `path`: waits for it if it is being decoded, else decodes it now.
    // The caller owns the surface.
    Decoded take(const std::string& path);
    // How many files were queued and are still waiting to be taken.
    size_t waiting() const;

private:
    struct Job {
        std::string path;
        bool done = false;
        Decoded result;
    };
    void work(bool largest);
    Decoded decode(const std::string& path) const;

    std::string dir_;
    mutable std::mutex mutex_;
    std::condition_variable doneCv_;
    std::map<std::string, Job> jobs_;
    std::deque<std::string> queue_;  // smallest first
    std::vector<std::thread> workers_;
    bool started_ = false;
    bool stopping_ = false;
};

}  // namespace kal
