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

struct TextFixture : EngineFixture {
    TextFacility text{engine};

    TextFixture() {
        platform.fakeSizes["tiny.png"] = {64, 32};
        text.registerCharsetFromText("T", kTinyTable, "tiny.fnt", "tiny.png", kTinyChars, 8);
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
