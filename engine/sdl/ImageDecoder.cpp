#include "engine/sdl/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>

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
    for (auto& [size, p] : sized)
        if (std::find(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(firstCount), p) ==
            queue_.begin() + static_cast<ptrdiff_t>(firstCount))
            queue_.push_back(std::move(p));
    // One thread starts on the largest pictures, which would otherwise be left to the end
    // alone; the others clear the many small ones first, which the game mostly asks for first.
    int n = std::min<int>(threads, static_cast<int>(queue_.size()));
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
