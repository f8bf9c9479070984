/*
 * Registers the game's bitmap charsets with the text facility from one table of names, files,
 * space widths and character offsets. registerOne does the work for one entry, and the public
 * functions differ in how many entries they pass and in the scale set afterwards. Reloading lets
 * go of the pictures first and then registers everything again.
 */
#include "game/Charsets.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/text/TextFacility.h"

namespace kal {

namespace {

struct CharsetDef {
    const char* name;
    const char* file;  // frame table and image share it, under fonts/
    float spaceWidth;
    std::vector<std::pair<char, float>> offsets;
};

// The order matters: registerCharsets takes the first three entries, so the one only the table
// uses has to stay last.
const std::vector<CharsetDef>& definitions() {
    static const std::vector<CharsetDef> defs = {
        {"FONT1", "font_SmokyGlass_Medium_Gold", 20, {{':', 4}, {',', 14}, {'.', 15}, {'\'', -4}, {'_', 14}}},
        {"FONT2", "font_LED_Big_Orange", 30, {{':', 10}, {',', 37}, {'.', 35}, {'\'', -4}, {'-', 20}}},
        {"FONT3", "Small4_Gold", 10, {{',', 9}, {'.', 10}, {'\'', -4}, {'-', 4}, {':', 4}, {'_', 9}}},
        {"FONT4", "Small3_White", 15, {{',', 9}, {'.', 10}, {'\'', -4}, {'-', 4}, {':', 4}, {'_', 9}}},
    };
    return defs;
}

void registerOne(TextFacility& text, const CharsetDef& d) {
    const std::string base = std::string("fonts/") + d.file;
    text.registerCharset(d.name, base + ".fnt", base + ".png", "", d.spaceWidth);
    // Typographic marks sit where their plain forms do.
    static const std::pair<char32_t, char> kPlainOf[] = {{U'\u2018', '\''}, {U'\u2019', '\''}, {U'\u201C', '\''},
                                                        {U'\u201D', '\''}, {U'\u2013', '-'},  {U'\u2014', '-'},
                                                        {U'\u2026', '.'},  {U'\u00AB', '-'},  {U'\u00BB', '-'}};
    // A mark gets an offset only where its plain form has one: in FONT1 the ellipsis takes the 15
    // of the full stop, while dashes get none because '-' is not listed.
    for (auto [c, offset] : d.offsets) {
        // Through unsigned char, so no character can turn into a negative code.
        text.setCharOffset(d.name, static_cast<unsigned char>(c), offset);
        for (auto [mark, plain] : kPlainOf)
            if (plain == c) text.setCharOffset(d.name, mark, offset);
    }
}

}  // namespace

std::vector<std::string> charsetPictures() {
    std::vector<std::string> out;
    for (const auto& d : definitions()) out.push_back(std::string("fonts/") + d.file + ".png");
    return out;
}

void registerCharsets(TextFacility& text) {
    for (size_t i = 0; i < 3; ++i) registerOne(text, definitions()[i]);
}

void registerTableCharsets(TextFacility& text) {
    for (const auto& d : definitions()) registerOne(text, d);
    // Set after registering, when the charset it names exists.
    text.setCharsetScale("FONT4", 0.8f);
}

void reloadCharsets(TextFacility& text) {
    // Released before registering, so the pictures are read from their files again rather than
    // taken from those already loaded.
    for (const auto& picture : charsetPictures()) text.engine().releasePicture(picture);
    registerTableCharsets(text);
}

}  // namespace kal
