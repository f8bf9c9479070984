#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/Geometry.h"

namespace kal::test {

struct GameFixture;

// Random fingers over the whole game, the way a party of impatient players gives them:
// taps, holds of up to three seconds, drags, cancels, bursts a few ms apart, a second
// finger, long waits, anywhere a finger reaches in the window, bars and edge columns
// included. After each burst the game is left to rest, its rules are checked, and the
// normal path is driven back to a table where one turn is played.
struct MonkeyFigures {
    long long touches = 0;  // fingers put down
    long long events = 0;   // phases delivered
    long long bursts = 0;
    long long brokenRules = 0;
    long long failedRecoveries = 0;
    long long virtualMs = 0;
    // Fingers put down on each screen, by name: a run that never left the title page
    // would prove nothing.
    std::map<std::string, long long> screens;
    std::vector<std::string> firstFaults;  // the first few, with the seed and burst
};

class Monkey {
public:
    Monkey(GameFixture& game, uint32_t seed) : g_(game), rng_(seed), seed_(seed) {}
    // Bursts that would start on the party settings page start on the own prompts page
    // opened from it instead.
    bool ownPrompts = false;
    // Runs bursts until at least `touches` fingers went down.
    void run(long long touches, MonkeyFigures& figures);
    // The same on a fresh game started as at a normal launch; returns the seconds the
    // bursts took, the game's start left out.
    static double runFresh(uint32_t seed, long long touches, MonkeyFigures& figures);

    // The party's rules at rest; each broken one is named in the result.
    static std::vector<std::string> brokenRules(GameFixture& g);
    // Taps the way a player would from wherever the game stands to a table, and plays one
    // turn there; the empty string when that worked, otherwise where it got stuck.
    static std::string backToTableAndPlay(GameFixture& g);
    // Which screen shows, in a word: "splash", "menu", "menu about", "title", "page 1" to
    // "page 4", "in-game page 1" to "in-game page 3", "in-game edit", "keyboard", "table",
    // "panel", "reveal", "own prompts".
    static std::string screen(GameFixture& g);

private:
    void burst(MonkeyFigures& figures);
    // From the table, taps the way to a screen picked at random, so the bursts start deep
    // in the setup flow and on the reopened pages too, not only at the table.
    void startSomewhere();
    void gesture(MonkeyFigures& figures);
    // Keys and text into the field that has the device's keyboard.
    void type();
    Vec2 anywhere();
    long long hold();
    void send(TouchPhase phase, int id, Vec2 p, MonkeyFigures& figures);
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    GameFixture& g_;
    std::mt19937 rng_;
    uint32_t seed_;
};

}  // namespace kal::test
