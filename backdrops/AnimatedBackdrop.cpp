#include "backdrops/AnimatedBackdrop.h"

#include <cmath>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TextStyles.h"

namespace kal {

AnimatedBackdrop::~AnimatedBackdrop() {
    if (motion_) game_.engine.removeFrameListener(motion_);
}

namespace {
ObjectPtr slogan(Game& game, Group& view, const char* name, float x, float y, float sx, float sy, float rotation,
                 float alpha, int window, float speed) {
    // The space after it keeps the repeats apart as the line runs round.
    auto text = makeSlogan(game.text, game.words.get("backdrop.slogan") + " ", x, y, window, speed);
    text->name = name;
    text->xScale = sx;
    text->yScale = sy;
    text->rotation = rotation;
    text->alpha = alpha;
    view.insert(text);
    return text;
}
}  // namespace

void AnimatedBackdrop::build(Group& view) {
    Engine& e = game_.engine;
    mapback = e.newImage("bk01.png", Engine::kWidth, Engine::kHeight);
    mapback->name = "mapback";
    mapback->setPosition(Game::ax, Game::ay);
    view.insert(mapback);

    BG1 = e.newImage("background2.png");
    BG1->name = "BG1";
    BG1->anchorX = BG1->anchorY = 0;
    view.insert(BG1);

    // Same corner as BG1, but turned and scaled about its own centre.
    BG2 = e.newImage("background2.png");
    BG2->name = "BG2";
    BG2->setPosition(BG2->width / 2, BG2->height / 2);
    BG2->setScale(1.25f);
    BG2->alpha = 0.4f;
    view.insert(BG2);

    MyTextBig1 = slogan(game_, view, "MyTextBig1", 80, 240, 4, 4, -45, 0.5f, 5, 2);
    MyText1 = slogan(game_, view, "MyText1", 0, 240, 1, 1, 0, 1, 15, 5);
    MyText2 = slogan(game_, view, "MyText2", 0, 288, 1, -1, 0, 0.3f, 15, 5);
    MyTextBig2 = slogan(game_, view, "MyTextBig2", 80, 480, 2, 2, -90, 1, 7, 2.5f);

    // The cover lies on the stage, above everything made before it, for the whole run.
    BC = e.newImage("lbcov.png");
    BC->name = "BC";
    BC->setPosition(Game::ax, Game::ay);
    BC->rotation = 90;
    BC->cover = true;
    e.stage().insert(BC);
    pose(e.now());
}

void AnimatedBackdrop::startMotion() {
    if (motion_ || !built()) return;
    motion_ = game_.engine.onFrame([this](long long t) { pose(t); });
}

void AnimatedBackdrop::pose(long long t) {
    const double ms = static_cast<double>(t);
    BG2->rotation = static_cast<float>(12 * std::sin(ms / 1000));
    const float bounce = static_cast<float>(144 * std::fabs(std::sin(ms / 700)));
    MyText1->y = 240 - bounce;
    MyText2->y = 288 + bounce;
    MyTextBig1->yScale = static_cast<float>(4 * std::sin(ms / 1000));
}

}  // namespace kal
