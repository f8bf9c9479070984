#pragma once
#include <string>
#include <string_view>

#include "engine/text/Utf8.h"

namespace kal {

// Upper case as the language writes it ("tr": i to İ and ı to I; "de": ß to SS), for
// Latin-1, Latin Extended-A, Greek and Cyrillic; other characters stay as they are.
std::string upperCase(std::string_view text, std::string_view language);
char32_t upperChar(char32_t c, std::string_view language);

}  // namespace kal
