/*
 * Turns a string into child glyphs placed by a bitmap charset, then moves those glyphs for fly,
 * squeeze, wobble and marquee effects. A change of text or wrap goes through relayout, which
 * either restarts the marquee or lays out afresh, builds new glyphs and puts the active effects
 * back on them. The layout is stored as rest values on the glyphs, and the effects work out their
 * poses from these. Wobble and marquee share one frame listener, while flights run as engine
 * tweens. Drawing compares the sheet and level last used with the current ones and dresses the
 * glyphs again when they differ.
 */
#include "engine/text/BitmapText.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/text/Glyph.h"
#include "engine/text/TextFacility.h"
#include "engine/text/Utf8.h"

namespace kal {

namespace {

// A text in a one-line message: quoted, its letters as they are, a control or broken
// byte as \xNN, and cut after 60 characters, so no text can flood or break the line.
std::string quotedText(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        // Tested before a character is read, so a text of exactly 60 characters is closed normally
        // and the dots appear only when a 61st follows.
        if (n == 60) return out + "...\"";
        const size_t at = i;
        bool ok = true;
        const char32_t c = nextUtf8(text, i, ok);
        if (!ok || c < 0x20 || c == 0x7F) {
            const auto b = static_cast<unsigned char>(text[at]);
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
            // Resumes one byte on, however far the decoder went, so no byte after a broken one is
            // swallowed. Byte 0x1B comes out as \x1b.
            i = at + 1;
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out.append(text.substr(at, i - at));
    }
    return out + '"';
}

}  // namespace

void Glyph::dumpExtra(nlohmann::json& j) const {
    std::string utf8;
    appendUtf8(utf8, c);
    j["char"] = utf8;
}

// text_ is read from options_, not from the moved parameter; this works because options_ is
// declared before text_ and so is initialised first.
BitmapText::BitmapText(Engine& engine, std::shared_ptr<const CharsetRegistry> charsets, TextOptions options)
    : engine_(engine), charsets_(std::move(charsets)), options_(std::move(options)), text_(options_.text) {
    x = options_.x;
    y = options_.y;
    relayout();
}

// Looked up by name at each call because registering a name again destroys the old Charset, so a
// kept pointer would dangle. An unknown name gives a shared empty charset, which spares the
// callers a null case.
const Charset& BitmapText::charset() const {
    static const Charset none;
    const Charset* cs = charsets_->find(options_.charset);
    return cs ? *cs : none;
}

void BitmapText::dumpExtra(nlohmann::json& j) const {
    j["text"] = text_;
    if (marquee_) j["shown"] = encodeUtf8(marquee_->row);
    j["capHeight"] = std::round(capHeight() * 100) / 100;
}

float BitmapText::capHeight() const {
    const Charset& cs = charset();
    // A squeezed text is judged by its smallest letters, the ones that are hardest to read.
    float rise = glyphs_.empty() ? 1.f : glyphs_.front()->restYScale;
    for (const auto& g : glyphs_) rise = std::min(rise, g->restYScale);
    const Affine w = worldTransform();
    return cs.capHeight * cs.scale * rise * std::hypot(w.c, w.d);
}

// Also notes which sheet and level were used, which drawSelf compares with the current ones. The
// two fields are mutable because drawSelf is const.
void BitmapText::dress(Glyph& g, const Charset& cs) const {
    const int lv = engine_.textureLevel(cs.density);
    drawnLevel_ = lv;
    drawnSheet_ = cs.texture.id;
    // The density the charset was registered at is the usual one and costs no look-up.
    g.texture = lv == cs.level ? cs.texture : engine_.texture(cs.image, cs.density);
    // Worked out from the frame in the image as made, not from the previous source, so repeated
    // level changes do not pile up rounding.
    g.source = cs.at(g.frame, lv);
}

void BitmapText::drawSelf(Renderer&, const Affine&, float) const {
    const Charset& cs = charset();
    if (glyphs_.empty()) return;
    if (cs.texture.id != drawnSheet_) {
        // The charset was registered again from a fuller sheet (the browser's letters
        // arriving): each glyph finds its letter there; one laid out as the placeholder,
        // or whose letter changed size, takes the new sheet's placeholder of its size.
        const GlyphFrame* placeholder = cs.glyph(kPlaceholder);
        for (const auto& g : glyphs_) {
            const GlyphFrame* f = cs.glyph(g->c);
            // The layout is not redone here, so only a rectangle of the size already laid out may
            // take the old one's place.
            if (!f || f->rect.w != g->frame.w || f->rect.h != g->frame.h) f = placeholder;
            if (f && f->rect.w == g->frame.w && f->rect.h == g->frame.h) g->frame = f->rect;
            dress(*g, cs);
        }
        // The dressing above already used the current level, so the level check below has nothing
        // left to do.
        return;
    }
    if (engine_.textureLevel(cs.density) == drawnLevel_) return;
    for (const auto& g : glyphs_) dress(*g, cs);
}

std::string BitmapText::shown() const { return marquee_ ? encodeUtf8(marquee_->row) : text_; }

void BitmapText::tellMissing(const std::u32string& missing) const {
    // An empty charset was already reported when it was registered.
    if (missing.empty() || charset().empty()) return;
    std::u32string told;
    std::string which;
    for (char32_t c : missing) {
        // Names a repeated character once, in the order of first appearance.
        if (told.find(c) != std::u32string::npos) continue;
        told += c;
        which += (which.empty() ? "" : ", ") + describeChar(c);
    }
    const bool shown = charset().glyph(kPlaceholder) != nullptr;
    engine_.console().error((options_.source.empty() ? "" : options_.source + ": ") + "text " + quotedText(text_) +
                            ": charset " + options_.charset + " has no glyph for " + which +
                            (shown ? "; drawn as \"?\"" : "; left out"));
}

void BitmapText::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    relayout();
}

