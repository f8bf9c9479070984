#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/TextInput.h"

namespace kal {

class Engine;

// One line of a touch script, the language the headless runner replays and the
// recorder writes: wait, down, move, up, cancel, tap, shot, dump, drop (a picture file), type (the
// rest of the line, as the keyboard types it into the field that has it) and key (backspace,
// delete, left, right, home, end, enter, escape). down, move, up and cancel take an optional
// touch id after X Y (0, the mouse, when left out; fingers from 1).
struct ScriptCommand {
    enum class Kind { Wait, Down, Move, Up, Cancel, Tap, Shot, Dump, Drop, Type, Key };
    Kind kind = Kind::Wait;
    float x = 0, y = 0;
    int touch = 0;
    long long ms = 0;
    std::string file;  // shot, dump, drop; what type types
    TextKey key = TextKey::Enter;
    int line = 0;
};

// The longest wait or tap hold a script may ask for: a run always ends, and the clock
// can never overflow.
inline constexpr long long kMaxScriptMs = 3'600'000;
// Touch ids run from 0 (the mouse) to this: more fingers than any party has.
inline constexpr int kMaxScriptTouch = 99;

// Parses a whole script. On a bad line returns false with "NAME:LINE: what is wrong".
bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string& error);

struct ScriptHooks {
    // Each returns an empty string on success, or what went wrong.
    std::function<std::string(const std::string& file)> shot;
    std::function<std::string(const std::string& file)> dump;
};

// Plays the commands on the engine's clock. Returns "" or "NAME:LINE: what is wrong".
std::string runScript(Engine& engine, const std::vector<ScriptCommand>& commands, const std::string& name,
                      const ScriptHooks& hooks);

// Writes what a person does as a script: touches, and the waits between them.
class ScriptRecorder {
public:
    explicit ScriptRecorder(long long startTime = 0) : last_(startTime) {}
    void touch(TouchPhase phase, int id, float x, float y, long long time);
    // Ends with the wait up to `time`, so a replay reaches the same moment.
    void finish(long long time);
    const std::string& text() const { return text_; }
    // What was written since the last take, so a long recording can go to its file as it
    // grows instead of waiting in memory for the end.
    std::string take() { return std::exchange(text_, {}); }

private:
    void waitUntil(long long time);
    long long last_;
    std::string text_;
};

}  // namespace kal
