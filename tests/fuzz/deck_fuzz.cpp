// A deck file as a player writes it: every prompt kept is one the lettering can show,
// within the line cap, and every fault is one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Charset.h"
#include "engine/text/TextLayout.h"
#include "game/Decks.h"

namespace {
// Built on the first call and kept, since the fuzz entry point runs once for each input and the
// lettering does not change.
const kal::Charset& lettering() {
    static const kal::Charset cs = [] {
        kal::Charset c;
        c.name = "F";
        c.setChars("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'.,!?-+");
        c.spaceWidth = 6;
        for (size_t i = 0; i < c.chars().size(); ++i) {
            kal::GlyphFrame g;
            // Each glyph gets a 12-pixel cell and a width of 10, 11 or 12, so neighbours may touch
            // but not overlap: glyph 2 spans 24 to 36, where glyph 3 begins.
            g.rect = {static_cast<int>(i) * 12, 0, 10 + static_cast<int>(i % 3), 20};
            g.width = static_cast<float>(g.rect.w);
            g.height = 20;
            g.valid = true;
            c.frames.push_back(g);
        }
        return c;
    }();
    return cs;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kal::TextOptions style;
    style.charset = "F";
    style.wrapWidth = 120;
    std::vector<std::string> errors;
    const auto prompts = kal::parseDeck(
        text, "fuzz.txt", [&](std::string_view t) { return kal::unshowable(t, lettering(), style); }, errors);
    // Kept text may be up to twice the line cap because tidying punctuation can lengthen it: one
    // double quote becomes two apostrophes.
    for (const auto& p : prompts)
        if (p.text.empty() || p.text.size() > 2 * kal::kMaxPromptBytes || !kal::unshowable(p.text, lettering(), style).empty())
            std::abort();
    for (const auto& e : errors)
        if (e.find('\n') != std::string::npos || e.size() > 400) std::abort();
    return 0;
}
