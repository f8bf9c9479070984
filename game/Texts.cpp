/*
 * Reads key = text files into two tables, English and the chosen language, and looks words up in
 * them. load() clears everything, parses English first and then checks the other language against
 * it, so the order matters. get() tries the language's own table, then English, then falls back to
 * the key itself. Faults go to the console through complain(), which limits their number, and
 * told_ keeps a key from being reported twice.
 */
#include "game/Texts.h"

#include <algorithm>
#include <cctype>

#include "engine/Console.h"
#include "engine/Quote.h"
#include "game/Utf8.h"

namespace kal {

namespace {

// Capitals and spaces are refused, so a key has just one spelling.
bool keyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

// Drops a carriage return at the end as well, so files with Windows line ends read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string lowerCode(std::string code) {
    // "tr_TR" becomes "tr-tr". The cast matters because tolower() is undefined for negative char
    // values.
    for (char& c : code) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

// "pt-br" gives "pt"; with no dash, find() returns npos and the whole code comes back.
std::string base(const std::string& code) { return code.substr(0, code.find('-')); }

}  // namespace

// Does nothing before load() has set the console. After 20 faults, one closing line is written and
// the rest are only counted.
void Texts::complain(const std::string& line) const {
    if (!console_) return;
    if (++complaints_ <= kMaxErrors)
        console_->error("texts: " + line);
    else if (complaints_ == kMaxErrors + 1)
        console_->error("texts: more faults left unsaid");
}

// Gives a set, so a translation may reorder or repeat its placeholders. A brace that is never
// closed ends the search.
std::set<std::string> Texts::placeholders(std::string_view text) {
    std::set<std::string> out;
    for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const size_t end = text.find('}', at);
        if (end == std::string_view::npos) break;
        out.emplace(text.substr(at + 1, end - at - 1));
    }
    return out;
}

// The English table is null while English itself is parsed, which skips the checks against it. A
// faulty line is left out without stopping the others.
void Texts::parse(const std::string& file, const std::string& text, Table& into, const Table* english) {
    if (text.size() > kMaxFileBytes) {
        complain(file + ": " + std::to_string(text.size()) + " bytes, more than a text file may have; left out");
        return;
    }
    std::string_view rest = text;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // a byte-order mark some editors write
    // The count goes up in the loop header, so blank lines, notes and rejected lines are counted
    // and the reported number fits the file.
    for (int lineNo = 1; !rest.empty(); ++lineNo) {
        const size_t nl = rest.find('\n');
        std::string_view line = trim(rest.substr(0, nl));
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = file + ":" + std::to_string(lineNo) + ": ";
        const size_t eq = line.find('=');
        // A line without = gets an empty key here and is rejected below. Only the first = splits,
        // so a text may contain more of them.
        const std::string_view key = trim(line.substr(0, eq == std::string_view::npos ? 0 : eq));
        if (eq == std::string_view::npos || key.empty() || !std::all_of(key.begin(), key.end(), keyChar)) {
            complain(where + "not a line of the form key = text: " + quoted(line, 60));
            continue;
        }
        // Trimmed before the escapes are read, so a line break written as an escape at the end of
        // a text survives.
        const std::string_view raw = trim(line.substr(eq + 1));
        if (!validUtf8(raw)) {
            complain(where + "the text of " + std::string(key) + " is not UTF-8");
            continue;
        }
        std::string value;
        for (size_t i = 0; i < raw.size(); ++i) {
            // Two backslashes followed by n give one backslash and the letter n, not a line break,
            // because ++i steps over the whole pair. A backslash before anything else stays as it
            // is.
            if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == '\\')) {
                value += raw[++i] == 'n' ? '\n' : '\\';
            } else {
                value += raw[i];
            }
        }
        if (into.count(key)) {
            complain(where + std::string(key) + " is given twice; the first stands");
            continue;
        }
        if (english) {
            auto it = english->find(key);
            if (it == english->end()) {
                complain(where + std::string(key) + " is no key of English; left out");
                continue;
            }
            // A mismatch would leave a value out or a brace on show, so the line is dropped and
            // get() finds the English text.
            if (placeholders(value) != placeholders(it->second)) {
                complain(where + std::string(key) + " has other {placeholders} than English; English stands in");
                continue;
            }
        }
        into.emplace(std::string(key), std::move(value));
    }
}

