#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

namespace kal {

bool readWholeFile(const std::string& file, std::string& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

std::uint64_t maxFileBytes(FileKind kind) {
    switch (kind) {
        case FileKind::Photo: return kMaxPhotoBytes;
        case FileKind::Deck: return kMaxDeckBytes;
        case FileKind::Script: return kMaxScriptBytes;
    }
    return 0;
}

namespace {

const char* kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Photo: return "a photo";
        case FileKind::Deck: return "a deck";
        case FileKind::Script: return "a script";
    }
    return "a file";
}

std::string sizeText(std::uint64_t bytes) {
    char buf[32];
    if (bytes >= (1ull << 30)) std::snprintf(buf, sizeof buf, "%.1f GB", static_cast<double>(bytes) / (1ull << 30));
    else if (bytes >= (1ull << 20)) std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1ull << 20));
    else std::snprintf(buf, sizeof buf, "%llu bytes", static_cast<unsigned long long>(bytes));
    return buf;
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string readNamedFile(const std::string& file, FileKind kind, std::string& out) {
    out.clear();
    // Opened without waiting, so a FIFO with no writer cannot hold the game at the open.
    Fd f{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) return errno == ENOENT ? "does not exist" : std::string("cannot be opened (") + std::strerror(errno) + ")";
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return "cannot be read";
    if (S_ISDIR(st.st_mode)) return std::string("is a folder, not ") + kindName(kind);
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    const std::uint64_t cap = maxFileBytes(kind);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > cap) {
        // Just over the cap, the rounded sizes would read the same.
        const bool close = sizeText(size) == sizeText(cap);
        return "is " + (close ? std::to_string(size) + " bytes" : sizeText(size)) + ", over the " +
               (close ? std::to_string(cap) + " bytes" : sizeText(cap)) + " " + kindName(kind) + " may be";
    }
    try {
        out.resize(static_cast<size_t>(size));
        size_t got = 0;
        // A file that grows while it is read stops at the size it had: never past the cap.
        while (got < out.size()) {
            const ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out.clear();
                return std::string("cannot be read (") + std::strerror(errno) + ")";
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        out.resize(got);
    } catch (const std::bad_alloc&) {
        out = std::string();
        return "is too large to read into memory (" + sizeText(size) + ")";
    }
    return {};
}

}  // namespace kal
