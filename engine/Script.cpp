/*
 * Reads touch scripts, plays them on an engine and records new ones. parseScript turns each line
 * that holds a command into a ScriptCommand with its line number, and runScript carries these out
 * in order as engine calls, stopping at the first failure. ScriptRecorder goes the other way,
 * writing touches and the time between them as lines of the same language. Errors from both
 * parsing and playing start with the script's name and the line.
 */
#include "engine/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "engine/Quote.h"

namespace kal {

namespace {

// Splits at any white space, so the carriage return of a Windows line end disappears here, and a
// file name in a script cannot contain a space.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// The finite check keeps infinity and NaN from reaching the engine as coordinates.
bool toNumber(const std::string& s, float& v) { return parseFloat(s, v) && std::isfinite(v); }

// A time in ms, 0 to kMaxScriptMs; "" when it is fine, otherwise what is wrong with it.
std::string toMs(const std::string& s, long long& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, v);
    // A number too big for long long leaves v unset, so it is given a value just over the limit:
    // twenty nines are then reported as over the limit, not as a bad time. An empty word fails
    // with another error code, so s[0] is read only when there is a character.
    if (ec == std::errc::result_out_of_range && p == e && s[0] != '-') v = kMaxScriptMs + 1;
    else if (ec != std::errc() || p != e || v < 0) return "bad time " + quoted(s);
    if (v > kMaxScriptMs)
        return "time " + quoted(s) + " is over the limit of " + std::to_string(kMaxScriptMs) + " ms (one hour)";
    return {};
}

}  // namespace

// Commands are appended to `out` as they are read, so after a failure it still holds those from
// the lines before the bad one. `error` is written only on failure.
bool parseScript(const std::string& text, const std::string& name, std::vector<ScriptCommand>& out,
                 std::string& error) {
    // An editor that saves with a byte order mark puts it before the first command.
    std::istringstream in(text.substr(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0));
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++lineNo;
        // The cut comes before any command is looked at, so a # also ends a file name or the text
        // of type.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        auto w = words(raw);
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& cmd = w[0];
        using K = ScriptCommand::Kind;
        if (cmd == "wait") {
            if (w.size() != 2) return fail("wait takes one time in ms");
            if (auto bad = toMs(w[1], c.ms); !bad.empty()) return fail(bad);
            c.kind = K::Wait;
        } else if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel" || cmd == "tap") {
            bool tap = cmd == "tap";
            if (w.size() != 3 && w.size() != 4)
                return fail(cmd + (tap ? " takes X Y and an optional time" : " takes X Y and an optional touch id"));
            for (int i : {1, 2})
                if (!toNumber(w[i], i == 1 ? c.x : c.y)) return fail("bad coordinate " + quoted(w[i]) + " in " + cmd);
            // A tap without a time is held for 50 ms. The other touch commands get the value too,
            // but runScript does not read it for them.
            c.ms = 50;
            if (w.size() == 4 && tap) {
                if (auto bad = toMs(w[3], c.ms); !bad.empty()) return fail(bad);
            } else if (w.size() == 4) {
                const std::string& id = w[3];
                auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), c.touch);
                // The whole word must be used up, so "1x" is refused although it starts with a
                // number.
                if (ec != std::errc() || p != id.data() + id.size() || c.touch < 0 || c.touch > kMaxScriptTouch)
                    return fail("bad touch id " + quoted(id) + " (0 to " + std::to_string(kMaxScriptTouch) + ")");
            }
            c.kind = cmd == "down" ? K::Down : cmd == "move" ? K::Move : cmd == "up" ? K::Up
                   : cmd == "cancel" ? K::Cancel : K::Tap;
        } else if (cmd == "shot" || cmd == "dump" || cmd == "drop") {
            if (w.size() != 2) return fail(cmd + " takes one file name");
            c.file = w[1];
            c.kind = cmd == "shot" ? K::Shot : cmd == "dump" ? K::Dump : K::Drop;
        } else if (cmd == "type") {
            // Taken from the raw line, because splitting it into words would lose the spacing.
            // Only white space can come before the command, so the first "type" found is the
            // command itself. One separator is dropped and the rest kept: two spaces and then "a"
            // type a space and "a", and a single space with nothing after it gives an empty text.
            const size_t at = raw.find("type") + 4;
            if (at >= raw.size() || (raw[at] != ' ' && raw[at] != '\t')) return fail("type takes the text to type");
            c.file = raw.substr(at + 1);
            // getline leaves the carriage return of a Windows line end in place, and it must not
            // be typed.
            if (!c.file.empty() && c.file.back() == '\r') c.file.pop_back();
            c.kind = K::Type;
        } else if (cmd == "key") {
            static const std::pair<const char*, TextKey> kKeys[] = {
                {"backspace", TextKey::Backspace}, {"delete", TextKey::Delete}, {"left", TextKey::Left},
                {"right", TextKey::Right},         {"home", TextKey::Home},     {"end", TextKey::End},
                {"enter", TextKey::Enter},         {"escape", TextKey::Escape},
            };
            // The word count is tested inside the search, so a missing or extra word ends in the
            // same error as an unknown key.
            const auto known = std::find_if(std::begin(kKeys), std::end(kKeys),
                                            [&](const auto& k) { return w.size() == 2 && w[1] == k.first; });
            if (known == std::end(kKeys))
                return fail("key takes one of backspace, delete, left, right, home, end, enter, escape");
            c.key = known->second;
            c.kind = K::Key;
        } else {
            return fail("unknown command " + quoted(cmd));
        }
        out.push_back(std::move(c));
    }
    return true;
}