void BitmapText::setWrap(float wrapWidth, float lineSpacing) {
    if (wrapWidth == options_.wrapWidth && lineSpacing == options_.lineSpacing) return;
    options_.wrapWidth = wrapWidth;
    options_.lineSpacing = lineSpacing;
    relayout();
}

// The order matters: running tweens are cancelled before their glyphs are replaced, squeeze needs
// the new rest positions, and the fly-in comes last because it takes the squeezed restYScale as
// its target.
void BitmapText::relayout() {
    if (marquee_) {
        startMarquee();
        return;
    }
    const Charset& cs = charset();
    layout_ = layoutText(cs, text_, options_);
    tellMissing(layout_.missing);
    cancelFly();
    rebuildGlyphs(layout_.glyphs);
    if (squeeze_) applySqueeze();
    if (wobble_) applyWobble(engine_.now());
    if (replayIn_) startFly(replayIn_, replayOut_);
}

// Makes new glyphs instead of reusing the old ones, so nothing a cancelled effect left behind (a
// hidden glyph, a half-way scale) survives. A glyph is held both here in glyphs_ and as a child of
// the group, and both lists must change together.
void BitmapText::rebuildGlyphs(const std::vector<PlacedGlyph>& placed) {
    clear();
    glyphs_.clear();
    const Charset& cs = charset();
    int index = 0;
    for (const auto& p : placed) {
        auto g = std::make_shared<Glyph>();
        g->frame = p.source;
        dress(*g, cs);
        g->width = p.width;
        g->height = p.height;
        g->c = p.c;
        g->index = ++index;
        g->x = g->restX = p.x;
        g->y = g->restY = p.y;
        glyphs_.push_back(g);
        insert(g);
    }
}

void BitmapText::squeeze(float rise) {
    squeeze_ = true;
    rise_ = rise;
    applySqueeze();
}

void BitmapText::applySqueeze() {
    // A text without width has no share to compute, and the division below would be by zero.
    if (layout_.widest <= 0) return;
    for (auto& g : glyphs_) {
        float p = (g->restX - layout_.left) / layout_.widest;
        // With left 0, widest 200 and rise 3, a glyph at restX 50 has p = 0.25 and scale 1 + 3 *
        // 0.75 = 3.25; at the right end p = 1 leaves it at 1. The rest scale is set too, so that a
        // fly-in ends on it and capHeight measures it.
        g->restYScale = 1 + rise_ * (1 - p);
        g->yScale = g->restYScale;
    }
}

void BitmapText::wobble() {
    wobble_ = true;
    // Applied at once, so the glyphs are already turned before the first frame tick.
    applyWobble(engine_.now());
    ensureTicking();
}

// Computes the angle from the time alone, so skipped frames do no harm and no error builds up. A
// swing takes about 3142 ms and neighbours are one radian apart: at t = 0 glyph 1 stands at 25 *
// sin(1), about 21 degrees. The time stays a double because a float cannot hold every whole
// millisecond past about 4.6 hours.
void BitmapText::applyWobble(long long t) {
    const double ms = static_cast<double>(t);
    for (auto& g : glyphs_) g->rotation = g->restRotation + static_cast<float>(25 * std::sin(ms / 500 + g->index));
}

void BitmapText::flyIn(const FlyIn& in) { startFly(in, std::nullopt); }
void BitmapText::flyOut(const FlyOut& out) { startFly(std::nullopt, out); }
void BitmapText::fly(const FlyIn& in, const FlyOut& out) { startFly(in, out); }

