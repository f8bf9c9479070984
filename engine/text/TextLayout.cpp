#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cstdio>

#include "engine/text/Utf8.h"

namespace kal {

float advanceOf(const Charset& cs, char32_t c, float spacing) {
    if (c == ' ') return (cs.spaceWidth + spacing) * cs.scale;
    const GlyphFrame* g = cs.glyph(c);
    return g ? (g->width + spacing) * cs.scale : 0.f;
}

float measureLine(const Charset& cs, std::string_view line, float spacing) {
    if (line.empty()) return 0;
    // Summed at scale 1 in double and scaled once, so a line whose advances add up to
    // exactly the wrap width measures exactly that, not a float's hair more.
    double w = 0;
    for (size_t i = 0; i < line.size();) {
        const char32_t c = nextUtf8(line, i);
        const GlyphFrame* g = c == ' ' ? nullptr : cs.glyph(c);
        if (c == ' ' || g) w += (c == ' ' ? cs.spaceWidth : g->width) + spacing;
    }
    return static_cast<float>((w - spacing) * cs.scale);
}

namespace {

// Widths within this of the wrap width count as equal to it: far below a point, far
// above what rounding leaves in a sum of scaled advances.
constexpr float kWrapSlack = 1e-3f;

// The line being filled: its advances at scale 1, each with its spacing, and its last
// space and hyphen, kept as characters come so that neither is looked for again in a
// long word: the layout takes time in proportion to the text.
struct OpenLine {
    double advances = 0;
    size_t space = std::string::npos, hyphen = std::string::npos;

    // Character c, now at byte `at` of the line.
    void add(const Charset& cs, char32_t c, size_t at, float spacing) {
        const GlyphFrame* g = c == ' ' ? nullptr : cs.glyph(c);
        if (c == ' ' || g) advances += (c == ' ' ? cs.spaceWidth : g->width) + spacing;
        if (c == ' ') space = at;
        if (c == '-') hyphen = at;
    }
    void restart(const Charset& cs, const std::string& line, float spacing) {
        *this = OpenLine{};
        for (size_t i = 0; i < line.size();) {
            const size_t at = i;
            add(cs, nextUtf8(line, i), at, spacing);
        }
    }
    float width(const Charset& cs, float spacing) const { return static_cast<float>((advances - spacing) * cs.scale); }

