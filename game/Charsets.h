#pragma once
#include <string>
#include <vector>

namespace kal {

class TextFacility;

// The characters every charset of the game draws, in frame order (UTF-8): today's
// first, then the capitals of Latin-1, Latin Extended-A, Greek and Cyrillic, the
// German capital sharp s, and the punctuation of other languages and of a phone's
// keyboard. Each charset's table names its characters itself, so a cut table (the
// browser's) simply draws fewer.
inline constexpr const char* kCharacterList =
    "0123456789AaBCDEFGHIJKLMNOoPQRSTUuVWXYZ'*@():,$.!-%+?;#/_"
    "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"
    "ĀĂĄĆĈĊČĎĐĒĔĖĘĚĜĞĠĢĤĦĨĪĬĮİĲĴĶĹĻĽĿŁŃŅŇŊŌŎŐŒŔŖŘŚŜŞŠŢŤŦŨŪŬŮŰŲŴŶŸŹŻŽ"
    "ΆΈΉΊΌΎΏΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΪΫ"
    "ЀЁЂЃЄЅІЇЈЉЊЋЌЍЎЏАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    "ẞ¡¿«»‘’“”–—…";

// Texels a point of the pictures made to stay sharp on a phone's screen: the charsets'
// images (their frame tables say so too) and the bottle.
inline constexpr int kSharpDensity = 3;

// FONT1 to FONT3, as the setup overlay, the default backdrop and the menu register
// them when they load. Registering again gives the same charsets.
void registerCharsets(TextFacility& text);
// All four, FONT4 at scale 0.8, as the table registers them.
void registerTableCharsets(TextFacility& text);
// All four read again from their files, the pictures loaded before let go: the browser
// writes fuller sheets over the first visit's once the other languages have arrived.
// Texts already shown find their letters in the new sheets as they next draw.
void reloadCharsets(TextFacility& text);
// The picture files of the four charsets.
std::vector<std::string> charsetPictures();

}  // namespace kal