// Finished tweens are not taken out of the list, so some of the ids cancelled here may belong to
// tweens that have already ended.
void BitmapText::cancelFly() {
    for (TweenId h : flyTweens_) engine_.cancelTween(h);
    flyTweens_.clear();
}

namespace {
// Unset values are copied as unset, so the tween leaves those properties alone.
void setPose(TweenTo& t, const GlyphPose& p) {
    t.x = p.x;
    t.y = p.y;
    t.rotation = p.rotation;
    t.xScale = p.xScale;
    t.yScale = p.yScale;
    t.alpha = p.alpha;
}
}  // namespace

// Starts one tween per glyph for each direction given. With 3 glyphs, delay 100 and perGlyph 50,
// the fly-in starts them at 100, 150 and 200, and the fly-out at 200, 150 and 100.
void BitmapText::startFly(const std::optional<FlyIn>& in, const std::optional<FlyOut>& out) {
    cancelFly();
    if (in) {
        // On a replay `in` refers to replayIn_ itself. That is stored only with restartOnChange
        // set, so the branch that resets it, and would empty `in` while it is in use, cannot run
        // then.
        if (in->restartOnChange) {
            replayIn_ = in;
            replayOut_ = out;
        } else {
            replayIn_.reset();
            replayOut_.reset();
        }
    }
    const long long n = static_cast<long long>(glyphs_.size());
    for (long long k = 1; k <= n; ++k) {
        const auto& g = glyphs_[static_cast<size_t>(k - 1)];
        // The tween callbacks hold the glyph weakly, so they neither keep a replaced glyph alive
        // nor touch one that is gone.
        std::weak_ptr<Glyph> weak = g;
        if (in) {
            g->isVisible = false;
            TweenTo t;
            t.delay = in->delay + (k - 1) * in->perGlyph;
            t.time = in->time;
            t.easing = in->easing;
            const GlyphPose& from = in->from;
            // The tween runs towards the rest pose, and only for properties the start pose sets.
            // Glyphs store no resting alpha, so that one ends at 1.
            if (from.x) t.x = g->restX;
            if (from.y) t.y = g->restY;
            if (from.rotation) t.rotation = g->restRotation;
            if (from.xScale) t.xScale = g->restXScale;
            if (from.yScale) t.yScale = g->restYScale;
            if (from.alpha) t.alpha = 1.f;
            // The start pose is put on when the tween starts; until then the glyph waits hidden.
            // `from` is captured as a copy, since the caller's FlyIn may be gone by that time.
            t.onStart = [weak, from] {
                auto glyph = weak.lock();
                if (!glyph) return;
                glyph->isVisible = true;
                if (from.x) glyph->x = *from.x;
                if (from.y) glyph->y = *from.y;
                if (from.rotation) glyph->rotation = *from.rotation;
                if (from.xScale) glyph->xScale = *from.xScale;
                if (from.yScale) glyph->yScale = *from.yScale;
                if (from.alpha) glyph->alpha = *from.alpha;
            };
            flyTweens_.push_back(engine_.tween(g, std::move(t), this));
        }
        if (out) {
            TweenTo t;
            t.delay = out->delay + (n - k) * out->perGlyph;
            t.time = out->time;
            t.easing = out->easing;
            setPose(t, out->to);
            t.onComplete = [weak] {
                if (auto glyph = weak.lock()) glyph->isVisible = false;
            };
            flyTweens_.push_back(engine_.tween(g, std::move(t), this));
        }
    }
}

// Switches the other effects off first, because relayout returns early for a marquee and would not
// put them back.
void BitmapText::marquee(int window, float speed, float offset) {
    squeeze_ = false;
    wobble_ = false;
    cancelFly();
    replayIn_.reset();
    replayOut_.reset();
    std::erase(text_, '|');
    options_.origin = HOrigin::Left;
    options_.wrapWidth = 0;
    marquee_ = Marquee{};
    // A negative window must become 0 here: startMarquee converts it to size_t, where it would
    // turn into a huge reserve.
    marquee_->window = std::max(0, window);
    marquee_->speed = speed;
    marquee_->offset = offset;
    startMarquee();
    ensureTicking();
}

