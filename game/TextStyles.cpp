/*
 * Turns a string and a position into one of the game's letterings. Each style is a constant row of
 * settings, style() joins it with the text and the settings they all share, and the make functions
 * then add the effect that belongs to the style, such as a wobble or a marquee. The functions at
 * the end describe how the glyphs of a dare or a turn title arrive and leave; they only return
 * values and start nothing.
 */
#include "game/TextStyles.h"

#include "engine/text/TextFacility.h"

namespace kal {

namespace {
// Every lettering of the game: lines centred on one another, the glyphs 5 points tighter
// than their charset draws them.
struct Lettering {
    const char* charset;
    HOrigin origin;
    float lineSpacing;
    float wrapWidth;  // 0: one line
    // A title stays on its one line: at the bars' scale of 0.75 this keeps it within 300
    // of the bar's 320 points, however long the name in it.
    float fitWidth = 0;
};
// Only the title sets fitWidth; the other rows keep the default of 0.
constexpr Lettering kTitle{.charset = "FONT1", .origin = HOrigin::Centre, .lineSpacing = -4, .wrapWidth = 0,
                           .fitWidth = 400};
constexpr Lettering kNameLabel{.charset = "FONT3", .origin = HOrigin::Left, .lineSpacing = -4, .wrapWidth = 400};
constexpr Lettering kDare{.charset = "FONT4", .origin = HOrigin::Centre, .lineSpacing = -4, .wrapWidth = 300};
constexpr Lettering kNameTag{.charset = "FONT3", .origin = HOrigin::Centre, .lineSpacing = -4, .wrapWidth = 0};
constexpr Lettering kSlogan{.charset = "FONT2", .origin = HOrigin::Left, .lineSpacing = 0, .wrapWidth = 0};

// VOrigin::Centre holds for every style, so y is the middle of the text, while the row's origin
// decides whether x is its left end or its centre.
TextOptions style(const Lettering& l, const std::string& s, float x, float y) {
    return {.charset = l.charset, .text = s, .x = x, .y = y, .origin = l.origin, .vOrigin = VOrigin::Centre,
            .align = LineAlign::Centre, .charSpacing = -5, .lineSpacing = l.lineSpacing, .wrapWidth = l.wrapWidth,
            .fitWidth = l.fitWidth};
}
}  // namespace

std::shared_ptr<BitmapText> makeTitle(TextFacility& text, const std::string& s, float x, float y, float scale) {
    auto t = text.newText(style(kTitle, s, x, y));
    // The fit width counts before this scale: 400 points at 0.75 come to 300 on the screen.
    t->setScale(scale);
    t->wobble();
    return t;
}

std::shared_ptr<BitmapText> makeNameLabel(TextFacility& text, const std::string& s, float x, float y) {
    auto t = text.newText(style(kNameLabel, s, x, y));
    t->squeeze();
    return t;
}

// Gives the dare's options without making a text, so that other code can use the very style
// makeDare() uses.
TextOptions dareStyle(const std::string& s, float x, float y) {
    return style(kDare, s, x, y);
}

std::shared_ptr<BitmapText> makeDare(TextFacility& text, const std::string& s, float x, float y) {
    return text.newText(dareStyle(s, x, y));
}

std::shared_ptr<BitmapText> makeNameTag(TextFacility& text, const std::string& s, float x, float y) {
    return text.newText(style(kNameTag, s, x, y));
}

std::shared_ptr<BitmapText> makeSlogan(TextFacility& text, const std::string& s, float x, float y, int window, float speed,
                                       float offset) {
    // The row sets no wrap width, so the slogan stays one line for the marquee to run through its
    // window.
    auto t = text.newText(style(kSlogan, s, x, y));
    t->marquee(window, speed, offset);
    return t;
}

FlyIn dareFlyIn() {
    // Times are in milliseconds. With 25 a glyph, the tenth glyph starts 225 ms after the first
    // and takes 500 ms of its own.
    return {.perGlyph = 25, .time = 500, .easing = Easing::OutElastic, .from = {.xScale = 4, .yScale = 4}};
}

FlyOut dareFlyOut() {
    return {.perGlyph = 10, .time = 300, .easing = Easing::InQuad, .to = {.y = 2 * 240 + 50, .xScale = 4, .yScale = 4}};
}

FlyIn turnTitleFlyIn() {
    // Starts from the dare's values, so a change to its time, easing or scale changes the turn
    // title too. At 50 ms a glyph, the tenth starts 450 ms after the first.
    FlyIn in = dareFlyIn();
    in.perGlyph = 50;
    in.restartOnChange = true;
    return in;
}

}  // namespace kal
