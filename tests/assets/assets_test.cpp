// Loads every asset the way the game does and checks what the game's code
// relies on: image sizes, the frames and icons it cuts from the theme
// sheets, the charset frame tables, the letterbox cover's clear middle and
// the theme sounds.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/Utf8.h"
#include "game/Charsets.h"

namespace {

const std::string kDir = KALOVRA_ASSETS_DIR;
// The game's own list, which the generator's table must draw in the same order.
const std::u32string kChars = kal::decodeUtf8(kal::kCharacterList);

std::string named(char32_t c) {
    std::string out;
    kal::appendUtf8(out, c);
    return out;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads a PNG and converts it to 32-bit RGBA so alpha can be read directly.
Surface load(const std::string& rel) {
    SDL_Surface* raw = IMG_Load((kDir + "/" + rel).c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return Surface(rgba);
}

Uint8 alphaAt(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
}

// Number of pixels with any opacity inside a rectangle.
int opaqueCount(SDL_Surface* s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (alphaAt(s, x, y) > 0) ++n;
    return n;
}

class Assets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0)
            << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

const std::vector<std::string> kThemes = {"theme_1", "theme_2", "theme_3",
                                          "theme_4", "theme_5"};

TEST_F(Assets, ImagesHaveTheSizesTheGameDrawsThemAt) {
    struct Case {
        std::string file;
        int w, h;
    };
    const std::vector<Case> cases = {
        {"cw1.png", 160, 399},   {"cw2.png", 160, 399},
        {"covw.png", 320, 480},  {"covg.png", 320, 480},
        {"Default.png", 160, 240}, {"bk01.png", 640, 960},
        {"bot2.png", 360, 900},  {"icby.png", 100, 100},
        {"zkb4.png", 700, 266},  {"keys.png", 58, 58},
        {"keyso.png", 58, 58},   {"zk11.png", 58, 58},
        {"zk11o.png", 58, 58},   {"zk12.png", 58, 58},
        {"zk12o.png", 58, 58},   {"zk13.png", 58, 58},
        {"zk13o.png", 58, 58},   {"zk14.png", 58, 58},
        {"zk14o.png", 58, 58},   {"nsb1.png", 200, 200},
        {"stage5.png", 120, 180},
    };
    for (const auto& c : cases) {
        Surface s = load(c.file);
        ASSERT_TRUE(s) << c.file << ": " << IMG_GetError();
        EXPECT_EQ(s->w, c.w) << c.file;
        EXPECT_EQ(s->h, c.h) << c.file;
    }
}

TEST_F(Assets, AvatarsAreEightSquaresOfOneSize) {
    Surface first = load("hm1.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->w, first->h);
    for (int i = 1; i <= 8; ++i) {
        std::string f = "hm" + std::to_string(i) + ".png";
        Surface s = load(f);
        ASSERT_TRUE(s) << f;
        EXPECT_EQ(s->w, first->w) << f;
        EXPECT_EQ(s->h, first->h) << f;
        // the face fills the middle of the image
        EXPECT_EQ(alphaAt(s.get(), s->w / 2, s->h / 2), 255) << f;
    }
}

TEST_F(Assets, FullScreenPicturesCoverTheScreen) {
    // Covers are also touch blockers; the splash and both covers must be
    // opaque everywhere, and the table and backdrops must cover the screen
    // where the game places them.
    for (const char* f : {"covw.png", "covg.png", "Default.png", "bk01.png"}) {
        Surface s = load(f);
        ASSERT_TRUE(s) << f;
        EXPECT_EQ(opaqueCount(s.get(), 0, 0, s->w, s->h), s->w * s->h) << f;
    }
    // tabe1 is shown turned and not turned, centred: both ways it must
    // reach over 320 x 480; the world map is shown turned.
    Surface tab = load("tabe1.png");
    ASSERT_TRUE(tab);
    EXPECT_GE(tab->w, 480);
    EXPECT_GE(tab->h, 480);
    Surface map = load("worldmp2.png");
    ASSERT_TRUE(map);
    EXPECT_GE(map->w, 480);
    EXPECT_GE(map->h, 320);
    EXPECT_GT(map->w, map->h);
    // background2 is drawn from the top-left corner, once at its own size
    // and once at 1.25 turning up to 12 degrees about its centre.
    Surface bg = load("background2.png");
    ASSERT_TRUE(bg);
    const double pi = 3.14159265358979;
    const double c = std::cos(12 * pi / 180), sn = std::sin(12 * pi / 180);
    const double hw = bg->w / 2.0, hh = bg->h / 2.0;
    for (double cx : {0.0, 320.0})
        for (double cy : {0.0, 480.0})
            for (double sgn : {-1.0, 1.0}) {
                double dx = cx - hw, dy = cy - hh;
                double rx = dx * c + sgn * dy * sn, ry = -sgn * dx * sn + dy * c;
                EXPECT_LE(std::abs(rx), 1.25 * hw) << cx << "," << cy;
                EXPECT_LE(std::abs(ry), 1.25 * hh) << cx << "," << cy;
            }
}

// The table draws the bottle at 0.6 about the image centre and turns it there; name
// labels start 100 points out, so the bottle may reach 70 points (about 117 pixels).
TEST_F(Assets, BottleStaysInsideTheNamesAndPointsWithItsNeck) {
    Surface s = load("bot2.png");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, 360);
    ASSERT_EQ(s->h, 900);
    // measured in points at the image's three texels a point
    const double d = 3, cx = 60, cy = 150, reach = 70 / 0.6;
    double far = 0;
    int top = -1, bottom = -1;
    std::vector<int> rowWidth(300, 0);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            if (alphaAt(s.get(), x, y) == 0) continue;
            // the texel's farthest corner, whichever way the bottle is turned
            double dx = std::max(std::abs(x / d - cx), std::abs((x + 1) / d - cx));
            double dy = std::max(std::abs(y / d - cy), std::abs((y + 1) / d - cy));
            far = std::max(far, std::hypot(dx, dy));
            if (top < 0) top = y / 3;
            bottom = y / 3;
            if (y % 3 == 1 && x % 3 == 1) ++rowWidth[static_cast<size_t>(y / 3)];
        }
    ASSERT_GE(top, 0) << "the bottle is see-through";
    EXPECT_LE(far, reach) << "at 0.6 the bottle reaches " << far * 0.6 << " points";
    const int length = bottom - top + 1;
    EXPECT_LE(length, 233);
    EXPECT_GE(length, 200) << "the bottle shrank more than it had to";
    EXPECT_LE(std::abs(top - (299 - bottom)), 2) << "not centred: rows " << top << " to " << bottom;
    // The neck is the pointing end: a fifth of the way in from the top the bottle is
    // far narrower than a fifth of the way up from the bottom.
    const int neck = rowWidth[static_cast<size_t>(top + length / 5)];
    const int body = rowWidth[static_cast<size_t>(bottom - length / 5)];
    EXPECT_LT(neck * 2, body) << "neck " << neck << " px wide, body " << body;
}

TEST_F(Assets, LetterboxCoverIsClearOverTheScreenOnceTurned) {
    Surface s = load("lbcov.png");
    ASSERT_TRUE(s);
    EXPECT_GE(s->w, 1024);
    EXPECT_GE(s->h, 1024);
    // Turned 90 degrees and centred, its middle 480 x 320 lies on the
    // 320 x 480 screen.
    const int x0 = s->w / 2 - 240, y0 = s->h / 2 - 160;
    EXPECT_EQ(opaqueCount(s.get(), x0, y0, 480, 320), 0);
    // and it decorates what lies outside
    EXPECT_EQ(alphaAt(s.get(), x0 - 40, y0 - 40), 255);
    EXPECT_EQ(alphaAt(s.get(), 0, 0), 255);
    EXPECT_EQ(alphaAt(s.get(), s->w - 1, s->h - 1), 255);
}

TEST_F(Assets, ThemeSheetsHoldEveryFrameAndIconTheGameCuts) {
    const std::vector<int> frames = {10, 11, 12, 22, 23, 24, 40, 41, 42, 43, 44,
                                     45, 46, 47, 48, 55, 56, 57, 58, 59, 60};
    const std::vector<int> icons = {10, 15, 17, 18, 38, 39, 40, 41};
    for (const auto& t : kThemes) {
        Surface w = load("themes/" + t + "/gfx_widgets.png");
        Surface i = load("themes/" + t + "/gfx_icons.png");
        Surface m = load("themes/" + t + "/gfx_mask.png");
        ASSERT_TRUE(w && i && m) << t;
        EXPECT_EQ(w->w, 512) << t;
        EXPECT_EQ(w->h, 512) << t;
        EXPECT_EQ(i->w, 256) << t;
        EXPECT_EQ(i->h, 256) << t;
        EXPECT_EQ(m->w, 256) << t;
        EXPECT_EQ(m->h, 256) << t;
        for (int n : frames) {
            int x = (n - 1) % 12 * 40, y = (n - 1) / 12 * 40;
            EXPECT_GT(opaqueCount(w.get(), x, y, 40, 40), 100) << t << " frame " << n;
        }
        for (int n : icons) {
            int x = (n - 1) % 8 * 32, y = (n - 1) / 8 * 32;
            EXPECT_GT(opaqueCount(i.get(), x, y, 32, 32), 60) << t << " icon " << n;
        }
        // a stretched middle frame must look the same all the way across
        for (int n : {11, 23, 41, 47, 59}) {
            int x = (n - 1) % 12 * 40, y = (n - 1) / 12 * 40;
            for (int r = 0; r < 40; ++r)
                EXPECT_EQ(alphaAt(w.get(), x, y + r), alphaAt(w.get(), x + 39, y + r))
                    << t << " frame " << n << " row " << r;
        }
    }
}

struct Glyph {
    int id, x, y, w, h;
};

struct FrameTable {
    std::map<std::string, std::string> info, common;
    std::string page;
    int count = -1;
    std::vector<Glyph> chars;
};

std::map<std::string, std::string> fields(std::istringstream& in) {
    std::map<std::string, std::string> f;
    std::string tok;
    while (in >> tok) {
        auto eq = tok.find('=');
        if (eq != std::string::npos) f[tok.substr(0, eq)] = tok.substr(eq + 1);
    }
    return f;
}

FrameTable parseFnt(const std::string& path) {
    FrameTable t;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        auto f = fields(ls);
        if (tag == "info") t.info = f;
        else if (tag == "common") t.common = f;
        else if (tag == "page") t.page = f["file"];
        else if (tag == "chars") t.count = std::stoi(f["count"]);
        else if (tag == "char")
            t.chars.push_back({std::stoi(f["id"]), std::stoi(f["x"]), std::stoi(f["y"]),
                               std::stoi(f["width"]), std::stoi(f["height"])});
    }
    return t;
}

