#pragma once
#include <memory>

#include "engine/Engine.h"
#include "engine/StubPlatform.h"

#ifndef KALOVRA_ASSETS_DIR
#define KALOVRA_ASSETS_DIR "assets"
#endif

namespace kal::test {

// A fresh engine on the stub platform, reading the real asset folder.
struct EngineFixture {
    StubPlatform platform{KALOVRA_ASSETS_DIR};
    Engine engine{platform, 7};

    std::shared_ptr<Box> box(float x, float y, float w, float h, Group* parent = nullptr) {
        auto b = std::make_shared<Box>(w, h, Color{});
        b->x = x;
        b->y = y;
        (parent ? *parent : engine.stage()).insert(b);
        return b;
    }
};

}  // namespace kal::test
