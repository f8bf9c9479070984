#include "engine/sdl/SdlPlatform.h"

#include "engine/Store.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Console.h"
#include "engine/Files.h"
#include "engine/Photo.h"
#include "engine/Quote.h"
#include "engine/Shrink.h"
#include "engine/sdl/ImageDecoder.h"
#include "engine/sdl/SdlDraw.h"
#include "engine/sdl/SoundTrim.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#else
#include <dlfcn.h>
#endif

namespace kal {

namespace {
constexpr float kContentW = 320, kContentH = 480;

Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.f), 0L, 255L)); }

// The first bytes of a file the mixer can play: MP3 (a tag or a frame), Ogg, WAV, FLAC.
bool looksLikeSound(const unsigned char* h, size_t n) {
    auto starts = [&](const char* sig, size_t at = 0) {
        size_t len = std::char_traits<char>::length(sig);
        return n >= at + len && std::equal(sig, sig + len, h + at);
    };
    if (starts("ID3") || starts("OggS") || starts("fLaC")) return true;
    if (starts("RIFF") && starts("WAVE", 8)) return true;
    return n >= 2 && h[0] == 0xff && (h[1] & 0xe0) == 0xe0;
}
}  // namespace

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// The sound device, or why there is none.
struct AudioOpened {
    bool open = false;
    std::string why;
};

#ifndef __EMSCRIPTEN__
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// With no sound card alsa-lib writes its own lines to stderr while SDL looks for a device;
// the game tells it once, in its own words, so alsa-lib's reporting is turned off. The
// library is the one SDL loads itself (if it is there at all), so the setting reaches it.
void quietAlsa() {
#ifndef __EMSCRIPTEN__
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return false;
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(ignoreAlsa);
        return true;  // kept loaded: dlclose would undo the setting
    }();
    (void)done;
#endif
}

AudioOpened openAudio() {
    AudioOpened a;
    quietAlsa();
    a.open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!a.open) {
        a.why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        Mix_AllocateChannels(16);
    }
    return a;
}
}  // namespace

SdlPlatform::SdlPlatform(Options options, Console& console)
    : opt_(std::move(options)),
      console_(&console),
      painter_(std::make_unique<sdldraw::Painter>()),
      decoder_(std::make_unique<ImageDecoder>(opt_.assetsDir)) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as finger events only
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
#ifndef __EMSCRIPTEN__
    // The software renderer draws into the window's own pixels: backing them with an
    // OpenGL texture, SDL's choice on X11, costs a tenth of a second at start and is what
    // a machine without working OpenGL cannot do in the first place.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#else
    // Keys go to the game only while the canvas has them: a text box the page lays over
    // a field gets its own typing, which the game would otherwise also see.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
    Uint32 flags = opt_.window ? SDL_INIT_VIDEO : 0;
    if (SDL_Init(flags) != 0) {
        console_->error(std::string("cannot start SDL: ") + SDL_GetError());
        return;
    }
    if (TTF_Init() != 0) console_->error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
    if (opt_.decodeAhead) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        decoder_->start(decoder_->pictureFiles(), std::clamp(cores - 1, 1, 4), opt_.firstPictures);
    }

    // Looking for a sound device can take a tenth of a second (more when there is none):
    // it is done while the window and its renderer are made, which take as long. In a
    // browser sound plays only after the first touch anyway, and the page has one thread:
    // the device is opened once the first frame is up (openDeferredAudio).
#ifdef __EMSCRIPTEN__
    const bool audioNow = opt_.audio && !opt_.window;
    audioDeferred_ = opt_.audio && opt_.window;
#else
    const bool audioNow = opt_.audio;
#endif
    AudioOpened audio;
    std::thread audioThread;
    if (audioNow) {
        if (kThreads)
            audioThread = std::thread([&audio] {
                audio = openAudio();
                SDL_TLSCleanup();  // SDL keeps the error text per thread
            });
        else
            audio = openAudio();
    }
    const bool made = openOutput();
#ifndef __EMSCRIPTEN__
    // SDL types into the window from the start; the game asks only when a field opens.
    if (made && window_) SDL_StopTextInput();
#endif
    if (audioThread.joinable()) audioThread.join();
    if (!made) {
        if (audio.open) Mix_CloseAudio();
        return;
    }
    ok_ = true;
    if (audioNow) {
        // No sound card is no reason to stop: the game goes on silent.
        if (audio.open)
            audioOpen_ = true;
        else
            console_->log("no audio device (" + audio.why + "): playing without sound");
    }
}

