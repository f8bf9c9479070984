#pragma once

namespace kal {

class Engine;

// Bitmap-font text: charsets and text objects with per-glyph effects.
class TextFacility {
public:
    explicit TextFacility(Engine& engine) : engine_(engine) {}

private:
    [[maybe_unused]] Engine& engine_;
};

}  // namespace kal
