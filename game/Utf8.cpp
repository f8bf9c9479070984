/*
 * Capitalises UTF-8 text one code point at a time. upperCase decodes the text, writes ß as two
 * letters itself and sends every other character through upperChar, a chain of range checks where
 * the first match returns and an unmatched character comes back unchanged. The language affects
 * only the plain i.
 */
#include "game/Utf8.h"

namespace kal {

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
        // Without this exit the parity test below would turn 0x149 into 0x148, a different letter.
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
        if (c == 0x17F) return 'S';
        const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool lower = oddRun ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? c - 1 : c;
    }
    // Greek
    if (c == 0x3C2) return 0x3A3;
    // 0x3C2 is handled before this, as subtracting 0x20 would give 0x3A2, which is no letter.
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
    // Here capitals have the odd codes: 0x4C2 gives 0x4C1.
    if (c >= 0x4C1 && c <= 0x4CE) return c % 2 == 0 ? c - 1 : c;
    if (c == 0x4CF) return 0x4C0;
    return c;
}

std::string upperCase(std::string_view text, std::string_view language) {
    std::string out;
    // Only a starting size: a Turkish i grows from one byte to two.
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
