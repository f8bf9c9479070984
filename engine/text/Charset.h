#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Platform.h"

namespace kal {

// One frame of a glyph image: where the glyph lies in the image (in texels of the image
// as made) and its size in points at scale 1. A frame the table could not describe stays empty, and its character is
// then treated as one the charset does not have.
struct GlyphFrame {
    SourceRect rect;
    float width = 0, height = 0;
    bool valid = false;
    int line = 0;    // where the table describes it, for messages
    char32_t id = 0;  // the character the table's line names, 0 when it names none
};

// A bitmap font: frame i of the table draws the i-th character of its characters.
struct Charset {
    std::string name;
    std::string image;  // asset path of the glyph image
    int density = 1;    // texels a point of the image as made
    int level = 1;      // texels a point of `texture`, the image as this output draws it
    Texture texture;
    std::vector<GlyphFrame> frames;
    float spaceWidth = 0;
    float scale = 1;
    std::map<char32_t, float> offsets;  // points down at scale 1; missing means 0
    // From the cap line to the baseline, in points at scale 1; 0 when the table does not say.
    float capHeight = 0;

    // The characters of the frames, in order, as UTF-8; a character given twice is
    // drawn by its first frame.
    void setChars(std::string_view utf8);
    void setChars(std::u32string chars);
    const std::u32string& chars() const { return chars_; }
    // The frame that draws `c`, or nullptr when the charset cannot draw it.
    const GlyphFrame* glyph(char32_t c) const;
    float offset(char32_t c) const;
    // The tallest plain (ASCII) glyph's height at scale 1: marks above and below an
    // accented capital reach into the gap between lines, as in print. The tallest of
    // all when the charset has no ASCII.
    float lineHeight() const;
    bool empty() const;
    // A frame's rectangle in the image shrunk to `level` texels a point.
    SourceRect at(const SourceRect& frame, int level) const;

private:
    std::u32string chars_;
    // Frame numbers by character: ASCII straight (one more than the frame, 0 for none),
    // the rest sorted, so a charset of a few hundred letters finds each in a few steps.
    uint16_t ascii_[128] = {};
    std::vector<std::pair<char32_t, uint32_t>> others_;
};

// What a text draws in place of a character its charset does not have.
inline constexpr char32_t kPlaceholder = '?';

// Reads an AngelCode BMFont text table: its `char` lines, in order, become the frames.
// Each line that cannot be read adds one message "file:line: what" to `errors` and
// leaves an empty frame in its place, so the frames after it keep their characters.
// The `info` line's `density` (texels a point, 1 when absent, at most 8) divides the
// rectangles' sizes into points; `density`, when given, receives it. Its `capHeight`
// (texels) becomes `capHeight` in points, 0 when absent.
std::vector<GlyphFrame> parseFrameTable(std::string_view text, const std::string& file, std::vector<std::string>& errors,
                                        int* density = nullptr, float* capHeight = nullptr);

}  // namespace kal
