/*
 * Holds the fixed list of dare texts and makes the capital-letter copy that goes on show. The list
 * keeps its mixed case, since the conversion works on a copy.
 */
#include "table/DareDeck.h"

#include <cctype>

namespace kal {

// The views point at string literals, which live as long as the program, so an entry can be kept
// without copying. The size is part of the type here and in the header: change both when adding a
// dare, as one too many fails to compile and one too few leaves an empty view at the end.
const std::array<std::string_view, 26> daret = {
    // Twenty kisses, each for a player picked by seat.
    "Kiss the player on your left on the cheek.",
    "Kiss the player on your right on the cheek.",
    "Give the third player to your left a kiss on the lips!",
    "Give the third player to your right a gentle kiss on the hand.",
    "Kiss the player three seats to the left of the spinner.",
    "Kiss the player three seats to the right of the spinner on the nose, then take a photo of it!",
    "Count three seats left from the player across from you and kiss that player.",
    "Count three seats right from the player across from you and kiss that player.",
    "Kiss the first player of the opposite sex on your left.",
    "Kiss the first player of the opposite sex on your right.",
    "Kiss the third player of the opposite sex on your left.",
    "Kiss the third player of the opposite sex on your right.",
    "Kiss the player sitting directly across from you.",
    "Give the spinner a big kiss on the cheek!",
    "French kiss the player on your left for five seconds.",
    "French kiss the player across from you. Tongues allowed!",
    "Give the player on your right an Eskimo kiss: rub noses!",
    "Rub noses with the spinner for a sweet Eskimo kiss.",
    "Eskimo kiss the third player to your left, nose to nose.",
    " Kiss the spinner on the forehead, slowly and sweetly.",
    // Six small tasks.
    "Kiss every girl at the table, then name the best and the worst breath.",
    "Kiss every guy at the table, then name the best and the worst breath.",
    "Eat a small bite of food off another player's tongue. No hands!",
    "Act out the sound of a badly dubbed movie kissing scene.",
    "Kiss the player of your choice for a full ten seconds.",
    "Take off your socks and kiss your own bare feet!",
};

std::string shownDare(std::string_view dare) {
    std::string out(dare);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char above 127 can become. It works byte by byte, so the length
    // never changes.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace kal
