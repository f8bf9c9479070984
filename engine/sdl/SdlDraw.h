#pragma once
#include <SDL.h>

#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/sdl/DrawPath.h"
#include "engine/sdl/TurnedQuad.h"

namespace kal::sdldraw {

// A quad clipped by a rectangle has at most eight corners; clipping again by a tile adds four.
constexpr int kMaxPolygon = 12;

struct Polygon {
    SDL_Vertex v[kMaxPolygon];
    int n = 0;
};

// Clips a convex polygon to a rectangle; texture coordinates follow linearly, which is
// exact for an affine quad.
Polygon clip(const Polygon& in, const SDL_FRect& r);

// Twice the polygon's area in pixels (its winding ignored).
float area(const Polygon& p);

// SDL's software rasteriser (SDL 2.26) works out texture coordinates in 32-bit sums of
// triangle area times texel position: a triangle whose area times the texture's larger
// side passes about 2^28 draws wrong (a dark wedge) and, larger still, reads outside the
// texture and crashes. Below this budget every triangle is safe, with a margin of two.
constexpr double kSoftwareTriangleBudget = double(1 << 27);

// Appends the polygon as a fan around its centre: a fan never looks like the two
// triangles of an upright rectangle, which SDL would turn into a plain copy and lose a
// mirror or a quarter turn. With `texels` above zero (the software renderer) the polygon
// is first cut into tiles small enough for the rasteriser.
void appendFan(const Polygon& p, int texels, std::vector<SDL_Vertex>& verts, std::vector<int>& indices);

// One quad of a frame, in output pixels, as the display list asked for it.
struct Quad {
    SDL_Texture* texture = nullptr;
    bool plain = false;   // no picture: a box filled with the colour
    bool opaque = false;  // the picture has no transparent pixel
    bool cover = false;   // the letterbox cover, drawn only over the bars
    bool curtain = false;  // what lies behind it may be drawn as it was when it came to rest
    int lazy = 0;         // with no texture yet: the picture whose texture is made if drawn
    int texW = 1, texH = 1;
    SDL_Rect src{0, 0, 1, 1};
    SDL_FPoint p[4];  // top-left, top-right, bottom-right, bottom-left of the source
    SDL_Color color{255, 255, 255, 255};
};

using Path = DrawPath;
using Stats = DrawStats;

// Collects a frame's quads and draws them at the end, when it can see which of them show.
class Painter {
public:
    // `output`: the pixel format drawn into, which decides how the renderer rounds a blend.
    void setRenderer(SDL_Renderer* r, SDL_Texture* white, bool software, Uint32 output);
    // Where a software renderer's own drawing lands: an offscreen surface, or the window's.
    void setSoftwareOutput(SDL_Surface* offscreen, SDL_Window* window) {
        offscreen_ = offscreen;
        window_ = window;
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
    const Stats& stats() const { return stats_; }
    // A texture is going away: its turned copies go with it.
    void forget(SDL_Texture* t);
    void releaseAll();
    const std::vector<Quad>& frame() const { return frame_; }

private:
    void drawRange(size_t from, size_t to, Path path);
    // The quad's texture, made now if it waited; false if there is none.
    bool resolve(Quad& q);
    void drawClipped(const Quad& q, const SDL_FRect& clip);
    // A turned quad on the software renderer, drawn by the painter itself (SDL's triangles
    // are several times slower there); false if it cannot, and SDL draws it.
    bool drawTurned(const Quad& q, const SDL_FRect& clip);
    // The texture's pixels, read once; nullptr if they cannot be read.
    const Texels* texelsOf(SDL_Texture* t);
    void drawPolygon(const Quad& q, const SDL_FRect& clip, bool twoTriangles);
    // Counts what of an upright quad's pixels the clip leaves; false when none.
    bool countShown(const SDL_Rect& dst, const SDL_FRect& clip);
    // The quad as a polygon cut to the output, counted; false when nothing of it shows.
    bool outputPolygon(const Quad& q, const SDL_FRect& clip, Polygon& poly);
    // On a GPU renderer each call is a draw of its own, whose fixed cost is most of a small
    // frame: quads in a row from one texture go as one call, each quad's tint in its corners.
    void batch(const Quad& q, const SDL_FRect& bounds);
    void flushBatch();
    // The format of a picture drawn from several quads: the output's own, so that drawing
    // into it blends exactly as drawing into the output does.
    Uint32 pictureFormat() const {
        return SDL_BYTESPERPIXEL(outputFormat_) == 4 ? outputFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    }
    size_t firstShown(size_t from, size_t to, bool* opaqueStart = nullptr) const;
    // Draws the run of quads that stood still over the last frames as one copy of a
    // picture made of them; returns where the rest begins.
    size_t drawStill(size_t start, size_t to, const SDL_Rect& inside);
    // The same in two steps: keeping the picture (returns where the rest begins) and
    // copying a part of it.
    size_t keepStill(size_t start, size_t to, const SDL_Rect& inside);
    void copyStill(const SDL_Rect& r);
    void dropStill();
    // Curtains hung in a row after `from`: upright quads that together fill a rectangle of
    // the content, with something behind them. Sets their run [begin, end) and the rectangle.
    bool curtainRun(size_t from, size_t to, const SDL_Rect& inside, size_t& begin, size_t& end, SDL_Rect& rect) const;
    // Keeps one picture of the curtains at rest over what was behind them as they came to
    // rest, inside their rectangle; false while they move. `behind` is where what the still
    // picture (if `still`) leaves begins.
    bool keepCurtains(size_t start, size_t behind, bool still, size_t begin, size_t end, const SDL_Rect& rect,
                      const SDL_Rect& inside);
    // What lies behind the curtains, drawn only around them, within the content.
    void drawAround(size_t behind, bool still, size_t begin, const SDL_Rect& rect, const SDL_Rect& inside);
    // Draws two still veils in a row (translucent pictures without a transparent pixel,
    // each over the whole content) as one picture of both; returns where the rest begins.
    // Blending once instead of twice rounds differently, by a level at most.
    size_t drawVeils(size_t start, size_t to, const SDL_Rect& inside);
    size_t veilRun(size_t start, size_t to) const;
    bool composeVeils(size_t start, size_t end, const SDL_Rect& inside);
    // An upright quad drawing the same pixels, for quads upright or turned a quarter
    // (then with a turned copy of the texture); false for anything else.
    bool asUpright(const Quad& q, Quad& out);
    SDL_Texture* turnedCopy(SDL_Texture* t, int w, int h, int turn, bool make);
    void prepareTurned(size_t from, size_t to, bool covers);

    struct Turned {
        SDL_Texture* from;
        int turn;
        SDL_Texture* to;
    };
    std::vector<Turned> turned_;

    SDL_Texture* stillTexture_ = nullptr;
    int stillW_ = 0, stillH_ = 0;
    std::vector<Quad> still_;  // what the picture holds
    size_t stillCount_ = 0;
    std::vector<Quad> last_;   // the last frame, from its opaque start
    size_t lastMatch_ = 0;
    int steady_ = 0;

    struct Veils {
        std::vector<Quad> shown, last;  // what the picture holds, and the last frame's run
        int steady = 0;
        SDL_Texture* target = nullptr;   // where each veil is drawn alone, to read it back
        SDL_Texture* picture = nullptr;  // the veils together: opaque, drawn at `alpha`
        Uint8 alpha = 255;
        int w = 0, h = 0;
        bool failed = false;  // the renderer cannot: tried again after a change of layout
        std::vector<uint32_t> read;  // each veil's colours, then the picture's
        struct Blend {
            int alpha;
            Uint32 format;
            std::vector<uint8_t> level;  // level[s * 256 + d]: colour s at that alpha over d
        };
        std::deque<Blend> blends;  // how the renderer blends from a texture of that format
    };
    const std::vector<uint8_t>* blendTable(int alpha, Uint32 format);
    Veils veils_;

    struct Curtains {
        std::vector<Quad> shown, last;  // what the picture holds, and the last frame's curtains
        int steady = 0;
        bool valid = false;
        SDL_Rect rect{0, 0, 0, 0};
        SDL_Texture* picture = nullptr;
        int w = 0, h = 0;
    };
    Curtains curtains_;

    std::unordered_map<SDL_Texture*, Texels> texels_;  // empty: could not be read
    std::vector<uint32_t> targetPixels_;                 // a picture's pixels, drawn into
    SDL_Surface* offscreen_ = nullptr;
    SDL_Window* window_ = nullptr;

    MakeTexture make_ = nullptr;
    void* makeContext_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* white_ = nullptr;
    bool software_ = false;
    Uint32 outputFormat_ = SDL_PIXELFORMAT_ABGR8888;
    int outW_ = 0, outH_ = 0;
    SDL_FRect content_{0, 0, 0, 0};
    std::vector<Quad> frame_;
    size_t flushed_ = 0;
    Stats stats_;
    std::vector<SDL_Vertex> verts_;  // kept between quads so drawing allocates nothing
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;  // what verts_ hold a batch of, if anything
};

}  // namespace kal::sdldraw
