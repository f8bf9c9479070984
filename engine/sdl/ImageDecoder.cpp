#include "engine/sdl/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <new>

#include "engine/Photo.h"

namespace kal {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

bool opaqueSurface(const SDL_Surface* s) {
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return s->format->BytesPerPixel >= 3;
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

namespace {
// Copies a decoded surface's pixels into `out` as RGBA, one row at a time, so the picture
// is never held three times over.
bool copyPixels(SDL_Surface* s, PixelImage& out, bool cmyk) {
    out.width = s->w;
    out.height = s->h;
    out.pixels.assign(static_cast<size_t>(s->w) * static_cast<size_t>(s->h), 0);
    SDL_LockSurface(s);
    bool ok = true;
    if (cmyk && s->format->BytesPerPixel == 4) {
        // SDL_image turns an Adobe CMYK or YCCK JPEG into R, G, B bytes in that order, but
        // names the surface ARGB: read the bytes as they stand.
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            uint32_t* to = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w);
            for (int x = 0; x < s->w; ++x, row += 4)
                to[x] = (uint32_t{row[0]} << 24) | (uint32_t{row[1]} << 16) | (uint32_t{row[2]} << 8) | 0xFFu;
        }
    } else if (SDL_ISPIXELFORMAT_INDEXED(s->format->format)) {
        const SDL_Palette* pal = s->format->palette;
        const bool keyed = SDL_HasColorKey(s) == SDL_TRUE;
        Uint32 key = 0;
        if (keyed) SDL_GetColorKey(s, &key);
        for (int y = 0; y < s->h && ok; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            uint32_t* to = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w);
            for (int x = 0; x < s->w; ++x) {
                int index = 0;
                switch (s->format->BitsPerPixel) {
                    case 1: index = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
                    case 4: index = (row[x >> 1] >> (x & 1 ? 0 : 4)) & 15; break;
                    default: index = row[x]; break;
                }
                if (!pal || index >= pal->ncolors) continue;
                const SDL_Color c = pal->colors[index];
                const uint32_t a = keyed && static_cast<Uint32>(index) == key ? 0 : c.a;
                to[x] = (uint32_t{c.r} << 24) | (uint32_t{c.g} << 16) | (uint32_t{c.b} << 8) | a;
            }
        }
    } else {
        ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA8888,
                               out.pixels.data(), s->w * 4) == 0;
        if (ok && !SDL_ISPIXELFORMAT_ALPHA(s->format->format))
            for (uint32_t& p : out.pixels) p |= 0xFFu;
    }
    SDL_UnlockSurface(s);
    return ok;
}
}  // namespace

std::string decodePicture(const std::string& bytes, const ImageProbe& probe, PixelImage& out) {
    out = PixelImage{};
    const std::string what = "the " + probe.format + " data ";
    try {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!loaded) return what + "cannot be decoded";
        // The decoder's own idea of the size is checked again: a header that lied to the
        // probe must not pass as a picture of another size.
        const long long pixels = static_cast<long long>(loaded->w) * loaded->h;
        if (loaded->w <= 0 || loaded->h <= 0 || loaded->w > probe.width || loaded->h > probe.height ||
            pixels > kMaxPhotoPixels) {
            SDL_FreeSurface(loaded);
            return what + "decodes at another size than its header says";
        }
        bool ok = false;
        try {
            ok = copyPixels(loaded, out, probe.format == "JPEG" && probe.components == 4);
        } catch (...) {
            SDL_FreeSurface(loaded);
            throw;
        }
        SDL_FreeSurface(loaded);
        if (!ok) {
            out = PixelImage{};
            return what + "cannot be decoded";
        }
    } catch (const std::bad_alloc&) {
        out = PixelImage{};
        return "there is not enough memory to decode it";
    }
    return {};
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    for (auto& t : workers_) t.join();
    for (auto& [path, job] : jobs_)
        if (job.result.surface) SDL_FreeSurface(job.result.surface);
}