bool SdlPlatform::openOutput() {
    if (opt_.window) {
        window_ = SDL_CreateWindow("Kalovra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt_.width, opt_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (opt_.hidden ? SDL_WINDOW_HIDDEN : 0));
        if (!window_) {
            console_->error(std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
#ifndef __EMSCRIPTEN__
        // The task bar and the window switcher show the game's own icon.
        if (SDL_Surface* icon = IMG_Load((opt_.assetsDir + "/icon.png").c_str())) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        } else {
            console_->error("cannot load image \"icon.png\"");
        }
#endif
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#ifdef __EMSCRIPTEN__
        // With no WebGL, SDL's own window surface would be as large as the canvas's CSS
        // size, a third of a phone's pixels each way: the game draws into a surface of the
        // canvas's device pixels instead and puts it on the canvas itself.
        if (!renderer_) {
            surface_ = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, 0, 0, 32, 0, SDL_PIXELFORMAT_RGBA32);
            canvasSurface_ = surface_ != nullptr;
            fitCanvasSurface();
            if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        }
#endif
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    } else {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, opt_.width, opt_.height, 32,
                                                  opt_.windowLayout ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_RGBA32);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (!renderer_) {
        console_->error(std::string("cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name) == "software";
    maxTextureW_ = software_ ? 0 : info.max_texture_width;
    maxTextureH_ = software_ ? 0 : info.max_texture_height;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        Uint32 px = 0xffffffff;
        SDL_UpdateTexture(white_, nullptr, &px, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    Uint32 output = surface_ ? surface_->format->format : SDL_GetWindowPixelFormat(window_);
    painter_->setRenderer(renderer_, white_, software_, output);
    if (software_) painter_->setSoftwareOutput(surface_, surface_ ? nullptr : window_);
    painter_->setTextureMaker(
        [](void* self, int picture) -> SDL_Texture* {
            auto& textures = static_cast<SdlPlatform*>(self)->textures_;
            auto it = textures.find(picture);
            return it == textures.end() ? nullptr : static_cast<SdlPlatform*>(self)->madeTexture(it->second);
        },
        this);
    updateLayout();
    return true;
}

SdlPlatform::~SdlPlatform() {
    decoder_.reset();  // its threads still use SDL_image
    for (auto& [k, c] : sounds_) Mix_FreeChunk(c);
    if (audioOpen_) Mix_CloseAudio();
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    painter_->releaseAll();
    for (auto& [k, t] : textures_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.pending) SDL_FreeSurface(t.pending);
    }
    if (white_) SDL_DestroyTexture(white_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

void SdlPlatform::reportTo(Console& console) {
    if (&console == console_) return;
    for (const auto& l : console_->lines()) console.log(l);
    console_ = &console;
}

#ifdef __EMSCRIPTEN__
// The surface takes the canvas's CSS size at the device's pixel ratio, or at the lower
// ratio the drawing has shown it can hold (drawRatio_). Its pixels are the game's own, so
// a new size (the phone turned, the address bar gone) needs no new renderer: the same
// surface is given new bounds, and the renderer's viewport follows. SDL sets the canvas
// to the device's pixels on each resize; it is set back here.
void SdlPlatform::fitCanvasSurface() {
    if (!canvasSurface_ || !surface_) return;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = std::min(static_cast<double>(drawRatio_), emscripten_get_device_pixel_ratio());
    const int w = std::clamp(static_cast<int>(cssW * ratio), 1, 16384), h = std::clamp(static_cast<int>(cssH * ratio), 1, 16384);
    int canvasW = 0, canvasH = 0;
    emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
    if (canvasW != w || canvasH != h) emscripten_set_canvas_element_size("#canvas", w, h);
    if (w == surface_->w && h == surface_->h) return;
    const size_t count = static_cast<size_t>(w) * h;
    if (canvasPixels_.size() < count) canvasPixels_.assign(count, 0xff000000u);
    surface_->pixels = canvasPixels_.data();
    surface_->w = w;
    surface_->h = h;
    surface_->pitch = w * 4;
    SDL_SetClipRect(surface_, nullptr);
    if (renderer_) SDL_RenderSetViewport(renderer_, nullptr);
    painter_->forgetShown();
}

bool SdlPlatform::canvasFits() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    return w == surface_->w && h == surface_->h;
}

// The canvas's context ignores the alpha byte, as an opaque one does.
void SdlPlatform::showCanvasSurface() {
    EM_ASM({
        const canvas = Module.canvas;
        if (canvas.width !== $1 || canvas.height !== $2) return;  // a resize on its way
        const ctx = Module.kalovraCanvas2d || (Module.kalovraCanvas2d = canvas.getContext("2d", {alpha: false}));
        if (!ctx) return;
        ctx.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4), $1, $2), 0, 0);
    }, surface_->pixels, surface_->w, surface_->h);
}

// Frames that take longer to draw than 30 a second allow are drawn at fewer pixels a
// point, by the square root of the time over, never below the CSS pixel: a phone without
// WebGL stays smooth at the price of sharpness, a fast one draws at its device pixels.
// The first frames make textures and kept pictures and are not counted; frames far over
// are told after three, so a slow phone is not kept waiting long.
void SdlPlatform::measureCanvasFrame(double ms) {
    constexpr int kSkipped = 3, kMeasured = 10, kFewest = 3;
    constexpr double kBudgetMs = 24, kAimMs = 16;
    if (++canvasFrames_ <= kSkipped) return;
    canvasDrawMs_ += ms;
    const int measured = canvasFrames_ - kSkipped;
    const double average = canvasDrawMs_ / measured;
    if (measured < kMeasured && !(measured >= kFewest && average > 3 * kBudgetMs)) return;
    canvasFrames_ = kSkipped;
    canvasDrawMs_ = 0;
    const double now = std::min(static_cast<double>(drawRatio_), emscripten_get_device_pixel_ratio());
    if (average <= kBudgetMs || now <= 1) return;
    const double lower = std::max(1.0, std::floor(now * std::sqrt(kAimMs / average) * 4) / 4);
    if (lower >= now) return;
    drawRatio_ = static_cast<float>(lower);
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(2);
    line << "no WebGL: a frame took " << average << " ms at " << now << " pixels a point: drawing at " << lower;
    console_->log(line.str());
    updateLayout();
}
#endif

void SdlPlatform::updateLayout() {
    if (!renderer_) return;
#ifdef __EMSCRIPTEN__
    fitCanvasSurface();
#endif
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    scale_ = std::min(outW_ / kContentW, outH_ / kContentH);
    if (scale_ <= 0) scale_ = 1;
    offX_ = (outW_ - kContentW * scale_) / 2;
    offY_ = (outH_ - kContentH * scale_) / 2;
    painter_->setLayout(outW_, outH_, {offX_, offY_, kContentW * scale_, kContentH * scale_});
}

Vec2 SdlPlatform::pixelsPerWindowPoint() const {
    // Window coordinates may differ from output pixels on high-density screens.
    if (window_) {
        int ww, wh;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0) return {static_cast<float>(outW_) / ww, static_cast<float>(outH_) / wh};
    }
    return {1, 1};
}

Vec2 SdlPlatform::toWindow(float cx, float cy) const {
    const Vec2 s = pixelsPerWindowPoint();
    return {(cx * scale_ + offX_) / s.x, (cy * scale_ + offY_) / s.y};
}

Vec2 SdlPlatform::toContent(float px, float py) const {
    const Vec2 s = pixelsPerWindowPoint();
    return {(px * s.x - offX_) / scale_, (py * s.y - offY_) / scale_};
}

void SdlPlatform::toggleFullscreen() {
    if (!window_) return;
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    updateLayout();
}

int SdlPlatform::addTexture(SDL_Texture* t, bool opaque) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    int id = nextId_++;
    textures_[id] = {t, opaque};
    return id;
}

