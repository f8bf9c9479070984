#pragma once
#include <SDL.h>

#include <vector>

#include "engine/sdl/Batch.h"
#include "engine/sdl/DrawPath.h"
#include "engine/sdl/Pictures.h"
#include "engine/sdl/QuadGeometry.h"
#include "engine/sdl/Raster.h"

namespace kal::sdldraw {

using Path = DrawPath;

// Collects a frame's quads and draws them at the end, when it can see which of them show:
// what an opaque picture hides is skipped, what stood still comes from a kept picture
// (Pictures.h), the rest goes through the raster one quad at a time on the software
// renderer and in batches on a GPU.
class Painter {
public:
    // `output`: the pixel format drawn into, which decides how the renderer rounds a blend.
    void setRenderer(SDL_Renderer* r, SDL_Texture* white, bool software, Uint32 output);
    // Where a software renderer's own drawing lands: an offscreen surface, or the window's.
    void setSoftwareOutput(SDL_Surface* offscreen, SDL_Window* window) {
        raster_.out.offscreen = offscreen;
        raster_.out.window = window;
    }
    // The output in pixels and the content area's place in it.
    void setLayout(int outW, int outH, SDL_FRect content);
    // Makes the texture of a quad's `lazy` picture when the quad is first really drawn.
    using MakeTexture = SDL_Texture* (*)(void* context, int picture);
    void setTextureMaker(MakeTexture make, void* context) {
        make_ = make;
        makeContext_ = context;
    }
    void begin();
    void add(const Quad& q) { frame_.push_back(q); }
    // Draws what was added since the last flush.
    void flush(Path path = Path::Game);
    // Clears the output and draws the whole frame again (for comparing the paths).
    void redraw(Path path);
    const Stats& stats() const { return raster_.stats; }
    // Whether the frame added since `begin` repeats quad for quad the one last kept with
    // `keepShown` (on the screen still: a window need not draw or show it again).
    bool repeatsShown() const;
    // Keeps the frame as the one on the screen; `forgetShown` forgets it (the layout, a
    // texture or the window's pixels changed).
    void keepShown();
    void forgetShown() { shownValid_ = false; }
    // A texture is going away: its turned copies go with it.
    void forget(SDL_Texture* t);
    void releaseAll();
    const std::vector<Quad>& frame() const { return frame_; }
    // The kept pictures, to see when they are made.
    const StillPicture& still() const { return still_; }
    const CurtainPicture& curtains() const { return curtains_; }
    const VeilPicture& veils() const { return veils_; }
    const Raster& raster() const { return raster_; }

private:
    void drawRange(size_t from, size_t to, Path path);
    // The quad's texture, made now if it waited; false if there is none.
    bool resolve(Quad& q);
    // The last quad from which on an opaque picture covers the whole content, or `from`.
    size_t firstShown(size_t from, size_t to, bool* opaqueStart = nullptr) const;
    void prepareTurned(size_t from, size_t to, bool covers);
    void dropPictures();

    Raster raster_;
    Batch batch_{raster_};
    StillPicture still_{raster_};
    CurtainPicture curtains_{raster_};
    VeilPicture veils_{raster_};

    MakeTexture make_ = nullptr;
    void* makeContext_ = nullptr;
    SDL_FRect content_{0, 0, 0, 0};
    std::vector<Quad> frame_;
    size_t flushed_ = 0;
    std::vector<Quad> shown_;  // the frame on the screen, as it was added
    bool shownValid_ = false;
};

}  // namespace kal::sdldraw
