#include "engine/ui/Theme.h"

#include <algorithm>

#include "engine/Engine.h"

namespace kal::ui {

namespace {
const char* kSheetFiles[3] = {"gfx_widgets.png", "gfx_icons.png", "gfx_mask.png"};
const char* kSoundFiles[6] = {"", "snd_button.mp3", "snd_release.mp3", "snd_slidertick.mp3", "snd_type.mp3",
                              "snd_switch.mp3"};

SourceRect cell(int n, int size, int perRow) {
    int i = std::max(0, n - 1);
    return {(i % perRow) * size, (i / perRow) * size, size, size};
}
}  // namespace

std::vector<std::string> builtinThemePictures() {
    std::vector<std::string> out;
    for (const auto& record : builtinThemes()) {
        Theme t;
        t.record = record;
        for (const char* file : kSheetFiles) out.push_back(t.folder() + file);
    }
    return out;
}

std::string fontFileFor(const std::string& fontName) {
    if (fontName == "Gill Sans") return "fonts/GilliusADF-Regular.otf";
    return "fonts/NotoSerif-Regular.ttf";  // "Georgia", and whatever else a record might name
}

SourceRect Theme::frame(int n) const { return cell(n, record.frameSize, record.framesPerRow); }
SourceRect Theme::icon(int n) const { return cell(n, record.iconSize, record.iconsPerRow); }
std::string Theme::fontFile() const { return fontFileFor(record.font); }

void Theme::load(Engine& engine) {
    const std::string dir = folder();
    auto sheet = [&](const char* file, int needW, int needH) {
        Texture t = engine.texture(dir + file);  // a missing file is reported by the engine
        if (t && (t.width < needW || t.height < needH)) {
            engine.console().error("theme \"" + record.name + "\": \"" + dir + file + "\" is " +
                                   std::to_string(t.width) + " by " + std::to_string(t.height) +
                                   ", too small for its frames; drawing plain boxes instead");
            return Texture{};
        }
        return t;
    };
    int rows = 144 / record.framesPerRow;
    widgets = sheet(kSheetFiles[0], record.framesPerRow * record.frameSize, rows * record.frameSize);
    icons = sheet(kSheetFiles[1], record.iconsPerRow * record.iconSize, record.iconsPerRow * record.iconSize);
    mask = sheet(kSheetFiles[2], 1, 1);
    // The interface sounds are one set for the whole game, whatever the look.
    for (int slot = 1; slot <= 5; ++slot) {
        sounds[slot] = kSoundFiles[slot];
        engine.loadSound(sounds[slot]);
    }
    std::string font;
    if (!engine.platform().readAssetText(fontFile(), font))
        engine.console().error("theme \"" + record.name + "\": cannot read its font \"" + fontFile() + "\"");
    loaded = true;
}

}  // namespace kal::ui
