/*
 * Lays out real directories under a scratch prefix and checks which one findAssets picks for an
 * executable path inside it. A successful search fills found and leaves problem empty; a failed
 * one does the reverse. The remaining tests check executablePath against the running process and
 * look for expected words in the help text.
 */
#include "app/AssetsDir.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Options.h"

namespace kal {
namespace {

namespace fs = std::filesystem;

// A scratch prefix laid out as the cases ask: an installed game (bin/ and share/), a build
// tree (assets beside the binary), a folder named by KALOVRA_ASSETS, or a half-made one.
struct Prefix {
    // The process id keeps test programs running side by side apart. Within one process every
    // Prefix has this same path, so only one may be alive at a time.
    fs::path root = fs::path(testing::TempDir()) / ("assets_dir_" + std::to_string(getpid()));
    Prefix() {
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    ~Prefix() { fs::remove_all(root); }
    // Creating fonts/ also creates the folders above it; leaving out decks/ is what makes a folder
    // half-made.
    std::string make(const std::string& rel, bool complete = true) const {
        fs::create_directories(root / rel / "fonts");
        if (complete) fs::create_directories(root / rel / "decks");
        return (root / rel).string();
    }
    // Nothing is created at this path, so the search has to work from the name alone.
    std::string exe() const { return (root / "bin" / "kalovra").string(); }
};

TEST(AssetsDir, IsFoundInTheUsualPlacesInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made complete
        std::string half;                  // made with fonts/ but no decks/
        const char* env;                   // under the prefix; nullptr: unset
        std::string want;                  // under the prefix; "" none found
    };
    const std::vector<Case> cases = {
        {"installed", {"share/kalovra/assets"}, "", nullptr, "share/kalovra/assets"},
        {"build tree", {"bin/assets"}, "", nullptr, "bin/assets"},
        {"installed before a stray copy beside it", {"share/kalovra/assets", "bin/assets"}, "", nullptr,
         "share/kalovra/assets"},
        {"a half-made installed folder is passed over", {"bin/assets"}, "share/kalovra/assets", nullptr, "bin/assets"},
        {"the named folder wins over the installed one", {"share/kalovra/assets", "mine"}, "", "mine", "mine"},
        {"an empty name counts as unset", {"bin/assets"}, "", "", "bin/assets"},
        {"nothing anywhere", {}, "", nullptr, ""},
        {"a wrong name is not swapped for the installed folder", {"share/kalovra/assets"}, "mine", "mine", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefix p;
        for (const auto& f : c.folders) p.make(f);
        if (!c.half.empty()) p.make(c.half, false);
        // An empty name stays an empty string here: joined to the root it would name the prefix
        // itself, and the "counts as unset" case would test something else.
        const std::string env = c.env && *c.env ? (p.root / c.env).string() : "";
        AssetsSearch s = findAssets(p.exe(), c.env ? env.c_str() : nullptr);
        if (c.want.empty()) {
            EXPECT_EQ(s.found, "");
            EXPECT_NE(s.problem, "");
            EXPECT_EQ(s.problem.find('\n'), std::string::npos) << s.problem;
        } else {
            // Paths compare element by element without asking the disk, so a result still holding
            // "bin/.." would fail.
            EXPECT_EQ(fs::path(s.found), fs::path(p.root / c.want).lexically_normal());
            EXPECT_EQ(s.problem, "");
        }
    }
}

TEST(AssetsDir, NothingFoundSaysWhereItLookedAndHowToNameAFolder) {
    Prefix p;
    AssetsSearch s = findAssets(p.exe(), nullptr);
    EXPECT_NE(s.problem.find((p.root / "share/kalovra/assets").string()), std::string::npos) << s.problem;
    EXPECT_NE(s.problem.find((p.root / "bin/assets").string()), std::string::npos) << s.problem;
    EXPECT_NE(s.problem.find("KALOVRA_ASSETS"), std::string::npos) << s.problem;

    const std::string mine = p.make("mine", false);
    s = findAssets(p.exe(), mine.c_str());
    EXPECT_NE(s.problem.find("KALOVRA_ASSETS=\"" + mine + "\""), std::string::npos) << s.problem;
    // A named folder that is incomplete ends the search: it is the only place looked in.
    EXPECT_EQ(s.looked, std::vector<std::string>{mine});

    s = findAssets("", nullptr);
    EXPECT_EQ(s.found, "");
    EXPECT_NE(s.problem.find("KALOVRA_ASSETS"), std::string::npos) << s.problem;
}

TEST(AssetsDir, TheExecutableIsItself) {
    // Whatever argv[0] says, the running binary is the one the system names.
    const std::string self = executablePath("no/such/kalovra");
    ASSERT_NE(self, "");
    // Compares the files themselves, so a different spelling of the path still passes. The
    // assertion above comes first because equivalent throws on an empty path.
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
}

TEST(AssetsDir, HelpNamesEveryScriptCommandAndTheAssetsVariable) {
    const std::string help = usageText();
    for (const char* word : {"wait", "down", "move", "up", "cancel", "tap", "shot", "dump", "drop", "type", "key", "KALOVRA_ASSETS"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace kal
