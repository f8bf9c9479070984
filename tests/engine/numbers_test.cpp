/*
 * Checks parseFloat against texts it must read and texts it must refuse whole, such as "1x", where
 * a valid start isn't enough.
 */
#include <gtest/gtest.h>

#include "engine/Numbers.h"

namespace kal {
namespace {

TEST(ParseFloat, ReadsPlainDecimalsAndRefusesEverythingElse) {
    const std::pair<const char*, float> good[] = {
        {"0", 0}, {"2", 2}, {"-1.5", -1.5f}, {"3.", 3}, {".25", 0.25f}, {"3e2", 300}, {"1.5E-1", 0.15f}, {"2e+1", 20},
    };
    for (auto [text, want] : good) {
        // Differs from every wanted value, so "0" can't pass on an untouched v.
        float v = -99;
        EXPECT_TRUE(parseFloat(text, v)) << text;
        EXPECT_FLOAT_EQ(v, want) << text;
    }
    for (const char* text : {"", "-", ".", "+1", " 1", "1 ", "1x", "0x10", "inf", "nan", "1e", "1e+", "--1", "1.2.3", "e5"}) {
        float v = 0;
        EXPECT_FALSE(parseFloat(text, v)) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace kal
