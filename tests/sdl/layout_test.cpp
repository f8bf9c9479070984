/*
 * Plays a headless game through its screens by taps, once per language file, and measures the
 * texts on the way. At each stop checkTexts walks the display tree from a given root and compares
 * the bounds of visible texts with the 320 by 480 screen and, for captions, with the widget around
 * them. The tour is one chain: each tap relies on the page the previous one opened, so a changed
 * step shifts what the later ones hit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRoot.h"
#include "engine/Caption.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/TextInput.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Widget.h"
#include "setup/OwnPrompts.h"
#include "setup/Setup.h"

namespace kal {
namespace {

// One language's game on the real fonts, headless.
struct LanguageGame {
    // The order of these members matters: the platform is built on the console, the engine on the
    // platform and the game on the engine, and they are destroyed in reverse.
    Console console;
    std::unique_ptr<SdlPlatform> p;
    Engine engine;
    GameRoot game;
    explicit LanguageGame(const std::string& language)
        : p(std::make_unique<SdlPlatform>(SdlPlatform::Options{.window = false, .audio = false,
                                                                 .assetsDir = KALOVRA_ASSETS_DIR},
                                          console)),
          engine(*p, 5),
          game(engine) {
        // Set before start(), so that the game comes up in this language from its first page.
        game.requestedLanguage = language;
        game.start();
    }
    // Taps the middle of the named widget as it stands now, so its page must already be in place.
    void press(const std::string& widget) {
        const Rect r = game.ui.get(widget)->screenBounds();
        tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // The finger stays down for 50 ms; `settle` is the time then given to whatever the tap set
    // off, longer for slow changes.
    void tap(float x, float y, long long settle = 700) {
        engine.touchEvent(TouchPhase::Began, 0, x, y);
        engine.advance(50);
        engine.touchEvent(TouchPhase::Ended, 0, x, y);
        engine.advance(settle);
    }
};

// Hidden or fully transparent parents hide their children too, so the whole chain up to the root
// is looked at.
bool shown(const DisplayObject& o) {
    for (const DisplayObject* at = &o; at; at = at->parent())
        if (at->alpha <= 0 || !at->isVisible) return false;
    return true;
}

// Every caption a widget shows stands inside the widget, and every text on the screen.
void checkTexts(const DisplayObject& o, const ui::Widget* within, const std::string& where, const std::string& language) {
    const auto* widget = dynamic_cast<const ui::Widget*>(&o);
    // The innermost widget wins: a caption in a button on a panel is held to the button, not the
    // panel.
    if (widget) within = widget;
    if (shown(o) && (dynamic_cast<const Caption*>(&o) || dynamic_cast<const BitmapText*>(&o))) {
        const Rect r = o.screenBounds();
        const std::string text = dynamic_cast<const Caption*>(&o) ? static_cast<const Caption&>(o).text()
                                                                  : static_cast<const BitmapText&>(o).text();
        // Pages beside the one shown wait wholly off the screen; the backdrop's slogans run
        // across it by design.
        const bool onScreen = r.right > 0 && r.left < 320 && r.bottom > 0 && r.top < 480;
        // The game's name on the title page, its glow included, is drawn edge to edge.
        const bool decoration = o.name.rfind("MyText", 0) == 0 || o.name == "title";
        if (!text.empty() && r.right > r.left && onScreen && !decoration) {
            // Half a point of slack on each side: a right edge at 320.4 passes, one at 320.6
            // fails.
            EXPECT_TRUE(r.left >= -0.5f && r.right <= 320.5f && r.top >= -0.5f && r.bottom <= 480.5f)
                << language << " " << where << ": \"" << text << "\" leaves the screen";
            // Only the sides are compared here, and only for captions; a BitmapText is held to the
            // screen alone.
            if (within && dynamic_cast<const Caption*>(&o)) {
                const Rect box = within->screenBounds();
                EXPECT_TRUE(r.left >= box.left - 0.5f && r.right <= box.right + 0.5f)
                    << language << " " << where << ": \"" << text << "\" is wider than " << within->name << " ("
                    << r.right - r.left << " in " << box.right - box.left << ")";
            }
        }
    }
    // Goes on below hidden groups as well; shown() then turns their texts away one by one.
    if (const auto* g = dynamic_cast<const Group*>(&o))
        for (const auto& c : g->children()) checkTexts(*c, within, where, language);
}

// Every screen in every shipped language: no caption wider than its button or box, no
// text off the screen, every key of English given.
TEST(Layout, EveryScreenInEveryLanguageKeepsItsTextsInTheirBoxes) {
    for (const auto& file : std::filesystem::directory_iterator(std::string(KALOVRA_ASSETS_DIR) + "/texts")) {
        const std::string language = file.path().stem().string();
        SCOPED_TRACE(language);
        // A new game for each language, so that the first-visit pages come up again and the same
        // taps fit.
        LanguageGame g(language);
        // Stops here if the game settled on another language, since the checks below would then
        // measure the wrong texts.
        ASSERT_EQ(g.game.words.language(), language);
        EXPECT_EQ(g.game.words.missing(), std::vector<std::string>{}) << language << " lacks these keys";
        auto check = [&](const std::string& where) { checkTexts(g.engine.stage(), nullptr, where, language); };
        // The own prompts page covers the party settings, whose titles wobble under it.
        auto checkOwn = [&](const std::string& where) { checkTexts(*g.game.s0.own.page(), nullptr, where, language); };
        g.engine.advance(1100);
        check("title page");
        g.tap(160, 232);
        check("language page");
        g.tap(160, 451);
        g.tap(160, 300);
        check("theme page");
        g.tap(267, 463);
        check("party settings");
        g.press("ownTruthEdit");
        // checkOwn dereferences the page, so the tour must not go on unless it has opened.
        ASSERT_TRUE(g.game.s0.own.isOpen());
        checkOwn("own prompts page, empty");
        // The tap puts the cursor in the entry field; the typed text becomes a truth on Enter.
        g.tap(160, 120);
        g.engine.textInput({TextInputEvent::Kind::Insert, "Ab"});
        g.engine.textInput({TextInputEvent::Kind::Key, {}, TextKey::Enter});
        g.engine.advance(100);
        checkOwn("own prompts page, a truth added");
        // The middle of the first row, where the truth just added stands.
        g.tap(160, OwnPrompts::kRowTop + OwnPrompts::kRowPitch / 2);
        checkOwn("own prompts page, a truth picked");
        g.press("ownDone");
        g.tap(267, 463);
        check("players page, its first visit");
        g.tap(160, 260);
        g.tap(53, 426);
        check("players page, deleting");
        // The same button ends deleting, so that the next tap opens a player's page.
        g.tap(53, 426);
        g.tap(160, 100, 900);
        check("a player's page");
        g.tap(53, 463, 900);
        g.tap(267, 463, 1000);
        // In all 6500 ms, enough for the spin to stop and the prompt's letters to land before they
        // are measured.
        g.tap(100, 200, 4000 + 2500);
        check("the reveal");
        g.tap(273, 461);
        check("the panel");
        g.tap(160, 300);
        check("help");
        // Closes help first, because the about button is on the panel behind it.
        g.tap(160, 451);
        g.tap(160, 340);
        check("about");
        g.tap(160, 451);
        // Read at the end, so that a complaint about texts from any page of the tour counts.
        for (const auto& line : g.engine.console().lines())
            EXPECT_EQ(line.find("texts:"), std::string::npos) << language << ": " << line;
    }
}

}  // namespace
}  // namespace kal
