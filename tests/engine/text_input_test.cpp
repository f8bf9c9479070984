/*
 * Checks text entry from the edited string up to the engine's routing of keyboard events. TextEdit
 * holds UTF-8 text and a caret counted in bytes, and both must stay on character boundaries. The
 * engine passes events to the callback given to startTextInput until stopTextInput is called,
 * while the platform is told the field and its starting text. The last test joins the parts: a
 * parsed script drives the engine, whose callback feeds a TextEdit.
 */
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "engine/TextInput.h"
#include "support/Fixture.h"

namespace kal {
namespace {

using K = TextKey;

// Each case starts from `start` with the caret at `caret`, then types `typed` (when set)
// and presses `keys`.
TEST(TextEdit, EditsWholeCharactersAtTheCaret) {
    struct Case {
        const char* what;
        const char* start;
        size_t caret;
        const char* typed;
        std::vector<K> keys;
        const char* text;
        size_t caretAfter;
    };
    // Carets are byte offsets, so an emoji counts four. In the paste case \r\n becomes one space,
    // giving 3 + 1 + 3 + 1 + 5 = 13. A stray byte becomes the three-byte U+FFFD, so "a", the
    // replacement and "b" end at 5. The literal is split before "b" because a hex escape would
    // otherwise take that letter as another digit.
    const Case cases[] = {
        {"typing at the end", "ab", 2, "c", {}, "abc", 3},
        {"typing in the middle", "ac", 1, "b", {}, "abc", 2},
        {"backspace takes the character before", "abc", 2, nullptr, {K::Backspace}, "ac", 1},
        {"backspace at the start does nothing", "abc", 0, nullptr, {K::Backspace}, "abc", 0},
        {"delete takes the character after", "abc", 1, nullptr, {K::Delete}, "ac", 1},
        {"delete at the end does nothing", "abc", 3, nullptr, {K::Delete}, "abc", 3},
        {"backspace takes a whole two-byte letter", "a\xC3\xA9", 3, nullptr, {K::Backspace}, "a", 1},
        {"backspace takes a whole emoji", "\xF0\x9F\x98\x80x", 4, nullptr, {K::Backspace}, "x", 0},
        {"left steps over a whole letter", "\xC3\xA9\xC3\xA9", 4, nullptr, {K::Left}, "\xC3\xA9\xC3\xA9", 2},
        {"right steps over a whole letter", "\xC3\xA9\xC3\xA9", 0, nullptr, {K::Right, K::Right, K::Right},
         "\xC3\xA9\xC3\xA9", 4},
        {"home and end", "abc", 1, nullptr, {K::Home, K::Delete, K::End}, "bc", 2},
        {"a pasted line break is a space", "", 0, "one\r\ntwo\nthree", {}, "one two three", 13},
        {"a stray byte is a replacement character", "", 0, "a\xFF" "b", {}, "a\xEF\xBF\xBD" "b", 5},
        {"a surrogate is refused as a stray byte", "", 0, "\xED\xA0\x80", {},
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 9},
        {"enter and escape leave the text alone", "ab", 1, nullptr, {K::Enter, K::Escape}, "ab", 1},
    };
    for (const Case& c : cases) {
        TextEdit e(500);
        e.set(c.start, c.caret);
        // A null `typed` means the case only presses keys.
        if (c.typed) e.insert(c.typed);
        for (K k : c.keys) e.key(k);
        EXPECT_EQ(e.text(), c.text) << c.what;
        EXPECT_EQ(e.caret(), c.caretAfter) << c.what;
    }
}

TEST(TextEdit, StopsAtItsLimitWithoutSplittingALetter) {
    TextEdit e(5);
    // False means that something was left out, not that nothing went in: the four bytes that fit
    // stay. One byte is still free, so the "e" below brings the text to exactly 5.
    EXPECT_FALSE(e.insert("abcd\xC3\xA9"));  // the é would end at byte 6
    EXPECT_EQ(e.text(), "abcd");
    EXPECT_TRUE(e.insert("e"));
    EXPECT_EQ(e.text(), "abcde");
    EXPECT_FALSE(e.insert("f"));
    EXPECT_EQ(e.text(), "abcde");
    // A browser's whole text, too long, is cut the same way and its caret kept inside.
    e.set("\xC3\xA9\xC3\xA9\xC3\xA9", 6);
    // Six bytes are over the limit of 5, and cutting at 5 would split the third letter, so two
    // letters remain and the caret moves from 6 to 4.
    EXPECT_EQ(e.text(), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(e.caret(), 4u);
    // A caret in the middle of a letter goes to the letter's start.
    e.set("a\xC3\xA9", 2);
    EXPECT_EQ(e.caret(), 1u);
}

TEST(TextInput, OnlyTheFieldThatAskedHearsTheKeyboardAndOnlyUntilItStops) {
    test::EngineFixture f;
    std::vector<std::string> heard;
    // No field has asked yet, so this event is dropped, not kept for the field that starts next.
    f.engine.textInput({TextInputEvent::Kind::Insert, "lost"});
    EXPECT_FALSE(f.engine.typing());
    f.engine.startTextInput(Rect{10, 20, 300, 60}, "hi", [&](const TextInputEvent& ev) { heard.push_back(ev.text); });
    EXPECT_TRUE(f.platform.typingOn);
    EXPECT_EQ(f.platform.typingText, "hi");
    EXPECT_FLOAT_EQ(f.platform.typingField.top, 20);
    f.engine.textInput({TextInputEvent::Kind::Insert, "a"});
    f.engine.stopTextInput();
    EXPECT_FALSE(f.platform.typingOn);
    f.engine.textInput({TextInputEvent::Kind::Insert, "b"});
    EXPECT_EQ(heard, std::vector<std::string>{"a"});
}

TEST(TextInput, AScriptTypesAndPressesKeys) {
    std::vector<ScriptCommand> cmds;
    std::string err;
    // The typed line ends in \r\n, and the \r must not reach the text: backspace has to remove the
    // "!" and leave "loud".
    ASSERT_TRUE(parseScript("type Sing a song, loud!\r\nkey backspace\nkey enter\n", "s.txt", cmds, err)) << err;
    ASSERT_EQ(cmds.size(), 3u);
    test::EngineFixture f;
    TextEdit edit;
    bool entered = false;
    f.engine.startTextInput(Rect{}, "", [&](const TextInputEvent& ev) {
        // Once set, `entered` stays set, whatever events follow.
        entered = entered || (ev.kind == TextInputEvent::Kind::Key && ev.key == TextKey::Enter);
        edit.apply(ev);
    });
    // An empty string from runScript means that the whole script ran.
    EXPECT_EQ(runScript(f.engine, cmds, "s.txt", {}), "");
    EXPECT_EQ(edit.text(), "Sing a song, loud");
    EXPECT_TRUE(entered);

    for (const char* bad : {"key\n", "key tab\n", "key left right\n", "type\n"}) {
        cmds.clear();
        EXPECT_FALSE(parseScript(bad, "s.txt", cmds, err)) << bad;
        EXPECT_EQ(err.rfind("s.txt:1: ", 0), 0u) << err;
    }
}

}  // namespace
}  // namespace kal
