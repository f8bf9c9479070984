#pragma once
#include <string>
#include <string_view>

namespace kal {

// A word from a file or the command line, made safe to put in a one-line message:
// in double quotes, control and non-ASCII bytes written as \xNN, and cut after `keep`
// bytes with the full length told, so a huge or binary word cannot flood the console.
// How much of a file's path a message keeps: enough for a deep folder.
inline constexpr size_t kQuotedPathBytes = 200;

inline std::string quoted(std::string_view s, size_t keep = 40) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < s.size() && i < keep; ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (s.size() <= keep) return out + '"';
    return out + "...\" (" + std::to_string(s.size()) + " bytes)";
}

}  // namespace kal
