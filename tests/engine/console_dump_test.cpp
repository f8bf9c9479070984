/*
 * Checks what is kept when a long run logs more than the limits allow: the console and the sound
 * list drop their oldest entries, the error list keeps its earliest, and the totals still count
 * what was dropped. Also checks that a dump stays valid JSON when a string isn't valid UTF-8.
 */
#include <gtest/gtest.h>

#include "engine/Dump.h"
#include "support/Fixture.h"

namespace kal {
namespace {

TEST(Console, KeepsTheLatestLinesAndTheFirstErrors) {
    Console c;
    for (int i = 0; i < 1500; ++i) {
        if (i == 3 || i == 1200) c.error("broken " + std::to_string(i));
        else c.log("line " + std::to_string(i));
    }
    ASSERT_EQ(c.lines().size(), 1000u);
    // Errors are lines too, so 1500 came in and 500 to 1499 remain; "broken 3" is gone from here
    // but stays in errors().
    EXPECT_EQ(c.lines().front(), "line 500");
    EXPECT_EQ(c.lines().back(), "line 1499");
    EXPECT_EQ(c.total(), 1500u);
    EXPECT_EQ(c.errors(), (std::vector<std::string>{"ERROR: broken 3", "ERROR: broken 1200"}));
    EXPECT_EQ(c.errorTotal(), 2u);

    Console flood;
    for (int i = 0; i < 150; ++i) flood.error(std::to_string(i));
    ASSERT_EQ(flood.errors().size(), 100u);
    EXPECT_EQ(flood.errors().front(), "ERROR: 0");
    EXPECT_EQ(flood.errors().back(), "ERROR: 99");
    EXPECT_EQ(flood.errorTotal(), 150u);
}

TEST(Dump, ALongRunKeepsWhatATestReads) {
    test::EngineFixture f;
    f.engine.console().error("cannot load image \"x.png\"");
    for (int i = 0; i < 1200; ++i) f.engine.console().log("turn");
    for (int i = 0; i < 250; ++i) {
        f.engine.advance(10);
        f.engine.playSound("snd_button.mp3");
    }
    nlohmann::json j = dumpEngine(f.engine);
    EXPECT_EQ(j["console"].size(), 1000u);
    EXPECT_EQ(j["console_total"], 1201);
    EXPECT_EQ(j["errors"], nlohmann::json::array({"ERROR: cannot load image \"x.png\""}));
    EXPECT_EQ(j["errors_total"], 1);
    ASSERT_EQ(j["sounds"].size(), 200u);
    // Sounds play at 10, 20 and so on to 2500 ms; the last 200 of the 250 begin with the 51st, at
    // 510.
    EXPECT_EQ(j["sounds"][0]["t"], 510);
    EXPECT_EQ(j["sounds"][199]["t"], 2500);
    EXPECT_EQ(j["sounds_total"], 250);
}

TEST(Dump, BytesThatAreNotUtf8AreReplacedNotFatal) {
    nlohmann::json j = {{"text", "ok \xff\xfe end"}, {"fine", "caf\xc3\xa9"}};
    std::string text;
    ASSERT_NO_THROW(text = dumpText(j));
    // Each bad byte becomes its own U+FFFD, ef bf bd in UTF-8, while the valid pair c3 a9 passes
    // through.
    EXPECT_NE(text.find("ok \xef\xbf\xbd\xef\xbf\xbd end"), std::string::npos) << text;
    EXPECT_NE(text.find("caf\xc3\xa9"), std::string::npos) << text;
    EXPECT_EQ(nlohmann::json::parse(text)["fine"], "caf\xc3\xa9");
}

}  // namespace
}  // namespace kal
