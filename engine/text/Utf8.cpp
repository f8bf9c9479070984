/*
 * Converts text between UTF-8 bytes and code points. The three-argument nextUtf8 is the one
 * decoder: the short overload, decodeUtf8, utf8Length and validUtf8 all step through it, so they
 * agree on where each character starts and how a broken byte counts. appendUtf8 is its
 * counterpart, and encodeUtf8 is a loop over it.
 */
#include "engine/text/Utf8.h"

namespace kal {

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // U+00E9 becomes C3 A9: the top bits (3) go into the lead byte, the low six (0x29) into
        // the continuation byte.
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

// The caller must keep `i` below the size, since the first byte is read without a check.
char32_t nextUtf8(std::string_view s, size_t& i, bool& ok) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    ok = true;
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int more = 0;
    // `least` is the smallest value that needs this many bytes. C0 AF decodes to 0x2F, below 0x80,
    // so it is refused as overlong.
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
    // Only the lead byte is skipped on a mismatch, so the byte that broke the sequence is read
    // afresh: E2 41 gives U+FFFD, then "A".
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

char32_t nextUtf8(std::string_view s, size_t& i) {
    bool ok;
    return nextUtf8(s, i, ok);
}

std::u32string decodeUtf8(std::string_view bytes) {
    std::u32string out;
    // Each step takes at least one byte, so the byte count is enough room.
    out.reserve(bytes.size());
    bool ok;
    for (size_t i = 0; i < bytes.size();) out.push_back(nextUtf8(bytes, i, ok));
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
    for (size_t i = 0; i < bytes.size(); ++n) nextUtf8(bytes, i, ok);
    return n;
}

bool validUtf8(std::string_view bytes) {
    bool ok = true;
    // `ok` decides, not the character returned, so a properly encoded U+FFFD still passes; an
    // empty text is valid.
    for (size_t i = 0; i < bytes.size() && ok;) nextUtf8(bytes, i, ok);
    return ok;
}

}  // namespace kal
