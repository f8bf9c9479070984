/*
 * Reads a font's frame table and answers which rectangle of the image draws a given character.
 * Parsing turns the table's text into frames in line order, and setChars builds an index from
 * characters to those frame numbers, so a frame and its character are tied by position alone.
 * Lookups go through the index and then check the frame itself, since the two lists may differ in
 * length and a frame may be marked invalid. Rectangles stay in texels of the image as made and are
 * scaled on request.
 */
#include "engine/text/Charset.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/Quote.h"
#include "engine/text/Utf8.h"

namespace kal {

void Charset::setChars(std::string_view utf8) { setChars(decodeUtf8(utf8)); }

// Rebuilds both indexes from nothing, so calling it again leaves no trace of the earlier
// characters.
void Charset::setChars(std::u32string chars) {
    chars_ = std::move(chars);
    std::fill(std::begin(ascii_), std::end(ascii_), uint16_t{0});
    others_.clear();
    for (uint32_t i = 0; i < chars_.size(); ++i) {
        const char32_t c = chars_[i];
        if (c < 128) {
            // Stores the frame number plus one, as 0 means no frame: for "AB", 'A' holds 1 and 'B'
            // holds 2. An entry already set is kept, so the first of two equal characters wins.
            if (ascii_[c] == 0) ascii_[c] = static_cast<uint16_t>(std::min<uint32_t>(i + 1, UINT16_MAX));
        } else {
            others_.emplace_back(c, i);
        }
    }
    // Stable, so of two frames for one character the first comes first.
    std::stable_sort(others_.begin(), others_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

// Returns a pointer into `frames`, which is good only until that vector changes or the charset is
// replaced.
const GlyphFrame* Charset::glyph(char32_t c) const {
    size_t i = std::string::npos;
    if (c < 128) {
        if (ascii_[c] > 0) i = static_cast<size_t>(ascii_[c]) - 1;
    } else {
        // lower_bound lands on the first of equal entries, which the stable sort made the earliest
        // frame.
        auto it = std::lower_bound(others_.begin(), others_.end(), c,
                                   [](const auto& entry, char32_t key) { return entry.first < key; });
        if (it != others_.end() && it->first == c) i = it->second;
    }
    // A character can be listed and still have nothing to draw it: the table may hold fewer frames
    // than there are characters, or its line was malformed.
    if (i == std::string::npos || i >= frames.size() || !frames[i].valid) return nullptr;
    return &frames[i];
}

float Charset::offset(char32_t c) const {
    auto it = offsets.find(c);
    return it == offsets.end() ? 0.f : it->second;
}

float Charset::lineHeight() const {
    float plain = 0, all = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].valid) continue;
        all = std::max(all, frames[i].height);
        // There may be more frames than characters; a frame without one counts towards the overall
        // height but not the plain one.
        if (i < chars_.size() && chars_[i] < 128) plain = std::max(plain, frames[i].height);
    }
    return plain > 0 ? plain : all;
}

SourceRect Charset::at(const SourceRect& f, int lv) const {
    // Never enlarges: at the made density or above, the rectangle is used as it is.
    if (lv >= density || density <= 1) return f;
    // Corners round outwards, so a glyph drawn from a table whose rectangles are not whole
    // multiples of the density keeps all of its ink.
    const int x0 = f.x * lv / density, y0 = f.y * lv / density;
    // From density 4 to level 2, x = 5 and w = 6 span 2.5 to 5.5. The left edge rounds down to 2
    // and the right edge up to 6, which gives a width of 4.
    const int x1 = ((f.x + f.w) * lv + density - 1) / density, y1 = ((f.y + f.h) * lv + density - 1) / density;
    return {x0, y0, x1 - x0, y1 - y0};
}

// True also when there are frames but none of them is valid.
bool Charset::empty() const {
    return std::none_of(frames.begin(), frames.end(), [](const GlyphFrame& f) { return f.valid; });
}

