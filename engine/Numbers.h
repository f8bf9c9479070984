#pragma once
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kal {

// Reads a plain decimal number ("-1.5", "2", "3e2") and nothing else: no spaces, no sign
// "+", no hex, no "inf". The browser build's standard library has no float from_chars,
// so both builds read floats this one way and agree on what a script or option means.
inline bool parseFloat(std::string_view s, float& v) {
    size_t i = 0, n = s.size();
    auto digits = [&] {
        size_t start = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - start;
    };
    if (i < n && s[i] == '-') ++i;
    size_t whole = digits(), frac = 0;
    if (i < n && s[i] == '.') {
        ++i;
        frac = digits();
    }
    if (whole + frac == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    if (i != n) return false;
    std::string copy(s);
    char* end = nullptr;
    v = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

}  // namespace kal
