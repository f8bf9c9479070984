#pragma once
#include <memory>
#include <string>

#include "engine/text/BitmapText.h"

namespace kal {

class TextFacility;

// The game's four bitmap text styles. Each returns a text laid out at (x, y), not yet
// placed in any group; its charset must be registered first (game/Charsets.h).

// FONT1, centred on (x, y), wobbling, on one line shrunk to 400 points of its own
// width where longer; `scale` sets both of the text's scales.
std::shared_ptr<BitmapText> makeTitle(TextFacility& text, const std::string& s, float x, float y, float scale = 1);
// FONT3 with its left end at (x, y), squeezed: tallest at the left end.
std::shared_ptr<BitmapText> makeNameLabel(TextFacility& text, const std::string& s, float x, float y);
// FONT4 centred on (x, y), wrapping at 300 points into centred lines.
TextOptions dareStyle(const std::string& s = "", float x = 0, float y = 0);
std::shared_ptr<BitmapText> makeDare(TextFacility& text, const std::string& s, float x, float y);
// FONT3 on one line centred on (x, y), upright: a name under a lifted avatar.
std::shared_ptr<BitmapText> makeNameTag(TextFacility& text, const std::string& s, float x, float y);
// FONT2 on one line from (x, y), scrolling through a window of `window` characters.
std::shared_ptr<BitmapText> makeSlogan(TextFacility& text, const std::string& s, float x, float y, int window, float speed,
                                       float offset = 0);

// The dare arrives glyph by glyph, 25 ms apart, shrinking from 4 times its size over
// 500 ms with an elastic ease; it does not replay when the text changes.
FlyIn dareFlyIn();
// The dare leaves last glyph first, 10 ms apart, growing to 4 times its size while it
// drops to y 530 of the text's own coordinates, over 300 ms easing in.
FlyOut dareFlyOut();
// Like the dare's fly-in at 50 ms a glyph, replayed whenever the title's text changes.
FlyIn turnTitleFlyIn();

}  // namespace kal
