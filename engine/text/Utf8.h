#pragma once
#include <string>
#include <string_view>

namespace kal {

// Text is UTF-8 from file to glyph. A byte that starts no valid character (a stray
// continuation byte, an overlong or cut-short sequence, a surrogate) reads as U+FFFD,
// so a broken file shows a replacement mark where it is broken and nothing else moves.
inline constexpr char32_t kReplacement = 0xFFFD;
// The character at byte `i`, moving `i` past it; a broken sequence takes one byte and
// clears `ok`.
char32_t nextUtf8(std::string_view bytes, size_t& i, bool& ok);
char32_t nextUtf8(std::string_view bytes, size_t& i);
std::u32string decodeUtf8(std::string_view bytes);
std::string encodeUtf8(std::u32string_view chars);
void appendUtf8(std::string& out, char32_t c);
// How many characters a text holds, not bytes.
size_t utf8Length(std::string_view bytes);
bool validUtf8(std::string_view bytes);

}  // namespace kal
