/*
 * Walks every dare and holds it to 28 to 96 bytes, at least one small letter as stored and, once
 * through shownDare, only spaces and listed characters; exactly one dare may begin with a space.
 */
#include <gtest/gtest.h>

#include "table/DareDeck.h"

namespace kal {
namespace {

TEST(DareDeck, EverySentenceFitsTheDareLettering) {
    const std::string_view charset = "0123456789AaBCDEFGHIJKLMNOoPQRSTUuVWXYZ'*@():,$.!-%+?;#/_";
    int leadingSpace = 0;
    for (auto dare : daret) {
        SCOPED_TRACE(std::string(dare));
        EXPECT_GE(dare.size(), 28u);
        EXPECT_LE(dare.size(), 96u);
        if (dare.front() == ' ') ++leadingSpace;
        bool mixedCase = false;
        for (char c : dare) mixedCase |= (c >= 'a' && c <= 'z');
        EXPECT_TRUE(mixedCase);
        for (char c : shownDare(dare)) EXPECT_TRUE(c == ' ' || charset.find(c) != std::string_view::npos) << c;
    }
    EXPECT_EQ(leadingSpace, 1);
}

}  // namespace
}  // namespace kal
