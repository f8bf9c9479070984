/*
 * Checks the text scripts that drive the engine: how a script is parsed into commands, how
 * mistakes are reported, and that a recorded session plays back the same. parseScript fills a list
 * of commands or returns false with one message giving file and line. ScriptRecorder goes the
 * other way, turning timed touches into script text, and the last test closes the circle by
 * parsing that text and running it on a fixture's engine. Times are in milliseconds and limited to
 * one hour per command, a limit the recorder must keep to as well.
 */
#include <gtest/gtest.h>

#include "engine/DisplayObject.h"
#include "engine/Script.h"
#include "support/Fixture.h"

namespace kal {
namespace {

TEST(Script, ParsesEveryCommandAndSkipsComments) {
    std::vector<ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(parseScript("# start\nwait 100\n\ndown 1 2\nmove 3.5 4\nup 5 6 # lift\ncancel 0 0\n"
                            "tap 10 20\ntap 10 20 300\nshot a.png\ndump d.json\ndown 7 8 2\ncancel 7 8 99\n",
                            "s.txt", cmds, err))
        << err;
    // Eleven commands come from thirteen lines, as the comment line and the blank one give none.
    ASSERT_EQ(cmds.size(), 11u);
    EXPECT_EQ(cmds[0].ms, 100);
    EXPECT_FLOAT_EQ(cmds[2].x, 3.5f);
    EXPECT_EQ(cmds[1].touch, 0);
    // A tap without a time is held for 50 ms. Its optional third number is a time, unlike that of
    // down, move, up and cancel, which is a touch id; so "tap 10 20 300" still uses touch 0.
    EXPECT_EQ(cmds[5].ms, 50);
    EXPECT_EQ(cmds[6].ms, 300);
    EXPECT_EQ(cmds[6].touch, 0);
    EXPECT_EQ(cmds[7].file, "a.png");
    EXPECT_EQ(cmds[8].line, 11);
    EXPECT_EQ(cmds[9].kind, ScriptCommand::Kind::Down);
    EXPECT_EQ(cmds[9].touch, 2);
    EXPECT_EQ(cmds[10].touch, 99);
}

// An editor that saves with a byte order mark: the first line still reads.
TEST(Script, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    std::vector<ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(parseScript("\xEF\xBB\xBFwait 100\ntap 1 2\n", "s.txt", cmds, err)) << err;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Kind::Wait);
    EXPECT_EQ(cmds[1].line, 2);
}

TEST(Script, BadLinesNameTheFileAndLine) {
    // A number too big for 64 bits must still be reported as over the limit and not as unreadable,
    // while a negative one of any length is a bad time. "nan" is refused as a coordinate although
    // the usual C number parsers accept it.
    const std::pair<const char*, const char*> cases[] = {
        {"wait 10\njump 1 2\n", "s:2: unknown command \"jump\""},
        {"wait -5\n", "s:1: bad time \"-5\""},
        {"wait\n", "s:1: wait takes one time in ms"},
        {"down 1\n", "s:1: down takes X Y and an optional touch id"},
        {"move 1 2 3 4\n", "s:1: move takes X Y and an optional touch id"},
        {"down 1 2 x\n", "s:1: bad touch id \"x\" (0 to 99)"},
        {"up 1 2 100\n", "s:1: bad touch id \"100\" (0 to 99)"},
        {"cancel 1 2 -1\n", "s:1: bad touch id \"-1\" (0 to 99)"},
        {"tap a b\n", "s:1: bad coordinate \"a\" in tap"},
        {"move 1 nan\n", "s:1: bad coordinate \"nan\" in move"},
        {"tap 1 2 3 4\n", "s:1: tap takes X Y and an optional time"},
        {"shot\n", "s:1: shot takes one file name"},
        // Times past an hour would make a run that never ends, or overflow the clock.
        {"wait 3600001\n", "s:1: time \"3600001\" is over the limit of 3600000 ms (one hour)"},
        {"wait 9223372036854775807\n",
         "s:1: time \"9223372036854775807\" is over the limit of 3600000 ms (one hour)"},
        {"wait 99999999999999999999\n",
         "s:1: time \"99999999999999999999\" is over the limit of 3600000 ms (one hour)"},
        {"tap 1 2 9223372036854775807\n",
         "s:1: time \"9223372036854775807\" is over the limit of 3600000 ms (one hour)"},
        {"wait -99999999999999999999\n", "s:1: bad time \"-99999999999999999999\""},
    };
    for (auto [text, want] : cases) {
        std::vector<ScriptCommand> cmds;
        std::string err;
        EXPECT_FALSE(parseScript(text, "s", cmds, err)) << text;
        EXPECT_EQ(err, want);
    }
}

TEST(Script, TheLongestTimesAreTakenWhole) {
    std::vector<ScriptCommand> cmds;
    std::string err;
    // Exactly 3600000 is allowed and 3600001 is refused above, so the limit includes the full
    // hour.
    ASSERT_TRUE(parseScript("wait 3600000\ntap 1 2 3600000\n", "s", cmds, err)) << err;
    EXPECT_EQ(cmds[0].ms, 3'600'000);
    EXPECT_EQ(cmds[1].ms, 3'600'000);
}

TEST(Script, AHugeOrBinaryWordIsNamedShortAndEscaped) {
    // A 1 MB word that starts with an escape sequence, a stray high byte and a quote.
    std::string word = "fly\x1b[31m\xff\"";
    word += std::string(1 << 20, 'z');
    std::vector<ScriptCommand> cmds;
    std::string err;
    EXPECT_FALSE(parseScript("wait 1\n" + word + " 1 2\n", "s", cmds, err));
    // The message quotes the first 40 bytes of the word, here 10 odd ones and 30 of the z's, then
    // gives the full length: 10 + 1048576 = 1048586. An escaped byte counts as one, however many
    // characters it prints as.
    EXPECT_EQ(err, "s:2: unknown command \"fly\\x1b[31m\\xff\\\"" + std::string(30, 'z') + "...\" (1048586 bytes)");

    // The x at the end makes this no number at all, so it is a bad time and not one over the
    // limit. The length is 1 + 200 + 1 = 202. The message from the call before must be replaced,
    // not added to.
    EXPECT_FALSE(parseScript("wait 1" + std::string(200, '0') + "x\n", "s", cmds, err));
    EXPECT_EQ(err, "s:1: bad time \"1" + std::string(39, '0') + "...\" (202 bytes)");
}

TEST(Script, RecordingReplaysTheSameTouchesAtTheSameTimes) {
    test::EngineFixture f;
    struct Seen {
        long long t;
        TouchPhase phase;
        int id;
        float x;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // Covers the whole stage and takes each touch, so whatever the script sends ends up in `seen`
    // with the engine's own time.
    auto b = f.box(160, 240, 320, 480);
    b->onTouch = [&](const TouchEvent& e) {
        seen.push_back({f.engine.now(), e.phase, e.id, e.x});
        return true;
    };
    // The mouse and two fingers at once, every one of them recorded.
    ScriptRecorder rec;
    // The last argument is the time of the touch. The recorder writes the gaps between them as
    // waits, so two touches at 130 must play back at the same moment.
    rec.touch(TouchPhase::Began, 0, 10, 20, 120);
    rec.touch(TouchPhase::Began, 1, 100, 20, 130);
    rec.touch(TouchPhase::Began, 2, 200, 20, 130);
    rec.touch(TouchPhase::Moved, 0, 11.5f, 20, 180);
    rec.touch(TouchPhase::Cancelled, 2, 210, 20, 180);
    rec.touch(TouchPhase::Ended, 1, 101, 20, 185);
    rec.touch(TouchPhase::Ended, 0, 12, 20, 190);
    // Someone who leaves the window open for two hours and more.
    rec.finish(190 + 2 * 3'600'000 + 5);
    // The window writes the recording as it goes: what was taken is not written again.
    std::string text = rec.take();
    EXPECT_EQ(rec.take(), "");
    // The silence of 7200005 ms is split into two full hours and 5 ms, because the parser refuses
    // a longer wait. Touch 0 is written without an id.
    EXPECT_NE(text.find("up 12.0 20.0\nwait 3600000\nwait 3600000\nwait 5\n"), std::string::npos) << text;
    std::vector<ScriptCommand> cmds;
    std::string err;
    ASSERT_TRUE(parseScript(text, "rec", cmds, err)) << err;
    // An empty result means the script ran to its end without an error.
    EXPECT_EQ(runScript(f.engine, cmds, "rec", {}), "");
    using P = TouchPhase;
    EXPECT_EQ(seen, (std::vector<Seen>{{120, P::Began, 0, 10},
                                       {130, P::Began, 1, 100},
                                       {130, P::Began, 2, 200},
                                       {180, P::Moved, 0, 11.5f},
                                       {180, P::Cancelled, 2, 210},
                                       {185, P::Ended, 1, 101},
                                       {190, P::Ended, 0, 12}}));
    // The clock also covers the waits after the last touch: 190 + 7200000 + 5.
    EXPECT_EQ(f.engine.now(), 7'200'195);
}

}  // namespace
}  // namespace kal
