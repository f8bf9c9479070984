#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "game/Charsets.h"
#include "game/Decks.h"
#include "game/TextStyles.h"
#include "support/DeckFolder.h"
#include "text/TextFixture.h"

namespace kal {
namespace {

// Every order of a bag equally likely: the first rounds of a four-prompt deck over 12000
// fixed seeds fall evenly on the 24 orders, by a chi-square test at the 0.1% level
// (23 degrees of freedom: 49.73). A shuffle that stops one swap short, or one that only
// ever makes cycles, leaves orders out altogether and lands far beyond it.
struct Shuffle : testing::Test, test::TextFixture {
    test::DeckFolder folder{{{"truth-normal.txt", "A?\nB?\nC?\nD?\n"}}};
};

TEST_F(Shuffle, EveryOrderOfABagIsEquallyLikely) {
    registerTableCharsets(text);
    Decks loaded;
    loaded.load(platform, engine.console(), *text.charset("FONT4"), dareStyle(), folder.dir.string());
    const int deck = loaded.index(PromptKind::Truth, 0);
    ASSERT_EQ(loaded.prompts(deck).size(), 4u);

    constexpr int kRounds = 12000, kOrders = 24;
    std::map<std::string, int> seen;
    for (int seed = 1; seed <= kRounds; ++seed) {
        Decks d = loaded;  // a fresh bag: no prompt asked before it
        Random random(static_cast<uint64_t>(seed));
        std::string order;
        for (int k = 0; k < 4; ++k) order += d.draw(deck, random)->text.substr(0, 1);
        ++seen[order];
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kOrders)) << "orders that never came out";
    const double expected = static_cast<double>(kRounds) / kOrders;
    double chi2 = 0;
    for (const auto& [order, n] : seen) chi2 += (n - expected) * (n - expected) / expected;
    chi2 += (kOrders - static_cast<int>(seen.size())) * expected;  // the orders never seen
    EXPECT_LT(chi2, 49.73);
}

}  // namespace
}  // namespace kal
