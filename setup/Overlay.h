#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/DisplayFwd.h"
#include "engine/Handle.h"
#include "engine/Tweens.h"
#include "setup/Commands.h"

namespace kal {

class Game;

// The setup pages along the strip, numbered as the dump shows them ("mnow").
enum class Page { Title = 0, Themes = 1, PartySettings = 2, Players = 3, PlayerEdit = 4 };

// The frame of the setup overlay: the page strip and its navigation, the command
// dispatcher every overlay button acts through, the input blockers, and the switches
// that enable the page's buttons and arm the avatars.
class Overlay {
public:
    static constexpr long long kDebounceMs = 570;
    static constexpr long long kSlideMs = 500;

    explicit Overlay(Game& game) : game_(game) {}

    // Back to the title page with the dispatcher open, as the overlay is built.
    void reset();
    Page page() const { return page_; }
    // The page's number, the reopened page (1 to 3) while the in-game panel has one open,
    // and on a reopened player page whether its edit page shows (2) or not (1).
    int mnow() const { return static_cast<int>(page_); }
    const std::optional<int> setst() const { return setst_; }
    const std::optional<int> set3lv() const { return set3lv_; }
    // The in-game panel reopens setup page 1 to 3, or is done with reopened pages.
    void reopen(int page);
    void endReopened();
    // The player edit page opens over the player page, or closes on a reopened one.
    void openPlayerEdit();
    void closeReopenedEdit() { set3lv_ = 1; }

    // The dispatcher: one command per id, at most one every 570 ms.
    void wtouch(int id);
    // What a command of another module does: the table's buttons live in the overlay's
    // layers, their actions in the table.
    void setAction(CommandId id, std::function<void()> action) { actions_[id] = std::move(action); }
    // Shuts the dispatcher for its usual time, for an action that is not a button
    // (Enter, say, which uncovers the edit page's Next as the keyboard drops).
    void closeCommands();
    // Back and Next between the setup pages.
    void back();
    void next();
    // "Start Party" on the title page: on to the first setup page.
    void leaveTitle();
    // Raises the full-screen blocker for `ms`, or until switched off.
    void callnb(long long ms);
    void callnb(std::string_view onOff);
    void lv3add();
    void lv3remove();
    void icadd();
    void icremove();
    void degpop();
    void deggo();
    // Both blockers and the panel veil swallow every touch and do nothing else.
    static bool touchnb(const TouchEvent&) { return true; }
    static bool touchblock(const TouchEvent&) { return true; }
    // Puts sGroup's layers back in their build order.
    void restack();
    // The strip moves one page; Back and Next ride the other way so they stay put on screen.
    void slidePage(float by);
    // A 500 ms linear move of the kind the blocker covers.
    TweenId slide(const ObjectPtr& obj, TweenTo t);

    // The dispatcher takes a command while this is set.
    bool wtct = true;

private:
    std::map<CommandId, std::function<void()>> actions_;
    void startParty();
    void slideStripTo(float x);
    TweenId fade(const ObjectPtr& obj, float alpha);

    Game& game_;
    Page page_ = Page::Title;
    std::optional<int> setst_;
    std::optional<int> set3lv_;
    TimerId blockerDrop_;
    TimerId guardLift_;
};

}  // namespace kal
