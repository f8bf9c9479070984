#include "menu/Menu.h"

#include "app/Game.h"
#include "engine/Engine.h"

namespace kal {

void Splash::registerScene() { game_.engine.scenes().add("loading", {}); }

void Menu::registerScene() { game_.engine.scenes().add("menu", {}); }

}  // namespace kal
