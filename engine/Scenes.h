#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Handle.h"

namespace kal {

class Engine;

enum class Transition { Fade, Zoom };

struct SceneHandlers {
    std::function<void()> load;  // the scene's module loading, before its first create
    std::function<void(Group& view)> create;
    std::function<void(Group& view)> enter;
    std::function<void(Group& view)> exit;
    std::function<void(Group& view)> destroy;
};

// Named scenes, each with a view group in the scene layer (the stage's first child).
// Transitions act on the views only: objects placed on the stage are never touched.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    // Leaving the scene cancels every timer and tween of its owner, before its exit
    // handler runs, so a module that forgets one leaks no callback into the next screen.
    void add(const std::string& name, SceneHandlers handlers, Owner owner);
    // Runs the old scene's exit and the new one's create (first time) and enter at once;
    // a change asked for from inside those handlers follows straight after.
    void change(const std::string& name, Transition kind, long long ms);
    const std::string& current() const { return current_; }
    std::shared_ptr<Group> view(const std::string& name) const;
    std::shared_ptr<Group> layer() const { return layer_; }
    bool has(const std::string& name) const { return scenes_.count(name) > 0; }

private:
    struct Scene {
        SceneHandlers handlers;
        Owner owner = Owner::none();
        std::shared_ptr<Group> view;
        bool loaded = false;
        bool created = false;
    };
    struct Request {
        std::string name;
        Transition kind;
        long long ms;
    };
    void apply(const Request& r);
    void settle();

    Engine& engine_;
    std::shared_ptr<Group> layer_;
    std::map<std::string, Scene> scenes_;
    std::string current_;
    std::vector<Request> queue_;
    bool changing_ = false;
    std::vector<TweenId> transition_;
    std::shared_ptr<Group> outgoing_;
};

}  // namespace kal