namespace {

// Splits `key=value` words; values may be quoted and then hold spaces.
std::map<std::string, std::string> fields(std::string_view line, bool& ok) {
    std::map<std::string, std::string> out;
    ok = true;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    };
    skipSpace();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;  // the line's tag
    for (skipSpace(); i < line.size(); skipSpace()) {
        size_t eq = line.find('=', i);
        size_t gap = line.find_first_of(" \t", i);
        // A word with no '=' before the next blank fails the whole line, so "x = 5" is refused
        // while "x=5" is read. The map may be partly filled by then, so callers check ok first.
        if (eq == std::string_view::npos || (gap != std::string_view::npos && gap < eq)) {
            ok = false;
            return out;
        }
        std::string key(line.substr(i, eq - i));
        i = eq + 1;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // There are no escapes inside quotes: the value ends at the next quote mark.
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                ok = false;
                return out;
            }
            value = std::string(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = line.size();
            value = std::string(line.substr(i, end - i));
            i = end;
        }
        if (key.empty()) {
            ok = false;
            return out;
        }
        // A key given twice keeps its last value.
        out[key] = value;
    }
    return out;
}

// The whole value must be one decimal int, so "12px" and numbers too large for an int are refused.
// `out` may have been written even when this returns false.
bool number(const std::map<std::string, std::string>& f, const char* key, int& out) {
    auto it = f.find(key);
    if (it == f.end()) return false;
    const std::string& s = it->second;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// Goes line by line and carries on after a bad one, collecting messages on the way. The density
// found so far is applied to each char line as it is read.
std::vector<GlyphFrame> parseFrameTable(std::string_view text, const std::string& file, std::vector<std::string>& errors,
                                        int* densityOut, float* capHeightOut) {
    std::vector<GlyphFrame> frames;
    int density = 1;
    int cap = 0;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Blank lines count too, so the numbers in messages match the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            if (nl == text.size()) break;
            continue;
        }
        size_t tagEnd = line.find_first_of(" \t", first);
        std::string_view tag = line.substr(first, tagEnd == std::string_view::npos ? std::string_view::npos : tagEnd - first);
        auto where = file + ":" + std::to_string(lineNo) + ": ";
        bool ok = true;
        auto f = fields(line, ok);
        if (tag == "char") {
            GlyphFrame g;
            g.line = lineNo;
            int x = 0, y = 0, w = 0, h = 0;
            if (ok && number(f, "x", x) && number(f, "y", y) && number(f, "width", w) && number(f, "height", h) && x >= 0 &&
                y >= 0 && w > 0 && h > 0) {
                g.rect = {x, y, w, h};
                int id = 0;
                // An id that is 0, a surrogate or beyond Unicode stays 0 without spoiling the
                // frame, which is still usable when the characters are given separately.
                if (f.count("id") && number(f, "id", id) && id > 0 && id <= 0x10FFFF && (id < 0xD800 || id > 0xDFFF))
                    g.id = static_cast<char32_t>(id);
                // Texels to points: a glyph 13 texels wide at density 2 is 6.5 points wide.
                g.width = static_cast<float>(w) / static_cast<float>(density);
                g.height = static_cast<float>(h) / static_cast<float>(density);
                g.valid = true;
            } else {
                errors.push_back(where + "malformed char line (needs whole numbers x, y, width > 0 and height > 0)");
            }
            // Pushed even when malformed, because a skipped frame would shift all later ones onto
            // the wrong characters.
            frames.push_back(g);
        } else if (tag == "info" || tag == "common" || tag == "page" || tag == "chars" || tag == "kernings" ||
                   tag == "kerning") {
            if (!ok) errors.push_back(where + "malformed " + std::string(tag) + " line");
            if (ok && tag == "info" && f.count("density")) {
                int d = 0;
                // Refused once a frame exists, since the sizes of earlier frames were already
                // divided by the old density.
                if (number(f, "density", d) && d >= 1 && d <= 8 && frames.empty())
                    density = d;
                else
                    errors.push_back(where + "density must be a whole number from 1 to 8, before the char lines");
            }
            if (ok && tag == "info" && f.count("capHeight") && !(number(f, "capHeight", cap) && cap > 0 && cap <= 4096)) {
                // A refused value may still have been written to cap by number, so it is cleared.
                cap = 0;
                errors.push_back(where + "capHeight must be a whole number of texels from 1 to 4096");
            }
        } else {
            errors.push_back(where + "unknown line " + quoted(tag));
        }
        if (nl == text.size()) break;
    }
    if (densityOut) *densityOut = density;
    // Divided after the loop, when the density is final, so capHeight may come before it in the
    // table. 40 texels at density 2 make 20 points.
    if (capHeightOut) *capHeightOut = static_cast<float>(cap) / static_cast<float>(density);
    return frames;
}

}  // namespace kal