// The texture is made when the picture is first drawn: many wait unseen (the other
// themes' sheets, the letterbox cover of a screen with no bars), some for the whole run.
Texture SdlPlatform::loadImage(const std::string& path) {
    if (!renderer_) return {};
    Decoded d = decoder_->take(path);
    if (!d.surface) return {};
    if ((maxTextureW_ > 0 && d.surface->w > maxTextureW_) || (maxTextureH_ > 0 && d.surface->h > maxTextureH_)) {
        SDL_FreeSurface(d.surface);  // too large for the renderer: no texture could be made
        return {};
    }
    int id = nextId_++;
    textures_[id] = {nullptr, d.opaque, d.surface};
    return {id, d.surface->w, d.surface->h};
}


namespace {
// The surface's pixels as rows to shrink from, where its layout can be read as it is: 32-bit
// with 8-bit channels and an alpha.
bool rowsOf(const SDL_Surface* s, PixelRows& rows) {
    const SDL_PixelFormat* f = s->format;
    if (f->BytesPerPixel != 4 || f->palette || !f->Amask) return false;
    if (f->Rmask >> f->Rshift != 0xff || f->Gmask >> f->Gshift != 0xff || f->Bmask >> f->Bshift != 0xff ||
        f->Amask >> f->Ashift != 0xff)
        return false;
    rows = {s->pixels, s->w, s->h, s->pitch, f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    return true;
}
}  // namespace

Texture SdlPlatform::loadImageShrunk(const std::string& path, int from, int to) {
    if (!renderer_) return {};
    Decoded d = decoder_->take(path);
    if (!d.surface) return {};
    SDL_Surface* source = d.surface;
    PixelRows rows;
    if (!rowsOf(source, rows)) {
        source = SDL_ConvertSurfaceFormat(d.surface, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(d.surface);
        if (!source || !rowsOf(source, rows)) {
            if (source) SDL_FreeSurface(source);
            return {};
        }
    }
    const int w = shrunkSide(rows.width, from, to), h = shrunkSide(rows.height, from, to);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) {
        SDL_FreeSurface(source);
        return {};
    }
    SDL_LockSurface(source);
    SDL_LockSurface(s);
    auto* out = static_cast<uint32_t*>(s->pixels);
    // A charset's sheet is millions of texels, shrunk while the game starts: in bands at once.
    const int bands = kThreads && static_cast<long long>(rows.width) * rows.height > (1 << 20)
                          ? std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4)
                          : 1;
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b)
        helpers.emplace_back([&, b] { shrinkRows(rows, from, to, out, s->pitch, h * b / bands, h * (b + 1) / bands); });
    shrinkRows(rows, from, to, out, s->pitch, 0, h / bands);
    for (std::thread& t : helpers) t.join();
    SDL_UnlockSurface(s);
    SDL_UnlockSurface(source);
    SDL_FreeSurface(source);
    int id = nextId_++;
    textures_[id] = {nullptr, d.opaque, s};
    return {id, s->w, s->h};
}

