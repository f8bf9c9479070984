#pragma once
#include <functional>
#include <memory>

#include "engine/Handle.h"

namespace kal {

using BackgroundId = Handle<struct BackgroundTag>;

// Work too slow for one frame (decoding a photo) done beside the game, one job at a time
// in the order given, so that two at once never hold twice the memory. A job's `done`
// runs on the game's own thread, from collect(), once its work has finished; a cancelled
// job's `done` never runs. Where there are no threads (a browser build without them), the
// work itself runs from collect() a couple of frames after it was asked for, so the page
// has drawn what it shows meanwhile before the game stops for it.
class Background {
public:
    explicit Background(bool threads);
    // False in a browser build without threads.
    static bool threadsHere();
    ~Background();  // waits for the work under way; what has not begun is dropped
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    BackgroundId run(std::function<void()> work, std::function<void()> done, Owner owner);
    void cancel(BackgroundId id);
    void cancelOwned(Owner owner);
    // Runs the `done` of every job whose work has finished. With `wait`, waits first for
    // every job asked for so far: the headless runner and the tests see a job finished by
    // the next frame, whatever the machine's speed.
    void collect(bool wait);
    bool busy() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace kal
