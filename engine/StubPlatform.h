#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/Store.h"

namespace kal {

// Records draw calls instead of drawing; lets tests look at what a frame drew.
class RecordingRenderer : public Renderer {
public:
    struct Quad {
        Texture tex;
        SourceRect src;
        Vec2 corners[4];
        Color tint;
    };
    void drawQuad(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) override {
        Quad q{tex, src, {corners[0], corners[1], corners[2], corners[3]}, tint};
        quads.push_back(q);
    }
    std::vector<Quad> quads;
};

// A platform with no window, no GPU and no sound card: images are "loaded" by reading
// their size from the PNG header, text gets a plausible size, sounds are checked for
// existence only. Engine and game tests run on it.
class StubPlatform : public Platform {
public:
    explicit StubPlatform(std::string assetsDir);
    Texture loadImage(const std::string& path) override;
    // The shrunk size, rounded up as the real backend rounds it.
    Texture loadImageShrunk(const std::string& path, int from, int to) override;
    Texture createTexture(const PixelImage& image) override;
    void releaseTexture(const Texture& tex) override { released.push_back(tex.id); }
    Texture renderText(const std::string& fontPath, int pixelSize, const std::string& text, Color color) override;
    bool readAssetText(const std::string& path, std::string& out) override;
    std::vector<std::string> assetFiles(const std::string& folder) override { return filesIn(dir_ + "/" + folder); }
    std::vector<std::string> preferredLanguages() override { return preferred; }
    bool loadSound(const std::string& path) override;
    void playSound(const std::string& path) override { played.push_back(path); }
    void stopSounds() override { ++cutOffs; }
    // Takes the size the probe read, as the real decoder would, and fills its left half
    // red and its right half blue, so a picture turned on the way shows it. Refuses one
    // too big to hold, as the real decoder would run out of memory.
    std::string decodeImage(const std::string& bytes, const ImageProbe& probe, PixelImage& out) override;
    void vibrate(int ms) override { vibrations.push_back(ms); }
    bool hasCamera() const override { return camera; }
    bool pickPicture(bool fromCamera, const Rect& button) override {
        if (picker) picks.push_back({fromCamera, button});
        return picker;
    }
    void startTextInput(const Rect& field, const std::string& text) override {
        typingField = field;
        typingText = text;
        typingOn = true;
    }
    void stopTextInput() override { typingOn = false; }
    bool pickTextFile(const Rect& button) override {
        if (picker) picks.push_back({false, button});
        return picker;
    }
    bool offerDownload(const std::string& name, const std::string& text) override {
        if (picker) downloads.push_back({name, text});
        return picker;
    }
    float pixelScale() const override { return scale; }
    Renderer& renderer() override { return renderer_; }
    const std::string& assetsDir() const { return dir_; }

    RecordingRenderer renderer_;
    // Sizes to report for paths that are not on disk (fixtures of a test).
    std::map<std::string, std::pair<int, int>> fakeSizes;
    // Every sound handed to the card, in order, and how often all of them were cut off.
    std::vector<std::string> played;
    int cutOffs = 0;
    // Every buzz asked for, in milliseconds.
    std::vector<int> vibrations;
    // The pixels of the latest texture made from a picture (an avatar photo).
    PixelImage lastMade;
    // Called as each picture is decoded (on the thread that decodes it), e.g. to hold it.
    std::function<void()> beforeDecode;
    // Every texture id let go of, in order.
    std::vector<int> released;
    // Device pixels a point, as a window or a headless --scale would give.
    float scale = 1;
    // A stand-in for a browser's picker and a phone's camera: off, as on the desktop.
    bool picker = false, camera = false;
    struct Pick {
        bool camera;
        Rect button;
    };
    std::vector<Pick> picks;
    // The keyboard's field while a page types, and the files handed over as downloads (name, text).
    bool typingOn = false;
    Rect typingField;
    std::string typingText;
    std::vector<std::pair<std::string, std::string>> downloads;
    // The device's languages, most preferred first.
    std::vector<std::string> preferred;

private:
    std::string dir_;
    int nextId_ = 1;
};

// Reads width and height from a PNG file's header; false if it is not a PNG.
bool readPngSize(const std::string& file, int& w, int& h);

}  // namespace kal
