#pragma once
#include <string>

#include "app/Options.h"

namespace kal {

// Where the game's assets live: $KALOVRA_ASSETS, or the folder the build was made from.
std::string assetsDir();
// Each returns the process exit code.
int runHeadless(const Options& options);
int runWindow(const Options& options);

}  // namespace kal
