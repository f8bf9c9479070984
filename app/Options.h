#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kal {

struct Options {
    bool headless = false;
    std::string script;
    std::optional<uint64_t> seed;
    int width = 0, height = 0;  // --size; 0 means the default
    float scale = 1;            // --scale, for headless shots
    bool startMenu = false;
    std::string record;
    std::string decks;  // --decks: a folder of decks that replace the shipped ones
    std::string lang;   // --lang: the language to play in, instead of the device's
    std::string prefs;  // --prefs: where a remembered party is kept, instead of the device's own folder
    bool help = false;
    bool timings = false;  // --timings: say on stderr how long the start took
    std::string assets;    // not an option: the assets folder main() found
};

// Parses the command line. On a bad option returns false with one line saying what is wrong.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* usageText();

}  // namespace kal
