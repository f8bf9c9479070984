#pragma once

namespace kal {

// How a frame's quads reach SDL.
enum class DrawPath {
    Game,      // only what shows: culled, clipped to the content, rectangles copied
    Unculled,  // every quad drawn the same way, but whole: what culling must not change
    Fan,       // every quad as a triangle fan, as drawing was first done
    Raw,       // every quad as two triangles, nothing culled: what plain SDL costs
};

struct DrawStats {
    int quads = 0;      // quads the display list asked for
    int drawn = 0;      // quads that reached SDL
    double pixels = 0;  // pixels written
    int veils = 0;      // translucent layers drawn together as one picture
    int curtains = 0;   // curtains drawn, with what they hide, from a picture made at rest
};

}  // namespace kal
