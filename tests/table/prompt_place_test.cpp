#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/AtTable.h"
#include "support/DeckFolder.h"
#include "table/Table.h"

namespace kal {
namespace {

// The prompt hangs from just under the heading however many lines it takes: the top of
// its first line stands at the same height for one line as for five, at the prompt's top.
TEST(PromptPlace, APromptHangsFromUnderTheHeadingHoweverManyLinesItTakes) {
    const std::string words = "Sing a song about the player on your left. ";
    float firstTop = -1;
    size_t lastLines = 0;
    for (const std::string& prompt : {std::string("Sing."), words, words + words + words}) {
        test::AtTable t;
        test::DeckFolder decks(t.game, {{"truth-normal.txt", prompt + "\n"}, {"dare-normal.txt", prompt + "\n"}});
        t.tap(100, 200);
        t.wait(8000);
        const BitmapText& shown = *t.b1().mtb1;
        const size_t lines = shown.layout().lines.size();
        ASSERT_GT(lines, lastLines) << prompt;
        lastLines = lines;
        float top = 1e9f;
        for (const auto& g : shown.glyphs()) top = std::min(top, g->screenBounds().top);
        if (firstTop < 0) firstTop = top;
        EXPECT_NEAR(top, firstTop, 0.5f) << lines << " lines";
        // The letters' tops stand a little under the line's top, by the lettering's own margin.
        EXPECT_GE(top, Table::kPromptTop) << lines << " lines";
        EXPECT_LE(top, Table::kPromptTop + 5) << lines << " lines";
    }
}

}  // namespace
}  // namespace kal
