#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/AssetsDir.h"
#include "app/Options.h"
#include "app/Run.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
// In a browser a failed start must end the program for the page to notice and say why.
int leave(int code) {
#ifdef __EMSCRIPTEN__
    if (code != 0) emscripten_force_exit(code);
#endif
    return code;
}
}  // namespace

int main(int argc, char** argv) {
    const auto started = kal::StartTimings::Clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    kal::Options options;
    std::string error;
    if (!kal::parseOptions(args, options, error)) {
        std::cerr << "kalovra: " << error << "\n" << kal::usageText();
        return leave(2);
    }
    if (options.help) {
        std::cout << kal::usageText();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    options.assets = "/assets";  // where the page's packed assets are mounted
#else
    const kal::AssetsSearch assets = kal::findAssets(kal::executablePath(argv[0]), std::getenv("KALOVRA_ASSETS"));
    if (assets.found.empty()) {
        std::cerr << "kalovra: " << assets.problem << "\n";
        return 1;
    }
    options.assets = assets.found;
    // As with any other bad option, before a window opens; the browser's languages may
    // still be on their way, so it looks only once they are there.
    if (const std::string why = kal::unknownLanguage(options.lang, options.assets); !why.empty()) {
        std::cerr << "kalovra: " << why << "\n";
        return 2;
    }
#endif
    kal::StartTimings timings(options.timings, started);
    return leave(options.headless ? kal::runHeadless(options, timings) : kal::runWindow(options, timings));
}
