#pragma once
#include <nlohmann/json_fwd.hpp>

namespace kal {

class Game;

// The bottle table scene "b1".
class Table {
public:
    explicit Table(Game& game) : game_(game) {}
    void registerScene();
    // "Next Turn": sends the dare away and hands the turn on.
    void settd() {}
    void dumpInto(nlohmann::json& state) const;

private:
    Game& game_;
};

}  // namespace kal