void Texts::loadText(const std::string& language, const std::string& english, const std::string& own, Console& console) {
    load(language,
         [&](const std::string& file, std::string& out) {
             // The file name serves only to tell the two texts apart and to label faults. For
             // English, load() never asks for the second text.
             out = file == fileOf(kEnglish) ? english : own;
             return true;
         },
         console);
}

std::string Texts::get(std::string_view key,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> args) const {
    const std::string* text = nullptr;
    // With English chosen this table is empty, so each lookup goes on to the English one without a
    // complaint.
    if (auto it = own_.find(key); it != own_.end()) {
        text = &it->second;
    } else if (auto en = english_.find(key); en != english_.end()) {
        text = &en->second;
        if (language_ != kEnglish && told_.insert(std::string(key)).second)
            complain(language_ + " has no " + std::string(key) + "; English stands in");
    } else {
        if (told_.insert(std::string(key)).second) complain("no text has the key " + std::string(key));
        return std::string(key);
    }
    if (args.size() == 0) return *text;
    std::string out;
    out.reserve(text->size());
    // One pass over the text: a value put in is not searched again, so a player named "{name}"
    // appears just so. A placeholder without an argument is copied with its braces.
    for (size_t i = 0; i < text->size(); ++i) {
        if ((*text)[i] == '{') {
            const size_t end = text->find('}', i);
            if (end != std::string::npos) {
                const std::string_view name = std::string_view(*text).substr(i + 1, end - i - 1);
                auto arg = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
                if (arg != args.end()) {
                    out += arg->second;
                    // Leaves i on the closing brace, which the loop's own step then passes.
                    i = end;
                    continue;
                }
            }
        }
        out += (*text)[i];
    }
    return out;
}

std::string Texts::ownName(const std::string& fileText) {
    // Its faults are told when the language is chosen, not as its name is listed.
    Console quiet;
    Texts t;
    // Loaded as English, the file has no other table to be checked against.
    t.loadText(kEnglish, fileText, "", quiet);
    // has() is asked first because get() would return the key itself as the name.
    return t.has("language.name") ? t.get("language.name") : std::string();
}

bool Texts::has(std::string_view key) const { return own_.count(key) || english_.count(key); }

std::vector<std::string> Texts::missing() const {
    std::vector<std::string> out;
    // The own table is empty for English, so without this every key would count as missing.
    if (language_ == kEnglish) return out;
    for (const auto& [key, text] : english_)
        if (!own_.count(key)) out.push_back(key);
    return out;
}

std::vector<std::string> Texts::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, text] : english_) out.push_back(key);
    return out;
}

bool Texts::matches(const std::string& wanted, const std::string& shipped) {
    const std::string w = lowerCode(wanted), s = lowerCode(shipped);
    // Regions of one language match each other: "pt-PT" matches "pt-BR". An empty wanted code
    // matches nothing.
    return !w.empty() && (w == s || base(w) == base(s));
}

std::string Texts::choose(const std::vector<std::string>& preferred, const std::vector<std::string>& shipped) {
    // The order of preference outranks an exact match: with "pt-PT" then "de" preferred, and
    // "pt-BR" and "de" shipped, the result is "pt-BR". The code is returned as the shipped list
    // spells it, so it can name a file.
    for (const std::string& wanted : preferred) {
        const std::string w = lowerCode(wanted);
        if (w.empty()) continue;
        for (const std::string& s : shipped)
            if (lowerCode(s) == w) return s;
        for (const std::string& s : shipped)
            if (base(lowerCode(s)) == base(w)) return s;
    }
    return kEnglish;
}

}  // namespace kal
