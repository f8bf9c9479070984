#pragma once
#include <string>
#include <vector>

namespace kal {

class TextFacility;

// The one character list of every charset of the game, in frame order.
inline constexpr const char* kCharacterList = "0123456789AaBCDEFGHIJKLMNOoPQRSTUuVWXYZ'*@():,$.!-%+?;#/_";

// Texels a point of the pictures made to stay sharp on a phone's screen: the charsets'
// images (their frame tables say so too) and the bottle.
inline constexpr int kSharpDensity = 3;

// FONT1 to FONT3, as the setup overlay, the default backdrop and the menu register
// them when they load. Registering again gives the same charsets.
void registerCharsets(TextFacility& text);
// All four, FONT4 at scale 0.8, as the table registers them.
void registerTableCharsets(TextFacility& text);
// The picture files of the four charsets.
std::vector<std::string> charsetPictures();

}  // namespace kal