std::vector<std::string> ImageDecoder::pictureFiles() const {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path root(dir_);
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
        out.push_back(it->path().lexically_relative(root).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ImageDecoder::start(std::vector<std::string> paths, int threads, const std::vector<std::string>& first) {
    if (!kThreads || started_ || threads <= 0) return;
    started_ = true;
    std::vector<std::pair<uintmax_t, std::string>> sized;
    for (auto& p : paths) {
        std::error_code ec;
        uintmax_t size = std::filesystem::file_size(dir_ + "/" + p, ec);
        if (!ec && !jobs_.count(p)) {
            jobs_[p].path = p;
            sized.emplace_back(size, std::move(p));
        }
    }
    std::sort(sized.begin(), sized.end());
    for (const auto& p : first)
        if (jobs_.count(p) && std::find(queue_.begin(), queue_.end(), p) == queue_.end()) queue_.push_back(p);
    const size_t firstCount = queue_.size();
    int n = std::min<int>(threads, static_cast<int>(jobs_.size()));
    // The largest of the first, begun at once on a thread each (a charset's sheet takes
    // longer to decode than all the others the first screen asks for before it): the
    // others go through the rest of the first in order.
    auto sizeOf = [&](const std::string& p) {
        for (const auto& [size, path] : sized)
            if (path == p) return size;
        return uintmax_t{0};
    };
    const size_t early = std::min(firstCount, static_cast<size_t>(std::max(1, n / 2)));
    std::partial_sort(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(early),
                      queue_.begin() + static_cast<ptrdiff_t>(firstCount),
                      [&](const std::string& a, const std::string& b) { return sizeOf(a) > sizeOf(b); });
    std::stable_sort(queue_.begin() + static_cast<ptrdiff_t>(early), queue_.begin() + static_cast<ptrdiff_t>(firstCount),
                     [&](const std::string& a, const std::string& b) {
                         return std::find(first.begin(), first.end(), a) < std::find(first.begin(), first.end(), b);
                     });
    for (auto& [size, p] : sized)
        if (std::find(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(firstCount), p) ==
            queue_.begin() + static_cast<ptrdiff_t>(firstCount))
            queue_.push_back(std::move(p));
    // One thread starts on the largest pictures, which would otherwise be left to the end
    // alone; the others clear the many small ones first, which the game mostly asks for first.
    n = std::min<int>(threads, static_cast<int>(queue_.size()));
    for (int i = 0; i < n; ++i)
        workers_.emplace_back([this, largest = n > 1 && i == 0] {
            work(largest);
            SDL_TLSCleanup();  // the error text of a picture that failed, kept per thread by SDL
        });
}

Decoded ImageDecoder::decode(const std::string& path) const {
    Decoded d;
    d.surface = IMG_Load((dir_ + "/" + path).c_str());
    if (d.surface) d.opaque = opaqueSurface(d.surface);
    return d;
}

void ImageDecoder::work(bool largest) {
    while (true) {
        std::string path;
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || queue_.empty()) return;
            if (largest) {
                path = std::move(queue_.back());
                queue_.pop_back();
            } else {
                path = std::move(queue_.front());
                queue_.pop_front();
            }
        }
        Decoded d = decode(path);
        {
            std::lock_guard lock(mutex_);
            Job& job = jobs_[path];
            job.result = d;
            job.done = true;
        }
        doneCv_.notify_all();
    }
}

Decoded ImageDecoder::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    auto it = jobs_.find(path);
    if (it == jobs_.end()) {
        lock.unlock();
        return decode(path);
    }
    // Not begun yet: this thread decodes it rather than wait for the others.
    auto queued = std::find(queue_.begin(), queue_.end(), path);
    if (queued != queue_.end()) {
        queue_.erase(queued);
        jobs_.erase(it);
        lock.unlock();
        return decode(path);
    }
    doneCv_.wait(lock, [&] { return it->second.done; });
    Decoded d = it->second.result;
    jobs_.erase(it);
    return d;
}

size_t ImageDecoder::waiting() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace kal
