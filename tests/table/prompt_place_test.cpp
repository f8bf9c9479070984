#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "support/AtTable.h"
#include "support/DeckFolder.h"
#include "table/Table.h"

namespace kal {
namespace {

// The prompt hangs from just under the heading however many lines it takes: the top of
// its first capitals stands at the same height for one line as for six, at the prompt's
// top, whatever size the prompt was given to fit.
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
        // Capitals stand centred in their glyphs' boxes.
        float top = 1e9f;
        for (const auto& g : shown.glyphs()) {
            const Rect b = g->screenBounds();
            if (std::isalpha(static_cast<unsigned char>(g->c))) top = std::min(top, (b.top + b.bottom) / 2 - shown.capHeight() / 2);
        }
        if (firstTop < 0) firstTop = top;
        EXPECT_NEAR(top, firstTop, 0.5f) << lines << " lines";
        EXPECT_NEAR(top, Table::kPromptTop, 0.5f) << lines << " lines";
    }
}

}  // namespace
}  // namespace kal
