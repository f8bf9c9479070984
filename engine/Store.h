#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kal {

// The plain files of a folder (no folders, no links to elsewhere), sorted by name.
std::vector<std::string> filesIn(const std::string& folder);

// A folder of small files the game keeps between runs (a remembered party). A file is
// written to a temporary name, flushed to the disk and renamed over the old one, so a
// crash or a power cut in the middle leaves the previous version whole. Only plain
// file names are taken: nothing outside the folder can be reached through it.
class Store {
public:
    // An empty folder is a store that keeps nothing.
    explicit Store(std::string folder = {});

    bool enabled() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }

    enum class Read { Ok, Missing, Failed };
    // A regular file of at most maxBytes; `error` says why it could not be read.
    Read read(const std::string& name, size_t maxBytes, std::string& out, std::string& error) const;
    // Makes the folder if needed; false, with `error`, when the file could not be put in
    // place (the old one is then still there).
    bool write(const std::string& name, std::string_view bytes, std::string& error);
    bool exists(const std::string& name) const;
    // Renames a broken file to NAME.bad (NAME.bad2, ... when that is taken), never deleting
    // one; gives the name it now has.
    bool keepAside(const std::string& name, std::string& asName, std::string& error);
    bool remove(const std::string& name);
    // The plain files in the folder.
    std::vector<std::string> files() const;

    // For tests: asked before each step that changes the disk ("write NAME.tmp",
    // "rename NAME", "remove NAME"); false makes that step, and every later one, fail, as
    // if the program had ended there.
    std::function<bool(const std::string& step)> allowStep;

private:
    bool step(const std::string& what);
    std::string path(const std::string& name) const;
    std::string folder_;
    bool dead_ = false;
};

}  // namespace kal
