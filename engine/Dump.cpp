/*
 * Turns the running engine into JSON for reading or comparing. dumpEngine() gathers the clock,
 * scene, console and sounds, then hands the stage to dumpTree(), which calls itself for each
 * child; dumpText() makes the final string.
 */
#include "engine/Dump.h"

#include <cmath>

#include "engine/DisplayObject.h"
#include "engine/Engine.h"

namespace kal {

namespace {
// Round to 1/1000 of a point so dumps are stable and readable.
double tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }
}  // namespace

nlohmann::json dumpTree(const DisplayObject& obj) {
    nlohmann::json j;
    j["type"] = obj.typeName();
    j["name"] = obj.name;
    j["x"] = tidy(obj.x);
    j["y"] = tidy(obj.y);
    j["rotation"] = tidy(obj.rotation);
    j["xScale"] = tidy(obj.xScale);
    j["yScale"] = tidy(obj.yScale);
    j["alpha"] = tidy(obj.alpha);
    // Takes the ancestors into account, unlike "alpha" above: a child with alpha 1 in a hidden
    // group is not visible.
    j["visible"] = obj.effectiveAlpha() > 0;
    Rect b = obj.screenBounds();
    if (b.empty())
        j["bounds"] = nullptr;
    else
        j["bounds"] = {tidy(b.left), tidy(b.top), tidy(b.right), tidy(b.bottom)};
    // Runs after the common keys are set, so a type adds its own beside them and would replace one
    // of the same name.
    obj.dumpExtra(j);
    // Leaves get an empty array, so a reader finds "children" on every object.
    auto children = nlohmann::json::array();
    if (auto* kids = obj.childList())
        for (const auto& c : *kids) children.push_back(dumpTree(*c));
    j["children"] = std::move(children);
    return j;
}

nlohmann::json dumpEngine(Engine& engine) {
    nlohmann::json j;
    j["time_ms"] = engine.now();
    j["scene"] = engine.scenes().current();
    const Console& console = engine.console();
    j["console"] = console.lines();
    j["console_total"] = console.total();
    j["errors"] = console.errors();
    j["errors_total"] = console.errorTotal();
    auto sounds = nlohmann::json::array();
    for (const auto& s : engine.soundLog()) sounds.push_back({{"t", s.t}, {"file", s.file}});
    j["sounds"] = std::move(sounds);
    j["sounds_total"] = engine.soundTotal();
    j["stage"] = dumpTree(engine.stage());
    return j;
}

std::string dumpText(const nlohmann::json& dump) {
    // The false leaves valid non-ASCII letters as they are instead of escaping them.
    return dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace kal
