#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/sdl/DrawPath.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct Mix_Chunk;
typedef struct _TTF_Font TTF_Font;

namespace kal {

class Console;
namespace sdldraw {
class Painter;
}
class ImageDecoder;

// The SDL2 backend: images through SDL2_image, captions through SDL2_ttf, sounds
// through SDL2_mixer, and drawing through SDL's renderer, either into a real window
// or into an offscreen surface (the headless runner). The 320 by 480 content area is
// letter-boxed and centred, and drawn at the output's real pixel size. A frame's quads
// are collected and drawn when it ends, so that what is hidden costs nothing.
class SdlPlatform : public Platform, public Renderer {
public:
    struct Options {
        bool window = true;
        int width = 480, height = 720;  // window size, or the offscreen surface in pixels
        bool audio = true;
        std::string assetsDir;
        bool hidden = false;  // a window that never shows (benchmarks)
        // Offscreen in the layout a desktop window's pixels have (benchmarks: SDL blends
        // into it as into a window, not through its slow generic blitter).
        bool windowLayout = false;
        // Every picture of the assets folder decoded on a few threads from the start, so
        // the images the game asks for while it builds its screens are ready or nearly so.
        bool decodeAhead = false;
        std::vector<std::string> firstPictures{};  // decoded ahead before the rest, in this order
    };

    SdlPlatform(Options options, Console& console);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    // False when the window or the surface could not be made (the reason went to the console).
    bool ok() const { return ok_; }
    // In a browser: opens the sound device the start left closed and loads the sounds the
    // game asked for meanwhile (elsewhere the device opens with the window: nothing to do).
    void openDeferredAudio();

    Texture loadImage(const std::string& path) override;
    Texture loadImageShrunk(const std::string& path, int from, int to) override;
    Texture createTexture(const PixelImage& image) override;
    void releaseTexture(const Texture& tex) override;
    Texture renderText(const std::string& fontPath, int pixelSize, const std::string& text, Color color) override;
    bool measureText(const std::string& fontPath, int pixelSize, const std::string& text, int& w, int& h) override;
    int capHeight(const std::string& fontPath, int pixelSize) override;
    bool readAssetText(const std::string& path, std::string& out) override;
    std::vector<std::string> assetFiles(const std::string& folder) override;
    std::vector<std::string> preferredLanguages() override;
    void fontsReplaced() override;
    bool loadSound(const std::string& path) override;
    void playSound(const std::string& path) override;
    void stopSounds() override;
    std::string decodeImage(const std::string& bytes, const ImageProbe& probe, PixelImage& out) override;
    // The browser's file picker and, on a phone, its camera; none on the desktop.
    bool hasCamera() const override;
    bool pickPicture(bool fromCamera, const Rect& button) override;
    void vibrate(int ms) override;
    void stopSound(const std::string& path, int fadeMs) override;
    std::string prefsFolder() override;
    std::string encodePng(const PixelImage& image) override;
    void flushPrefs() override;
    void startTextInput(const Rect& field, const std::string& text) override;
    void stopTextInput() override;
    bool offerDownload(const std::string& name, const std::string& text) override;
    bool pickTextFile(const Rect& button) override;
    float pixelScale() const override { return scale_; }
    Renderer& renderer() override { return *this; }
    void reportTo(Console& console) override;

    void drawQuad(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) override;
    void drawCover(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) override;
    void drawCurtain(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) override;

    // Frame: clear, (draw through the engine), present; in a window, a frame that repeats
    // the one it shows is not drawn or presented again.
    void beginFrame();
    void endFrame();
    // The window's pixels were lost (uncovered, say): the next frame is drawn whatever it is.
    void windowExposed();
    // Draws what is pending, without presenting or waiting for the renderer.
    void flushFrame();
    // Draws what is pending and waits until the renderer has done it, without presenting.
    void finishFrame();
    // SDL's name for the renderer in use ("software", "opengl", ...).
    std::string rendererName() const;
    // Clears the output and draws the last frame's quads again another way, to compare.
    void redraw(DrawPath path);
    // What the last frame asked for and what reached SDL.
    DrawStats drawStats() const;
    bool software() const { return software_; }
    // Picks up a new window size and recomputes the letterbox.
    void updateLayout();
    // Screen pixels to content points, and back.
    Vec2 toContent(float px, float py) const;
    Vec2 toWindow(float cx, float cy) const;
    // Output pixels per window coordinate, across and down (1 without a window).
    Vec2 pixelsPerWindowPoint() const;
    SDL_Window* window() const { return window_; }
    void toggleFullscreen();
    // Writes the content area (or the whole output with `whole`) to a PNG; "" or the error.
    std::string savePng(const std::string& file, bool whole);
    // What the last frame drew, as 0xRRGGBBAA pixels; empty if it cannot be read.
    PixelImage capture(bool whole);

private:
    struct TextureInfo {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        SDL_Surface* pending = nullptr;  // a loaded picture not drawn yet: no texture so far
    };
    // The SDL texture of a picture, made now if it was never drawn; nullptr if it cannot be.
    SDL_Texture* madeTexture(TextureInfo& info);
    void addQuad(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint, bool cover, bool curtain = false);
    // A font at a size, opened the first time; nullptr (said once) when it cannot be.
    TTF_Font* font(const std::string& fontPath, int pixelSize);
    // The window or surface and the renderer; false (and said) when one cannot be made.
    bool openOutput();
    SDL_Rect captureRect(bool whole) const;
    int addTexture(SDL_Texture* t, bool opaque);
    // Takes the surface over: makes a texture of it and frees it.
    Texture fromSurface(SDL_Surface* s);

    Options opt_;
    Console* console_;
    bool ok_ = false;
    bool audioOpen_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
#ifdef __EMSCRIPTEN__
    // A browser without WebGL: the software renderer draws into these pixels at the
    // canvas's device pixels, and each shown frame is put on the canvas as they are.
    std::vector<uint32_t> canvasPixels_;
    bool canvasSurface_ = false;
    bool audioDeferred_ = false;
    std::vector<std::string> soundsAwaited_;
    float drawRatio_ = 16;  // the most pixels a point to draw at
    int canvasFrames_ = 0;
    double canvasDrawMs_ = 0;
    void fitCanvasSurface();
    bool canvasFits() const;
    void showCanvasSurface();
    void measureCanvasFrame(double ms);
#endif
    SDL_Texture* white_ = nullptr;
    bool software_ = false;  // SDL's own rasteriser, which needs large triangles cut up
    int maxTextureW_ = 0, maxTextureH_ = 0;  // the renderer's largest texture; 0: no limit
    std::unique_ptr<sdldraw::Painter> painter_;
    std::unique_ptr<ImageDecoder> decoder_;
    float scale_ = 1, offX_ = 0, offY_ = 0;
    int outW_ = 0, outH_ = 0;
    int nextId_ = 1;
    std::map<int, TextureInfo> textures_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;  // nullptr: could not be opened
    std::set<std::string> missingFonts_;
    std::map<std::string, Mix_Chunk*> sounds_;
};

}  // namespace kal
