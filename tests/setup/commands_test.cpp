#include <gtest/gtest.h>

#include <set>
#include <string>

#include "setup/Commands.h"
#include "support/GameFixture.h"

namespace kal {
namespace {

// A second row with an id already taken would never be reached: findCommand stops at the first.
TEST(CommandTable, IdsAreUniqueAndEachNamesItsButton) {
    std::set<int> ids;
    for (const Command& c : commands()) EXPECT_TRUE(ids.insert(static_cast<int>(c.id)).second) << c.caption;
    struct Case {
        int id;
        const char* name;
        const char* console;
    };
    for (Case k : {Case{7, "mb7", "Back"}, Case{17, "mb17", "Next"}, Case{33, "mb33", "Confirm"}}) {
        const Command* c = findCommand(k.id);
        ASSERT_TRUE(c) << k.id;
        EXPECT_EQ(c->widgetName(), k.name);
        EXPECT_EQ(std::string(c->name), k.console);
    }
    EXPECT_EQ(findCommand(9), nullptr);
    EXPECT_EQ(findCommand(18), nullptr);
}

// Every command's button is made where its row puts it, in its own layer.
TEST(CommandTable, ButtonsStandWhereTheirRowsSay) {
    test::GameFixture f;
    f.wait(1100);
    struct Case {
        const char* name;
        const Group* layer;
        float x, y;
    };
    const kal::Setup& s0 = f.game.s0;
    for (Case k : {Case{"mb7", s0.shudGroup.get(), 53, 463}, Case{"mb10", s0.shudGroup.get(), 684, 426},
                   Case{"mb16", s0.shudGroup.get(), 1030, 420}, Case{"mb19", s0.rGroup.get(), 273, 461},
                   Case{"mb20", s0.b1tp2Group.get(), 160, 362}, Case{"mb28", s0.b1tp3Group.get(), 160, 418},
                   Case{"mb29", s0.shudGroup.get(), -160, 300}, Case{"mb33", s0.setbGroup.get(), 240, 463}}) {
        auto w = f.game.ui.get(k.name);
        ASSERT_TRUE(w) << k.name;
        EXPECT_EQ(w->parent(), k.layer) << k.name;
        EXPECT_FLOAT_EQ(w->storedX, k.x) << k.name;
        EXPECT_FLOAT_EQ(w->storedY, k.y) << k.name;
    }
}

}  // namespace
}  // namespace kal
