#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kal {

struct Charset;
class Console;
class Platform;
class Random;
struct TextOptions;

enum class PromptKind { Truth, Dare };
const char* kindName(PromptKind kind);  // "truth" or "dare"

// Tags a deck line may carry, the same in every language. `{other}` stands in the text
// for another seated player's name; `{30s}` (a dare's time), `{min 4}` (the fewest
// seated players it makes sense with) and `{spinner}` (it speaks of the player who spun,
// so it waits while the chosen player spun themself) end the line and are never shown.
inline constexpr std::string_view kOtherTag = "{other}";
inline constexpr std::string_view kSpinnerTag = "{spinner}";
// What a refused tag is told beside.
inline constexpr std::string_view kTagList = "{other}, {spinner}, {30s}, {min 4}";
// The widest name a player can type: a prompt naming another player must fit with it.
inline constexpr std::string_view kWidestName = "WWWWWWWWWW";
inline constexpr int kMaxTimedSeconds = 600;

struct Prompt {
    std::string text;     // as written in its file, without its end tags
    int line = 0;         // its line in that file
    int seconds = 0;      // the time it names, counted down on the reveal; 0 for none
    int minPlayers = 0;   // held back while fewer players are seated
    bool aboutSpinner = false;  // held back while the chosen player spun themself
    bool namesOther() const { return text.find(kOtherTag) != std::string::npos; }
};

// Splits a deck line into its prompt and end tags. The reason it cannot, or empty: an
// unknown tag, a time or seat tag inside the text, a tag given twice, a "{" left open.
std::string readTags(std::string_view line, Prompt& prompt);

// The prompt's text with each `{other}` replaced by `name`.
std::string withOther(std::string_view text, std::string_view name);

// One topic of one kind, as the party settings page names it.
struct DeckInfo {
    PromptKind kind;
    const char* topic;  // the caption of its choice on the party settings page
    const char* file;   // its file name, shipped under decks/ in the assets
};

// The eight decks, truths then dares, each kind in the order of its topic choices.
inline constexpr std::array<DeckInfo, 8> kDeckInfo = {{
    {PromptKind::Truth, "Normal", "truth-normal.txt"},
    {PromptKind::Truth, "Romantic", "truth-romantic.txt"},
    {PromptKind::Truth, "Inner Secrets", "truth-inner-secrets.txt"},
    {PromptKind::Truth, "Funny", "truth-funny.txt"},
    {PromptKind::Dare, "Normal", "dare-normal.txt"},
    {PromptKind::Dare, "Kiss", "dare-kiss.txt"},
    {PromptKind::Dare, "Kiss Forever", "dare-kiss-forever.txt"},
    {PromptKind::Dare, "Funny", "dare-funny.txt"},
}};
inline constexpr int kTopicsPerKind = 4;
// The group's own prompts are a topic of each kind after the shipped four: "Our Own",
// typed on the own prompts page or imported from a deck file, drawn from a bag as any deck.
inline constexpr int kOwnTopic = kTopicsPerKind;
inline constexpr const char* kOwnTopicName = "Our Own";
inline constexpr size_t kMaxOwnPrompts = 100;  // of each kind
// Faults told for one deck file before the rest are only counted.
inline constexpr size_t kMaxFaultsTold = 5;
// Lines of prompt the reveal has room for between the heading and "Next Turn".
inline constexpr int kMaxPromptLines = 5;
// The longest line a deck may hold: five lines of prompt are far fewer bytes. A longer
// one is refused before it is laid out.
inline constexpr size_t kMaxPromptBytes = 500;

// A line as a phone's keyboard types it, in the characters the lettering draws: curly
// quotes and apostrophes, dashes, the ellipsis, a no-break space and a tab become their
// plain forms, a double quote two apostrophes and "&" a plus.
std::string plainPunctuation(std::string_view line);

// Truth with a chance of `truthPercent` in 100, else dare.
PromptKind drawKind(Random& random, int truthPercent);

// A prompt as it is shown: in the capitals of its language.
std::string shownPrompt(std::string_view text, std::string_view language = "en");

