#pragma once
#include <SDL.h>

#include <map>
#include <tuple>
#include <vector>

#include "engine/sdl/DrawPath.h"
#include "engine/sdl/QuadGeometry.h"
#include "engine/sdl/TurnedQuad.h"

namespace kal::sdldraw {

using Stats = DrawStats;

// What a frame is drawn into.
struct Output {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* white = nullptr;  // one white texel: a plain box drawn as geometry
    bool software = false;
    Uint32 format = SDL_PIXELFORMAT_ABGR8888;  // decides how the renderer rounds a blend
    int w = 0, h = 0;
    // Where a software renderer's own drawing lands: an offscreen surface, or the window's.
    SDL_Surface* offscreen = nullptr;
    SDL_Window* window = nullptr;

    // The format of a picture drawn from several quads: the output's own, so that drawing
    // into it blends exactly as drawing into the output does. A GPU's keeps an alpha
    // channel: WebGL blends a translucent copy of a texture without one (the curtains at
    // 0.9) into a target without one as if the copy were not there.
    Uint32 pictureFormat() const {
        if (SDL_BYTESPERPIXEL(format) != 4) return SDL_PIXELFORMAT_RGBA32;
        if (!software && format == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_ARGB8888;
        if (!software && format == SDL_PIXELFORMAT_BGR888) return SDL_PIXELFORMAT_ABGR8888;
        return format;
    }
};

// Draws one quad at a time, within a clip, the quickest way the renderer has for it, and
// counts what it writes. Keeps the texture copies that way needs: turned a quarter, or
// read back for the painter's own turned quads on the software renderer.
class Raster {
public:
    Output out;
    Stats stats;

    void drawClipped(const Quad& q, const SDL_FRect& clip);
    // Every quad as triangles, a fan or (with `twoTriangles`) two where that is safe.
    void drawPolygon(const Quad& q, const SDL_FRect& clip, bool twoTriangles);
    // An upright quad drawing the same pixels, for quads upright or turned a quarter
    // (then with a turned copy of the texture); false for anything else.
    bool asUpright(const Quad& q, Quad& upright);
    // The quad's part of its texture turned `turn` quarters, made now if `make`; nullptr if
    // there is none. `size` is set to the copy's size.
    SDL_Texture* turnedCopy(const Quad& q, int turn, bool make, SDL_Point* size = nullptr);
    // Counts what of an upright quad's pixels the clip leaves; false when none.
    bool countShown(const SDL_Rect& dst, const SDL_FRect& clip);
    // The quad as a polygon cut to the output, counted; false when nothing of it shows.
    bool outputPolygon(const Quad& q, const SDL_FRect& clip, Polygon& poly);

    // How many scaled copies are kept.
    int keptScaled() const { return static_cast<int>(scaled_.size()); }
    // The texels of the turned copies kept, and of the texels read back.
    long long keptTurnedTexels() const;
    long long keptReadTexels() const;
    // A new frame begins: scaled copies unused for a while go.
    void newFrame();
    // A texture is going away: its copies go with it.
    void forget(SDL_Texture* t);
    void releaseAll();

private:
    // A turned quad on the software renderer, drawn by the painter itself (SDL's triangles
    // are several times slower there); false if it cannot, and SDL draws it.
    bool drawTurned(const Quad& q, const SDL_FRect& clip);
    // A scaled copy reaching past the output's edge, on the software renderer: SDL would
    // scale the whole picture into a surface made for it and freed again (hundreds of
    // megabytes a frame on a phone's screen); only what shows is scaled, into a kept one.
    void copyCut(const Quad& q, const SDL_Rect& dst);
    // An upright scaled copy of the part `src` of the quad's texture on the software
    // renderer, from a copy kept at that size once it was asked for two frames in a row:
    // SDL's smoothed scaling makes a surface of its own and frees it every time (four
    // allocations a copy), and scales every frame what stands still. False when there is
    // no kept copy (SDL draws it). A `cut` (copyCut's) is kept within a budget of its own.
    bool copyScaled(const Quad& q, const SDL_Rect& src, const SDL_Rect& dst, bool cut);
    // Scales the part `src` of the texture unblended into `to` at `at`.
    bool scaleInto(SDL_Texture* from, const SDL_Rect& src, SDL_Texture* to, const SDL_Rect& at);
    // Texels holding the quad's part of its texture, read once, and `src` set to where the
    // part lies in them; nullptr if they cannot be read.
    const Texels* texelsOf(const Quad& q, SDL_Rect& src);

    // A turned copy of a texture, or of one part of it: a glyph of a big sheet turned whole
    // would cost a tenth of a second and megabytes for a few hundred texels.
    struct Turned {
        SDL_Texture* from;
        SDL_Rect part;  // of `from`, turned
        int turn;
        SDL_Texture* to;
        long long used;  // the frame it was last asked for
        bool whole() const { return part.w < 0; }
    };
    std::vector<Turned> turned_;
    struct TexelsKey {
        SDL_Texture* from;
        SDL_Rect part;  // w < 0: the whole texture
        bool operator<(const TexelsKey& o) const {
            return std::tie(from, part.x, part.y, part.w, part.h) < std::tie(o.from, o.part.x, o.part.y, o.part.w, o.part.h);
        }
    };
    struct KeptTexels {
        Texels texels;  // empty: could not be read
        long long used = 0;
    };
    std::map<TexelsKey, KeptTexels> texels_;
    std::vector<uint32_t> targetPixels_;               // a picture's pixels, drawn into
    struct ScaledKey {
        SDL_Texture* from;
        SDL_Rect src;
        int w, h;
        bool operator==(const ScaledKey& o) const {
            return from == o.from && SDL_RectEquals(&src, &o.src) && w == o.w && h == o.h;
        }
    };
    struct Scaled {
        ScaledKey key;
        SDL_Texture* to;
        long long used;  // the frame it was last drawn in
        bool cut;        // made for copyCut
    };
    std::vector<Scaled> scaled_;
    std::vector<ScaledKey> askedNow_, askedLast_;  // scaled copies drawn without a kept one
    long long frames_ = 0;
    long long scaledPixels_[2] = {0, 0};  // kept for copies, and for cuts
    SDL_Texture* scratch_ = nullptr;  // where copyCut scales
    int scratchW_ = 0, scratchH_ = 0;
    Uint32 scratchFormat_ = 0;
    std::vector<SDL_Vertex> verts_;                    // kept between quads so drawing allocates nothing
    std::vector<int> indices_;
};

}  // namespace kal::sdldraw
