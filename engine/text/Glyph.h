#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/Display.h"

namespace kal {

// One drawn character of a text. It keeps the pose the layout gave it, so effects can
// move away from it and come back.
class Glyph : public Image {
public:
    const char* typeName() const override { return "glyph"; }
    void dumpExtra(nlohmann::json& j) const override;

    char32_t c = 0;
    SourceRect frame;  // in the charset's image as made; `source` is it at the drawn density
    int index = 0;  // 1-based among the text's drawn glyphs, line by line
    float restX = 0, restY = 0, restRotation = 0, restXScale = 1, restYScale = 1;
};

}  // namespace kal
