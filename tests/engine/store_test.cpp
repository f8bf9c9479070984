/*
 * Exercises a file store through a real folder under the system's temporary directory. Writes go
 * through a temporary name followed by a rename, and reads carry a size limit and answer with Ok,
 * Missing or Failed. The tests follow a file through overwriting, an interrupted write and being
 * set aside, then try names and file kinds that must be refused. Failures come back as return
 * values, with the reason in a string the caller passes in.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include "engine/Store.h"

namespace kal {
namespace {

namespace fs = std::filesystem;

// The folder's name joins the process id and the test's name, so tests running side by side do not
// share files. The folder is not created here, because the first test checks that a write makes
// it.
struct StoreTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("kalovra-store-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Store store{dir.string()};
    std::string error;
    ~StoreTest() override { fs::remove_all(dir); }
    // The limit is 1 << 20, or 1048576 bytes, far above what these tests read back through it.
    std::string contents(const std::string& name) {
        std::string out, why;
        EXPECT_EQ(store.read(name, 1 << 20, out, why), Store::Read::Ok) << why;
        return out;
    }
};

TEST_F(StoreTest, KeepsWhatIsWrittenAndMakesItsFolder) {
    EXPECT_FALSE(fs::exists(dir));
    ASSERT_TRUE(store.write("party.json", "first", error)) << error;
    ASSERT_TRUE(store.write("party.json", "second", error)) << error;
    EXPECT_EQ(contents("party.json"), "second");
    EXPECT_EQ(store.files(), std::vector<std::string>{"party.json"});  // no temporary file left
    std::string out;
    EXPECT_EQ(store.read("other.json", 100, out, error), Store::Read::Missing);
}

// A program that ends at any step of a write leaves the old file whole.
TEST_F(StoreTest, AWriteCutShortAtAnyStepLeavesTheOldFile) {
    ASSERT_TRUE(store.write("party.json", "old", error));
    // Refusing the first step stops before the temporary file is written; refusing the second
    // stops before that file takes the old one's place.
    for (const std::string stop : {"write party.json.tmp", "rename party.json"}) {
        Store cut(dir.string());
        cut.allowStep = [&](const std::string& step) { return step != stop; };
        EXPECT_FALSE(cut.write("party.json", "new", error)) << stop;
        EXPECT_EQ(contents("party.json"), "old") << stop;
        // Whatever comes after the stop fails too: the program is gone.
        EXPECT_FALSE(cut.write("other.json", "x", error)) << stop;
    }
}

TEST_F(StoreTest, ReadsOnlySmallRegularFilesByPlainNames) {
    ASSERT_TRUE(store.write("big.json", std::string(2000, 'x'), error));
    fs::create_directories(dir / "folder.json");
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    std::string out;
    // The file holds 2000 bytes, so a limit of 1999 is one too few. It is refused outright, not
    // cut to fit, and the output stays empty.
    EXPECT_EQ(store.read("big.json", 1999, out, error), Store::Read::Failed);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(store.read("folder.json", 100, out, error), Store::Read::Failed);
    // A pipe in the file's place does not hold the reader up.
    EXPECT_EQ(store.read("pipe.json", 100, out, error), Store::Read::Failed);
    for (const char* name : {"../escape.json", "a/b", "", ".."}) {
        EXPECT_EQ(store.read(name, 100, out, error), Store::Read::Failed) << name;
        EXPECT_FALSE(store.write(name, "x", error)) << name;
    }
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.json"));
}

TEST_F(StoreTest, KeepsBrokenFilesAsideUnderNamesNotYetTaken) {
    std::string aside;
    // Each pass writes party.json again because keepAside moved the last one away. The names
    // already taken push the suffix from .bad to .bad2 to .bad3.
    for (const char* expected : {"party.json.bad", "party.json.bad2", "party.json.bad3"}) {
        ASSERT_TRUE(store.write("party.json", expected, error));
        ASSERT_TRUE(store.keepAside("party.json", aside, error)) << error;
        EXPECT_EQ(aside, expected);
        EXPECT_EQ(contents(aside), expected);
    }
    EXPECT_FALSE(store.exists("party.json"));
}

TEST(StoreDisabled, KeepsNothing) {
    Store none;
    std::string error, out;
    EXPECT_FALSE(none.enabled());
    EXPECT_FALSE(none.write("party.json", "x", error));
    // With no folder the answer is Failed, where a working store says Missing for an absent file.
    EXPECT_EQ(none.read("party.json", 10, out, error), Store::Read::Failed);
    EXPECT_TRUE(none.files().empty());
}

}  // namespace
}  // namespace kal
