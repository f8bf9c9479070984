#include "backdrops/Backdrops.h"

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Charsets.h"
#include "game/Game.h"

namespace kal {

void Backdrop::registerScene(const std::string& name) {
    SceneHandlers h;
    h.load = [this] { registerCharsets(game_.text); };
    h.create = [this](Group& view) { piece.build(view); };
    h.enter = [this](Group&) { piece.startMotion(); };
    game_.engine.scenes().add(name, std::move(h), this);
}

std::string backdropScene(int number) {
    // Appended rather than "s" + ...: GCC 12 warns about a false overlap in that form.
    std::string name = "s";
    name += std::to_string(number);
    return name;
}

void StillBackdrop::registerScene() {
    SceneHandlers h;
    h.create = [this](Group& view) { build(view); };
    game_.engine.scenes().add(backdropScene(number_), std::move(h), this);
}

void StillBackdrop::build(Group& view) {
    Engine& e = game_.engine;
    auto place = [&](const char* file, float rotation, float scale) {
        auto img = e.newImage(file);
        img->setPosition(Game::ax, Game::ay);
        img->rotation = rotation;
        img->setScale(scale);
        view.insert(img);
        return img;
    };
    switch (number_) {
        case 2: place("tabe1.png", 90, 1); break;
        case 3:
            place("worldmp2.png", 90, 1);
            place("nsb1.png", 0, 0.8f);
            break;
        case 4: place("tabe1.png", 0, 1); break;
        // Drawn at a third of the screen's points: flat rays, which gain nothing from more pixels.
        case 5: place("stage5.png", 0, 3); break;
        default: break;
    }
}

}  // namespace kal
