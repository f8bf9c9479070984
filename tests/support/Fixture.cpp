/*
 * Builds a box, places it on the stage unless a parent is given, and returns a pointer the test
 * can keep.
 */
#include "support/Fixture.h"

#include "engine/Display.h"

namespace kal::test {

ObjectPtr EngineFixture::box(float x, float y, float w, float h, Group* parent) {
    auto b = std::make_shared<Box>(w, h, Color{});
    b->x = x;
    b->y = y;
    (parent ? *parent : engine.stage()).insert(b);
    return b;
}

}  // namespace kal::test