// Starts the scroll from the beginning of the text. It runs again on each text change, which is
// why '|' is removed here as well.
void BitmapText::startMarquee() {
    Marquee& m = *marquee_;
    std::erase(text_, '|');
    const Charset& cs = charset();
    m.full.clear();
    std::u32string missing;
    const bool placeholder = cs.glyph(kPlaceholder) != nullptr;
    for (char32_t c : decodeUtf8(text_)) {
        if (c == ' ' || cs.glyph(c)) {
            m.full += c;
        } else {
            missing += c;
            if (placeholder) m.full += kPlaceholder;
        }
    }
    // Missing characters are told once per start; the row is later fed from `full`, which holds
    // none of them.
    tellMissing(missing);
    size_t w = static_cast<size_t>(m.window);
    m.row = m.full.substr(0, w);
    // Index in `full` of the next character to come in. "ABCDE" in a window of 3 shows "ABC" and
    // goes on with index 3, 'D'; "AB" in a window of 5 fits whole, so it goes on with its own
    // first character.
    m.next = m.full.size() > w ? w : 0;
    m.shift = 0;
    layoutText(cs, m.row, options_, layout_);
    rebuildGlyphs(layout_.glyphs);
    // Glyphs and room for a full window, so the row can move on without taking memory.
    glyphs_.reserve(w);
    m.spare.clear();
    m.spare.reserve(w);
    while (glyphs_.size() + m.spare.size() < w) m.spare.push_back(std::make_shared<Glyph>());
    // rebuildGlyphs placed the glyphs at their bare rest positions; this adds the offset and
    // shift.
    placeMarqueeRow();
}

void BitmapText::placeMarqueeRow() {
    Marquee& m = *marquee_;
    layoutText(charset(), m.row, options_, layout_);
    // A marquee's glyphs only ever move sideways, so they are kept and given their new
    // characters; those a shorter row leaves over wait for a longer one.
    const std::vector<PlacedGlyph>& placed = layout_.glyphs;
    // Spaces in the row can change how many glyphs it needs, so the list shrinks and grows from
    // its end as the row moves on.
    while (glyphs_.size() > placed.size()) {
        remove(glyphs_.back().get());
        m.spare.push_back(std::move(glyphs_.back()));
        glyphs_.pop_back();
    }
    const Charset& cs = charset();
    for (size_t i = 0; i < placed.size(); ++i) {
        if (i == glyphs_.size()) {
            std::shared_ptr<Glyph> g;
            if (m.spare.empty()) {
                g = std::make_shared<Glyph>();
            } else {
                g = std::move(m.spare.back());
                m.spare.pop_back();
            }
            g->index = static_cast<int>(i) + 1;
            glyphs_.push_back(g);
            insert(g);
        }
        Glyph& g = *glyphs_[i];
        const PlacedGlyph& p = placed[i];
        g.frame = p.source;
        dress(g, cs);
        g.width = p.width;
        g.height = p.height;
        g.c = p.c;
        g.restX = p.x;
        g.y = g.restY = p.y;
        g.x = g.restX + m.offset + m.shift;
    }
}

// One listener serves both wobble and marquee, so a second call does nothing. It stays registered
// while the text lives, even if no effect is left to run.
void BitmapText::ensureTicking() {
    if (tick_) return;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    // Only texts owned by a shared_ptr can run effects frame by frame.
    if (weak.expired()) return;
    // The id exists only after onFrame returns, yet the listener needs it to remove itself, so the
    // two share it through this pointer.
    auto handle = std::make_shared<FrameListenerId>();
    Engine* engine = &engine_;
    // The listener, not the destructor, lets go of the engine: a text may be destroyed
    // while the engine itself is being torn down, when its listener table is gone.
    *handle = engine_.onFrame([weak, handle, engine](long long t) {
        // The locked pointer also keeps the text alive until its tick is over.
        auto self = weak.lock();
        if (!self) {
            engine->removeFrameListener(*handle);
            return;
        }
        static_cast<BitmapText&>(*self).tick(t);
    });
    tick_ = *handle;
}

void BitmapText::tick(long long t) {
    if (wobble_) applyWobble(t);
    // An empty row comes from a window of 0 or a text with nothing drawable. Passing it on would
    // read front() of an empty string and take a remainder by zero.
    if (!marquee_ || marquee_->row.empty()) return;
    Marquee& m = *marquee_;
    const Charset& cs = charset();
    m.shift -= m.speed;
    bool fed = false;
    // Bounded, so a charset whose advances are not positive cannot spin here forever.
    for (size_t guard = 0; guard <= m.full.size(); ++guard) {
        float adv = advanceOf(cs, m.row.front(), options_.charSpacing);
        // With an advance of 10 and a speed of 4 the shift goes -4, -8, -12. At -12 the first
        // character has left: the shift becomes -2, the row drops it and takes the next, and the
        // rest carry on without a jump. A speed above the advance feeds several characters in one
        // tick.
        if (-m.shift <= adv) break;
        m.shift += adv;
        m.row.erase(0, 1);
        m.row += m.full[m.next];
        m.next = (m.next + 1) % m.full.size();
        fed = true;
    }
    if (fed) {
        // A new layout is needed only when the row's characters changed; otherwise sliding the
        // glyphs is enough.
        placeMarqueeRow();
    } else {
        for (auto& g : glyphs_) g->x = g->restX + m.offset + m.shift;
    }
}

}  // namespace kal
