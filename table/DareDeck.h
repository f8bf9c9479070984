#pragma once
#include <array>
#include <string>
#include <string_view>

namespace kal {

// The 26 dares, read aloud by the chosen player. Seats are counted around the circle
// from the reader, from the spinner, or from the player across the table.
extern const std::array<std::string_view, 26> daret;

// A dare as it is shown: in capitals.
std::string shownDare(std::string_view dare);

}  // namespace kal
