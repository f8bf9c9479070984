/*
 * Reads prompt decks from text, checks that each prompt can be shown, and deals the prompts out in
 * shuffled rounds. A line goes through plainPunctuation, readTags and a check given by the caller;
 * parseDeck collects the good ones and one message for each refused one. Decks::load fills the
 * shipped decks first, then replaces those for which a folder given by the player has a usable
 * file. Each deck keeps a bag of indices into its prompts: draw takes from the back, putBack
 * returns one, and reshuffle starts a new round.
 */
#include "game/Decks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Platform.h"
#include "engine/Quote.h"
#include "engine/Random.h"
#include "engine/text/Charset.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"
#include "game/PartyState.h"
#include "game/Utf8.h"

namespace kal {

const char* kindName(PromptKind kind) { return kind == PromptKind::Truth ? "truth" : "dare"; }

// With truthPercent 30, rolls of 1 to 30 give a truth and 31 to 100 a dare; 0 gives only dares and
// 100 only truths.
PromptKind drawKind(Random& random, int truthPercent) {
    return random.range(1, 100) <= truthPercent ? PromptKind::Truth : PromptKind::Dare;
}

std::string shownPrompt(std::string_view text, std::string_view language) {
    if (language != "en" || validUtf8(text)) return upperCase(text, language);
    // A broken byte stays as it is, so the line that refuses it can name the byte.
    std::string out(text);
    // Only a to z change; bytes of 0x80 and above pass through untouched.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

namespace {

// The character at `i` as a message shows it: quoted when it can be printed (a whole
// UTF-8 sequence included), else named, so the console never gets a stray byte.
std::string characterAt(std::string_view s, size_t i) {
    // Read as unsigned, since a plain char may be negative and would fail the comparisons below.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte tells the length of the sequence. Bytes 0x80 to 0xC1 cannot start one; they
    // get length 1 and are then not counted as whole.
    size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 1;
    // The length is held against the end of the text before the loop reads the following bytes.
    // For 0xC3 0xA9, n is 2 and 0xA9 & 0xC0 is 0x80, so the pair is whole; 0xC3 at the very end is
    // not.
    bool whole = c >= 0x20 && c != 0x7F && (c < 0x80 || n > 1) && i + n <= s.size();
    for (size_t k = 1; whole && k < n; ++k) whole = (byte(i + k) & 0xC0) == 0x80;
    if (c == '"' || c == '\\') return kal::quoted(s.substr(i, 1));
    if (whole) {
        // Appended piece by piece: g++ 12 warns, wrongly, of an overlapping copy in the
        // string sum it would otherwise inline here.
        std::string quoted(1, '"');
        quoted.append(s.substr(i, n)).push_back('"');
        return quoted;
    }
    if (c == '\t') return "a tab";
    static const char* hex = "0123456789ABCDEF";
    // One hex digit for each half of the byte: a lone 0xC3 reads "byte 0xC3".
    return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
}

std::string moreLeftOut(size_t n) { return std::to_string(n) + (n == 1 ? " more line" : " more lines") + " left out"; }

// Gives a view into the same text, so that text must outlive it. The carriage return counts as a
// blank, which takes care of files with CRLF line ends.
std::string_view trimmed(std::string_view s) {
    const char* blanks = " \t\r";
    size_t b = s.find_first_not_of(blanks);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// A tag as a message quotes it: braces included, unprintable bytes as \xNN, a long one cut.
std::string quotedTag(std::string_view tag) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"{";
    for (size_t i = 0; i < tag.size() && i < 40; ++i) {
        const unsigned char c = static_cast<unsigned char>(tag[i]);
        if (c < 0x20 || c >= 0x7F)
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            out += static_cast<char>(c);
    }
    return out + (tag.size() > 40 ? "...}\"" : "}\"");
}

// The number a tag holds, when it is nothing but up to four digits.
std::optional<int> tagNumber(std::string_view digits) {
    // Four digits at most keep the number to 9999, far from overflow. Signs and blanks are refused
    // as well.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

// Splits a line into its text and its tags, and returns "" or the reason it is refused. With both
// numbers in range, "Hold your breath {30s} {min 4}" leaves the text "Hold your breath", seconds
// 30 and minPlayers 4. prompt.text is written only on success, while the other fields may already
// hold values from a line that is refused later.
std::string readTags(std::string_view line, Prompt& prompt) {
    prompt.seconds = 0;
    prompt.minPlayers = 0;
    prompt.aboutSpinner = false;
    std::string text;
    std::string firstEndTag;  // once one is read, only blanks and more end tags may follow
    for (size_t i = 0; i < line.size();) {
        // A "}" without a "{" before it is ordinary text. Blanks between end tags are added to the
        // text too and trimmed off at the end.
        if (line[i] != '{') {
            if (!firstEndTag.empty() && line[i] != ' ' && line[i] != '\t')
                return "the tag " + firstEndTag + " stands inside the text; it belongs at the end of the line";
            text += line[i++];
            continue;
        }
        const size_t close = line.find('}', i);
        if (close == std::string_view::npos) return "a \"{\" is never closed by \"}\"";
        // The tag without its braces: for "{30s}" this is "30s". The index moves past the "}"
        // before any tag is handled, so each `continue` goes on behind it.
        const std::string_view tag = line.substr(i + 1, close - i - 1);
        i = close + 1;
        // This tag marks a place inside the sentence, so it stays in the text for withOther to
        // fill in and, unlike the rest, may not follow an end tag.
        if ("{" + std::string(tag) + "}" == kOtherTag) {
            if (!firstEndTag.empty())
                return "the tag " + firstEndTag + " stands inside the text; it belongs at the end of the line";
            text += kOtherTag;
            continue;
        }
        if ("{" + std::string(tag) + "}" == kSpinnerTag) {
            if (prompt.aboutSpinner) return "it has two spinner tags";
            prompt.aboutSpinner = true;
            if (firstEndTag.empty()) firstEndTag = quotedTag(tag);
            continue;
        }
        // An optional holding 0 still counts as true, so "{0s}" is known as a time tag and gets
        // the message about its range, not the one about unknown tags.
        const bool timed = !tag.empty() && tag.back() == 's' && tagNumber(tag.substr(0, tag.size() - 1));
        const bool seats = tag.substr(0, 4) == "min " && tagNumber(tag.substr(4));
        if (timed) {
            const int n = *tagNumber(tag.substr(0, tag.size() - 1));
            // 0 means no time tag yet; the range check below keeps 0 from being stored, so a
            // second tag is always noticed.
            if (prompt.seconds) return "it has two time tags";
            if (n < 1 || n > kMaxTimedSeconds)
                return "the time tag " + quotedTag(tag) + " is not between 1 and " + std::to_string(kMaxTimedSeconds) +
                       " seconds";
            prompt.seconds = n;
        } else if (seats) {
            const int n = *tagNumber(tag.substr(4));
            if (prompt.minPlayers) return "it has two seat tags";
            if (n < PartyState::kMinPlayers || n > PartyState::kMaxPlayers)
                return "the seat tag " + quotedTag(tag) + " is not between " + std::to_string(PartyState::kMinPlayers) +
                       " and " + std::to_string(PartyState::kMaxPlayers) + " players";
            prompt.minPlayers = n;
        } else {
            return "it has the unknown tag " + quotedTag(tag) + " (tags: " + std::string(kTagList) + ")";
        }
        // Only the first end tag is kept, as the one a message names when text follows.
        if (firstEndTag.empty()) firstEndTag = quotedTag(tag);
    }
    prompt.text = std::string(trimmed(text));
    return "";
}

// Fills in every place for the other player's name. The search goes on behind each tag in the
// original text, so a name that itself held the tag would not be replaced again.
std::string withOther(std::string_view text, std::string_view name) {
    std::string out;
    for (size_t at = 0;;) {
        const size_t tag = text.find(kOtherTag, at);
        out.append(text.substr(at, tag == std::string_view::npos ? std::string_view::npos : tag - at));
        if (tag == std::string_view::npos) return out;
        out.append(name);
        at = tag + kOtherTag.size();
    }
}

// Returns why a prompt cannot be shown, or "" when it can. Characters are tested before the
// layout, so the measuring only meets text the lettering can draw.
std::string unshowable(std::string_view text, const Charset& lettering, const TextOptions& style,
                       std::string_view language) {
    // Without lettering there is nothing to measure against, and every text passes.
    if (lettering.empty()) return "";
    // Tested in the form the player sees: capitals may need other glyphs and more room than the
    // text as written.
    const std::string shown = shownPrompt(text, language);
    for (size_t i = 0; i < shown.size();) {
        // nextUtf8 moves i on, so the start is kept for the message.
        const size_t at = i;
        const char32_t c = nextUtf8(shown, i);
        if (c == '|') return "it holds \"|\", which would break the line there";
        if (c != ' ' && !lettering.glyph(c))
            return "the prompt lettering cannot draw " + characterAt(shown, at);
    }
    const TextLayout layout = layoutText(lettering, shown, style);
    for (size_t k = 0; k < layout.lines.size(); ++k)
        if (style.wrapWidth > 0 && layout.lineWidths[k] > style.wrapWidth)
            return kal::quoted(layout.lines[k]) + " is too wide for one line";
    // Counts the lines after wrapping, not those of the source text.
    if (layout.lines.size() > static_cast<size_t>(kMaxPromptLines))
        return "it takes " + std::to_string(layout.lines.size()) + " lines, and the reveal has room for " +
               std::to_string(kMaxPromptLines);
    return "";
}

std::string plainPunctuation(std::string_view line) {
    // What a phone's keyboard types for plain punctuation, in UTF-8. One place, until
    // the lettering draws these itself.
    static const std::pair<std::string_view, std::string_view> kPlain[] = {
        {"\u2019", "'"}, {"\u2018", "'"}, {"\u201C", "''"}, {"\u201D", "''"}, {"\u2013", "-"},
        {"\u2014", "-"}, {"\u2026", "..."}, {"\u00A0", " "}, {"\t", " "},   {"\"", "''"},
        {"&", "+"},
    };
    std::string out;
    // A first guess only: a double quote grows from one byte to two, so the result can be longer
    // than the line.
    out.reserve(line.size());
    // At each place the table is tried first, and a byte that starts no entry is copied as it is.
    // In valid UTF-8 a match cannot begin in the middle of another character.
    for (size_t i = 0; i < line.size();) {
        bool mapped = false;
        for (const auto& [from, to] : kPlain)
            if (line.compare(i, from.size(), from) == 0) {
                out += to;
                i += from.size();
                mapped = true;
                break;
            }
        if (!mapped) out += line[i++];
    }
    return out;
}

// Three outcomes: a reason means the line is refused, "" with text means a prompt, and "" without
// text means there is nothing to take, as for a blank line or one starting with "#".
std::string readPromptLine(std::string_view raw, Prompt& prompt, const std::function<std::string(std::string_view)>& check) {
    // Kept in a variable of its own because `line` is a view into it.
    const std::string plain = plainPunctuation(raw);
    const std::string_view line = trimmed(plain);
    // Cleared before the early return, so a prompt used again does not keep the text of the line
    // before.
    prompt.text.clear();
    if (line.empty() || line.front() == '#') return "";
    std::string why = readTags(line, prompt);
    // The check sees the text with kWidestName filled in, so the room is measured with a name in
    // place and not with the tag.
    if (why.empty()) why = check(withOther(prompt.text, kWidestName));
    // A refused line reads as no prompt at all to a caller that looks at the text alone.
    if (!why.empty()) prompt.text.clear();
    return why;
}

std::vector<Prompt> parseDeck(std::string_view text, const std::string& source,
                              const std::function<std::string(std::string_view)>& check,
                              std::vector<std::string>& errors) {
    // A byte order mark would otherwise belong to the first line, and a "#" behind it would no
    // longer be seen as starting a comment.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<Prompt> out;
    std::map<std::string, int> seen;  // shown text to the line that has it
    int lineNo = 0;
    for (size_t pos = 0; pos < text.size();) {
        // Counts skipped and refused lines too, so the numbers in messages match those of a text
        // editor.
        ++lineNo;
        // The last line may lack its newline: find then gives npos, and the smaller value is the
        // end of the text. A newline at the very end does not open one more line.
        size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        const std::string where = source + ":" + std::to_string(lineNo) + ": ";
        // Measured on the raw bytes, before any other work is spent on the line.
        if (raw.size() > kMaxPromptBytes) {
            errors.push_back(where + "the line is " + std::to_string(raw.size()) + " bytes long, over the " +
                             std::to_string(kMaxPromptBytes) + " a prompt may be; it is left out");
            continue;
        }
        Prompt prompt;
        prompt.line = lineNo;
        const std::string why = readPromptLine(raw, prompt, check);
        if (why.empty() && prompt.text.empty()) continue;
        // Only accepted lines reach `seen`, so a refused line does not block a good copy further
        // down. The comparison uses the shown text without its end tags: "Sing" and "SING {30s}"
        // are the same prompt, and the first one stays.
        if (!why.empty())
            errors.push_back(where + why + "; the prompt is left out");
        else if (auto [at, fresh] = seen.emplace(shownPrompt(prompt.text), lineNo); !fresh)
            errors.push_back(where + "the same prompt as line " + std::to_string(at->second) + "; left out");
        else
            out.push_back(std::move(prompt));
    }
    return out;
}

void Decks::load(Platform& platform, Console& console, const Charset& lettering, const TextOptions& style,
                 const std::string& dir, const std::string& language) {
    language_ = language;
    // Holds references to the arguments of load(), so it must not be kept beyond this call.
    auto check = [&](std::string_view t) { return unshowable(t, lettering, style, language); };
    auto read = [&](const std::string& source, const std::string& text) {
        std::vector<std::string> errors;
        auto prompts = parseDeck(text, source, check, errors);
        // A file that is not text at all would fill the console line by line.
        const size_t shown = std::min(errors.size(), kMaxFaultsTold);
        for (size_t i = 0; i < shown; ++i) console.error(errors[i]);
        if (errors.size() > shown)
            console.error(source + ": " + moreLeftOut(errors.size() - shown));
        return prompts;
    };

    std::string lacking;
    // Covers the shipped decks only; the players' own decks sit behind them in decks_ and keep
    // their prompts.
    for (size_t i = 0; i < kDeckInfo.size(); ++i) {
        Deck& d = decks_[i];
        // Reset before reading, so a deck that cannot be read ends up empty instead of keeping old
        // prompts. It also drops the bag, whose indices belong to the old list, and pointers from
        // earlier draws end here.
        d = Deck{};
        static_assert(kDeckInfo.size() == 2 * kTopicsPerKind, "the own decks follow the shipped ones");
        std::string text;
        d.source = "decks/" + language + "/" + kDeckInfo[i].file;
        // English decks lie directly in decks/, so no language folder is tried for them. For "de",
        // truth-normal.txt is looked for in decks/de/ first and then in decks/.
        if (language == "en" || !platform.readAssetText(d.source, text)) {
            if (language != "en") lacking += (lacking.empty() ? "" : ", ") + std::string(kDeckInfo[i].file);
            d.source = std::string("decks/") + kDeckInfo[i].file;
            // Emptied so that the test below goes on to read the English file.
            text.clear();
        }
        if (text.empty() && !platform.readAssetText(d.source, text)) {
            console.error("deck \"" + d.source + "\" cannot be read; its topic has no prompts");
            continue;
        }
        d.prompts = read(d.source, text);
        if (d.prompts.empty()) console.error("deck \"" + d.source + "\" has no prompt the game can show");
    }
    // In the browser a language's decks may still be on their way.
    if (!lacking.empty()) console.log("decks/" + language + "/ has no " + lacking + "; the English deck plays");
    if (dir.empty()) return;

    namespace fs = std::filesystem;
    // The calls below that take an error code report through it instead of throwing, so a bad
    // folder ends in a console line.
    std::error_code ec;
    const std::string folder = "--decks: " + kal::quoted(dir, kQuotedPathBytes);
    if (!fs::is_directory(dir, ec)) {
        console.error(folder + " is not a folder; the shipped decks play");
        return;
    }
    fs::directory_iterator it(dir, ec);
    if (ec) {
        console.error(folder + " cannot be read (" + ec.message() + "); the shipped decks play");
        return;
    }
    int replaced = 0;
    std::set<std::string> names;
    for (const auto& info : kDeckInfo) names.insert(info.file);
    // This pass only points out names that match no deck, such as a misspelt one; nothing is
    // loaded here. increment(ec) is used because ++ would throw on a failure.
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!names.count(name))
            console.error("--decks: " + kal::quoted(it->path().string(), kQuotedPathBytes) +
                          " is named like no deck (truth-normal.txt, dare-kiss.txt, ...); it is left alone");
    }
    if (ec) console.error(folder + ": listing it stopped (" + ec.message() + ")");
    // Files are looked up by their expected names, so decks are still replaced when the listing
    // above stopped early.
    for (size_t i = 0; i < kDeckInfo.size(); ++i) {
        const fs::path file = fs::path(dir) / kDeckInfo[i].file;
        // A link to nowhere or round in a loop is there, and is told; only no entry at all is not.
        if (!fs::exists(fs::symlink_status(file, ec))) continue;
        // The file's name in messages: as it stands, unless it holds what a console should not print.
        const std::string path = file.string();
        // If quoting with room for the whole path adds nothing but the quote marks, the path has
        // nothing to escape and is used bare, which keeps "file:line:" messages plain.
        const std::string source = kal::quoted(path, path.size()) == "\"" + path + "\"" ? path : kal::quoted(path, kQuotedPathBytes);
        std::string text;
        if (std::string why = readNamedFile(path, FileKind::Deck, text); !why.empty()) {
            console.error("--decks: " + kal::quoted(path, kQuotedPathBytes) + " " + why + "; the shipped deck plays");
            continue;
        }
        // Read into a list of its own first, so a file without one usable prompt leaves the
        // shipped deck as it was.
        auto prompts = read(source, text);
        if (prompts.empty()) {
            console.error("--decks: " + kal::quoted(path, kQuotedPathBytes) + " has no prompt the game can show; the shipped deck plays");
            continue;
        }
        decks_[i].source = source;
        // The bag is still empty from the reset above, so no index of the shipped list can point
        // into this one.
        decks_[i].prompts = std::move(prompts);
        ++replaced;
    }
    console.log("decks: " + std::to_string(replaced) + " of " + std::to_string(kDeckInfo.size()) + " from " +
                kal::quoted(dir, kQuotedPathBytes));
}

// Returns a drawn prompt to the current round. It is known by its address, so it must be the very
// object draw() gave; a copy, or a prompt of another deck, is ignored.
void Decks::putBack(int deck, const Prompt& prompt, Random& random) {
    Deck& d = decks_[static_cast<size_t>(deck)];
    const auto& all = d.prompts;
    if (all.empty() || &prompt < all.data() || &prompt >= all.data() + all.size()) return;
    const int i = static_cast<int>(&prompt - all.data());
    // A prompt still in the bag must not be added again, or it would come up twice in one round.
    if (std::find(d.bag.begin(), d.bag.end(), i) != d.bag.end()) return;
    // The back of the bag comes next: the prompt goes anywhere before it.
    // An empty bag is a round gone through: the next one holds it anyway.
    if (d.bag.empty()) return;
    // With three in the bag, `at` is 0 to 2 and the old back moves to index 3, so it is still the
    // next one drawn.
    const int at = random.range(0, static_cast<int>(d.bag.size()) - 1);
    d.bag.insert(d.bag.begin() + at, i);
}

// Gives the place in decks_: shipped truths, shipped dares, own truths, own dares. With
// kTopicsPerKind as T, dare topic 1 is at T + 1 and the own dares are at 2T + 1.
int Decks::index(PromptKind kind, int topic) const {
    // Tested before the clamp, which would turn it into a shipped topic.
    if (topic == kOwnTopic) return static_cast<int>(kDeckInfo.size()) + (kind == PromptKind::Truth ? 0 : 1);
    topic = std::clamp(topic, 0, kTopicsPerKind - 1);
    return (kind == PromptKind::Truth ? 0 : kTopicsPerKind) + topic;
}

DeckInfo Decks::info(int deck) const {
    if (deck >= 0 && deck < static_cast<int>(kDeckInfo.size())) return kDeckInfo[static_cast<size_t>(deck)];
    // Own decks have no entry in kDeckInfo, so theirs is made here with an empty file name.
    return {deck == static_cast<int>(kDeckInfo.size()) ? PromptKind::Truth : PromptKind::Dare, kOwnTopicName, ""};
}

void Decks::setOwn(PromptKind kind, std::vector<Prompt> prompts) {
    Deck& d = decks_[static_cast<size_t>(index(kind, kOwnTopic))];
    // Clears the bag and the last index along with the old prompts, since both count into the list
    // being replaced.
    d = Deck{};
    d.source = kind == PromptKind::Truth ? "our own truths" : "our own dares";
    d.prompts = std::move(prompts);
}

// Starts a round with every index in the bag once. If n is 4, the last prompt was 2 and the bag
// comes out as 1, 3, 0, 2, the 2 changes places with one of the first three, and any of those is a
// different prompt. A deck of one has no other to offer and repeats it.
void Decks::reshuffle(Deck& d, Random& random) {
    const int n = static_cast<int>(d.prompts.size());
    d.bag.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) d.bag[static_cast<size_t>(i)] = i;
    // A Fisher-Yates shuffle: i itself is among the places to swap with, which makes all orders
    // equally likely.
    for (int i = n - 1; i > 0; --i) std::swap(d.bag[static_cast<size_t>(i)], d.bag[static_cast<size_t>(random.range(0, i))]);
    // The bag is drawn from its back: the prompt just asked must not come out first.
    if (n > 1 && d.bag.back() == d.last)
        std::swap(d.bag.back(), d.bag[static_cast<size_t>(random.range(0, n - 2))]);
}

// Takes the next prompt that `fits` accepts, or simply the next one when no test is given. Returns
// nullptr when the deck is empty or even a full round has nothing that fits. The pointer leads
// into the deck's own list, so it holds until load() or setOwn() replaces that list.
const Prompt* Decks::draw(int deck, Random& random, const std::function<bool(const Prompt&)>& fits) {
    Deck& d = decks_[static_cast<size_t>(deck)];
    if (d.prompts.empty()) return nullptr;
    if (d.bag.empty()) reshuffle(d, random);
    auto pick = std::prev(d.bag.end());
    if (fits) {
        // Searches from the back, the order in which prompts come out anyway; those passed over
        // keep their places in the bag.
        auto find = [&] {
            return std::find_if(d.bag.rbegin(), d.bag.rend(), [&](int i) { return fits(d.prompts[static_cast<size_t>(i)]); });
        };
        auto it = find();
        // What is left of this round cannot be asked now: a new round opens, and what did
        // not fit waits in it for a turn it fits.
        if (it == d.bag.rend()) {
            reshuffle(d, random);
            // Searched again because the reshuffle refills the bag and the old iterator no longer
            // counts.
            it = find();
        }
        if (it == d.bag.rend()) return nullptr;
        // base() of a reverse iterator points one place further on, so a step back gives the
        // element found: with 4, 1, 7 in the bag and 1 found, base() is at 7 and prev at 1.
        pick = std::prev(it.base());
    }
    // Noted before the erase, which makes `pick` invalid.
    d.last = *pick;
    d.bag.erase(pick);
    return &d.prompts[static_cast<size_t>(d.last)];
}

}  // namespace kal
