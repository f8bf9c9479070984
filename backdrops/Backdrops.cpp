#include "backdrops/Backdrops.h"

#include "app/Game.h"
#include "engine/Engine.h"

namespace kal {

void Backdrop::registerScene(const std::string& name) { game_.engine.scenes().add(name, {}); }

void StillBackdrop::registerScene() { game_.engine.scenes().add("s" + std::to_string(number_), {}); }

}  // namespace kal
