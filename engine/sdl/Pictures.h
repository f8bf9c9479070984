#pragma once
#include <SDL.h>

#include <deque>
#include <vector>

#include "engine/sdl/Batch.h"
#include "engine/sdl/Raster.h"

namespace kal::sdldraw {

// The pictures the painter keeps of parts of a frame that stood still, each drawn as one
// copy while the quads it was made of come again exactly (`same`), and made again once
// they have changed and then held still for a few frames. `made()` counts the makings.

// The quads over an opaque start that repeat the last frames, as one opaque picture.
class StillPicture {
public:
    explicit StillPicture(Raster& raster) : r_(raster) {}
    // Keeps the picture of the run of quads from `start` that stood still over the last
    // frames; returns where the rest begins (`start` when there is no picture).
    size_t keep(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& inside);
    // Copies a part of the kept picture.
    void copy(const SDL_Rect& r);
    // Both: keeps it and copies what of it lies inside.
    size_t draw(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& inside);
    // Forgets what it holds (the layout or a texture changed); the texture stays for reuse.
    void drop();
    void release();
    int made() const { return made_; }

private:
    Raster& r_;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
    std::vector<Quad> shown_;  // what the picture holds
    size_t count_ = 0;
    std::vector<Quad> last_;  // the last frame, from its opaque start
    size_t lastMatch_ = 0;
    int steady_ = 0;
    int made_ = 0;
};

// Closed curtains at rest, over what was behind them as they came to rest: one opaque
// picture, what moves behind them standing still until they move.
class CurtainPicture {
public:
    explicit CurtainPicture(Raster& raster) : r_(raster) {}
    // Curtains hung in a row after `from`: upright quads that together fill a rectangle of
    // the content, with something behind them. Sets their run [begin, end) and the rectangle.
    static bool run(const std::vector<Quad>& frame, size_t from, size_t to, const SDL_Rect& inside, size_t& begin,
                    size_t& end, SDL_Rect& rect);
    // Keeps the picture inside their rectangle; false while they move. `behind` is where
    // what the still picture (if any) leaves begins.
    bool keep(const std::vector<Quad>& frame, size_t start, size_t behind, StillPicture* still, size_t begin,
              size_t end, const SDL_Rect& rect, const SDL_Rect& inside);
    // What lies behind the curtains, drawn only around them, within the content.
    void drawAround(const std::vector<Quad>& frame, size_t behind, StillPicture* still, size_t begin,
                    const SDL_Rect& rect, const SDL_Rect& inside, Batch& batch);
    // The kept picture's copy over the curtains' rectangle.
    void draw(const SDL_Rect& rect);
    void drop();
    void release();
    int made() const { return made_; }

private:
    Raster& r_;
    std::vector<Quad> shown_, last_;  // what the picture holds, and the last frame's curtains
    int steady_ = 0;
    bool valid_ = false;
    SDL_Rect rect_{0, 0, 0, 0};
    SDL_Texture* picture_ = nullptr;
    int w_ = 0, h_ = 0;
    int made_ = 0;
};

// Two still veils in a row (translucent pictures without a transparent pixel, each over
// the whole content) as one picture of both. Blending once instead of twice rounds
// differently, by a level at most.
class VeilPicture {
public:
    explicit VeilPicture(Raster& raster) : r_(raster) {}
    // Where a run of veils from `start` ends (`start` when there is none).
    static size_t run(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& content);
    // Draws the run from `start` as one picture; returns where the rest begins.
    size_t draw(const std::vector<Quad>& frame, size_t start, size_t to, const SDL_Rect& inside);
    void drop();
    void release();
    int made() const { return made_; }

private:
    bool compose(const std::vector<Quad>& frame, size_t start, size_t end, const SDL_Rect& inside);
    // How the renderer blends from a texture of that format at that alpha:
    // level[s * 256 + d] is colour s over d.
    const std::vector<uint8_t>* blendTable(int alpha, Uint32 format);

    Raster& r_;
    std::vector<Quad> shown_, last_;  // what the picture holds, and the last frame's run
    int steady_ = 0;
    SDL_Texture* target_ = nullptr;   // where each veil is drawn alone, to read it back
    SDL_Texture* picture_ = nullptr;  // the veils together: opaque, drawn at `alpha_`
    Uint8 alpha_ = 255;
    int w_ = 0, h_ = 0;
    bool failed_ = false;         // the renderer cannot: tried again after a change of layout
    std::vector<uint32_t> read_;  // each veil's colours, then the picture's
    struct Blend {
        int alpha;
        Uint32 format;
        std::vector<uint8_t> level;
    };
    std::deque<Blend> blends_;
    int made_ = 0;
};

}  // namespace kal::sdldraw
