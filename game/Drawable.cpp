/*
 * Decides whether a language can be played by comparing what it would show with the glyphs the
 * bitmap charsets hold. undrawable reads the language's texts file and hands its content to
 * missingGlyphs, which runs the lettered texts and then the language's own deck files through one
 * shared check. An empty string means nothing stands in the way; otherwise the result is a reason
 * to show.
 */
#include "game/Drawable.h"

#include <set>
#include <utility>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/text/Charset.h"
#include "engine/text/Utf8.h"
#include "game/Decks.h"
#include "game/Game.h"
#include "game/Utf8.h"

namespace kal {

namespace {

// The texts drawn in bitmap lettering, each with its charset: a language whose lettering
// lacks a glyph one of them needs is not offered, rather than shown with holes.
constexpr std::pair<const char*, const char*> kLettered[] = {
    {"page.theme", "FONT1"},     {"page.party", "FONT1"},      {"page.players", "FONT1"},
    {"page.language", "FONT1"},  {"turn.title", "FONT1"},      {"table.pick_heading", "FONT1"},
    {"reveal.truth", "FONT1"},   {"reveal.dare", "FONT1"},     {"help.title", "FONT1"},
    {"about.title", "FONT1"},    {"own.title", "FONT1"},       {"player.default", "FONT1"},
    {"player.default", "FONT3"}, {"splash.tagline", "FONT3"},  {"splash.spin", "FONT2"},
    {"backdrop.slogan", "FONT2"},
};
}  // namespace

std::string missingGlyphs(Game& game, const std::string& code, const std::string& fileText) {
    Texts words;
    Console quiet;
    std::string english;
    game.engine.platform().readAssetText(Texts::fileOf(Texts::kEnglish), english);
    words.loadText(code, english, fileText, quiet);
    // Keyed by character and charset, so a missing letter is told once per charset, beside the
    // first text that needs it, yet again for a second charset.
    std::set<std::pair<char32_t, std::string>> told;
    std::string out;
    auto check = [&](const std::string& what, const std::string& text, const char* charsetName) {
        const Charset* charset = game.text.charset(charsetName);
        if (!charset) return;
        for (size_t i = 0; i < text.size();) {
            if (text[i] == '{') {  // a placeholder or a tag is the game's to fill
                const size_t end = text.find('}', i);
                // With no closing brace the rest of the text is skipped, which also ends the loop.
                i = end == std::string::npos ? text.size() : end + 1;
                continue;
            }
            const char32_t c = nextUtf8(text, i);
            // The order matters: emplace runs last, so only characters without a glyph enter the
            // set.
            if (c == ' ' || charset->glyph(c) || !told.emplace(c, charsetName).second) continue;
            out += (out.empty() ? "" : ", ") + what + " needs " + encodeUtf8(std::u32string(1, c)) + " of " + charsetName;
        }
    };
    // Capitals are checked because a letter and its capital are different glyphs.
    for (auto [key, charsetName] : kLettered) check(key, upperCase(words.get(key), code), charsetName);
    // The prompts too: a deck the lettering cannot draw would lose them one by one.
    for (const DeckInfo& deck : kDeckInfo) {
        const std::string file = "decks/" + code + "/" + deck.file;
        std::string text;
        // A deck file that cannot be read is no fault here, since load falls back to the English
        // deck.
        if (!game.engine.platform().readAssetText(file, text)) continue;
        for (size_t from = 0; from < text.size();) {
            // A last line without a newline ends at the text's size: for "ab", nl is 2 and from
            // becomes 3, ending the loop.
            const size_t nl = std::min(text.find('\n', from), text.size());
            const std::string line = text.substr(from, nl - from);
            from = nl + 1;
            if (line.empty() || line[0] == '#') continue;
            // Punctuation is made plain first, as the deck reader does, so a curly quote is not
            // told as missing. End tags are still in the line, and check skips them by their
            // braces.
            check(file, shownPrompt(plainPunctuation(line), code), "FONT4");
        }
    }
    return out;
}

std::string undrawable(Game& game, const std::string& code) {
    std::string text;
    if (!game.engine.platform().readAssetText(Texts::fileOf(code), text)) return "its texts cannot be read";
    if (std::string missing = missingGlyphs(game, code, text); !missing.empty())
        return "its lettering lacks glyphs (" + missing + ")";
    return "";
}

}  // namespace kal