SDL_Texture* SdlPlatform::madeTexture(TextureInfo& info) {
    if (!info.texture && info.pending) {
        info.texture = SDL_CreateTextureFromSurface(renderer_, info.pending);
        if (info.texture) SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(info.pending);
        info.pending = nullptr;
    }
    return info.texture;
}

Texture SdlPlatform::fromSurface(SDL_Surface* s) {
    if (!s) return {};
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Texture out;
    if (t) out = {addTexture(t, opaqueSurface(s)), s->w, s->h};
    SDL_FreeSurface(s);
    return out;
}

Texture SdlPlatform::createTexture(const PixelImage& image) {
    if (!renderer_ || image.width <= 0 || image.height <= 0) return {};
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return {};
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    bool opaque = std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t px) { return (px & 0xff) == 0xff; });
    return {addTexture(t, opaque), image.width, image.height};
}

void SdlPlatform::releaseTexture(const Texture& tex) {
    auto it = textures_.find(tex.id);
    if (it == textures_.end()) return;
    if (it->second.texture) {
        painter_->forget(it->second.texture);
        SDL_DestroyTexture(it->second.texture);
    }
    if (it->second.pending) SDL_FreeSurface(it->second.pending);
    textures_.erase(it);
}

TTF_Font* SdlPlatform::font(const std::string& fontPath, int pixelSize) {
    auto key = std::make_pair(fontPath, pixelSize);
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        TTF_Font* opened = TTF_OpenFont((opt_.assetsDir + "/" + fontPath).c_str(), pixelSize);
        // Said once per font: a missing font leaves its captions blank, not the console full.
        if (!opened && !missingFonts_.count(fontPath)) {
            missingFonts_.insert(fontPath);
            console_->error("cannot load font \"" + fontPath + "\": " + TTF_GetError());
        }
        found = fonts_.emplace(key, opened).first;
    }
    return found->second;
}

void SdlPlatform::fontsReplaced() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    missingFonts_.clear();
}

