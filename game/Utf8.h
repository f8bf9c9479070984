#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kal {

// Text is UTF-8 from file to glyph. A byte that starts no valid character (a stray
// continuation byte, an overlong or cut-short sequence, a surrogate) reads as U+FFFD,
// so a broken file shows a replacement mark where it is broken and nothing else moves.
inline constexpr char32_t kReplacement = 0xFFFD;
std::u32string decodeUtf8(std::string_view bytes);
std::string encodeUtf8(std::u32string_view chars);
void appendUtf8(std::string& out, char32_t c);
// How many characters a text holds, not bytes.
size_t utf8Length(std::string_view bytes);
bool validUtf8(std::string_view bytes);

// Upper case as the language writes it ("tr": i to İ and ı to I; "de": ß to SS), for
// Latin-1, Latin Extended-A, Greek and Cyrillic; other characters stay as they are.
std::string upperCase(std::string_view text, std::string_view language);
char32_t upperChar(char32_t c, std::string_view language);

}  // namespace kal
