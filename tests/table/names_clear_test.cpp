#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/text/Utf8.h"
#include "support/AtTable.h"
#include "table/Table.h"

namespace kal {
namespace {

using Quad = std::array<Vec2, 4>;

Quad worldQuad(const DisplayObject& obj, const Rect& r) {
    const Affine m = obj.worldTransform();
    return {m.apply({r.left, r.top}), m.apply({r.right, r.top}), m.apply({r.right, r.bottom}), m.apply({r.left, r.bottom})};
}

// Two convex quadrilaterals overlap unless an edge of one separates them.
bool overlap(const Quad& p, const Quad& q) {
    for (const Quad* s : {&p, &q})
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = (*s)[static_cast<size_t>(i)], b = (*s)[static_cast<size_t>((i + 1) % 4)];
            const Vec2 axis{a.y - b.y, b.x - a.x};
            auto span = [&](const Quad& t) {
                float lo = 1e9f, hi = -1e9f;
                for (const Vec2& v : t) {
                    const float d = v.x * axis.x + v.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::make_pair(lo, hi);
            };
            const auto [plo, phi] = span(p);
            const auto [qlo, qhi] = span(q);
            if (phi <= qlo || qhi <= plo) return false;
        }
    return true;
}

// The glass of the bottle's 120 by 300 point picture, about its centre: the neck with
// its lip, and the body from the shoulders (taken as wide as the body) to the base.
const Rect kNeck{46 - 60, 36 - 150, 74 - 60, 100 - 150};
const Rect kBody{24 - 60, 100 - 150, 96 - 60, 263 - 150};

// Every letter box of every name (its glyph's whole rectangle, glow included) against the
// bottle's glass, at rest and at every half degree it may stop at: wherever it stops, no
// name, the chosen one's least of all, has a letter under it.
TEST(NamesClearOfTheBottle, ForEveryPartySizeAndTheWidestTenLetterNames) {
    test::AtTable f;
    Image& bottle = *f.b1().faceb;
    const float rest = bottle.rotation;
    // Names of letters that take two bytes each are as long as their letters, not their bytes.
    for (const std::string name : {"PLAYER", "ALEXANDRIA", "WWWWWWWWWW", "MMMMMMMMMM", "W", "ИГРОК", "ЖЖЖЖЖЖЖЖЖЖ", "ŁUKASZ ĆŚ"}) {
        for (int n = 2; n <= 18; ++n) {
            auto& party = f.s0().party;
            party.playern = n;
            for (int i = 0; i < n; ++i)
                party.pDataName[static_cast<size_t>(i)] = name == "PLAYER" || name == "ИГРОК" ? name + " " + std::to_string(i + 1) : name;
            f.s0().pnppupdd();
            int letters = 0;
            for (int step = -1; step < 720; ++step) {
                bottle.rotation = step < 0 ? rest : static_cast<float>(step) / 2;
                const Quad neck = worldQuad(bottle, kNeck), body = worldQuad(bottle, kBody);
                for (int i = 1; i <= n; ++i)
                    for (const auto& g : f.s0().circle.pnt[static_cast<size_t>(i)]->glyphs()) {
                        const Quad box = worldQuad(*g, g->localBounds());
                        ASSERT_FALSE(overlap(box, neck) || overlap(box, body))
                            << n << " players named \"" << name << "\": " << encodeUtf8(std::u32string(1, g->c)) << " of player " << i
                            << " under the bottle turned " << bottle.rotation;
                        if (step < 0) ++letters;
                    }
            }
            EXPECT_GE(letters, n) << "the names were drawn";
        }
    }
}

}  // namespace
}  // namespace kal
