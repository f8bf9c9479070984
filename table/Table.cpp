#include "table/Table.h"

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "engine/Engine.h"

namespace kal {

void Table::registerScene() { game_.engine.scenes().add("b1", {}); }

void Table::dumpInto(nlohmann::json&) const {}

}  // namespace kal
