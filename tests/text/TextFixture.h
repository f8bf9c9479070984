#pragma once
#include <memory>
#include <string>

#include "engine/text/TextFacility.h"
#include "support/Fixture.h"

namespace kal::test {

// A tiny charset "T": A is 10 wide, B 20, the hyphen 6, the apostrophe and the full
// stop 4; A and B are 20 high, so the line height is 20. Space 8.
inline constexpr const char* kTinyChars = "AB-'.";
inline constexpr const char* kTinyTable =
    "info face=\"Tiny\" size=20\n"
    "common lineHeight=20 base=20 scaleW=64 scaleH=32 pages=1\n"
    "page id=0 file=\"tiny.png\"\n"
    "chars count=5\n"
    "char id=65 x=0 y=0 width=10 height=20\n"
    "char id=66 x=10 y=0 width=20 height=20\n"
    "char id=45 x=30 y=0 width=6 height=4\n"
    "char id=39 x=36 y=0 width=4 height=6\n"
    "char id=46 x=40 y=0 width=4 height=4\n";

// A charset "U" of characters of one to three bytes: A 10 wide, É 12, Д 14 and the
// placeholder ? 8, all 20 high. Space 8.
inline constexpr const char* kWideChars = "A\u00C9\u0414?";
inline constexpr const char* kWideTable =
    "chars count=4\n"
    "char id=65 x=0 y=0 width=10 height=20\n"
    "char id=201 x=10 y=0 width=12 height=20\n"
    "char id=1044 x=22 y=0 width=14 height=20\n"
    "char id=63 x=36 y=0 width=8 height=20\n";

struct TextFixture : EngineFixture {
    TextFacility text{engine};

    TextFixture() {
        platform.fakeSizes["tiny.png"] = {64, 32};
        text.registerCharsetFromText("T", kTinyTable, "tiny.fnt", "tiny.png", kTinyChars, 8);
        platform.fakeSizes["wide.png"] = {64, 32};
        text.registerCharsetFromText("U", kWideTable, "wide.fnt", "wide.png", kWideChars, 8);
    }

    TextOptions tiny(const std::string& s) {
        TextOptions o;
        o.charset = "T";
        o.text = s;
        return o;
    }

    std::shared_ptr<BitmapText> make(TextOptions o) {
        auto t = text.newText(o);
        engine.stage().insert(t);
        return t;
    }
};

}  // namespace kal::test
