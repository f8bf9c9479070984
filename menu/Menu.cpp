#include "menu/Menu.h"

#include <string>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "game/Charsets.h"
#include "game/Game.h"
#include "game/PageSpecs.h"
#include "game/TextStyles.h"
#include "setup/Setup.h"

namespace kal {

void Splash::registerScene() {
    SceneHandlers h;
    h.create = [this](Group& view) {
        picture = game_.engine.newImage("Default.png", Engine::kWidth, Engine::kHeight);
        picture->name = "splash";
        picture->setPosition(Game::ax, Game::ay);
        view.insert(picture);
        // The bottle and the lettering are drawn over the soft backdrop from their own
        // pictures, which stay sharp at a phone's density.
        auto bottle = game_.engine.newImageAt("bot2.png", kSharpDensity);
        bottle->setPosition(Game::ax, 270);
        bottle->rotation = -28;
        view.insert(bottle);
        registerCharsets(game_.text);
        struct Line {
            const char* charset;
            std::string text;
            float y, scale;
        };
        const Texts& words = game_.words;
        for (const Line& l : {Line{"FONT1", "KALOVRA", 92, 1.25f}, Line{"FONT3", words.get("splash.tagline"), 134, 1},
                              Line{"FONT2", words.get("splash.spin"), 436, 0.75f}}) {
            TextOptions o;
            o.charset = l.charset;
            o.text = l.text;
            o.x = Game::ax;
            o.y = l.y;
            o.charSpacing = -5;
            auto t = game_.text.newText(o);
            t->setScale(l.scale);
            view.insert(t);
        }
    };
    h.enter = [this](Group&) {
        if (timer_) return;  // the splash is shown once a run
        timer_ = game_.engine.after(kShowMs, [this] { game_.engine.scenes().change("menu", Transition::Zoom, kZoomMs); }, this);
    };
    game_.engine.scenes().add("loading", std::move(h), this);
}

void Menu::registerScene() {
    SceneHandlers h;
    h.load = [this] { registerCharsets(game_.text); };
    h.create = [this](Group& view) { build(view); };
    h.enter = [this](Group&) { piece.startMotion(); };
    game_.engine.scenes().add("menu", std::move(h), this);
}

void Menu::build(Group& view) {
    piece.build(view);

    title = makeTitle(game_.text, "KALOVRA", Game::ax, 140, 1.6f);
    title->name = "title";
    view.insert(title);

    struct Row {
        int number;
        const char* caption;
        float y;
    };
    for (const Row& r : {Row{1, "menu.spin", 300}, Row{3, "menu.more", 420}}) {
        // As big as the overlay's title page buttons.
        ui::ButtonSpec b = pageButtonSpec("mb" + std::to_string(r.number), game_.words.get(r.caption), Game::ax, r.y, 190, 20);
        const int number = r.number;
        if (number == 3) b.onPress = [this] { moreGamesPressAt_ = game_.engine.now(); };
        b.onRelease = [this, number] {
            if (number == 3 && aboutClosedAt_ && moreGamesPressAt_ - *aboutClosedAt_ < kReopenAfterMs) {
                game_.engine.console().log("More Games pressed as About closed: ignored");
                return;
            }
            dispatch(number);
        };
        game_.ui.newButton(view, b);
    }
    game_.words.onChange([this] {
        const Texts& words = game_.words;
        for (auto [name, key] : {std::pair{"mb1", "menu.spin"}, std::pair{"mb3", "menu.more"}})
            if (auto w = game_.ui.get(name)) w->setCaption(words.get(key));
        about.setText(words.get("about.title"), aboutLines(words));
    });
}

void Menu::dispatch(int number) {
    Engine& e = game_.engine;
    e.console().log("menu " + std::to_string(number));
    const bool acts = pressOpen;
    pressOpen = false;
    // Every call re-arms the reopening, whether it acted or not. Owned by no screen: it
    // must reopen the buttons even when this press has left the menu.
    e.after(kDoublePressMs, [this] { pressOpen = true; }, Owner::none());
    if (!acts) return;
    switch (number) {
        case 1:
            e.console().log("Let's Spin!!!");
            // "Start Party" comes up where this button was: the second tap of a double tap
            // would start the party past the title page.
            e.scenes().change("s0", Transition::Fade, kSpinFadeMs, [this] { game_.s0.overlay.closeCommands(); });
            break;
        case 3:
            e.console().log("More Games");
            // Made on first use, so until then the backdrop's cover stays the stage's top.
            if (!about.group) {
                about.build(e.stage(), "menuAbout", game_.words.get("about.title"), aboutLines(game_.words));
                about.onClose = [this] { aboutClosedAt_ = game_.engine.now(); };
            }
            about.open();
            break;
        default: break;
    }
}

}  // namespace kal
