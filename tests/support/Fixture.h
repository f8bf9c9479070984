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

    // A plain box at x, y on the stage, or in `parent`: something to touch and to move.
    ObjectPtr box(float x, float y, float w, float h, Group* parent = nullptr);
};

}  // namespace kal::test
