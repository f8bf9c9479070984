#include "game/Utf8.h"

namespace kal {

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

namespace {

// The character at `i`, moving `i` past it; a broken sequence takes one byte.
char32_t next(std::string_view s, size_t& i, bool& ok) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int more = 0;
    char32_t c = 0, least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        more = 1;
        c = b0 & 0x1F;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        more = 2;
        c = b0 & 0x0F;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        more = 3;
        c = b0 & 0x07;
        least = 0x10000;
    } else {
        ++i;
        ok = false;
        return kReplacement;
    }
    if (i + static_cast<size_t>(more) >= s.size()) {  // cut short by the end
        ++i;
        ok = false;
        return kReplacement;
    }
    for (int k = 1; k <= more; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            ok = false;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        ok = false;
        return kReplacement;
    }
    i += static_cast<size_t>(more) + 1;
    return c;
}

}  // namespace

std::u32string decodeUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    bool ok;
    for (size_t i = 0; i < bytes.size();) out.push_back(next(bytes, i, ok));
    return out;
}

std::string encodeUtf8(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) appendUtf8(out, c);
    return out;
}

size_t utf8Length(std::string_view bytes) {
    size_t n = 0;
    bool ok;
    for (size_t i = 0; i < bytes.size(); ++n) next(bytes, i, ok);
    return n;
}

bool validUtf8(std::string_view bytes) {
    bool ok = true;
    for (size_t i = 0; i < bytes.size() && ok;) next(bytes, i, ok);
    return ok;
}

char32_t upperChar(char32_t c, std::string_view language) {
    const bool turkic = language == "tr" || language == "az";
    if (c >= 'a' && c <= 'z') return turkic && c == 'i' ? 0x130 : c - 0x20;
    if (c < 0x80) return c;
    // Latin-1
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: pairs, the capital first, except where the run shifts by one.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return 'I';
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
        if (c == 0x17F) return 'S';
        const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool lower = oddRun ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? c - 1 : c;
    }
    // Greek
    if (c == 0x3C2) return 0x3A3;
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB)) return c - 0x20;
    switch (c) {
        case 0x3AC: return 0x386;
        case 0x3AD: return 0x388;
        case 0x3AE: return 0x389;
        case 0x3AF: return 0x38A;
        case 0x3CC: return 0x38C;
        case 0x3CD: return 0x38E;
        case 0x3CE: return 0x38F;
        default: break;
    }
    // Cyrillic
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return c % 2 == 1 ? c - 1 : c;
    if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 0 ? c - 1 : c;
    if (c == 0x4CF) return 0x4C0;
    return c;
}

std::string upperCase(std::string_view text, std::string_view language) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : decodeUtf8(text)) {
        if (c == 0xDF) {  // ß has no one-letter capital in everyday writing
            out += "SS";
            continue;
        }
        appendUtf8(out, upperChar(c, language));
    }
    return out;
}

}  // namespace kal
