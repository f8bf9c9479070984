/*
 * Reads whole files into a string, plainly for assets or with checks on kind and size.
 * readRegularFile() opens first, checks the open file, then reads into a buffer of the size found,
 * reporting a status and errno. readNamedFile() chooses the cap, calls it and turns the status
 * into the end of a sentence, empty on success.
 */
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
    // A folder can be opened for reading on POSIX systems, so it is turned down first; passing
    // `ec` makes a failed query return false instead of throwing.
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file sets the fail bit of `ss`, which is not consulted, so it still counts as read
    // and gives an empty string.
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
    // Reached only by a value outside the enumerators; a cap of 0 admits nothing but an empty
    // file.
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

// Closes the descriptor on every way out of readRegularFile(). It must not be copied, or the same
// descriptor would be closed twice.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

RegularRead readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& out) {
    using S = RegularRead::Status;
    RegularRead r;
    out.clear();
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        r.error = errno;
        r.status = errno == ENOENT ? S::Missing : S::CannotOpen;
        return r;
    }
    struct stat st {};
    // Asking the descriptor rather than the path means the checks concern the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(f.fd, &st) != 0) {
        r.error = errno;
        r.status = S::CannotStat;
        return r;
    }
    if (S_ISDIR(st.st_mode)) r.status = S::Folder;
    else if (!S_ISREG(st.st_mode)) r.status = S::NotRegular;
    if (r.status != S::Ok) return r;
    r.size = static_cast<std::uint64_t>(st.st_size);
    if (r.size > maxBytes) {
        r.status = S::TooLarge;
        return r;
    }
    try {
        out.resize(static_cast<size_t>(r.size));
    } catch (const std::bad_alloc&) {
        out = std::string();
        r.status = S::OutOfMemory;
        return r;
    }
    size_t got = 0;
    // A file that grows while it is read stops at the size it had: never past the cap.
    while (got < out.size()) {
        const ssize_t n = ::read(f.fd, out.data() + got, out.size() - got);
        // A signal can interrupt a read before any byte arrives; that is no failure, so the read
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = errno;
            r.status = S::ReadFailed;
            out.clear();
            return r;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // Compared before the trim below, which would make the sizes equal. If 600 of 1000 bytes came,
    // `out` holds 600, complete is false and the status stays Ok.
    r.complete = got == out.size();
    out.resize(got);
    return r;
}

std::string readNamedFile(const std::string& file, FileKind kind, std::string& out) {
    using S = RegularRead::Status;
    const std::uint64_t cap = maxFileBytes(kind);
    const RegularRead r = readRegularFile(file, cap, out);
    switch (r.status) {
        case S::Ok: return {};
        case S::Missing: return "does not exist";
        case S::CannotOpen: return std::string("cannot be opened (") + std::strerror(r.error) + ")";
        case S::CannotStat: return "cannot be read";
        case S::Folder: return std::string("is a folder, not ") + kindName(kind);
        case S::NotRegular: return "is not a regular file";
        case S::TooLarge: {
            // Just over the cap, the rounded sizes would read the same.
            const bool close = sizeText(r.size) == sizeText(cap);
            // A photo one byte over would read "64.0 MB, over the 64.0 MB", so it says 67108865
            // bytes, over the 67108864 bytes.
            return "is " + (close ? std::to_string(r.size) + " bytes" : sizeText(r.size)) + ", over the " +
                   (close ? std::to_string(cap) + " bytes" : sizeText(cap)) + " " + kindName(kind) + " may be";
        }
        case S::ReadFailed: return std::string("cannot be read (") + std::strerror(r.error) + ")";
        case S::OutOfMemory: return "is too large to read into memory (" + sizeText(r.size) + ")";
    }
    return "cannot be read";
}

}  // namespace kal
