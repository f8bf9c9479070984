#include "game/TextStyles.h"

#include "engine/text/TextFacility.h"

namespace kal {

namespace {
TextOptions style(const char* charset, const std::string& s, float x, float y, HOrigin origin, float lineSpacing,
                  float wrapWidth) {
    TextOptions o;
    o.charset = charset;
    o.text = s;
    o.x = x;
    o.y = y;
    o.origin = origin;
    o.vOrigin = VOrigin::Centre;
    o.align = LineAlign::Centre;
    o.charSpacing = -5;
    o.lineSpacing = lineSpacing;
    o.wrapWidth = wrapWidth;
    return o;
}
}  // namespace

std::shared_ptr<BitmapText> makeTitle(TextFacility& text, const std::string& s, float x, float y, float scale) {
    TextOptions o = style("FONT1", s, x, y, HOrigin::Centre, -4, 0);
    // A title stays on its one line: at the bars' scale of 0.75 this keeps it within 300
    // of the bar's 320 points, however long the name in it.
    o.fitWidth = 400;
    auto t = text.newText(o);
    t->setScale(scale);
    t->wobble();
    return t;
}

std::shared_ptr<BitmapText> makeNameLabel(TextFacility& text, const std::string& s, float x, float y) {
    auto t = text.newText(style("FONT3", s, x, y, HOrigin::Left, -4, 400));
    t->squeeze();
    return t;
}

TextOptions dareStyle(const std::string& s, float x, float y) {
    return style("FONT4", s, x, y, HOrigin::Centre, -4, 300);
}

std::shared_ptr<BitmapText> makeDare(TextFacility& text, const std::string& s, float x, float y) {
    return text.newText(dareStyle(s, x, y));
}

std::shared_ptr<BitmapText> makeNameTag(TextFacility& text, const std::string& s, float x, float y) {
    return text.newText(style("FONT3", s, x, y, HOrigin::Centre, -4, 0));
}

std::shared_ptr<BitmapText> makeSlogan(TextFacility& text, const std::string& s, float x, float y, int window, float speed,
                                       float offset) {
    auto t = text.newText(style("FONT2", s, x, y, HOrigin::Left, 0, 0));
    t->marquee(window, speed, offset);
    return t;
}

FlyIn dareFlyIn() {
    FlyIn in;
    in.perGlyph = 25;
    in.time = 500;
    in.easing = Easing::OutElastic;
    in.from.xScale = in.from.yScale = 4;
    return in;
}

FlyOut dareFlyOut() {
    FlyOut out;
    out.perGlyph = 10;
    out.time = 300;
    out.easing = Easing::InQuad;
    out.to.xScale = out.to.yScale = 4;
    out.to.y = 2 * 240 + 50;
    return out;
}

FlyIn turnTitleFlyIn() {
    FlyIn in = dareFlyIn();
    in.perGlyph = 50;
    in.restartOnChange = true;
    return in;
}

}  // namespace kal