    // Cuts an over-wide line at its last space (dropped) or just after its last hyphen,
    // whichever comes later. A space in front of everything would leave an empty line,
    // so it is no place to break.
    bool breakLine(std::string& line, std::string& rest) const {
        const size_t sp = space == 0 ? std::string::npos : space;
        // A hyphen that is the line's last character would keep the whole over-wide line.
        const size_t hyphen = this->hyphen + 1 < line.size() ? this->hyphen : std::string::npos;
        if (sp == std::string::npos && hyphen == std::string::npos) return false;
        const bool atSpace = hyphen == std::string::npos || (sp != std::string::npos && sp > hyphen);
        const size_t cut = atSpace ? sp : hyphen + 1;
        rest.assign(line, atSpace ? sp + 1 : cut);
        line.resize(cut);
        return true;
    }
};

// The layout of the characters `next` gives one by one, until it returns false.
template <class Next>
void layoutChars(const Charset& cs, Next next, const TextOptions& o, TextLayout& out) {
    out.lineWidths.clear();
    out.glyphs.clear();
    out.missing.clear();
    out.widest = 0;
    out.left = 0;
    out.fit = 1;
    const bool placeholder = cs.glyph(kPlaceholder) != nullptr;

    // Lines are written into the strings already there, so laying out a text of the
    // same shape again takes no new memory.
    size_t at = 0;
    bool begun = false;
    auto openLine = [&] {
        if (at == out.lines.size()) out.lines.emplace_back();
        out.lines[at].clear();
    };
    std::string rest;
    OpenLine open;
    for (char32_t c; next(c);) {
        if (!begun) {
            if (c == '|') continue;
            begun = true;
            openLine();
        }
        if (c == '|') {
            ++at;
            openLine();
            open = OpenLine{};
            continue;
        }
        if (c != ' ' && !cs.glyph(c)) {
            out.missing += c;
            if (!placeholder) continue;
            c = kPlaceholder;
        }
        const size_t byte = out.lines[at].size();
        appendUtf8(out.lines[at], c);
        open.add(cs, c, byte, o.charSpacing);
        while (o.wrapWidth > 0 && o.fitWidth <= 0 && open.width(cs, o.charSpacing) > o.wrapWidth + kWrapSlack &&
               open.breakLine(out.lines[at], rest)) {
            ++at;
            openLine();
            out.lines[at].swap(rest);
            rest.clear();
            open.restart(cs, out.lines[at], o.charSpacing);
        }
    }
    out.lines.resize(begun ? at + 1 : 0);

    const float sc = cs.scale;
    for (const auto& l : out.lines) {
        out.lineWidths.push_back(measureLine(cs, l, o.charSpacing));
        out.widest = std::max(out.widest, out.lineWidths.back());
    }
    const float lineHeight = cs.lineHeight() * sc;
    const float pitch = lineHeight + o.lineSpacing * sc;
    const float n = static_cast<float>(out.lines.size());
    const float firstLineY = o.vOrigin == VOrigin::Centre ? -(n - 1) * pitch / 2 : lineHeight / 2;
    out.left = o.origin == HOrigin::Centre ? -out.widest / 2 : 0.f;

    for (size_t k = 0; k < out.lines.size(); ++k) {
        float pen = out.left;
        if (o.align == LineAlign::Centre) pen += (out.widest - out.lineWidths[k]) / 2;
        float lineY = firstLineY + static_cast<float>(k) * pitch;
        const std::string& line = out.lines[k];
        for (size_t i = 0; i < line.size();) {
            const char32_t c = nextUtf8(line, i);
            if (const GlyphFrame* g = c == ' ' ? nullptr : cs.glyph(c)) {
                PlacedGlyph p;
                p.c = c;
                p.source = g->rect;
                p.width = g->width * sc;
                p.height = g->height * sc;
                p.x = pen + p.width / 2;
                p.y = lineY + cs.offset(c) * sc;
                out.glyphs.push_back(p);
            }
            pen += advanceOf(cs, c, o.charSpacing);
        }
    }
    if (o.fitWidth > 0 && out.widest > o.fitWidth) {
        const float f = out.fit = o.fitWidth / out.widest;
        for (auto& p : out.glyphs) {
            p.x *= f;
            p.y *= f;
            p.width *= f;
            p.height *= f;
        }
        for (float& w : out.lineWidths) w *= f;
        out.widest *= f;
        out.left *= f;
    }
}

}  // namespace

TextLayout layoutText(const Charset& cs, std::string_view text, const TextOptions& o) {
    TextLayout out;
    layoutText(cs, text, o, out);
    return out;
}

void layoutText(const Charset& cs, std::string_view text, const TextOptions& o, TextLayout& out) {
    size_t i = 0;
    layoutChars(cs, [&](char32_t& c) {
        if (i >= text.size()) return false;
        c = nextUtf8(text, i);
        return true;
    }, o, out);
}

void layoutText(const Charset& cs, std::u32string_view text, const TextOptions& o, TextLayout& out) {
    size_t i = 0;
    layoutChars(cs, [&](char32_t& c) {
        if (i >= text.size()) return false;
        c = text[i++];
        return true;
    }, o, out);
}

std::string describeChar(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string out = code;
    // A control character or a broken byte would say nothing, or break the line.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == kReplacement || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return out;
    out += " \"";
    if (c == '"' || c == '\\') out += '\\';
    appendUtf8(out, c);
    return out + '"';
}

}  // namespace kal
