/*
 * Keeps small files in one folder through POSIX calls. Each operation that takes a name checks it
 * with plainName before building a path from it. A write goes to NAME.tmp, is flushed, is renamed
 * over NAME, and only then is the folder flushed: renaming earlier could leave NAME pointing at
 * bytes that never reached the disk. write, keepAside and remove ask step() before they touch a
 * file, and after one refusal all of them fail for the life of the object, while reading still
 * works.
 */
#include "engine/Store.h"

#include "engine/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kal {

namespace {

// A NUL is refused because c_str() would end the path there and another file would be opened than
// the one named.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Reads errno, so it must run before any call that may change it: write() takes the text before it
// closes or unlinks.
std::string why() { return std::strerror(errno); }

// The rename is kept only once the folder's own entry is on the disk too.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // Nothing is reported: the callers have already renamed, so the new name holds either way.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// "saves//" becomes "saves", but a lone "/" stays: stripped, it would be the empty folder that
// turns the store off.
Store::Store(std::string folder) : folder_(std::move(folder)) {
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

std::string Store::path(const std::string& name) const { return folder_ + "/" + name; }

bool Store::step(const std::string& what) {
    if (!dead_ && allowStep && !allowStep(what)) dead_ = true;
    return !dead_;
}

Store::Read Store::read(const std::string& name, size_t maxBytes, std::string& out, std::string& error) const {
    using S = RegularRead::Status;
    out.clear();
    if (!enabled() || !plainName(name)) {
        error = "not a file of the store";
        return Read::Failed;
    }
    const RegularRead r = readRegularFile(path(name), maxBytes, out);
    switch (r.status) {
        case S::Ok:
            if (r.complete) return Read::Ok;
            error = "it changed while being read";
            break;
        // `error` is left as it was: a missing file is an ordinary answer.
        case S::Missing: return Read::Missing;
        case S::Folder:
        case S::NotRegular: error = "not a regular file"; break;
        case S::TooLarge:
            error = std::to_string(r.size) + " bytes, more than the " + std::to_string(maxBytes) + " it may have";
            break;
        case S::OutOfMemory: error = std::to_string(r.size) + " bytes, more than there is memory for"; break;
        case S::CannotOpen:
        case S::CannotStat:
        case S::ReadFailed: error = std::strerror(r.error); break;
    }
    // Failures that leave the switch end here, so no half-read content reaches the caller.
    out.clear();
    return Read::Failed;
}

bool Store::write(const std::string& name, std::string_view bytes, std::string& error) {
    if (!enabled() || !plainName(name)) {
        error = "not a file of the store";
        return false;
    }
    std::error_code ec;
    // The result is not looked at, because the check below decides: a folder that was already
    // there serves as well.
    std::filesystem::create_directories(folder_, ec);
    if (!std::filesystem::is_directory(folder_, ec)) {
        error = "cannot make the folder";
        return false;
    }
    const std::string final = path(name), temp = final + ".tmp";
    if (!step("write " + name + ".tmp")) {
        error = "stopped";
        return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = why();
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        // May take fewer bytes than offered: if 4 of 10 go, the next round offers 6 from offset 4.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // With EINVAL or EROFS the file does not support syncing, which does not fail the write.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ok = false;
    if (!ok) error = why();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = why();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // A stop here leaves the temporary file behind, as a crash would.
    if (!step("rename " + name)) {
        error = "stopped";
        return false;
    }
    if (::rename(temp.c_str(), final.c_str()) != 0) {
        error = why();
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder_);
    return true;
}

bool Store::exists(const std::string& name) const {
    struct stat st{};
    // lstat does not follow links, so a link to a regular file does not count.
    return enabled() && plainName(name) && ::lstat(path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Store::keepAside(const std::string& name, std::string& asName, std::string& error) {
    if (!enabled() || !plainName(name)) {
        error = "not a file of the store";
        return false;
    }
    struct stat st{};
    for (int n = 1; n < 1000; ++n) {
        asName = name + ".bad" + (n == 1 ? "" : std::to_string(n));
        // rename would silently replace an earlier copy, so a taken name is skipped: .bad, .bad2,
        // up to .bad999.
        if (::lstat(path(asName).c_str(), &st) == 0) continue;
        if (!step("rename " + name + " aside")) {
            error = "stopped";
            return false;
        }
        if (::rename(path(name).c_str(), path(asName).c_str()) != 0) {
            error = why();
            return false;
        }
        syncFolder(folder_);
        return true;
    }
    error = "too many broken copies kept aside already";
    return false;
}

bool Store::remove(const std::string& name) {
    if (!enabled() || !plainName(name) || !step("remove " + name)) return false;
    return ::unlink(path(name).c_str()) == 0;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) out.push_back(it->path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Store::files() const { return enabled() ? filesIn(folder_) : std::vector<std::string>{}; }

}  // namespace kal
