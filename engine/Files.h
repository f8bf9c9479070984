#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace kal {

// Reads a whole file; false when it cannot be opened or read.
inline bool readWholeFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

}  // namespace kal
