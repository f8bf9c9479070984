#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace kal {

class Console;
struct ImageProbe;

// A texture owned by the platform. Id 0 is "no texture": drawing it fills the quad
// with the tint colour, which is how plain rectangles are drawn.
struct Texture {
    int id = 0;
    int width = 0;   // pixels
    int height = 0;  // pixels
    explicit operator bool() const { return id != 0; }
};

struct SourceRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// What the engine draws with: textured quads whose corners are already in content
// points (the transform is composed by the display list), tinted and faded.
class Renderer {
public:
    virtual ~Renderer() = default;
    // corners: top-left, top-right, bottom-right, bottom-left of the source rectangle.
    virtual void drawQuad(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) = 0;
    // The letterbox cover: it shows only where the content area does not reach.
    virtual void drawCover(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) {
        drawQuad(tex, src, corners, tint);
    }
    // A curtain: while it hangs still, what lies behind it, inside it, may be shown as it
    // was when the curtain came to rest (it shows through faintly at most).
    virtual void drawCurtain(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) {
        drawQuad(tex, src, corners, tint);
    }
};

// RGBA pixels, one uint32 a pixel as 0xRRGGBBAA, rows top to bottom.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Loading and playing, supplied by the backend (SDL in a window or offscreen, or a
// file-reading stand-in in tests).
class Platform {
public:
    virtual ~Platform() = default;
    // Paths are relative to the assets folder. A failure returns an empty texture.
    virtual Texture loadImage(const std::string& path) = 0;
    // A picture made at `from` texels a point, shrunk to `to` (to < from) by averaging,
    // since a renderer sampling it down that far would drop strokes. A backend that cannot
    // shrink gives it whole.
    virtual Texture loadImageShrunk(const std::string& path, int from, int to) {
        (void)from;
        (void)to;
        return loadImage(path);
    }
    virtual Texture createTexture(const PixelImage& image) = 0;
    // For textures the caller made (createTexture, renderText); loaded images are cached for the run.
    virtual void releaseTexture(const Texture& tex) = 0;
    // Renders one line of text in a TrueType font; ptSize is in pixels.
    virtual Texture renderText(const std::string& fontPath, int pixelSize, const std::string& text, Color color) = 0;
    // The size in pixels renderText would give, without drawing it; false (and 0 by 0) when
    // it would give nothing. A backend that cannot tell renders and lets go of it.
    virtual bool measureText(const std::string& fontPath, int pixelSize, const std::string& text, int& w, int& h) {
        Texture t = renderText(fontPath, pixelSize, text, Color{});
        w = t.width;
        h = t.height;
        if (t) releaseTexture(t);
        return static_cast<bool>(t);
    }
    // How tall a capital stands in that TrueType font, from the baseline, in pixels; 0 when
    // the backend cannot tell.
    virtual int capHeight(const std::string& /*fontPath*/, int /*pixelSize*/) { return 0; }
    // The plain files of a folder under the assets folder, sorted; none when it has none.
    virtual std::vector<std::string> assetFiles(const std::string& /*folder*/) { return {}; }
    // The languages the device's user prefers, most preferred first ("pt-BR", "tr").
    virtual std::vector<std::string> preferredLanguages() { return {}; }
    // Reads a text file under the assets folder; false when it cannot be read.
    virtual bool readAssetText(const std::string& path, std::string& out) = 0;
    virtual bool loadSound(const std::string& path) = 0;
    virtual void playSound(const std::string& path) = 0;
    // Cuts off every sound still playing; a backend without sound has nothing to stop.
    virtual void stopSounds() {}
    // Decodes a picture file's bytes (PNG, JPEG, GIF, BMP, WebP) whose probe passed:
    // "" when it could, else why not, in words for the player.
    virtual std::string decodeImage(const std::string& /*bytes*/, const ImageProbe& /*probe*/, PixelImage& /*out*/) {
        return "pictures cannot be decoded here";
    }
    // A camera the player can take a photo with, and a picker of the device's pictures.
    // Either answers later as a dropped file (Engine::dropFile); false when there is none,
    // as on the desktop, where a picture is dropped on the window instead. `button` is
    // where the button that asked lies, in content points: a browser that no longer counts
    // the tap as the player's own opens its picker on the next tap there.
    virtual bool hasCamera() const { return false; }
    virtual bool pickPicture(bool /*fromCamera*/, const Rect& /*button*/) { return false; }
    // A short buzz of the device, where it has one (a phone's browser); nothing elsewhere.
    virtual void vibrate(int ms) { (void)ms; }
    // Ends every play of one sound still under way, faded out over fadeMs (0: at once).
    virtual void stopSound(const std::string& /*path*/, int /*fadeMs*/) {}
    // The folder this device keeps a player's settings in, made if missing; "" where it
    // keeps none.
    virtual std::string prefsFolder() { return {}; }
    // The picture as a PNG file's bytes; "" leaves it to the caller (an uncompressed PNG).
    virtual std::string encodePng(const PixelImage& /*image*/) { return {}; }
    // The device's keyboard types into a field at `field` (content points) holding `text`:
    // on the desktop the physical keyboard (an input method's window beside the field),
    // in a browser a text box of its own laid over the field, so a phone's keyboard opens.
    virtual void startTextInput(const Rect& /*field*/, const std::string& /*text*/) {}
    virtual void stopTextInput() {}
    // A text file the game made for the player to take away (an exported deck): a browser
    // downloads it as `name`; false where there is no such thing, and the game writes it
    // where the player asked instead.
    virtual bool offerDownload(const std::string& /*name*/, const std::string& /*text*/) { return false; }
    // The browser's picker of a text file (a deck to import), answering later as a
    // dropped file; false where the player drops the file on the window instead.
    virtual bool pickTextFile(const Rect& /*button*/) { return false; }
    // After the settings folder changed: a browser copies it to its lasting storage.
    virtual void flushPrefs() {}
    // The captions' font files were replaced (the browser's fuller letters): fonts opened
    // before are closed, so the next caption opens the new files.
    virtual void fontsReplaced() {}
    // Device pixels per content point: captions are rendered at this density.
    virtual float pixelScale() const = 0;
    virtual Renderer& renderer() = 0;
    // From now on the backend's lines (a font or a sound that fails to load) go to
    // `console`, after what it wrote while starting up; the engine calls this once.
    virtual void reportTo(Console& console) { (void)console; }
};

}  // namespace kal
