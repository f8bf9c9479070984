#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#ifndef KALOVRA_ASSETS_DIR
#define KALOVRA_ASSETS_DIR "assets"
#endif

namespace kal::test {

// An assets folder of a test's own: the shipped assets, with the languages and decks
// the test writes in place of the shipped ones (English's texts and decks stay). It goes
// when the test ends.
struct LanguageAssets {
    std::filesystem::path dir;

    explicit LanguageAssets(const std::map<std::string, std::string>& files) {
        namespace fs = std::filesystem;
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(testing::TempDir()) / ("assets_" + std::string(test->test_suite_name()) + "_" + test->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "texts");
        fs::create_directories(dir / "decks");
        const fs::path shipped = fs::absolute(KALOVRA_ASSETS_DIR);
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "texts" && entry.path().filename() != "decks")
                fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        // The decks are files, copied: the game reads only regular files.
        for (const auto& entry : fs::directory_iterator(shipped / "decks"))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), dir / "decks" / entry.path().filename());
        fs::copy_file(shipped / "texts" / "en.txt", dir / "texts" / "en.txt");
        for (const auto& [name, body] : files) write(name, body);
    }
    ~LanguageAssets() { std::filesystem::remove_all(dir); }
    // A file under the folder, as "texts/tr.txt" or "decks/tr/truth-normal.txt".
    void write(const std::string& name, const std::string& body) const {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << body;
    }
    LanguageAssets(const LanguageAssets&) = delete;
    LanguageAssets& operator=(const LanguageAssets&) = delete;
};

}  // namespace kal::test