// Texels a point of a charset's image: three, so that a phone's screen magnifies nothing.
int densityOf(const FrameTable& t) { return t.info.count("density") ? std::stoi(t.info.at("density")) : 1; }

TEST_F(Assets, CharsetsHaveEveryGlyphOfTheListInItsOrder) {
    struct Case {
        std::string name;
        int minCap, maxCap;  // height in points of the "H" glyph, glow included
    };
    const std::vector<Case> cases = {
        {"font_SmokyGlass_Medium_Gold", 30, 44},
        {"font_LED_Big_Orange", 40, 56},
        {"Small4_Gold", 14, 22},
        {"Small3_White", 18, 28},
    };
    for (const auto& c : cases) {
        FrameTable t = parseFnt(kDir + "/fonts/" + c.name + ".fnt");
        EXPECT_EQ(t.page, "\"" + c.name + ".png\"") << c.name;
        EXPECT_EQ(t.count, static_cast<int>(kChars.size())) << c.name;
        ASSERT_EQ(t.chars.size(), kChars.size()) << c.name;
        Surface img = load("fonts/" + c.name + ".png");
        ASSERT_TRUE(img) << c.name;
        EXPECT_EQ(std::stoi(t.common["scaleW"]), img->w) << c.name;
        EXPECT_EQ(std::stoi(t.common["scaleH"]), img->h) << c.name;
        const int d = densityOf(t);
        EXPECT_EQ(d, 3) << c.name;
        // Shrunk to one or two texels a point, every glyph must keep whole rectangles
        // and a clear texel between it and the next.
        EXPECT_EQ(img->w % d, 0) << c.name;
        EXPECT_EQ(img->h % d, 0) << c.name;
        int tallest = 0;
        std::vector<const Glyph*> placed;  // each rectangle once: twin letters share one
        for (size_t i = 0; i < kChars.size(); ++i) {
            const Glyph& g = t.chars[i];
            const std::string ch = named(kChars[i]);
            EXPECT_EQ(g.id, static_cast<int>(kChars[i])) << c.name << " #" << i;
            // with a spacing of -5 a glyph must be wider than 5 points to move the pen on
            ASSERT_GT(g.w, 5 * d) << c.name << " " << ch;
            for (int v : {g.x, g.y, g.w, g.h}) ASSERT_EQ(v % d, 0) << c.name << " " << ch;
            bool twin = false;
            for (const Glyph* p : placed) {
                if (p->x == g.x && p->y == g.y && p->w == g.w && p->h == g.h) {
                    twin = true;
                    break;
                }
                const bool apart = g.x >= p->x + p->w + d || p->x >= g.x + g.w + d || g.y >= p->y + p->h + d ||
                                   p->y >= g.y + g.h + d;
                EXPECT_TRUE(apart) << c.name << " " << ch << " touches the glyph of " << named(static_cast<char32_t>(p->id));
            }
            if (!twin) placed.push_back(&g);
            ASSERT_GT(g.h, 0) << c.name << " " << ch;
            ASSERT_GE(g.x, 0);
            ASSERT_GE(g.y, 0);
            ASSERT_LE(g.x + g.w, img->w) << c.name << " " << ch;
            ASSERT_LE(g.y + g.h, img->h) << c.name << " " << ch;
            EXPECT_GT(opaqueCount(img.get(), g.x, g.y, g.w, g.h), 0) << c.name << " " << ch;
            if (kChars[i] < 128) tallest = std::max(tallest, g.h);
        }
        // Marks above and below accented capitals reach into the gap between lines.
        EXPECT_EQ(std::stoi(t.common["lineHeight"]), tallest) << c.name;
        const Glyph& h = t.chars[kChars.find('H')];
        EXPECT_GE(h.h, c.minCap * d) << c.name;
        EXPECT_LE(h.h, c.maxCap * d) << c.name;
    }
}

