#include "engine/ui/Theme.h"

#include <algorithm>

#include "engine/Engine.h"

namespace kal::ui {

namespace {
const char* kSoundFiles[6] = {"", "snd_button.mp3", "snd_release.mp3", "snd_slidertick.mp3", "snd_type.mp3",
                              "snd_switch.mp3"};

SourceRect cell(int n, int size, int perRow) {
    int i = std::max(0, n - 1);
    return {(i % perRow) * size, (i / perRow) * size, size, size};
}
}  // namespace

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
    widgets = sheet("gfx_widgets.png", record.framesPerRow * record.frameSize, rows * record.frameSize);
    icons = sheet("gfx_icons.png", record.iconsPerRow * record.iconSize, record.iconsPerRow * record.iconSize);
    mask = sheet("gfx_mask.png", 1, 1);
    for (int slot = 1; slot <= 5; ++slot) {
        sounds[slot] = dir + kSoundFiles[slot];
        engine.loadSound(sounds[slot]);
    }
    std::string font;
    if (!engine.platform().readAssetText(fontFile(), font))
        engine.console().error("theme \"" + record.name + "\": cannot read its font \"" + fontFile() + "\"");
    loaded = true;
}

}  // namespace kal::ui
