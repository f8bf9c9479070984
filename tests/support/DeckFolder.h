#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>


namespace kal {
class GameRoot;
}

namespace kal::test {

// Decks of a test's own written to a folder of its own, which the game then plays in
// place of the shipped ones, as with --decks; the folder goes when the test ends.
struct DeckFolder {
    std::filesystem::path dir;

    explicit DeckFolder(const std::map<std::string, std::string>& files) {
        dir = std::filesystem::path(testing::TempDir()) /
              ("decks_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const auto& [name, body] : files) write(name, body);
    }
    // The same, and the game reads them at once.
    DeckFolder(GameRoot& game, const std::map<std::string, std::string>& files);
    ~DeckFolder() { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& body) const {
        std::ofstream(dir / name, std::ios::binary) << body;
    }
    DeckFolder(const DeckFolder&) = delete;
    DeckFolder& operator=(const DeckFolder&) = delete;
};

}  // namespace kal::test