// Rows [top, bottom] of a glyph's solid ink (not its glow), in points measured
// from the glyph's centre, where the layout puts it.
std::pair<double, double> inkRows(SDL_Surface* s, const Glyph& g, int density) {
    int top = -1, bottom = -1;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (alphaAt(s, g.x + x, g.y + y) >= 240) {
                if (top < 0) top = y;
                bottom = y;
            }
    return {(top - g.h / 2.0) / density, (bottom + 1 - g.h / 2.0) / density};
}

TEST_F(Assets, PunctuationSitsRightAfterTheLayoutsOffsets) {
    // The layout centres every glyph on the line and then moves a few marks
    // down (or up) by the charset's offsets; the marks must then sit on the
    // baseline (full stop, underscore), hang below it (comma) or touch the
    // cap line (apostrophe), as measured against the letter H.
    struct Case {
        std::string name;
        std::map<char, int> offset;
    };
    const std::vector<Case> cases = {
        {"font_SmokyGlass_Medium_Gold", {{':', 4}, {',', 14}, {'.', 15}, {'\'', -4}, {'_', 14}}},
        {"font_LED_Big_Orange", {{':', 10}, {',', 37}, {'.', 35}, {'\'', -4}, {'-', 20}}},
        {"Small4_Gold", {{',', 9}, {'.', 10}, {'\'', -4}, {'-', 4}, {':', 4}, {'_', 9}}},
        {"Small3_White", {{',', 9}, {'.', 10}, {'\'', -4}, {'-', 4}, {':', 4}, {'_', 9}}},
    };
    for (const auto& c : cases) {
        FrameTable t = parseFnt(kDir + "/fonts/" + c.name + ".fnt");
        Surface img = load("fonts/" + c.name + ".png");
        ASSERT_TRUE(img);
        ASSERT_EQ(t.chars.size(), kChars.size());
        auto placed = [&](char ch) {
            auto r = inkRows(img.get(), t.chars[kChars.find(ch)], densityOf(t));
            int off = c.offset.count(ch) ? c.offset.at(ch) : 0;
            return std::make_pair(r.first + off, r.second + off);
        };
        const auto H = placed('H');
        const double cap = H.second - H.first;
        const double tol = 2.5;
        EXPECT_NEAR(placed('.').second, H.second, tol) << c.name << " full stop";
        EXPECT_GE(placed(',').second, H.second - tol) << c.name << " comma";
        EXPECT_LE(placed(',').first, H.second) << c.name << " comma";
        EXPECT_NEAR(placed('\'').first, H.first, tol) << c.name << " apostrophe";
        EXPECT_GE(placed('_').first, H.second - cap * 0.2) << c.name << " underscore";
        // colon and hyphen stand inside the capitals' height, clear of the
        // baseline and the cap line
        for (char ch : {':', '-'}) {
            auto r = placed(ch);
            const double centre = (r.first + r.second) / 2;
            EXPECT_GT(centre, H.first + cap * 0.2) << c.name << " " << ch;
            EXPECT_LT(centre, H.second - cap * 0.2) << c.name << " " << ch;
        }
    }
}

