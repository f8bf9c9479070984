/*
 * Turns the argument list into an Options in one pass from left to right, then checks the finished
 * whole for options that need or exclude each other. The first failure ends the parse with its
 * message in error. File and folder names are only copied, without a look at the disk.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

#include "engine/Numbers.h"
#include "engine/Quote.h"

namespace kal {

namespace {
// from_chars stops at the first character it cannot use, so p == e is what rejects a tail: "12x"
// reads 12 but leaves p on the x. Empty text, a leading space or a number too large for T fail
// through ec, and v keeps its old value.
template <typename T>
bool parseNumber(const std::string& s, T& v) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, v);
    return ec == std::errc() && p == e;
}
}  // namespace

const char* usageText() {
    return "usage: kalovra [options]\n"
           "  --headless           run with no window and no sound, on a virtual clock\n"
           "  --script FILE        with --headless: replay FILE (wait, down, move, up, cancel, tap, shot, dump,\n"
           "                       drop, type, key)\n"
           "                       waits and tap holds up to 3600000 ms; down/move/up/cancel X Y [TOUCH]\n"
           "  --seed N             make every random draw repeatable\n"
           "  --size WxH           the screen in pixels: a window's first size, or the simulated screen\n"
           "                       of --headless, whose shots then show it whole, bars included\n"
           "  --scale S            headless shots at S times 320 by 480 (default 1)\n"
           "  --start-menu         open through the splash and the main menu\n"
           "  --record FILE        in a window: write what you do as a script for --headless --script\n"
           "  --decks DIR          play the truths and dares of DIR: a file there named like a shipped\n"
           "                       deck (truth-normal.txt ... dare-funny.txt) replaces that deck\n"
           "  --lang CODE          play in that language (en, de, pt-BR, ...) instead of the device's\n"
           "  --prefs DIR          keep a remembered party in DIR instead of this device's settings\n"
           "                       folder (a --headless run keeps nothing without it)\n"
           "  --timings            print to stderr how long the start took, up to the first frame\n"
           "                       (a window) or the first shot (--headless)\n"
           "  --help               this list\n"
           "The assets are looked for beside the executable (installed: ../share/kalovra/assets,\n"
           "or the build tree's assets); KALOVRA_ASSETS=DIR names another folder instead.\n";
}

// When this returns false, out keeps what earlier arguments set, so use it only after true. A
// repeated option overwrites its earlier value.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: after --script, a following --headless
        // becomes the file name. Moving i past it keeps the loop from reading the value as an
        // option.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--start-menu") {
            out.startMenu = true;
        } else if (a == "--timings") {
            out.timings = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--decks") {
            if (!value(out.decks)) return false;
        } else if (a == "--lang") {
            if (!value(out.lang)) return false;
            // An empty code means no --lang to unknownLanguage and loadWords, so it cannot pass as
            // a choice.
            if (out.lang.empty()) {
                error = "--lang needs a language code (en, de, pt-BR, ...)";
                return false;
            }
        } else if (a == "--prefs") {
            if (!value(out.prefs)) return false;
            // runWindow reads an empty folder as the device's own.
            if (out.prefs.empty()) {
                error = "--prefs needs a folder";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint64_t s;
            if (!parseNumber(v, s)) {
                error = "--seed takes a whole number, not " + quoted(v);
                return false;
            }
            // seed is optional, so --seed 0 counts as given and is not replaced by a clock seed.
            out.seed = s;
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto xpos = v.find('x');
            int w = 0, h = 0;
            // For 800x600 the x is at 3, giving 800 and 600; 800x600x2 fails because the second
            // part still holds an x. The lower bound also keeps 0 free to mean no --size.
            if (xpos == std::string::npos || !parseNumber(v.substr(0, xpos), w) ||
                !parseNumber(v.substr(xpos + 1), h) || w < 32 || h < 32 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT in pixels (32 to 8192), not " + quoted(v);
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (a == "--scale") {
            if (!value(v)) return false;
            float s = 0;
            // isfinite is needed for NaN, which would slip past both range comparisons because
            // each is false.
            if (!parseFloat(v, s) || !std::isfinite(s) || s < 0.25f || s > 8) {
                error = "--scale takes a number from 0.25 to 8, not " + quoted(v);
                return false;
            }
            out.scale = s;
        } else {
            error = "unknown option " + quoted(a);
            return false;
        }
    }
    // Pairs are checked after the loop, so --script may come before or after --headless.
    if (!out.script.empty() && !out.headless) {
        error = "--script needs --headless";
        return false;
    }
    // An empty --script name ends up here too.
    if (out.headless && out.script.empty()) {
        error = "--headless needs --script FILE";
        return false;
    }
    if (!out.record.empty() && out.headless) {
        error = "--record works in a window, not with --headless";
        return false;
    }
    return true;
}

}  // namespace kal
