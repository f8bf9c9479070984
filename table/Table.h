#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "backdrops/AnimatedBackdrop.h"
#include "engine/Display.h"
#include "engine/Handle.h"
#include "engine/text/BitmapText.h"
#include "table/Panel.h"

namespace kal {

class Game;
class Avatar;

// The bottle table scene "b1": a touch spins the bottle, the player it points at gets a
// dare, and "Next Turn" hands the turn on. The bottle, curtains and dare text live in the
// overlay's game layers, so they outlast the scene; the table's own view holds only its
// copy of the animated backdrop, whose bottom image takes the spin touch.
class Table {
public:
    static constexpr int kSurfaceId = 101;
    static constexpr long long kRevealMs = 800;
    static constexpr long long kReturnMs = 1000;
    static constexpr float kCurtainLeftRest = -80, kCurtainLeftShown = 80;
    static constexpr float kCurtainRightRest = 400, kCurtainRightShown = 240;
    static constexpr float kPanelRest = 150;

    explicit Table(Game& game);
    void registerScene();

    // Scene steps.
    void create(Group& view);
    void enter();
    void exit();

    // The spin surface's handler while it is armed.
    bool touch2(const TouchEvent& event);
    void arm();
    void disarm();
    bool armed() const;

    // The reveal, 4000 ms after a spin's release.
    void settt();
    // "Next Turn": sends the dare away and hands the turn on.
    void settd();
    void tdstart();
    void tddown();
    void tp2on();
    // The end of a turn: avatars back on the circle, the surface armed again.
    void downresett();

    void dumpInto(nlohmann::json& state) const;

    AnimatedBackdrop piece;
    // The in-game settings panel.
    Panel panel;
    std::shared_ptr<Image> faceb, mbk1, mbk2;
    std::shared_ptr<BitmapText> mtb1;

    std::optional<long long> startt;
    std::optional<float> ex, ey;
    std::optional<double> rotation1;
    int ppod = 1;
    std::optional<int> pped;
    std::optional<float> oldppodx, oldppody, oldppedx, oldppedy;
    // Entries 1 to 5 and 1 to 2; entry 0 is unused so the numbers read as the turn's.
    std::array<Handle, 6> tran{};
    std::array<Handle, 3> timerc{};

private:
    void spin(const TouchEvent& event);
    // The player who spins next: the last chosen one while that seat still exists.
    int nextSpinner() const;
    std::string turnTitle(int player) const;
    // The circle's avatar of player i, or none when there is no such seat.
    std::shared_ptr<Avatar> avatar(int i) const;
    // Whether the avatar still belongs to the circle (a rebuilt circle discards the old).
    bool onCircle(const std::shared_ptr<Avatar>& a) const;
    void lift(const std::shared_ptr<Avatar>& a);
    void putBack(const std::shared_ptr<Avatar>& a);
    void moveTo(const ObjectPtr& obj, std::optional<float> x, std::optional<float> y, long long ms, Easing easing,
                Handle* track = nullptr);

    Game& game_;
    bool created_ = false;
    // The touch whose press the armed surface took; a release of any other is not a spin.
    std::optional<int> pressTouch_;
    Handle spinTween_;
    // The two avatars of the turn in play, as they were when the bottle was spun.
    std::shared_ptr<Avatar> spinnerAvatar_, chosenAvatar_;
};

}  // namespace kal
