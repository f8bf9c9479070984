#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Charset.h"

namespace kal {

enum class HOrigin { Centre, Left };
enum class VOrigin { Centre, Top };
enum class LineAlign { Centre, Left };

// Everything a text object is made with, besides the transform it shares with any
// display object. Spacings and the wrap width are in the charset's points at scale 1.
struct TextOptions {
    std::string charset;
    std::string text;
    float x = 0, y = 0;
    HOrigin origin = HOrigin::Centre;
    VOrigin vOrigin = VOrigin::Centre;
    LineAlign align = LineAlign::Centre;
    float charSpacing = 0;
    float lineSpacing = 0;
    float wrapWidth = 0;  // 0: no wrapping
    // 0: any width. Otherwise a line wider than this is shrunk, glyphs and gaps alike,
    // about the text's origin until it fits, instead of being wrapped.
    float fitWidth = 0;
    // Where the text comes from ("file:line", a text's key), for the line that tells of a
    // character the charset lacks; empty: the text itself says it.
    std::string source{};
};

// A glyph placed by its centre, in the text's own coordinates, at its drawn size.
struct PlacedGlyph {
    char32_t c = 0;
    SourceRect source;  // in the charset's image
    float x = 0, y = 0;
    float width = 0, height = 0;
};

struct TextLayout {
    std::vector<std::string> lines;  // UTF-8 as broken, spaces at the breaks dropped
    std::vector<float> lineWidths;
    float widest = 0;
    float left = 0;  // x of the left end of the block
    float fit = 1;   // the shrink that fitWidth asked for, 1 when the text fits as it is
    std::vector<PlacedGlyph> glyphs;
    // Characters the charset cannot draw, in order; each is drawn as kPlaceholder where
    // the charset has that, and left out where it has not.
    std::u32string missing;
};

// How far the pen moves past `c`: (glyph or space width + spacing) times the scale.
float advanceOf(const Charset& cs, char32_t c, float spacing);
// The width of one line of UTF-8: advances, less the spacing after the last character.
float measureLine(const Charset& cs, std::string_view line, float spacing);
// Breaks, measures and places a UTF-8 text; "|" ends a line (leading ones are dropped).
TextLayout layoutText(const Charset& cs, std::string_view text, const TextOptions& o);
// The same into an existing layout, reusing the memory it already holds.
void layoutText(const Charset& cs, std::string_view text, const TextOptions& o, TextLayout& out);
void layoutText(const Charset& cs, std::u32string_view text, const TextOptions& o, TextLayout& out);
// "U+00C9 "É"": a character as a message names it.
std::string describeChar(char32_t c);

}  // namespace kal
