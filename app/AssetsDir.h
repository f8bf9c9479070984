#pragma once
#include <string>
#include <vector>

namespace kal {

// Where the game looks for its assets and what it found.
struct AssetsSearch {
    std::string found;               // empty: none of the places holds them
    std::vector<std::string> looked;  // every place tried, in order
    std::string problem;             // the one line to print when nothing was found
};

// $KALOVRA_ASSETS when set (`env`), as a player or a test asks for a copy of their own;
// otherwise next to the executable: the installed layout (`bin/../share/kalovra/assets`)
// and the build tree (`assets` beside the binary). `exe` is the executable's own path.
AssetsSearch findAssets(const std::string& exe, const char* env);

// Why --lang CODE names no language the assets folder ships ("" when it names one, or
// when no --lang was given): the one line to print before the game starts.
std::string unknownLanguage(const std::string& code, const std::string& assetsDir);

// The running executable's path, or an empty string where the system does not say.
std::string executablePath(const char* argv0);

}  // namespace kal
