#pragma once
#include <cstdint>
#include <string>

namespace kal {

// Reads a whole file; false when it cannot be opened or read, or is a folder. For the
// game's own assets only: a file a player or an option names goes through readNamedFile.
bool readWholeFile(const std::string& file, std::string& out);

// Reads the regular file at `path` whole, at most `maxBytes` of it: opened without
// waiting (a FIFO with no writer cannot hold the game up), its kind and size checked
// before a byte is read, and never read past the size it had then. Each reader of the
// game words what went wrong in its own messages.
struct RegularRead {
    enum class Status { Ok, Missing, CannotOpen, CannotStat, Folder, NotRegular, TooLarge, ReadFailed, OutOfMemory };
    Status status = Status::Ok;
    std::uint64_t size = 0;  // as the file system gave it, once known
    int error = 0;           // errno of a failed call
    bool complete = true;    // false when fewer bytes came than the size said (it shrank)
};
RegularRead readRegularFile(const std::string& path, std::uint64_t maxBytes, std::string& out);

// What a named file is for, which sets how large it may be.
enum class FileKind { Photo, Deck, Script };
// The largest file of each kind the game reads: a phone's photo is a few megabytes, a
// deck a few kilobytes, a recorded script of a long evening some megabytes.
inline constexpr std::uint64_t kMaxPhotoBytes = 64ull << 20;
inline constexpr std::uint64_t kMaxDeckBytes = 1ull << 20;
inline constexpr std::uint64_t kMaxScriptBytes = 16ull << 20;
std::uint64_t maxFileBytes(FileKind kind);

// Reads a file a player or an option named, which may be anything: only a regular file
// (not a folder, a FIFO or a device, which could block or never end), only up to the
// cap of its kind, checked before a byte is read. Returns "" with the bytes in `out`, or
// why it cannot be read ("is not a regular file", "is 1.0 GB, over the 64 MB a photo
// may be", ...), for a message that names the file itself.
std::string readNamedFile(const std::string& file, FileKind kind, std::string& out);

}  // namespace kal