bool SdlPlatform::measureText(const std::string& fontPath, int pixelSize, const std::string& text, int& w, int& h) {
    w = h = 0;
    if (!renderer_ || text.empty() || !TTF_WasInit()) return false;
    TTF_Font* f = font(fontPath, pixelSize);
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return false;
    w += 2;  // the clear pixel all round that renderText adds
    h += 2;
    return true;
}

int SdlPlatform::capHeight(const std::string& fontPath, int pixelSize) {
    if (!TTF_WasInit()) return 0;
    TTF_Font* f = font(fontPath, pixelSize);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (!f || TTF_GlyphMetrics(f, 'H', &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return maxy;
}

Texture SdlPlatform::renderText(const std::string& fontPath, int pixelSize, const std::string& text, Color color) {
    if (!renderer_ || text.empty() || !TTF_WasInit()) return {};
    TTF_Font* font = this->font(fontPath, pixelSize);
    if (!font) return {};
    SDL_Color c{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (!line) return {};
    // A clear pixel all round, so smoothing at the edges never picks up the far side's ink.
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, line->w + 2, line->h + 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (!padded) return fromSurface(line);
    SDL_FillRect(padded, nullptr, SDL_MapRGBA(padded->format, c.r, c.g, c.b, 0));
    SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
    SDL_Rect at{1, 1, line->w, line->h};
    SDL_BlitSurface(line, nullptr, padded, &at);
    SDL_FreeSurface(line);
    return fromSurface(padded);
}

std::vector<std::string> SdlPlatform::assetFiles(const std::string& folder) {
    return filesIn(opt_.assetsDir + "/" + folder);
}

// The browser build's SDL has no locale support of its own: there the page's
// navigator.languages is asked directly (Safari gives one), most preferred first.
std::vector<std::string> SdlPlatform::preferredLanguages() {
    std::vector<std::string> out;
#ifdef __EMSCRIPTEN__
    char* list = reinterpret_cast<char*>(EM_ASM_INT({
        var l = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
        return allocateUTF8(Array.prototype.join.call(l, ","));
    }));
    if (!list) return out;
    std::stringstream in{std::string(list)};
    free(list);
    for (std::string code; std::getline(in, code, ',');)
        if (!code.empty() && code.size() <= 35) out.push_back(code);
#else
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? "-" + std::string(l->country) : ""));
    SDL_free(locales);
#endif
    return out;
}

bool SdlPlatform::readAssetText(const std::string& path, std::string& out) {
    return readWholeFile(opt_.assetsDir + "/" + path, out);
}

bool SdlPlatform::loadSound(const std::string& path) {
    std::string full = opt_.assetsDir + "/" + path;
    if (!audioOpen_) {
#ifdef __EMSCRIPTEN__
        if (audioDeferred_) soundsAwaited_.push_back(path);
#endif
        // Silent, so nothing decodes the file; a missing or plainly broken one is still
        // worth saying, in a window with no sound card as in the headless runner.
        std::ifstream in(full, std::ios::binary);
        unsigned char head[12] = {};
        in.read(reinterpret_cast<char*>(head), sizeof head);
        return looksLikeSound(head, static_cast<size_t>(in.gcount()));
    }
    if (sounds_.count(path)) return true;
    Mix_Chunk* c = Mix_LoadWAV(full.c_str());
    if (!c) return false;
    dropDecoderSilence(c);
    sounds_[path] = c;
    return true;
}

void SdlPlatform::openDeferredAudio() {
#ifdef __EMSCRIPTEN__
    if (!audioDeferred_ || !ok_) return;
    audioDeferred_ = false;
    const AudioOpened audio = openAudio();
    if (!audio.open) {
        console_->log("no audio device (" + audio.why + "): playing without sound");
        soundsAwaited_.clear();
        return;
    }
    audioOpen_ = true;
    for (const std::string& path : std::exchange(soundsAwaited_, {}))
        if (!loadSound(path)) console_->error("cannot load sound \"" + path + "\"");
#endif
}

void SdlPlatform::playSound(const std::string& path) {
    if (!audioOpen_) return;
    auto it = sounds_.find(path);
    if (it != sounds_.end()) Mix_PlayChannel(-1, it->second, 0);
}

std::string SdlPlatform::decodeImage(const std::string& bytes, const ImageProbe& probe, PixelImage& out) {
    return decodePicture(bytes, probe, out);
}

// The page (tools/web/site/index.html) owns the picker: it knows the browser.
bool SdlPlatform::hasCamera() const {
#ifdef __EMSCRIPTEN__
    return opt_.window && EM_ASM_INT({ return window.kalovra && kalovra.hasCamera && kalovra.hasCamera() ? 1 : 0; });
#else
    return false;
#endif
}

bool SdlPlatform::pickPicture(bool fromCamera, const Rect& button) {
#ifdef __EMSCRIPTEN__
    if (!opt_.window) return false;
    return EM_ASM_INT({
        if (!window.kalovra || !kalovra.pickPicture) return 0;
        kalovra.pickPicture(!!$0, $1, $2, $3, $4);
        return 1;
    }, fromCamera, static_cast<double>(button.left), static_cast<double>(button.top),
       static_cast<double>(button.width()), static_cast<double>(button.height()));
#else
    (void)fromCamera;
    (void)button;
    return false;
#endif
}

void SdlPlatform::stopSounds() {
    if (audioOpen_) Mix_HaltChannel(-1);
}

void SdlPlatform::redraw(DrawPath path) { painter_->redraw(path); }

void SdlPlatform::flushFrame() {
    if (renderer_) painter_->flush();
}

void SdlPlatform::finishFrame() {
    if (!renderer_) return;
    painter_->flush();
    // Reading a pixel back waits for everything queued before it.
    Uint32 px;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA8888, &px, 4);
}

