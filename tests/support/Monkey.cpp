/*
 * Drives a whole game with seeded random touches and text, then judges what they left behind. A
 * run alternates bursts of gestures with a rest, a check of the screen's rules, and a recovery
 * that must reach the table and play one full turn, after which the rules are checked again. The
 * rules describe a game at rest, so the wait before them matters. Random draws decide each next
 * step, which makes their order part of what a seed means: an added or moved draw changes the rest
 * of the run. Counts and the first faults gather in the caller's figures.
 */
#include "support/Monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/DisplayObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RadioButton.h"
#include "menu/Menu.h"
#include "setup/Avatar.h"
#include "setup/PlayerCircle.h"
#include "support/GameFixture.h"

namespace kal::test {

namespace {

constexpr long long kRestMs = 6000;  // longer than a spin, its reveal and a turn's return

// Window shapes a finger may find: the default window, one widened and one heightened,
// so the letterbox bars are reachable too.
struct Window {
    int w, h;
};
// The default shape stands twice, so it is drawn half the time. At 640 by 720 the scale is 1.5 and
// the bars are 80 pixels wide at the sides; at 480 by 900 they are 90 pixels high above and below.
constexpr Window kWindows[] = {{480, 720}, {480, 720}, {640, 720}, {480, 900}};

// Places that matter, tapped more often than chance alone would find them.
constexpr Vec2 kHot[] = {{160, 300}, {267, 463}, {53, 463}, {160, 260}, {160, 362}, {273, 461}, {160, 100},
                         {160, 140}, {160, 180}, {160, 220}, {160, 260}, {160, 380}, {240, 463}, {53, 426},
                         {267, 426}, {160, 100}, {300, 240}, {20, 240}, {160, 452}, {294, 440}, {0, 463},
                         {319.7f, 463}, {200, 93}, {160, 300}, {160, 340}, {160, 420}, {160, 360}, {160, 416},
                         {94, 296}, {226, 296}, {160, 426}, {160, 232}, {160, 76}, {160, 112}, {160, 148},
                         // the name keyboard's "a" and "e", held for their accents, and where the row shows
                         {24, 409}, {84, 378}, {69, 344}};
// The own prompts page's field, buttons and rows, tapped instead while it shows.
constexpr Vec2 kOwnHot[] = {{160, 120}, {86, 213}, {234, 213}, {100, 248}, {100, 272}, {58, 461},
                            {160, 461}, {262, 461}, {268, 424}, {52, 424}, {240, 65}, {131, 420}, {291, 420}};

// What a player types into the own prompts page: words, a tag, letters the lettering has
// no glyph for, a paste far over the limit, and the editing keys.
const char* const kTyped[] = {"Hop", " on one leg", "\xC3\xA9", "{30s}", "{min 3}", "\xE2\x98\xBA", "|", "#",
                              "Sing with {other}"};

Vec2 centre(const DisplayObject& obj) {
    Rect r = obj.screenBounds();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Positions and scales share this tolerance, which forgives float rounding but not a movement
// stopped short of its end.
bool near(float a, float b) { return std::fabs(a - b) < 0.01f; }

std::string at(float x, float y) {
    std::ostringstream s;
    s << "(" << x << ", " << y << ")";
    return s.str();
}

// Visits an object before its children. One that hangs in two lists is visited twice, which is how
// brokenRules finds an avatar shown twice.
void everyObject(const DisplayObject& obj, const std::function<void(const DisplayObject&)>& fn) {
    fn(obj);
    if (auto* kids = obj.childList())
        for (const auto& c : *kids) everyObject(*c, fn);
}

}  // namespace

// Four draws in ten take a listed point; the rest take a window pixel and convert it to content
// points, which may fall outside the 320 by 480 content. Pixel 0 of the 640 wide window gives (0 -
// 80) / 1.5, about -53.
Vec2 Monkey::anywhere() {
    if (pick(0, 9) < 4) {
        if (g_.game.s0.own.isOpen()) return kOwnHot[pick(0, static_cast<int>(std::size(kOwnHot)) - 1)];
        // A point listed twice, such as (160, 300), comes up twice as often.
        return kHot[pick(0, static_cast<int>(std::size(kHot)) - 1)];
    }
    const Window win = kWindows[pick(0, static_cast<int>(std::size(kWindows)) - 1)];
    // Declarators are evaluated left to right, so px is drawn before py for a given seed.
    int px = pick(0, win.w - 1), py = pick(0, win.h - 1);
    switch (pick(0, 9)) {  // the edge columns and rows, where a thumb rests
        case 0: px = 0; break;
        case 1: px = win.w - 1; break;
        case 2: py = win.h - 1; break;
        default: break;
    }
    // The smaller ratio fits the whole content into the window; what is left over is split evenly
    // between the two sides.
    const float scale = std::min(win.w / 320.f, win.h / 480.f);
    const float offX = (static_cast<float>(win.w) - 320 * scale) / 2, offY = (static_cast<float>(win.h) - 480 * scale) / 2;
    return {(static_cast<float>(px) - offX) / scale, (static_cast<float>(py) - offY) / scale};
}

// Half the holds are short taps of 1 to 200 ms. The fixed cases stand just below, on and just
// above one second, and zero lifts the finger with no time passed since it landed.
long long Monkey::hold() {
    switch (pick(0, 9)) {
        case 0: return 999;
        case 1: return 1000;
        case 2: return 1001;
        case 3: return pick(0, 3000);
        case 4: return 0;
        default: return pick(1, 200);
    }
}

// The gestures' touch events pass through here to be counted; typed text and the taps of the
// scripted routes are not in the figure.
void Monkey::send(TouchPhase phase, int id, Vec2 p, MonkeyFigures& figures) {
    g_.engine.touchEvent(phase, id, p.x, p.y);
    ++figures.events;
}

// The first match names the screen, so the tests run from what lies on top down to the page
// beneath. With the keyboard tested after the strip, for instance, an edit page would hide that
// letters are being typed.
std::string Monkey::screen(GameFixture& g) {
    const std::string& scene = g.engine.scenes().current();
    if (scene == "loading") return "splash";
    if (scene == "menu") return g.game.menu.about.isOpen() ? "menu about" : "menu";
    Setup& s0 = g.game.s0;
    const Overlay& ov = s0.overlay;
    // A page opened by a press that began before the confirmation showed lies over it.
    if (s0.languagePage.isOpen()) return "language";
    if (s0.help.isOpen()) return "help";
    if (s0.about.isOpen()) return "about";
    if (s0.own.isOpen()) return "own prompts";
    if (s0.memory.confirmGroup && s0.memory.confirmGroup->alpha > 0) return "forget";
    if (s0.keyboard.keyhere) return s0.keyboard.alternativeKeys().empty() ? "keyboard" : "keyboard accents";
    // A fully faded strip means the table is in view, where an open panel is named before a
    // reveal.
    if (s0.shudGroup->alpha == 0) {
        if (s0.b1tp3Group->alpha > 0) return "panel";
        if (g.game.ui.isEnabled("mb20") || g.game.b1.picking) return "reveal";
        return "table";
    }
    // Page p of the strip rests at x = 320 * (1 - p): the title at 320, page 1 at 0, page 4 at
    // -960.
    if (near(s0.shudGroup->x, 320) && !ov.setst()) return "title";
    if (ov.setst()) return ov.set3lv() == 2 ? "in-game edit" : "in-game page " + std::to_string(*ov.setst());
    return "page " + std::to_string(ov.mnow());
}

// One finger from landing to lifting, perhaps with a second finger meanwhile. Each finger that
// lands is also lifted or cancelled here, so a touch still held when brokenRules looks was not
// left down by the gesture.
void Monkey::gesture(MonkeyFigures& f) {
    const std::string where = screen(g_);
    ++f.screens[where];
    // On the name keyboard a finger now and then holds a letter for its accents.
    const bool holdLetter = where == "keyboard" && pick(0, 3) == 0;
    // Braces evaluate left to right, so the draws inside them keep their order, which a call's
    // arguments would not.
    const Vec2 from = holdLetter ? (pick(0, 1) ? Vec2{24, 409} : Vec2{84, 378}) : anywhere();
    ++f.touches;
    send(TouchPhase::Began, 0, from, f);
    Vec2 last = from;
    // Now and then a second finger lands and lifts while the first is down.
    const bool second = pick(0, 14) == 0;
    if (second) {
        ++f.touches;
        send(TouchPhase::Began, 1, anywhere(), f);
    }
    // A held letter draws 3 to 9, leaving out the drag values, and so is cancelled one time in
    // seven; other gestures are cancelled one time in ten.
    const int kind = holdLetter ? 3 + pick(0, 6) : pick(0, 9);
    if (holdLetter) {
        g_.wait(pick(400, 900));
    } else if (kind < 3) {  // a drag
        for (int s = pick(1, 6); s > 0; --s) {
            g_.wait(pick(0, 120));
            // Half the moves leap to a new place, the others shift by up to 60 points each way.
            // The point is kept in last so that the finger lifts where it last moved.
            last = pick(0, 1) ? anywhere() : Vec2{last.x + static_cast<float>(pick(-60, 60)), last.y + static_cast<float>(pick(-60, 60))};
            send(TouchPhase::Moved, 0, last, f);
        }
    } else {
        g_.wait(hold());
    }
    if (second) {
        // Drawn one by one: a call's arguments go in an order each compiler picks for itself.
        const Vec2 to = anywhere();
        send(pick(0, 3) ? TouchPhase::Ended : TouchPhase::Cancelled, 1, to, f);
    }
    send(kind == 9 ? TouchPhase::Cancelled : TouchPhase::Ended, 0, last, f);
    // Text goes in only if the gesture left the device's keyboard open, and then half the time.
    if (g_.engine.typing() && pick(0, 1) == 0) type();
}

// Sends up to 12 text events but asks typing() before each one, since an earlier event may have
// closed the field.
void Monkey::type() {
    for (int n = pick(1, 12); n > 0 && g_.engine.typing(); --n) {
        // Of 20 values, 0 to 8 pick a text from kTyped, whose nine entries must match that range;
        // 9 to 11 are the special cases, and the last eight, 40 in a hundred, send a key.
        const int what = pick(0, 19);
        if (what < 9) {
            g_.engine.textInput({TextInputEvent::Kind::Insert, kTyped[what]});
        } else if (what == 9) {
            g_.engine.textInput({TextInputEvent::Kind::Insert, std::string(static_cast<size_t>(pick(400, 700)), 'W')});
        } else if (what == 10) {
            g_.engine.textInput({TextInputEvent::Kind::Composition, "ka"});
        } else if (what == 11) {
            // A browser's text box hands over its whole text, its caret anywhere, even mid-letter.
            TextInputEvent ev{TextInputEvent::Kind::Replace, "Dance \xC3\xA9 now"};
            // The text is 12 bytes long: a caret of 7 falls between the two bytes of the accented
            // letter, and 13 to 20 lie past the end.
            ev.caret = static_cast<size_t>(pick(0, 20));
            g_.engine.textInput(ev);
        } else {
            static const TextKey keys[] = {TextKey::Backspace, TextKey::Delete, TextKey::Left, TextKey::Right,
                                           TextKey::Home,      TextKey::End,    TextKey::Enter, TextKey::Escape};
            g_.engine.textInput({TextInputEvent::Kind::Key, {}, keys[pick(0, 7)]});
        }
    }
}

void Monkey::burst(MonkeyFigures& f) {
    for (int n = pick(3, 40); n > 0; --n) {
        gesture(f);
        switch (pick(0, 9)) {
            case 0:
            case 1: g_.wait(pick(1, 30)); break;  // a burst of fast taps
            case 2: g_.wait(pick(1000, 8000)); break;
            default: g_.wait(pick(0, 900)); break;
        }
    }
}

// Opens a screen that chance seldom reaches, starting from the table. The routes share their first
// presses: 1 stops after "New Party", 2 goes two pages further, 3 on to a player's edit page,
// while 4 and 5 reopen a page from the table's settings.
void Monkey::startSomewhere() {
    auto& ui = g_.game.ui;
    auto press = [&](const char* name, long long settle = 700) {
        Vec2 c = centre(*ui.get(name));
        g_.tap(c.x, c.y);
        g_.wait(settle);
    };
    auto tapAvatar = [&] {
        const auto& pn = g_.game.s0.circle.pn;
        // Slot 0 of the circle is no player, so the draw starts at 1.
        Vec2 c = centre(*pn[static_cast<size_t>(pick(1, static_cast<int>(pn.size()) - 1))]);
        g_.tap(c.x, c.y);
        g_.wait(700);
    };
    const int where = pick(0, 5);
    if (where == 0) return;  // the table itself
    press("mb19");  // "Setting"
    if (where >= 4) {
        press(where == 4 ? "mb24" : "mb25", 1200);  // a page reopened from the table
        if (where == 5) tapAvatar();
        return;
    }
    press("mb22", 1200);  // "New Party"
    if (where == 1) return;
    press("mb29");
    press("mb8");
    if (where == 2) {
        if (ownPrompts) press("ownDareEdit");
        return;
    }
    press("mb8");
    // Avatars do not answer while the hint is up, so it must go before one is tapped.
    if (ui.get("mb12")->alpha > 0) press("mb12");
    tapAvatar();  // the edit page
}

// Returns real seconds, while the figures gather the engine's own time. The clock starts once the
// game is built, so launching it is not measured.
double Monkey::runFresh(uint32_t seed, long long touches, MonkeyFigures& figures) {
    GameFixture g;
    const auto t0 = std::chrono::steady_clock::now();
    Monkey(g, seed).run(touches, figures);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Monkey::run(long long touches, MonkeyFigures& f) {
    const long long start = g_.engine.now();
    g_.wait(1100);
    // Counts on from what the figures already hold: with 500 touches there and 200 asked for, the
    // run goes on to 700. The target is checked between bursts only, so the last burst may pass
    // it.
    const long long until = f.touches + touches;
    while (f.touches < until) {
        if (f.bursts > 0 && pick(0, 2) == 0) startSomewhere();
        burst(f);
        ++f.bursts;
        g_.wait(kRestMs);
        auto note = [&](const std::string& what) {
            // Only the first 12 faults are kept as text; the counters go on past that.
            if (f.firstFaults.size() < 12)
                f.firstFaults.push_back("seed " + std::to_string(seed_) + " burst " + std::to_string(f.bursts) + ": " + what);
        };
        // Checked before the recovery, whose presses would close pages and finish turns and so
        // wipe out the state the burst left.
        auto broken = brokenRules(g_);
        f.brokenRules += static_cast<long long>(broken.size());
        for (const auto& b : broken) note(b);
        std::string stuck = backToTableAndPlay(g_);
        if (!stuck.empty()) {
            ++f.failedRecoveries;
            note("no way back: " + stuck);
            break;  // the game is lost; a new one would hide how
        }
        // The recovery ends with a played turn, so this shows whether a normal turn puts
        // everything back.
        for (const auto& b : brokenRules(g_)) {
            ++f.brokenRules;
            note("after a turn: " + b);
        }
    }
    f.virtualMs += g_.engine.now() - start;
}

// Gives one sentence for each broken rule found; an empty list means that all the rules checked
// held. It only reads the game and expects it to be at rest, because a transition or spin in
// progress would show up as faults.
std::vector<std::string> Monkey::brokenRules(GameFixture& g) {
    std::vector<std::string> out;
    auto fail = [&](const std::string& what) { out.push_back(what); };
    auto errorLine = [&] {
        // Stops at the first ERROR line, so a flood of errors adds a single fault.
        for (const auto& line : g.engine.console().lines())
            if (line.rfind("ERROR", 0) == 0) return fail(line);
    };
    // The way in by the menu: no overlay yet, only the splash, or the menu and its About page.
    const std::string& scene = g.engine.scenes().current();
    // Returns early, since the rules for circle, strip and table further down do not apply yet.
    // The splash is excused from the transition check.
    if (scene == "loading" || scene == "menu") {
        auto view = g.engine.scenes().view(scene);
        if (scene == "menu" && (!view || view->alpha != 1 || view->xScale != 1)) fail("scene menu mid-transition");
        for (const char* name : {"mb1", "mb3", "menuAboutBack"})
            if (auto b = g.game.ui.has(name) ? g.game.ui.get<ui::Button>(name) : nullptr; b && b->pressed())
                fail(std::string(name) + " stuck pressed");
        // These are the two finger ids that gestures use.
        for (int id : {0, 1})
            if (g.engine.touch().focus(id)) fail("touch " + std::to_string(id) + " still held by " + g.engine.touch().focus(id)->name);
        // The last child of the stage lies on top, so an open About page must be the last.
        if (g.game.menu.about.isOpen() && g.engine.stage().children().back() != g.game.menu.about.group)
            fail("menu's About open under something");
        errorLine();
        return out;
    }
    Setup& s0 = g.game.s0;
    Table& b1 = g.game.b1;
    auto& ui = g.game.ui;
    const Overlay& ov = s0.overlay;
    const int n = s0.party.playern;
    const auto& pn = s0.circle.pn;

    if (n < 2 || n > 18) fail("playern " + std::to_string(n));
    // Both lists hold an unused slot 0, so 6 players need 7 entries. A mismatch ends the check,
    // because the loops below index pn up to n.
    if (pn.size() != static_cast<size_t>(n + 1) || s0.circle.pnt.size() != static_cast<size_t>(n + 1)) {
        fail("circle of " + std::to_string(pn.size() - 1) + " for " + std::to_string(n) + " players");
        return out;  // the rest reads the circle
    }

    // Which mode the screen is in, from what shows.
    const bool table = g.engine.scenes().current() == "b1";
    const bool strip = s0.shudGroup->alpha > 0;
    const bool titlePage = strip && near(s0.shudGroup->x, 320);
    const bool inGame = ov.setst().has_value();
    // The edit page is reached in two ways: as page 4 of the setup flow, or as the second level of
    // an in-game page.
    const bool editing = (!inGame && ov.mnow() == 4) || (inGame && ov.set3lv() == 2);
    // Asked of the roster, not read from the caption: a party playing in German reads "Abbrechen".
    const bool deleting = s0.roster.deleteMode();
    const bool hint = ui.get("mb12")->alpha > 0;
    // A reveal waits for "Next Turn", or under Hand Pick for the chosen player's pick.
    const bool revealed = table && (ui.isEnabled("mb20") || b1.picking);

    // Blockers, the dispatcher, focus and pressed looks all let go at rest.
    if (s0.covnb->alpha != 0) fail("input blocker up");
    if ((s0.covnbm->alpha > 0) != s0.keyboard.keyhere) fail("keyboard blocker out of step with the keyboard");
    if (!s0.keyboard.keyhere && !s0.keyboard.alternativeKeys().empty()) fail("accent row open on a closed keyboard");
    // Compared in characters: size() would count bytes, and an accented letter can take two.
    if (s0.keyboard.txtct != utf8Length(s0.keyboard.txtold) || s0.keyboard.txtct > Keyboard::kMaxLength)
        fail("typed " + std::to_string(s0.keyboard.txtct) + " characters into \"" + s0.keyboard.txtold + "\"");
    if (!ov.wtct) fail("dispatcher closed");
    for (int id : {0, 1})
        if (g.engine.touch().focus(id)) fail("touch " + std::to_string(id) + " still held by " + g.engine.touch().focus(id)->name);
    for (int id : {7, 8, 10, 11, 12, 19, 20, 22, 23, 24, 25, 28, 29, 33, 36}) {
        auto b = ui.get<ui::Button>("mb" + std::to_string(id));
        if (b && b->pressed()) fail("mb" + std::to_string(id) + " stuck pressed");
    }
    auto view = g.engine.scenes().view(g.engine.scenes().current());
    // Scenes change by fade or by zoom, so both opacity and scale must be back at 1.
    if (!view || view->alpha != 1 || view->xScale != 1) fail("scene " + g.engine.scenes().current() + " mid-transition");

    // Every seated avatar on its seat, or lifted into the table with its partner; no other
    // avatar anywhere, none twice.
    std::set<const DisplayObject*> seated;
    for (size_t i = 1; i < pn.size(); ++i) seated.insert(pn[i].get());
    std::map<const DisplayObject*, int> seen;
    // Walks the whole stage instead of the circle's own lists, so an avatar the circle has dropped
    // but the stage still holds is found too.
    everyObject(g.engine.stage(), [&](const DisplayObject& o) {
        if (dynamic_cast<const Avatar*>(&o)) ++seen[&o];
    });
    for (auto [obj, count] : seen) {
        if (!seated.count(obj)) fail("stray avatar " + obj->name);
        if (count > 1) fail("avatar " + obj->name + " shown twice");
    }
    std::set<const DisplayObject*> lifted;
    for (int i = 1; i <= n; ++i) {
        const Avatar& a = *pn[static_cast<size_t>(i)];
        const std::string who = "avatar " + std::to_string(i);
        if (!seen.count(&a)) fail(who + " not on the stage");
        if (!near(a.xScale, PlayerCircle::kAvatarScale) || !near(a.yScale, PlayerCircle::kAvatarScale))
            fail(who + " left enlarged");
        // A lifted avatar has left its seat, so it skips the seat check and is compared with the
        // turn's two players below.
        if (a.parent() == s0.b1Group.get()) {
            lifted.insert(&a);
            continue;
        }
        if (a.parent() != s0.icGroup.get()) {
            fail(who + " outside the circle's layer");
            continue;
        }
        // The player being edited stands at the edit position; the others must still be on their
        // seats.
        const bool edited = editing && s0.roster.pednow == i;
        const Vec2 seat = edited ? Vec2{Roster::kEditX, Roster::kEditY} : PlayerCircle::seat(i, n, PlayerCircle::lc);
        if (!near(a.x, seat.x) || !near(a.y, seat.y)) fail(who + " at " + at(a.x, a.y) + ", not " + at(seat.x, seat.y));
    }
    if (!lifted.empty()) {
        std::set<const DisplayObject*> turn;
        // The range is tested before pn is indexed, so a number outside the circle adds nobody and
        // the comparison with lifted reports it.
        if (b1.ppod >= 1 && b1.ppod <= n) turn.insert(pn[static_cast<size_t>(b1.ppod)].get());
        if (b1.pped && *b1.pped >= 1 && *b1.pped <= n) turn.insert(pn[static_cast<size_t>(*b1.pped)].get());
        if (lifted != turn) fail("lifted avatars are not the turn's two");
        if (!revealed) fail("avatars lifted with no dare shown");
    }
    // The other half of the rule: lifted avatars need a reveal, and a reveal needs lifted avatars.
    if (revealed && lifted.empty()) fail("a dare shown with nobody lifted");
    // "Pass" and the countdown ring belong to a prompt on show.
    if (ui.isEnabled("mb36") && (!revealed || !b1.promptKind || !b1.passReady())) fail("Pass live with no pass to give");
    if (b1.countdown.running() && !revealed) fail("a countdown running with no dare shown");
    if (b1.countdown.shown() && !b1.promptKind) fail("a countdown ring with no prompt");

    // The pages, and Back and Next where their page needs them.
    const float circleX = editing ? -Roster::kCircleSlide : 0;
    if (!near(s0.icGroup->x, circleX) || !near(s0.naGroup->x, circleX)) fail("circle slid to " + at(s0.icGroup->x, 0));
    // Shown and hidden are kept apart on purpose. A circle stuck at half opacity is neither, so it
    // fails whichever one the page asks for.
    const bool circleShown = s0.icGroup->alpha == 1 && s0.naGroup->alpha == 1;
    const bool circleHidden = s0.icGroup->alpha == 0 && s0.naGroup->alpha == 0;
    auto button = [&](const char* name, float x, float y, bool enabled) {
        auto w = ui.get(name);
        Vec2 c = centre(*w);
        if (w->alpha != 1 || !near(c.x, x) || !near(c.y, y))
            fail(std::string(name) + " at " + at(c.x, c.y) + " alpha " + std::to_string(w->alpha) + ", not at " + at(x, y));
        if (ui.isEnabled(name) != enabled) fail(std::string(name) + (enabled ? " disabled" : " enabled"));
    };
    // A control of a page not showing must not answer, even where a sliver of it shows
    // at the screen's edge.
    auto deadOffItsPage = [&](const char* name) {
        auto w = ui.get(name);
        const Rect r = w->screenBounds();
        // Probes just inside and on both side edges at the control's mid height, where a
        // neighbouring page of the strip would touch the screen.
        for (float x : {0.f, 0.5f, 319.5f, 320.f})
            for (const auto& obj : g.engine.touch().candidatesAt(x, (r.top + r.bottom) / 2))
                for (const DisplayObject* o = obj.get(); o; o = o->parent())
                    if (o == w.get()) {
                        fail(std::string(name) + " answers at the edge, off its page");
                        return;
                    }
    };
    if (table && !strip) {
        if (s0.gameGroup->alpha != 1) fail("table without its game layer");
        if (!circleShown) fail("table without its circle");
        if (s0.setbGroup->alpha != 0) fail("Confirm over the table");
        const bool panel = s0.b1tp3Group->alpha > 0;
        // A resting table is in one of three states: panel open, prompt revealed, or armed for the
        // next spin.
        if (!panel && !revealed && !b1.armed()) fail("table at rest but not armed");
        if (revealed && (!near(b1.mbk1->x, Table::kCurtainLeftShown) || !near(s0.b1tp2Group->y, 0)))
            fail("dare shown without its curtains and panel");
        if (!revealed && (!near(b1.mbk1->x, Table::kCurtainLeftRest) || !near(b1.mbk2->x, Table::kCurtainRightRest) ||
                          !near(s0.b1tp2Group->y, Table::kPanelRest)))
            fail("curtains or turn panel out with no dare");
    } else if (!strip) {
        fail("neither table nor pages showing (scene " + g.engine.scenes().current() + ")");
    } else {
        if (s0.gameGroup->alpha != 0 && s0.rGroup->alpha != 0) fail("game layer over the pages");
        if (b1.armed() && table) fail("table armed under the pages");
        if (titlePage) {
            if (inGame) fail("title page in an in-game mode");
            if (!circleHidden) fail("circle over the title page");
            for (const char* name : {"mb7", "mb8", "mb10", "mb11"}) deadOffItsPage(name);
        } else if (inGame) {
            // The edit page counts as page 4, so the strip must be at 320 * (1 - 4) = -960;
            // in-game page 2 needs -320.
            const float page = editing ? 4.f : static_cast<float>(*ov.setst());
            if (!near(s0.shudGroup->x, 320 * (1 - page))) fail("in-game strip at " + at(s0.shudGroup->x, 0));
            if (ui.get("mb7")->alpha != 0 || ui.get("mb8")->alpha != 0) fail("Back or Next on an in-game page");
            if (s0.setbGroup->alpha != 1) fail("in-game page without Confirm");
            // Equality is the fault here: "Confirm" must be disabled exactly when page 3 is
            // deleting players, and enabled otherwise.
            if (ui.isEnabled("mb33") == (*ov.setst() == 3 && deleting)) fail("Confirm in the wrong state");
            if (!circleShown) fail("circle hidden on an in-game page");
        } else {
            if (ov.mnow() < 1 || ov.mnow() > 4) fail("mnow " + std::to_string(ov.mnow()) + " with the pages showing");
            // Clamped so that a bad page number, already reported above, is still measured against
            // a real page.
            const float page = static_cast<float>(std::clamp(ov.mnow(), 1, 4));
            if (!near(s0.shudGroup->x, 320 * (1 - page))) fail("strip at " + at(s0.shudGroup->x, 0) + " on page " + std::to_string(ov.mnow()));
            // While players are being deleted or the hint waits, Back and Next stay visible on
            // page 3 but must not answer.
            const bool locked = ov.mnow() == 3 && (deleting || hint);
            button("mb7", 53, 463, !locked);
            if (ov.mnow() == 4) {
                if (ui.get("mb8")->alpha != 0) fail("Next on the edit page");
            } else {
                button("mb8", 267, 463, !locked);
            }
            if (s0.setbGroup->alpha != 0) fail("Confirm in the setup flow");
            if (!circleShown) fail("circle hidden on page " + std::to_string(ov.mnow()));
            if (ov.mnow() != 3)
                for (const char* name : {"mb10", "mb11"}) deadOffItsPage(name);
        }
        // Avatars answer only on the player page, and not while its hint asks for "OK".
        const bool playerPage = (!inGame && ov.mnow() == 3 && !hint) || (inGame && *ov.setst() == 3 && ov.set3lv() == 1);
        // An avatar takes touches when its onTouch is set. One wrong avatar is reported for the
        // whole circle, then the loop ends.
        for (int i = 1; i <= n; ++i)
            if (static_cast<bool>(pn[static_cast<size_t>(i)]->onTouch) != (playerPage && !titlePage)) {
                fail(std::string("avatars ") + (playerPage ? "inert" : "armed") + " off the player page");
                break;
            }
    }
    if (s0.keyboard.keyhere && !editing) fail("keyboard up off the edit page");
    if (g.engine.typing() && !s0.own.isOpen()) fail("the device's keyboard open off the own prompts page");
    for (PromptKind kind : {PromptKind::Truth, PromptKind::Dare}) {
        const char* own = kind == PromptKind::Truth ? "ownTruth" : "ownDare";
        if (s0.own.lines(kind).empty() && g.game.ui.get<ui::RadioButton>(own)->isOn()) fail(std::string(own) + " marked with no prompts");
        if (s0.own.lines(kind).size() > kMaxOwnPrompts) fail(std::string(own) + " holds too many");
    }
    errorLine();
    return out;
}

// Returns an empty string once a full turn has been played, otherwise the reason it could not be.
// Each step reads the screen anew and makes one move towards the table, so it can start from
// wherever a burst ended.
std::string Monkey::backToTableAndPlay(GameFixture& g) {
    Setup& s0 = g.game.s0;
    Table& b1 = g.game.b1;
    auto& ui = g.game.ui;
    auto press = [&](const char* name, long long settle = 700) {
        Vec2 c = centre(*ui.get(name));
        g.tap(c.x, c.y);
        g.wait(settle);
    };
    // The bound turns a loop between screens into a reported failure instead of an endless run.
    for (int step = 0; step < 24; ++step) {
        const Overlay& ov = s0.overlay;
        const std::string& scene = g.engine.scenes().current();
        if (scene == "loading") {
            g.wait(1000);  // the splash goes by itself
            continue;
        }
        if (scene == "menu") {
            press(g.game.menu.about.isOpen() ? "menuAboutBack" : "mb1", 1200);
            continue;
        }
        const bool strip = s0.shudGroup->alpha > 0;
        // Pages lying on top are closed first; a tap meant for something beneath would land on
        // them.
        if (s0.languagePage.isOpen()) {
            press("languagePageBack");
        } else if (s0.help.isOpen()) {
            press("helpGroupBack");
        } else if (s0.about.isOpen()) {
            press("aboutGroupBack");
        } else if (s0.own.isOpen()) {
            press("ownDone");
        } else if (s0.memory.confirmGroup && s0.memory.confirmGroup->alpha > 0) {
            press("forgetNo");
        } else if (s0.keyboard.keyhere) {
            g.tap(294, 440);  // Enter
            g.wait(700);
        } else if (!strip && g.engine.scenes().current() == "b1") {
            // These moves only clear what the burst left open. A turn already on show is finished
            // here but does not count; the one that counts starts from an armed table.
            if (s0.b1tp3Group->alpha > 0) {
                press("mb28");
            } else if (b1.picking) {
                press("mb34", 2500);  // "Truth"
            } else if (ui.isEnabled("mb20")) {
                press("mb20", 1200);
            } else if (b1.armed()) {
                const std::string title = s0.stitr->text();
                g.tap(100, 300);  // a short tap: a random spin
                // Waits out the spin and its reveal before asking what the turn shows.
                g.wait(4000 + 900);
                // Under Hand Pick no prompt shows until a kind is picked, and "Next Turn" stays
                // disabled until then.
                if (b1.picking) press("mb35", 2500);  // "Dare"
                if (!ui.isEnabled("mb20")) return "the spin showed no prompt";
                press("mb20", 1200);
                if (!b1.armed()) return "the turn did not hand on";
                if (!b1.pped) return "nobody was chosen";
                return "";
            } else {
                // Neither armed nor revealed, so there is nothing to press yet; the wait uses up
                // one step.
                g.wait(1000);  // a spin still turning
            }
        } else if (!strip) {
            return "nothing to touch in scene " + g.engine.scenes().current();
        } else if (near(s0.shudGroup->x, 320) && !ov.setst()) {
            press("mb29");
        } else if (ov.setst()) {
            // Delete mode is left first, because "Confirm" does not answer on page 3 while it is
            // on.
            if (s0.roster.deleteMode())
                press("mb10");
            else
                press("mb33", 1200);
        } else if (ov.mnow() == 4) {
            // The edit page has no Next, so the way on leads back through the player page.
            press("mb7");
        } else if (ov.mnow() == 3 && ui.get("mb12")->alpha > 0) {
            // The hint and delete mode both lock Next on page 3, so each is cleared before the
            // last branch presses it.
            press("mb12");
        } else if (ov.mnow() == 3 && s0.roster.deleteMode()) {
            press("mb10");
        } else {
            // Next leads page by page to the table, and from page 3 it starts the party, hence the
            // longer wait.
            press("mb8", 1200);
        }
    }
    // The page, strip position and scene tell where the route got stuck.
    return "still not at a table after 24 taps (mnow " + std::to_string(s0.overlay.mnow()) + ", strip at " +
           at(s0.shudGroup->x, 0) + ", scene " + g.engine.scenes().current() + ")";
}

}  // namespace kal::test
