#pragma once
#include <nlohmann/json.hpp>

#include "engine/Display.h"

namespace kal {

class Engine;

// The display tree from `obj` down, as the headless runner's dumps show it.
nlohmann::json dumpTree(const DisplayObject& obj);
// time_ms, scene, console, sounds and stage; the game adds its own "state".
nlohmann::json dumpEngine(Engine& engine);

}  // namespace kal