// Why a prompt cannot be shown in `lettering` laid out with `style` (a character it
// has no glyph for, a word wider than the style's width, more than kMaxPromptLines
// lines); empty when it can. An empty charset (its files are broken and already
// reported) draws nothing whatever the prompt, so it turns no prompt away.
std::string unshowable(std::string_view text, const Charset& lettering, const TextOptions& style,
                       std::string_view language = "en");

// One line of a deck as the deck reader takes it: punctuation made plain, blanks trimmed,
// end tags read off, the text (with the widest name for `{other}`) shown to `check`.
// Why it cannot be a prompt, or empty; a blank line or a note ("#") leaves `prompt.text`
// empty. The length is the caller's to check (kMaxPromptBytes).
std::string readPromptLine(std::string_view raw, Prompt& prompt, const std::function<std::string(std::string_view)>& check);

// Reads a deck file: one prompt a line, blank lines and lines starting with "#" skipped,
// typographic punctuation made plain, surrounding blanks trimmed, a leading UTF-8 byte
// order mark and CR line ends allowed, a line over kMaxPromptBytes refused, end tags read
// off. A prompt `check` turns away (it is shown the text with the widest name for
// `{other}`), a tag `readTags` refuses, or the same prompt again, is left out with one
// message "source:line: why" in `errors`.
std::vector<Prompt> parseDeck(std::string_view text, const std::string& source,
                              const std::function<std::string(std::string_view)>& check,
                              std::vector<std::string>& errors);

// The truth and dare decks of a party, each drawn as a shuffled bag: no prompt comes
// again until its deck has been gone through, and a fresh round never opens with the
// prompt just asked.
class Decks {
public:
    // Reads the shipped decks of `language` from the assets (decks/CODE/NAME.txt; the
    // English deck, decks/NAME.txt, where the language has none, said in one console
    // line), then lets each file in `dir` named like a shipped deck replace it (an empty
    // `dir` replaces nothing). Every fault is one console error line, and where a deck
    // cannot be used the shipped one plays.
    void load(Platform& platform, Console& console, const Charset& lettering, const TextOptions& style,
              const std::string& dir = "", const std::string& language = "en");
    // The language the decks were read in.
    const std::string& language() const { return language_; }

    // The deck of that kind and topic choice (0 to 3, or kOwnTopic).
    int index(PromptKind kind, int topic) const;
    // The kind and topic of any deck, the own ones included.
    DeckInfo info(int deck) const;
    // The group's own prompts of a kind, from now on; their bag starts afresh.
    void setOwn(PromptKind kind, std::vector<Prompt> prompts);
    static constexpr int kDecks = static_cast<int>(kDeckInfo.size()) + 2;
    const std::vector<Prompt>& prompts(int deck) const { return decks_[static_cast<size_t>(deck)].prompts; }
    // Where the deck was read from, for messages: "decks/truth-funny.txt" or a path in `dir`.
    const std::string& source(int deck) const { return decks_[static_cast<size_t>(deck)].source; }

    // The next prompt of the deck's bag; nullptr when the deck has no prompt at all.
    // With `fits`, the next one in the bag that fits, and the skipped ones stay for later;
    // when none left in the bag fits, the first that fits in a new round, and nullptr
    // when no prompt of the deck fits.
    const Prompt* draw(int deck, Random& random, const std::function<bool(const Prompt&)>& fits = {});

    // Puts a prompt drawn from the deck back into its bag at a random place, not next.
    void putBack(int deck, const Prompt& prompt, Random& random);

private:
    struct Deck {
        std::string source;
        std::vector<Prompt> prompts;
        std::vector<int> bag;  // prompt numbers still to come, the next at the back
        int last = -1;         // the prompt asked last
    };
    void reshuffle(Deck& d, Random& random);

    // The shipped topics in kDeckInfo's order, then the own truths and the own dares.
    std::array<Deck, kDeckInfo.size() + 2> decks_{};
    std::string language_ = "en";
};

}  // namespace kal
