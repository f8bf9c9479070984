// text_gallery OUTDIR [SCALE]: pictures of the bitmap text styles, for looking at.
//   styles_T.png   title, turn title, name labels, dare and slogan at time T ms
//   slogans_T.png  the backdrop's four slogans, turned and scaled, at time T ms
//   charset_FONTn.png  every character of each charset, and punctuation between capitals
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/text/TextFacility.h"
#include "engine/text/Utf8.h"
#include "game/Charsets.h"
#include "game/TextStyles.h"

#ifndef KALOVRA_ASSETS_DIR
// Used when the build gives no folder; the environment variable read at start-up overrides either.
#define KALOVRA_ASSETS_DIR "assets"
#endif

namespace kal {
namespace {

// Boxes are placed by their centre, so 160,240 makes this one fill the 320 by 480 content area. It
// has to be inserted before anything else in a picture, since later objects lie on top.
std::shared_ptr<Box> backdrop(Engine& e) {
    auto b = std::make_shared<Box>(320, 480, Color::rgb255(44, 22, 60));
    b->setPosition(160, 240);
    e.stage().insert(b);
    return b;
}

// A hairline where a text's position lies, so placement can be judged.
void cross(Engine& e, Group& into, float x, float y) {
    // Two thin bars sharing one centre, so the crossing point is the position itself.
    auto h = std::make_shared<Box>(12, 1, Color::rgb255(80, 200, 255, 0.8f));
    auto v = std::make_shared<Box>(1, 12, Color::rgb255(80, 200, 255, 0.8f));
    h->setPosition(x, y);
    v->setPosition(x, y);
    into.insert(h);
    into.insert(v);
    (void)e;
}

// Makes the three sets of pictures one after another on a single engine, whose clock runs on
// between them. Returns 0 when all were saved and 1 when the platform failed to start or any
// picture could not be written.
int run(const std::string& out, float scale) {
    Console console;
    // An empty variable counts as unset and falls back to the built-in folder.
    const char* env = std::getenv("KALOVRA_ASSETS");
    SdlPlatform platform({.window = false, .width = static_cast<int>(320 * scale), .height = static_cast<int>(480 * scale),
                          .audio = false, .assetsDir = env && *env ? env : KALOVRA_ASSETS_DIR},
                         console);
    if (!platform.ok()) {
        // No echo is set on this console, so what went wrong would be lost unless it is printed
        // before leaving.
        for (auto& l : console.lines()) std::cerr << l << "\n";
        return 1;
    }
    Engine engine(platform, 1);
    engine.console().setEcho([](const std::string& l) { std::cerr << l << "\n"; });
    TextFacility text(engine);
    registerTableCharsets(text);

    // Draws the stage as it stands at the current engine time and saves it. A failure is printed
    // and returned, not fatal, so the remaining pictures are still made.
    auto shoot = [&](const std::string& name) {
        platform.beginFrame();
        engine.render();
        std::string err = platform.savePng(out + "/" + name, false);
        if (!err.empty()) std::cerr << err << "\n";
        return err.empty();
    };

    bool ok = true;
    {
        auto bg = backdrop(engine);
        auto marks = std::make_shared<Group>();
        auto title = makeTitle(text, "KALOVRA", 160, 50, 1.6f);
        auto turn = makeTitle(text, "PLAYER 1'S TURN", 160, 112, 0.75f);
        turn->flyIn(turnTitleFlyIn());
        auto label = makeNameLabel(text, "PLAYER 10", 30, 160);
        auto label1 = makeNameLabel(text, "A", 230, 160);
        auto dare = makeDare(text,
                             "KISS THE PERSON ON YOUR LEFT, OR SING A SONG: 100% LOUD! WHO'S NEXT? (PICK-ME-UP_2) "
                             "SUPERCALIFRAGILISTICEXPIALIDOCIOUS.",
                             160, 280);
        dare->flyIn(dareFlyIn());
        auto slogan = makeSlogan(text, "SPIN IT ! SPIN IT !! SPIN IT !!! ", 0, 420, 15, 5);
        for (auto& t : {std::static_pointer_cast<BitmapText>(title), turn, label, label1, dare, slogan}) {
            engine.stage().insert(t);
            cross(engine, *marks, t->x, t->y);
        }
        // The marks go in after the texts so that they lie on top and are not covered by the
        // glyphs.
        engine.stage().insert(marks);
        for (long long at : {100LL, 400LL, 1600LL, 3000LL}) {
            engine.advanceTo(at);
            // Changed after the clock has moved and before the picture is taken, so the pictures
            // at 1600 and 3000 show the new turn title and the earlier two the old one.
            if (at == 1600) turn->setText("PLAYER 7'S TURN");
            // The call stands before the && on purpose: with ok first, one failed picture would
            // skip all the later ones.
            ok = shoot("styles_" + std::to_string(at) + ".png") && ok;
        }
        engine.stage().clear();
    }
    {
        // The backdrop's four slogans, turned and scaled as the table shows them.
        backdrop(engine);
        struct Slogan {
            float x, y, sx, sy, rotation, alpha;
            int window;
            float speed;
        };
        for (Slogan d : {Slogan{80, 240, 4, 4, -45, 0.5f, 5, 2}, Slogan{0, 240, 1, 1, 0, 1, 15, 5},
                         Slogan{0, 288, 1, -1, 0, 0.3f, 15, 5}, Slogan{80, 480, 2, 2, -90, 1, 7, 2.5f}}) {
            auto t = makeSlogan(text, "SPIN IT ! SPIN IT !! SPIN IT !!! ", d.x, d.y, d.window, d.speed);
            t->xScale = d.sx;
            t->yScale = d.sy;
            t->rotation = d.rotation;
            t->alpha = d.alpha;
            engine.stage().insert(t);
        }
        // The clock stood at 3000 when these slogans were made, so the pictures show them 1000 and
        // 1500 ms into their run.
        for (long long at : {4000LL, 4500LL}) {
            engine.advanceTo(at);
            ok = shoot("slogans_" + std::to_string(at) + ".png") && ok;
        }
        engine.stage().clear();
    }
    // One sheet a charset: rows scaled to fit, a hairline on each row's middle, where
    // every glyph is centred before its vertical offset moves it.
    const std::u32string list = decodeUtf8(kCharacterList);
    std::vector<std::string> rows;
    // Cut on decoded characters, as cutting bytes could split one in two. The last row takes what
    // is left: 45 characters would give rows of 20, 20 and 5.
    for (size_t at = 0; at < list.size(); at += 20) rows.push_back(encodeUtf8(list.substr(at, 20)));
    for (const char* more : {"H,H.H'H:H_H-H", "A BAD, SAD: 'NO'.", "\u00C7A\u011ELA \u0141UKASZ \u0414\u0418\u041C\u0410", "\u03A3\u039F\u03A6\u0399\u0391 JOS\u00C9 \u1E9E \u0130"})
        rows.emplace_back(more);
    for (const char* name : {"FONT1", "FONT2", "FONT3", "FONT4"}) {
        backdrop(engine);
        auto marks = std::make_shared<Group>();
        const Charset* cs = text.charset(name);
        float widest = 0;
        // Measured with the same spacing of -5 that the rows are drawn with below; if the two
        // differed, the fit would be wrong.
        for (const auto& r : rows) widest = std::max(widest, measureLine(*cs, r, -5));
        // Rows are only ever made smaller. A widest row of 600 gives 0.5, and one of 200 stays at
        // 1. The width of 300 leaves a margin of 10 on both sides of the content area.
        const float fit = std::min(1.f, 300.f / widest);
        const float pitch = (cs->lineHeight() * cs->scale + 6) * fit;
        // Rows are placed by their middle, so the first sits half a pitch below the top margin of
        // 10.
        float y = 10 + pitch / 2;
        for (const auto& r : rows) {
            TextOptions o;
            o.charset = name;
            o.text = r;
            o.x = 10;
            o.y = y;
            o.origin = HOrigin::Left;
            o.charSpacing = -5;
            auto t = text.newText(o);
            t->setScale(fit);
            engine.stage().insert(t);
            // 300 wide and centred on 160, the line runs from 10 to 310, starting where the
            // left-aligned row does.
            auto line = std::make_shared<Box>(300, 1, Color::rgb255(80, 200, 255, 0.5f));
            line->setPosition(160, y);
            marks->insert(line);
            y += pitch;
        }
        engine.stage().insert(marks);
        ok = shoot(std::string("charset_") + name + ".png") && ok;
        engine.stage().clear();
    }
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace kal

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: text_gallery OUTDIR [SCALE]\n";
        return 2;
    }
    // Without a second argument the scale is 2, which makes the platform 640 by 960.
    return kal::run(argv[1], argc > 2 ? std::strtof(argv[2], nullptr) : 2.f);
}
