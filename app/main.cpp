#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kal::Options options;
    std::string error;
    if (!kal::parseOptions(args, options, error)) {
        std::cerr << "kalovra: " << error << "\n" << kal::usageText();
        return 2;
    }
    if (options.help) {
        std::cout << kal::usageText();
        return 0;
    }
    return options.headless ? kal::runHeadless(options) : kal::runWindow(options);
}