// The cap height a charset declares is what the game reports of its lettering: the
// solid ink of its H is that, plus the outline the styles draw round it (up to two
// points a side).
TEST_F(Assets, EachCharsetDeclaresTheCapHeightOfItsH) {
    for (const char* name : {"font_SmokyGlass_Medium_Gold", "font_LED_Big_Orange", "Small4_Gold", "Small3_White"}) {
        FrameTable t = parseFnt(kDir + "/fonts/" + name + ".fnt");
        Surface img = load(std::string("fonts/") + name + ".png");
        ASSERT_TRUE(img) << name;
        ASSERT_EQ(t.chars.size(), kChars.size()) << name;
        ASSERT_TRUE(t.info.count("capHeight")) << name;
        const double declared = std::stod(t.info.at("capHeight")) / densityOf(t);
        const auto ink = inkRows(img.get(), t.chars[kChars.find('H')], densityOf(t));
        EXPECT_LE(declared, ink.second - ink.first + 1) << name;  // an LED dot is a little short of its cell
        EXPECT_GE(declared, ink.second - ink.first - 4) << name;
    }
}

TEST_F(Assets, InterfaceSoundsLoad) {
    for (const char* f : {"snd_button.mp3", "snd_release.mp3", "snd_slidertick.mp3", "snd_type.mp3",
                          "snd_switch.mp3"}) {
        std::string path = kDir + "/" + f;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u) << path;
        // short interface sounds: well under a second at 44.1 kHz stereo 16-bit
        EXPECT_LT(chunk->alen, 44100u * 4) << path;
        Mix_FreeChunk(chunk);
    }
}

