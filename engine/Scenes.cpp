/*
 * Keeps named scenes and switches between them. A change is first queued; applyQueued drains the
 * queue once no Hold is alive and no other change is under way. For each request apply ends the
 * running transition, lets the old scene exit, and then loads and creates the new one if needed
 * and enters it. The transitions are tweens on the two views, with their ids kept in transition_
 * so that settle can cancel them before the next change.
 */
#include "engine/Scenes.h"

#include "engine/DisplayObject.h"
#include "engine/Engine.h"

namespace kal {

SceneManager::SceneManager(Engine& engine) : engine_(engine), layer_(std::make_shared<Group>()) {
    layer_->name = "scenes";
}

void SceneManager::add(const std::string& name, SceneHandlers handlers, Owner owner) {
    // Adding a name again replaces its handlers and owner but keeps the view and the loaded and
    // created flags, so a scene already created does not run the new create handler.
    Scene& s = scenes_[name];
    s.handlers = std::move(handlers);
    s.owner = owner;
    if (!s.view) {
        s.view = std::make_shared<Group>();
        s.view->name = "scene:" + name;
        s.view->isVisible = false;
    }
}

std::shared_ptr<Group> SceneManager::view(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.view;
}

void SceneManager::change(const std::string& name, Transition kind, long long ms, std::function<void()> then) {
    if (!scenes_.count(name)) {
        engine_.console().error("no scene named \"" + name + "\"");
        return;
    }
    queue_.push_back({name, kind, ms, std::move(then)});
    if (holds_ == 0) applyQueued();
}

void SceneManager::applyQueued() {
    if (changing_) return;  // asked for from a scene's handler: runs once that handler is done
    changing_ = true;
    std::vector<std::function<void()>> thens;
    while (!queue_.empty()) {
        // Moved out of the queue before it is applied, since a handler may call change and grow
        // the vector.
        Request r = std::move(queue_.front());
        queue_.erase(queue_.begin());
        apply(r);
        if (r.then) thens.push_back(std::move(r.then));
    }
    // Cleared before the callbacks run, so a change asked for by one of them is applied at once
    // when nothing holds the scenes. The callbacks sit in a local list, which such a nested call
    // cannot disturb.
    changing_ = false;
    for (auto& then : thens) then();
}

// Finishes a running transition at once, so a new change starts from rest.
void SceneManager::settle() {
    for (TweenId h : transition_) engine_.cancelTween(h);
    transition_.clear();
    for (auto& [n, s] : scenes_) {
        if (n == current_) continue;
        s.view->isVisible = false;
    }
    // All views go back to full size, opacity and origin, wherever a cancelled tween had left
    // them.
    for (auto& [n, s] : scenes_) {
        Group& v = *s.view;
        v.alpha = 1;
        v.xScale = v.yScale = 1;
        v.x = v.y = 0;
    }
}

void SceneManager::apply(const Request& r) {
    settle();
    Scene& next = scenes_[r.name];
    std::shared_ptr<Group> old;
    // Changing to the scene already shown leaves `old` empty: nothing exits and no transition
    // runs, but enter is called again.
    if (!current_.empty() && current_ != r.name) {
        Scene& prev = scenes_[current_];
        old = prev.view;
        // A scene on its way out is only a picture: no finger reaches it any more.
        old->takesTouches = false;
        engine_.cancelOwned(prev.owner);
        if (prev.handlers.exit) prev.handlers.exit(*prev.view);
    }
    current_ = r.name;
    Group& view = *next.view;
    layer_->insert(next.view);  // the incoming view draws above the outgoing one
    view.isVisible = true;
    view.takesTouches = true;
    if (!next.loaded) {
        next.loaded = true;
        if (next.handlers.load) next.handlers.load();
    }
    if (!next.created) {
        next.created = true;
        if (next.handlers.create) next.handlers.create(view);
    }

    if (r.ms > 0 && old && old != next.view) {
        const float cx = Engine::kWidth / 2.f, cy = Engine::kHeight / 2.f;
        view.alpha = 0;
        TweenTo in;
        in.time = r.ms;
        in.alpha = 1;
        if (r.kind == Transition::Zoom) {
            const float s0 = 0.3f;
            view.xScale = view.yScale = s0;
            // Keeps the middle of the screen in place while the view is small: at scale 0.3 the
            // point cx lands at 0.7 * cx + 0.3 * cx, which is cx again.
            view.x = cx * (1 - s0);
            view.y = cy * (1 - s0);
            in.xScale = in.yScale = 1;
            in.x = in.y = 0;
            in.easing = Easing::OutQuad;
        }
        transition_.push_back(engine_.tween(next.view, in, this));
        TweenTo out;
        out.time = r.ms;
        out.alpha = 0;
        std::weak_ptr<Group> weakOld = old;
        out.onComplete = [this, weakOld] {
            // The view may be gone by now, or be the current one again; in both cases it must not
            // be hidden.
            if (auto o = weakOld.lock(); o && o != this->view(current_)) {
                o->isVisible = false;
                o->alpha = 1;
            }
        };
        transition_.push_back(engine_.tween(old, out, this));
    } else if (old && old != next.view) {
        old->isVisible = false;
    }

    if (next.handlers.enter) next.handlers.enter(view);
}

}  // namespace kal
