#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DisplayObject.h"
#include "engine/Easing.h"
#include "engine/Handle.h"
#include "engine/text/TextLayout.h"

namespace kal {

class Engine;
class CharsetRegistry;
class Glyph;

// Values a fly-in starts from or a fly-out goes to; unset ones are left alone.
struct GlyphPose {
    std::optional<float> x{}, y{}, rotation{}, xScale{}, yScale{}, alpha{};
};

// Glyph k (of n, from 1) starts at delay + (k - 1) * perGlyph, hidden until then.
struct FlyIn {
    long long delay = 0;
    long long perGlyph = 0;
    long long time = 500;
    Easing easing = Easing::Linear;
    GlyphPose from;
    bool restartOnChange = false;
};

// Glyph k of n starts at delay + (n - k) * perGlyph, so the last leaves first, and is
// hidden when it arrives.
struct FlyOut {
    long long delay = 0;
    long long perGlyph = 0;
    long long time = 500;
    Easing easing = Easing::Linear;
    GlyphPose to;
};

// A text drawn with a bitmap charset: a group of glyphs, one per drawn character,
// laid out again whenever its text changes. Effects live in the object; those that run
// every frame stop for good once the object is gone.
class BitmapText : public Group {
public:
    BitmapText(Engine& engine, std::shared_ptr<const CharsetRegistry> charsets, TextOptions options);
    BitmapText(const BitmapText&) = delete;
    BitmapText& operator=(const BitmapText&) = delete;

    const char* typeName() const override { return "text"; }
    void dumpExtra(nlohmann::json& j) const override;
    // Before its glyphs: a window moved to a screen of another density gets the glyph
    // image made for it.
    void drawSelf(Renderer& r, const Affine& world, float alpha) const override;

    // The same text again changes nothing at all.
    void setText(const std::string& t);
    // Lays the text out again with another wrap width or line spacing (its options' units).
    void setWrap(float wrapWidth, float lineSpacing);
    const std::string& text() const { return text_; }
    const TextOptions& options() const { return options_; }
    const TextLayout& layout() const { return layout_; }
    const std::vector<std::shared_ptr<Glyph>>& glyphs() const { return glyphs_; }
    // How tall its capitals stand on screen, in content points: the charset's capital
    // height times the drawn scale, its smallest glyphs' at rest.
    float capHeight() const;

    // Each glyph swings 25 * sin(t / 500 + i) degrees about its resting angle, forever.
    void wobble();
    // Raises each glyph's vertical scale by rise * (1 - p), p its centre's share of the
    // widest line from the left end; kept through every later layout.
    void squeeze(float rise = 3);
    // Either cancels the tweens of the fly-in or fly-out before it where they stand.
    void flyIn(const FlyIn& in);
    void flyOut(const FlyOut& out);
    // Both as one set: the fly-out's delays count from this call as well.
    void fly(const FlyIn& in, const FlyOut& out);
    // Scrolls the text through a window of `window` characters, `speed` points a frame
    // to the left, endlessly, starting `offset` points from the text's position.
    void marquee(int window, float speed, float offset = 0);
    // The characters in the marquee's window now, spaces included; the text otherwise.
    std::string shown() const;
    // Where the text comes from, named when it holds a character the charset lacks.
    void setSource(std::string source) { options_.source = std::move(source); }

private:
    struct Marquee {
        int window = 0;
        float speed = 0;
        float offset = 0;
        float shift = 0;  // how far the row has moved since its first character came in
        std::u32string full;  // drawable characters and spaces only
        std::u32string row;
        size_t next = 0;
        std::vector<std::shared_ptr<Glyph>> spare;  // glyphs a shorter row left over
    };

    void relayout();
    // One line naming the text, where it comes from, and each character the charset lacks.
    void tellMissing(const std::u32string& missing) const;
    void rebuildGlyphs(const std::vector<PlacedGlyph>& placed);
    void applySqueeze();
    void applyWobble(long long t);
    void startFly(const std::optional<FlyIn>& in, const std::optional<FlyOut>& out);
    void cancelFly();
    void ensureTicking();
    void tick(long long t);
    void startMarquee();
    void placeMarqueeRow();
    const Charset& charset() const;
    // Gives the glyph its image and rectangle at the density this output draws.
    void dress(Glyph& g, const Charset& cs) const;

    mutable int drawnLevel_ = 0;  // texels a point of the glyphs' image
    mutable int drawnSheet_ = 0;  // the charset's image the glyphs were dressed from

    Engine& engine_;
    std::shared_ptr<const CharsetRegistry> charsets_;
    TextOptions options_;
    std::string text_;
    TextLayout layout_;
    std::vector<std::shared_ptr<Glyph>> glyphs_;

    bool squeeze_ = false;
    float rise_ = 3;
    bool wobble_ = false;
    std::optional<FlyIn> replayIn_;
    std::optional<FlyOut> replayOut_;
    std::vector<TweenId> flyTweens_;
    std::optional<Marquee> marquee_;
    FrameListenerId tick_;
};

}  // namespace kal