// --- sounds, decoded the way players' decoders do it ---

std::vector<std::string> allSounds() {
    return {"snd_spin.mp3",   "snd_tick.mp3",   "snd_stop.mp3",       "snd_reveal.mp3", "snd_truth.mp3",
            "snd_dare.mp3",   "snd_button.mp3", "snd_release.mp3",    "snd_slidertick.mp3",
            "snd_type.mp3",   "snd_switch.mp3"};
}

std::vector<Uint8> readBytes(const std::string& rel) {
    std::ifstream in(kDir + "/" + rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The louder channel of each sample frame, as decoded by SDL_mixer at the test's
// 44.1 kHz 16-bit output (Debian's SDL_mixer decodes MP3 with mpg123, which reads
// the LAME tag). Empty when the bytes do not decode.
std::vector<int> decode(const std::vector<Uint8>& bytes) {
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!c) return {};
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
    const size_t frames = c->alen / (2 * static_cast<size_t>(channels));
    std::vector<int> out(frames);
    for (size_t i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
            out[i] = std::max(out[i], std::abs(static_cast<int>(s[i * static_cast<size_t>(channels) + static_cast<size_t>(ch)])));
    Mix_FreeChunk(c);
    return out;
}

constexpr int kAudible = 33;  // -60 dBFS
constexpr double kRate = 44.1;  // samples per ms

double firstAudibleMs(const std::vector<int>& pcm) {
    for (size_t i = 0; i < pcm.size(); ++i)
        if (pcm[i] >= kAudible) return static_cast<double>(i) / kRate;
    return 1e9;
}

double rmsDb(const std::vector<int>& pcm, double fromMs, double toMs) {
    const size_t a = static_cast<size_t>(fromMs * kRate), b = std::min(pcm.size(), static_cast<size_t>(toMs * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
    return b > a ? 10 * std::log10(sum / static_cast<double>(b - a) / (32767.0 * 32767.0) + 1e-12) : -120;
}

// The first frame of an MP3 from lame: an MPEG-1 Layer III frame carrying the Info
// (or Xing) tag and lame's extension with the encoder's delay and padding.
struct TagFrame {
    size_t bytes = 0;  // length of the frame
    int delay = -1, padding = -1;
};

TagFrame tagFrame(const std::vector<Uint8>& b) {
    TagFrame t;
    if (b.size() < 200 || b[0] != 0xFF || (b[1] & 0xFE) != 0xFA) return t;  // MPEG-1 Layer III
    static const int kbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int hz[4] = {44100, 48000, 32000, 0};
    const int bitrate = kbps[b[2] >> 4], rate = hz[(b[2] >> 2) & 3];
    if (!bitrate || !rate) return t;
    const bool mono = (b[3] >> 6) == 3;
    const size_t tag = 4 + ((b[1] & 1) ? 0 : 2) + (mono ? 17 : 32);
    const std::string id(b.begin() + static_cast<long>(tag), b.begin() + static_cast<long>(tag) + 4);
    if (id != "Info" && id != "Xing") return t;
    t.bytes = static_cast<size_t>(144 * bitrate * 1000 / rate + ((b[2] >> 1) & 1));
    const Uint8 flags = b[tag + 7];
    size_t lame = tag + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) + ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
    if (lame + 24 > b.size() || std::string(b.begin() + static_cast<long>(lame), b.begin() + static_cast<long>(lame) + 4) != "LAME")
        return t;
    t.delay = (b[lame + 21] << 4) | (b[lame + 22] >> 4);
    t.padding = ((b[lame + 22] & 0x0F) << 8) | b[lame + 23];
    return t;
}

// A sound that starts late lags every finger that plays it. A decoder that reads the
// LAME tag must give the sound from its first sample; one that skips the tag frame
// but trims nothing hears lame's own delay in front, and no more.
TEST_F(Assets, EverySoundStartsAtOnceWithOrWithoutItsGaplessTag) {
    for (const auto& f : allSounds()) {
        SCOPED_TRACE(f);
        const auto bytes = readBytes(f);
        const TagFrame tag = tagFrame(bytes);
        ASSERT_GT(tag.bytes, 0u) << "no Info frame with a LAME tag";
        const auto withTag = decode(bytes);
        ASSERT_FALSE(withTag.empty()) << Mix_GetError();
        EXPECT_LE(firstAudibleMs(withTag), 5.0);

        const std::vector<Uint8> untagged(bytes.begin() + static_cast<long>(tag.bytes), bytes.end());
        const auto without = decode(untagged);
        ASSERT_FALSE(without.empty()) << Mix_GetError();
        EXPECT_LE(firstAudibleMs(without), 30.0);
        // The tag tells the truth: cutting what it says (the encoder's delay plus the
        // decoder's 529 in front, the padding less those 529 behind) leaves exactly the
        // samples a decoder that honours it plays.
        const size_t lead = static_cast<size_t>(tag.delay + 529);
        ASSERT_EQ(without.size(), withTag.size() + static_cast<size_t>(tag.delay + tag.padding));
        int worst = 0;
        for (size_t i = 0; i < withTag.size(); ++i) worst = std::max(worst, std::abs(without[i + lead] - withTag[i]));
        EXPECT_LE(worst, 1);
    }
}

TEST_F(Assets, TableSoundsFitTheMomentsTheyPlayAt) {
    std::map<std::string, std::vector<int>> pcm;
    for (const char* f : {"snd_spin.mp3", "snd_tick.mp3", "snd_stop.mp3", "snd_reveal.mp3", "snd_truth.mp3",
                          "snd_dare.mp3"}) {
        pcm[f] = decode(readBytes(f));
        ASSERT_FALSE(pcm[f].empty()) << f << ": " << Mix_GetError();
    }
    auto ms = [&](const char* f) { return static_cast<double>(pcm[f].size()) / kRate; };
    auto loudestMs = [&](const char* f) {
        const auto& s = pcm[f];
        return static_cast<double>(std::max_element(s.begin(), s.end()) - s.begin()) / kRate;
    };
    // The bottle turns for 4000 ms and the stop sounds at its end.
    EXPECT_GT(ms("snd_spin.mp3"), 3800);
    EXPECT_LE(ms("snd_spin.mp3"), 4000);
    // Still well heard as the bottle creeps to rest (its loudness curve: loudness_test.py).
    EXPECT_GT(rmsDb(pcm["snd_spin.mp3"], 3200, 3600), -30);
    // A tick is short enough to stand apart at 37 a second.
    EXPECT_LT(ms("snd_tick.mp3"), 35);
    EXPECT_LT(ms("snd_stop.mp3"), 600);
    // The curtains swell to the moment they meet, 800 ms in, and the sting takes over.
    EXPECT_NEAR(loudestMs("snd_reveal.mp3"), 750, 100);
    EXPECT_LT(ms("snd_reveal.mp3"), 1300);
    for (const char* sting : {"snd_truth.mp3", "snd_dare.mp3"}) {
        SCOPED_TRACE(sting);
        EXPECT_LT(loudestMs(sting), 250) << "lands as the curtains meet";
        EXPECT_GT(ms(sting), 600);
        EXPECT_LT(ms(sting), 1600);
    }
}

TEST_F(Assets, CaptionFontsShipWithTheirLicences) {
    for (const char* f : {"NotoSerif-Regular.ttf", "NotoSerif-Bold.ttf",
                          "GilliusADF-Regular.otf", "DejaVuSans-Bold.ttf",
                          "LICENSE-NotoSerif.txt", "LICENSE-GilliusADF.txt",
                          "LICENSE-DejaVu.txt"}) {
        std::ifstream in(kDir + "/fonts/" + f, std::ios::binary);
        EXPECT_TRUE(in.good()) << f;
        in.seekg(0, std::ios::end);
        EXPECT_GT(in.tellg(), 1000) << f;
    }
}

}  // namespace