std::string SdlPlatform::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

DrawStats SdlPlatform::drawStats() const { return painter_->stats(); }

void SdlPlatform::vibrate(int ms) {
#ifdef __EMSCRIPTEN__
    if (opt_.window && ms > 0) emscripten_vibrate(ms);  // does nothing where the browser cannot
#else
    (void)ms;  // a desktop has nothing to buzz
#endif
}

void SdlPlatform::stopSound(const std::string& path, int fadeMs) {
    if (!audioOpen_) return;
    auto it = sounds_.find(path);
    if (it == sounds_.end()) return;
    const int channels = Mix_AllocateChannels(-1);
    for (int ch = 0; ch < channels; ++ch) {
        if (!Mix_Playing(ch) || Mix_GetChunk(ch) != it->second) continue;
        if (fadeMs > 0)
            Mix_FadeOutChannel(ch, fadeMs);
        else
            Mix_HaltChannel(ch);
    }
}

void SdlPlatform::beginFrame() {
    if (!renderer_) return;
#ifdef __EMSCRIPTEN__
    if (canvasSurface_ && !canvasFits()) updateLayout();
#endif
    painter_->begin();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlPlatform::endFrame() {
    // A window keeps showing its last frame: one that repeats it quad for quad is neither
    // drawn nor shown again.
    if (window_ && painter_->repeatsShown()) return;
    if (window_) painter_->keepShown();
#ifdef __EMSCRIPTEN__
    if (canvasSurface_) {
        const double started = emscripten_get_now();
        painter_->flush();
        showCanvasSurface();
        measureCanvasFrame(emscripten_get_now() - started);
        return;
    }
#endif
    painter_->flush();
    if (renderer_ && window_) SDL_RenderPresent(renderer_);
}

void SdlPlatform::windowExposed() { painter_->forgetShown(); }

void SdlPlatform::addQuad(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint, bool cover,
                          bool curtain) {
    if (!renderer_) return;
    sdldraw::Quad q;
    if (tex.id) {
        auto it = textures_.find(tex.id);
        if (it == textures_.end() || tex.width <= 0 || tex.height <= 0) return;
        // The letterbox cover is large and shows only in bars, which a screen may never have.
        if (cover && it->second.pending)
            q.lazy = tex.id;
        else
            q.texture = madeTexture(it->second);
        if (!q.texture && !q.lazy) return;
        q.opaque = it->second.opaque;
        q.texW = tex.width;
        q.texH = tex.height;
        q.src = {src.x, src.y, src.w, src.h};
    } else {
        if (!white_) return;
        q.texture = white_;
        q.plain = true;
    }
    q.cover = cover;
    q.curtain = curtain;
    q.color = {toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)};
    if (q.color.a == 0) return;
    for (int i = 0; i < 4; ++i) q.p[i] = {corners[i].x * scale_ + offX_, corners[i].y * scale_ + offY_};
    painter_->add(q);
}

