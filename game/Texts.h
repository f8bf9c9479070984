#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kal {

class Console;

// The words of one language, read from texts/CODE.txt under the assets, a file a
// translator edits: one `key = text` a line, `#` starting a note, `\n` a new line in a
// text, named placeholders such as {name}. English (texts/en.txt) stands under every
// other language: a key a language lacks is said once and shown in English.
class Texts {
public:
    static constexpr const char* kEnglish = "en";
    static constexpr size_t kMaxFileBytes = 512 * 1024;
    static constexpr size_t kMaxErrors = 20;

    // `read` gets a file under the assets (false when there is none). A malformed line is
    // told by file and line and left out; the rest of the file still counts.
    template <class Read>
    void load(const std::string& language, Read&& read, Console& console) {
        std::string text;
        english_.clear();
        own_.clear();
        told_.clear();
        complaints_ = 0;
        console_ = &console;
        language_ = language;
        if (read(fileOf(kEnglish), text)) parse(fileOf(kEnglish), text, english_, nullptr);
        else complain(fileOf(kEnglish) + ": missing; every text shows its key");
        if (language != kEnglish) {
            if (read(fileOf(language), text)) parse(fileOf(language), text, own_, &english_);
            else complain(fileOf(language) + ": missing; English stands in");
        }
    }
    // Parses one file's text into a table of its own (tests, tools).
    void loadText(const std::string& language, const std::string& english, const std::string& own, Console& console);

    const std::string& language() const { return language_; }
    // The key's text with each {placeholder} filled in. A key no file has shows as itself.
    std::string get(std::string_view key,
                    std::initializer_list<std::pair<std::string_view, std::string_view>> args = {}) const;
    bool has(std::string_view key) const;
    // Keys English has and this language does not.
    std::vector<std::string> missing() const;
    std::vector<std::string> keys() const;

    // The language.name a language's file gives; empty when it gives none.
    static std::string ownName(const std::string& fileText);
    static std::string fileOf(const std::string& language) { return "texts/" + language + ".txt"; }
    // The first of the device's preferred languages ("pt-BR", "tr_TR", "de") that is
    // shipped, matched whole, then by its language alone ("pt" finds "pt-BR"); else English.
    static std::string choose(const std::vector<std::string>& preferred, const std::vector<std::string>& shipped);
    // Whether a wanted language is that shipped one, whole or by its language alone.
    static bool matches(const std::string& wanted, const std::string& shipped);
    // A placeholder-free check a translator can run: every {name} of `text`.
    static std::set<std::string> placeholders(std::string_view text);

    // Runs `apply` after every change of language, so what it shows follows at once;
    // whoever shows a text registers how to show it again.
    void onChange(std::function<void()> apply) { followers_.push_back(std::move(apply)); }
    void changed() const {
        for (const auto& f : followers_) f();
    }

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    void parse(const std::string& file, const std::string& text, Table& into, const Table* english);
    void complain(const std::string& line) const;
    Table english_, own_;
    std::string language_ = kEnglish;
    mutable std::set<std::string, std::less<>> told_;
    mutable size_t complaints_ = 0;
    Console* console_ = nullptr;
    std::vector<std::function<void()>> followers_;
};

}  // namespace kal
