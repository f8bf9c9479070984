#include "app/AssetsDir.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/Quote.h"
#include "game/Texts.h"

#ifndef KALOVRA_INSTALLED_ASSETS
#define KALOVRA_INSTALLED_ASSETS "../share/kalovra/assets"
#endif

namespace kal {

namespace fs = std::filesystem;

namespace {
// A folder counts as the assets when it holds the fonts and the decks: an empty or wrong
// folder would otherwise start a blank game that reports ninety missing files.
bool holdsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "fonts", ec) && fs::is_directory(dir / "decks", ec);
}

std::string lookedList(const std::vector<std::string>& looked) {
    std::string out;
    for (size_t i = 0; i < looked.size(); ++i) out += (i ? ", " : "") + quoted(looked[i], 300);
    return out;
}
}  // namespace

AssetsSearch findAssets(const std::string& exe, const char* env) {
    AssetsSearch s;
    if (env && *env) {
        // Asked for by name: a wrong folder is said, never quietly swapped for another.
        s.looked.push_back(env);
        if (holdsAssets(env)) {
            s.found = env;
        } else {
            s.problem = "no assets in KALOVRA_ASSETS=" + quoted(env, 300) + " (it needs fonts/ and decks/)";
        }
        return s;
    }
    if (!exe.empty()) {
        const fs::path dir = fs::path(exe).parent_path();
        for (const fs::path& c : {dir / KALOVRA_INSTALLED_ASSETS, dir / "assets"}) {
            s.looked.push_back(c.lexically_normal().string());
            if (holdsAssets(c)) {
                s.found = s.looked.back();
                return s;
            }
        }
    }
    s.problem = "no assets found: looked in " + (s.looked.empty() ? std::string("no place (the executable's path is unknown)")
                                                                    : lookedList(s.looked)) +
                " (set KALOVRA_ASSETS to the assets folder)";
    return s;
}

std::string executablePath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self.string();
    // A bare name came through PATH, so the working folder says nothing about it.
    if (!argv0 || std::string_view(argv0).find('/') == std::string_view::npos) return "";
    fs::path p = fs::absolute(argv0, ec);
    if (ec) return "";
    fs::path real = fs::weakly_canonical(p, ec);
    return ec ? p.string() : real.string();
}

std::string unknownLanguage(const std::string& code, const std::string& assetsDir) {
    if (code.empty()) return "";
    std::vector<std::string> shipped;
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(assetsDir) / "texts", ec))
        if (f.path().extension() == ".txt") shipped.push_back(f.path().stem().string());
    if (std::any_of(shipped.begin(), shipped.end(), [&](const std::string& s) { return Texts::matches(code, s); }))
        return "";
    std::sort(shipped.begin(), shipped.end());
    std::string list;
    for (const auto& l : shipped) list += (list.empty() ? "" : ", ") + l;
    return "--lang " + kal::quoted(code) + ": the game has no such language (it has " + list + ")";
}

}  // namespace kal
