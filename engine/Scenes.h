#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayFwd.h"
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
    // Runs the old scene's exit and the new one's create (first time) and enter; a change
    // asked for from inside those handlers follows straight after. One asked for while
    // the engine holds the scenes (a touch, a timer, a tween's end or a frame being
    // handled) waits until that is done, so the code that asked runs to its end in the
    // scene it started in; from outside all of those it runs at once. `then` runs once the
    // change, and any its handlers asked for, are done.
    void change(const std::string& name, Transition kind, long long ms, std::function<void()> then = {});
    // Held for as long as it lives; the changes asked for meanwhile run as the last one ends.
    class Hold {
    public:
        explicit Hold(SceneManager& scenes) : scenes_(scenes) { ++scenes_.holds_; }
        ~Hold() {
            if (--scenes_.holds_ == 0) scenes_.applyQueued();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SceneManager& scenes_;
    };
    bool changePending() const { return !queue_.empty(); }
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
        std::function<void()> then;
    };
    void apply(const Request& r);
    void applyQueued();
    void settle();

    Engine& engine_;
    std::shared_ptr<Group> layer_;
    std::map<std::string, Scene> scenes_;
    std::string current_;
    std::vector<Request> queue_;
    bool changing_ = false;
    int holds_ = 0;
    std::vector<TweenId> transition_;
    std::shared_ptr<Group> outgoing_;
};

}  // namespace kal
