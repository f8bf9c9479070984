#pragma once
#include <nlohmann/json.hpp>

#include "engine/DisplayFwd.h"

namespace kal {

class Engine;

// The display tree from `obj` down, as the headless runner's dumps show it.
nlohmann::json dumpTree(const DisplayObject& obj);
// time_ms, scene, the latest console lines and the first errors, the latest sounds
// (each with how many there were in all) and the stage; the game adds its own "state".
nlohmann::json dumpEngine(Engine& engine);

// A dump as the file holds it: indented JSON, and always valid UTF-8. A text read from
// a file may hold bytes that are not UTF-8; they are written as U+FFFD (the loader that
// read them has said where) instead of stopping the run.
std::string dumpText(const nlohmann::json& dump);

}  // namespace kal
