/*
 * Fills a hidden page with one button for each language whose text file can be read and whose
 * lettering has its glyphs, and switches the game to the one tapped. The page is built once;
 * opening, refreshing and a change of words while it is open run the same listing again. That
 * listing reuses the buttons made earlier, so it can run any number of times as files come and go.
 */
#include "setup/LanguagePage.h"

#include <algorithm>
#include <set>

#include "engine/DisplayObject.h"
#include "engine/Engine.h"
#include "engine/Console.h"
#include "engine/text/Charset.h"
#include "engine/text/Utf8.h"
#include "game/PageSpecs.h"
#include "game/Utf8.h"
#include "game/Decks.h"
#include "game/Drawable.h"
#include "game/Game.h"
#include "setup/Layout.h"
#include "setup/Setup.h"

namespace kal {

namespace {
// The confirm button's tick marks the language being played.
constexpr int kTickIcon = 15;

}  // namespace

void LanguagePage::build() {
    Setup& s0 = game_.s0;
    auto& ui = game_.ui;
    group = addHiddenPage(*s0.sGroup, "languagePage");

    group->insert(makePageVeil("languagePageVeil", 0.85f));
    title_ = addPageBar(ui, game_.text, *group, "languagePageBar", "languagePageTitle",
                        game_.words.get("page.language"));
    ui.newButton(*group, backButtonSpec("languagePageBack", game_.words.get("button.back"), [this] { close(); }));

    // On the title page, between the game's name and "Start Party": the language's own
    // name, which a player who cannot read the language played now still knows.
    ui::ButtonSpec b = pageButtonSpec("languageButton", game_.words.get("language.name"), pageX(0, Game::ax), 232, 140, 18);
    b.onRelease = [this] { open(); };
    ui.newButton(*s0.shudGroup, b);

    // While the page is open the list is drawn again too, which moves the tick to the language now
    // played.
    game_.words.onChange([this] {
        title_->setText(game_.words.get("page.language"));
        game_.ui.get("languagePageBack")->setCaption(afterIcon(game_.words.get("button.back")));
        game_.ui.get("languageButton")->setCaption(game_.words.get("language.name"));
        if (isOpen()) showList();
    });
}

// The group's alpha is the only record of being open, and before build() there is no group, which
// counts as closed.
bool LanguagePage::isOpen() const { return group && group->alpha > 0; }

void LanguagePage::open() {
    if (!group || isOpen()) return;
    showList();
    if (Group* parent = group->parent()) parent->insert(group);  // over whatever was put on top since
    group->alpha = 1;
    game_.engine.console().log("languagePage open");
}

void LanguagePage::refresh() {
    if (isOpen()) showList();
}

void LanguagePage::close() {
    if (!isOpen()) return;
    group->alpha = 0;
    game_.engine.console().log("languagePage closed");
}

void LanguagePage::choose(const std::string& code) {
    if (!isOpen()) return;
    game_.setLanguage(code);
    close();
}

void LanguagePage::showList() {
    auto& ui = game_.ui;
    Platform& platform = game_.engine.platform();
    listed_.clear();
    std::vector<std::pair<std::string, std::string>> names;
    for (const std::string& code : game_.languages()) {
        std::string text;
        if (!platform.readAssetText(Texts::fileOf(code), text)) continue;
        if (std::string missing = missingGlyphs(game_, code, text); !missing.empty()) {
            // insert() reports true only for a code not yet in the set, so repeated listings log
            // each refused language once.
            if (unoffered_.insert(code).second)
                game_.engine.console().log("language " + code + " is not offered: its lettering lacks glyphs (" + missing + ")");
            continue;
        }
        std::string name = Texts::ownName(text);
        names.emplace_back(code, name.empty() ? code : name);
    }
    // Pairs compare by their first member, so the buttons stand in order of code, not of the name
    // shown.
    std::sort(names.begin(), names.end());
    for (const auto& [code, name] : names) listed_.push_back(code);

    // A language whose file went away keeps its button, hidden and off.
    for (const std::string& code : made_) {
        ui.setAlpha("lang_" + code, 0);
        ui.setEnabled("lang_" + code, false);
    }
    const int n = static_cast<int>(names.size());
    const bool two = n > kOneColumn;
    // Rounded up, so the left column takes the odd one: 11 languages give 6 rows, and number 7 (i
    // = 6) starts the right column at row 6 % 6 = 0.
    const int rows = two ? (n + 1) / 2 : n;
    for (int i = 0; i < n; ++i) {
        const auto& [code, name] = names[static_cast<size_t>(i)];
        const std::string widget = "lang_" + code;
        // The columns lie 74 either side of the middle, 148 apart, which leaves 8 between buttons
        // 140 wide.
        const float x = two ? Game::ax + (i < rows ? -1.f : 1.f) * (kColumnWidth / 2 + 4) : Game::ax;
        const float y = kListTop + kPitch * static_cast<float>(two ? i % rows : i);
        if (std::find(made_.begin(), made_.end(), code) == made_.end()) {
            ui::ButtonSpec b = pageButtonSpec(widget, "", x, y, two ? kColumnWidth : kButtonWidth, 18);
            // The tap needs its own copy of the code, since `code` refers into `names`, which is
            // gone when showList() returns.
            b.onRelease = [this, code = code] { choose(code); };
            ui.newButton(*group, b);
            made_.push_back(code);
        }
        auto button = ui.get<ui::Button>(widget);
        if (!button) continue;
        // Set for old buttons as well, because a language's place shifts as others arrive or drop
        // out.
        ui.setPosition(widget, x, y);
        button->setCaption(name);
        button->setIcon(code == game_.words.language() ? kTickIcon : 0);
        ui.setAlpha(widget, 1);
        ui.setEnabled(widget, true);
    }
}

}  // namespace kal
