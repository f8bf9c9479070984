#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Platform.h"

namespace kal {
class Engine;
}

namespace kal::ui {

// What a theme's record says: everything but the pictures, which come from the
// theme's folder.
struct ThemeRecord {
    std::string name;  // "theme_1" ... "theme_5"; its folder is "themes/<name>/"
    std::string font;  // "Georgia" or "Gill Sans"
    Color widgetText, buttonText, textFieldText, bubbleText;
    Color lightEdge;
    Color darkEdge{0, 0, 0, 1};
    Color switchOn;
    Color tickOutline, tickFill;

    int frameSize = 40;
    int framesPerRow = 12;
    int iconSize = 32;
    int iconsPerRow = 8;
    float defaultFontSize = 16;
    float disabledAlpha = 0.5f;
    float buttonIconSize = 26;
    float textMargin = 4;
    float textFieldMargin = 12;
    float textOffsetY = 0;
    std::string cursor = "_";
};

// The five records the game ships, in loading order.
const std::vector<ThemeRecord>& builtinThemes();
// The picture files of every shipped theme, in the order they load.
std::vector<std::string> builtinThemePictures();

// Sound slots of the interface sounds, which every theme shares.
enum SoundSlot { kSoundButton = 1, kSoundRelease = 2, kSoundTick = 3, kSoundType = 4, kSoundSwitch = 5 };

// Frame numbers of the widget sheet, the same in every theme.
namespace frames {
constexpr int kButton = 10, kButtonPressed = 22;       // left cap; middle and right cap follow
constexpr int kTextField = 40;                         // left cap; middle and right cap follow
constexpr int kRadioOff = 43, kRadioOn = 44;
constexpr int kSliderKnob = 45, kSliderTrack = 46;     // track: left cap; middle and right cap follow
constexpr int kSwitchTrack = 55, kSwitchKnob = 57;     // track: left half; right half follows
constexpr int kBubble = 58;                            // left cap; middle and right cap follow
}  // namespace frames

// A loaded theme: the record plus its sheets and the paths of the sounds. A sheet
// that failed to load leaves an empty texture, which draws as a plain box.
struct Theme {
    ThemeRecord record;
    Texture widgets, icons, mask;
    std::array<std::string, 6> sounds;  // [1] to [5]
    bool loaded = false;

    std::string folder() const { return "themes/" + record.name + "/"; }
    // Source rectangle of widget-sheet frame n (from 1) and icon n (from 1).
    SourceRect frame(int n) const;
    SourceRect icon(int n) const;
    // The TrueType file that stands in for the record's font.
    std::string fontFile() const;

    // Reads the theme's sheets and sounds from its folder; each missing or undersized
    // file writes one console error naming it.
    void load(Engine& engine);
};

// The font files standing in for the font names the themes use.
std::string fontFileFor(const std::string& fontName);

}  // namespace kal::ui
