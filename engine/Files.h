#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kal {

// Reads a whole file; false when it cannot be opened or read, or is a folder.
inline bool readWholeFile(const std::string& file, std::string& out) {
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

}  // namespace kal