// Waits and tap holds move the engine's clock through advance; the other commands leave it to the
// engine call they make. The first error ends the run, and later commands are not played.
std::string runScript(Engine& engine, const std::vector<ScriptCommand>& commands, const std::string& name,
                      const ScriptHooks& hooks) {
    using K = ScriptCommand::Kind;
    for (const auto& c : commands) {
        auto where = name + ":" + std::to_string(c.line) + ": ";
        switch (c.kind) {
            case K::Wait: engine.advance(c.ms); break;
            case K::Down: engine.touchEvent(TouchPhase::Began, c.touch, c.x, c.y); break;
            case K::Move: engine.touchEvent(TouchPhase::Moved, c.touch, c.x, c.y); break;
            case K::Up: engine.touchEvent(TouchPhase::Ended, c.touch, c.x, c.y); break;
            case K::Cancel: engine.touchEvent(TouchPhase::Cancelled, c.touch, c.x, c.y); break;
            case K::Tap:
                // A tap is always touch 0, so it shares its id with a down that names none.
                engine.touchEvent(TouchPhase::Began, 0, c.x, c.y);
                engine.advance(c.ms);
                engine.touchEvent(TouchPhase::Ended, 0, c.x, c.y);
                break;
            case K::Drop: engine.dropFile(c.file); break;
            case K::Type: engine.textInput({TextInputEvent::Kind::Insert, c.file}); break;
            case K::Key: engine.textInput({TextInputEvent::Kind::Key, {}, c.key}); break;
            case K::Shot:
            case K::Dump: {
                auto& hook = c.kind == K::Shot ? hooks.shot : hooks.dump;
                // A hook left empty makes its command an error, so a script that needs a picture
                // or a dump does not pass without one.
                std::string err = hook ? hook(c.file) : "not available here";
                if (!err.empty()) return where + err;
                break;
            }
        }
        // Asked after each command, so the message names the one during which the clock stopped.
        if (engine.stalled()) return where + "the clock stopped at " + std::to_string(engine.now()) + " ms";
    }
    return {};
}

void ScriptRecorder::waitUntil(long long time) {
    // A long pause is written as several waits, each within what a script may ask for.
    while (time > last_) {
        long long step = std::min(time - last_, kMaxScriptMs);
        text_ += "wait " + std::to_string(step) + "\n";
        last_ += step;
    }
}

void ScriptRecorder::touch(TouchPhase phase, int id, float x, float y, long long time) {
    // The wait goes first, so a replay reaches the touch's moment before it plays the touch.
    waitUntil(time);
    const char* verb = phase == TouchPhase::Began ? "down" : phase == TouchPhase::Moved ? "move"
                     : phase == TouchPhase::Ended ? "up" : "cancel";
    // Positions are written to a tenth: 12.34 becomes 12.3.
    char buf[96];
    // The mouse's lines keep the short form that scripts have always had.
    if (id == 0) std::snprintf(buf, sizeof buf, "%s %.1f %.1f\n", verb, x, y);
    else std::snprintf(buf, sizeof buf, "%s %.1f %.1f %d\n", verb, x, y, id);
    text_ += buf;
}

void ScriptRecorder::finish(long long time) { waitUntil(time); }

}  // namespace kal