void SdlPlatform::drawQuad(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) {
    addQuad(tex, src, corners, tint, false);
}

void SdlPlatform::drawCover(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) {
    addQuad(tex, src, corners, tint, true);
}

void SdlPlatform::drawCurtain(const Texture& tex, const SourceRect& src, const Vec2 corners[4], Color tint) {
    addQuad(tex, src, corners, tint, false, true);
}

SDL_Rect SdlPlatform::captureRect(bool whole) const {
    if (whole) return {0, 0, outW_, outH_};
    return {static_cast<int>(std::lround(offX_)), static_cast<int>(std::lround(offY_)),
            static_cast<int>(std::lround(kContentW * scale_)), static_cast<int>(std::lround(kContentH * scale_))};
}

PixelImage SdlPlatform::capture(bool whole) {
    PixelImage out;
    if (!renderer_) return out;
    painter_->flush();
    SDL_Rect r = captureRect(whole);
    out.width = r.w;
    out.height = r.h;
    out.pixels.resize(static_cast<size_t>(r.w) * r.h);
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA8888, out.pixels.data(), r.w * 4) != 0) return {};
    return out;
}

// In the browser the page mounts its lasting storage there before the game starts.
std::string SdlPlatform::prefsFolder() {
#ifdef __EMSCRIPTEN__
    return "/prefs";
#else
    char* path = SDL_GetPrefPath("Kalovra", "Kalovra");
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
#endif
}

std::string SdlPlatform::encodePng(const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA8888);
    if (!s) return {};
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, image.width,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch));
    // Compressed, it is never larger than the pixels themselves and a little more.
    std::string out(static_cast<size_t>(image.width) * image.height * 4 + 65536, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    bool ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
    const Sint64 size = rw ? SDL_RWtell(rw) : -1;
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (!ok || size <= 0) return {};
    out.resize(static_cast<size_t>(size));
    return out;
}

// In a browser the page lays a text box of its own over the field (tools/web/site), so a
// phone's keyboard opens and its caret, selection and paste work as everywhere else.
void SdlPlatform::startTextInput(const Rect& field, const std::string& text) {
    if (!opt_.window) return;
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (window.kalovra && kalovra.startTextInput) kalovra.startTextInput(UTF8ToString($0), $1, $2, $3, $4);
    }, text.c_str(), static_cast<double>(field.left), static_cast<double>(field.top),
       static_cast<double>(field.width()), static_cast<double>(field.height()));
#else
    (void)text;
    const Vec2 a = toWindow(field.left, field.top), b = toWindow(field.right, field.bottom);
    SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
#endif
}

void SdlPlatform::stopTextInput() {
    if (!opt_.window) return;
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (window.kalovra && kalovra.stopTextInput) kalovra.stopTextInput();
    });
#else
    SDL_StopTextInput();
#endif
}

bool SdlPlatform::offerDownload(const std::string& name, const std::string& text) {
#ifdef __EMSCRIPTEN__
    if (!opt_.window) return false;
    return EM_ASM_INT({
        if (!window.kalovra || !kalovra.download) return 0;
        kalovra.download(UTF8ToString($0), UTF8ToString($1));
        return 1;
    }, name.c_str(), text.c_str());
#else
    (void)name;
    (void)text;
    return false;
#endif
}

bool SdlPlatform::pickTextFile(const Rect& button) {
#ifdef __EMSCRIPTEN__
    if (!opt_.window) return false;
    return EM_ASM_INT({
        if (!window.kalovra || !kalovra.pickText) return 0;
        kalovra.pickText($0, $1, $2, $3);
        return 1;
    }, static_cast<double>(button.left), static_cast<double>(button.top),
       static_cast<double>(button.width()), static_cast<double>(button.height()));
#else
    (void)button;
    return false;
#endif
}

void SdlPlatform::flushPrefs() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (window.kalovra && kalovra.flushPrefs) kalovra.flushPrefs();
    });
#endif
}

std::string SdlPlatform::savePng(const std::string& file, bool whole) {
    if (!renderer_) return "no renderer";
    painter_->flush();
    SDL_Rect r = captureRect(whole);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return SDL_GetError();
    std::string err;
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
        err = SDL_GetError();
    else if (IMG_SavePNG(s, file.c_str()) != 0)
        err = "cannot write " + quoted(file, 200) + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return err;
}

}  // namespace kal
