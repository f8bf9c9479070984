#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "backdrops/AnimatedBackdrop.h"
#include "engine/DisplayFwd.h"
#include "engine/Handle.h"
#include "engine/text/BitmapText.h"
#include "game/Decks.h"
#include "game/PartyState.h"
#include "table/Countdown.h"
#include "table/Panel.h"

namespace kal {

class Game;
class Avatar;

// The bottle table scene "b1": a touch spins the bottle, the player it points at gets a
// truth or a dare, and "Next Turn" hands the turn on. The bottle, curtains and dare text live in the
// overlay's game layers, so they outlast the scene; the table's own view holds only its
// copy of the animated backdrop, whose bottom image takes the spin touch.
class Table {
public:
    static constexpr int kSurfaceId = 101;
    // The bottle's picture is 120 by 300 points with no glass farther than 116 from its
    // centre: at this scale the glass reaches 52.2 points, short of the names.
    static constexpr float kBottleScale = 0.45f;
    static constexpr long long kRevealMs = 800;
    static constexpr int kRestBuzzMs = 40;
    static constexpr long long kReturnMs = 1000;
    static constexpr float kCurtainLeftRest = -80, kCurtainLeftShown = 80;
    static constexpr float kCurtainRightRest = 400, kCurtainRightShown = 240;
    static constexpr float kPanelRest = 150;
    // The reveal's lettering: the heading, the prompt under it, and a name under each
    // lifted avatar, all clear of the avatars and of "Next Turn".
    // kPromptTop is where the prompt's first capitals start, kPromptBottom where the
    // last ones must end.
    static constexpr float kHeadingY = 201, kPromptTop = 226, kNameY = 174;
    // The card the prompt is read on: opaque, so neither the curtains' seam nor the
    // table shows through the letters; its colour tells a truth from a dare.
    static constexpr float kCardTop = 184, kCardBottom = 340, kCardWidth = 276;
    // The prompt's room on the card, and its sizes: capitals 17.4 points tall (3.5 mm on
    // a 6.1-inch phone) for any prompt that fits so, smaller only as far as it must, down
    // to 14 points (2.8 mm) before it may go under.
    static constexpr float kPromptWidth = 264, kPromptBottom = 332;
    static constexpr float kPromptLargest = 1.45f, kPromptSmallest = 1.17f;
    static constexpr float kPromptLineSpacing = -10;
    // Under a name: a plate of near black, so gold reads at 3:1 or better on any velvet.
    static constexpr Color kNamePlate{0.09f, 0.03f, 0.06f, 1};
    static constexpr float kNamePlateHeight = 20;
    // The rings' picture is 100 points across: round an avatar of 72, over its edge.
    static constexpr float kRingScale = 0.8f, kAimAlpha = 0.8f;
    static constexpr long long kPickedToNextTurnMs = 500;
    // The table's own sounds: the themes have no slot for them.
    static constexpr const char* kSpinSound = "snd_spin.mp3";
    static constexpr const char* kStopSound = "snd_stop.mp3";
    static constexpr const char* kRevealSound = "snd_reveal.mp3";
    static constexpr const char* kTickSound = "snd_tick.mp3";
    static constexpr const char* kTruthSound = "snd_truth.mp3";
    static constexpr const char* kDareSound = "snd_dare.mp3";
    static constexpr int kSoundFadeMs = 150;

    explicit Table(Game& game);
    void registerScene();

    // Scene steps.
    void create(Group& view);
    void enter();
    void exit();

    // The spin surface's handler while it is armed.
    bool touch2(const TouchEvent& event);
    void arm();
    void disarm();
    bool armed() const;

    // The reveal, 4000 ms after a spin's release.
    void settt();
    // "Truth" or "Dare" under Hand Pick: the chosen player's pick of the prompt.
    void pick(PromptKind kind);
    // "Pass": the chosen player's prompt goes back into its bag and another of the same
    // kind and topic comes at once. Each seat may pass once in as many turns as there are
    // seated players.
    void pass();
    bool passReady() const;
    // A new party: every seat has its pass again.
    void resetPasses();
    // "Next Turn": sends the dare away and hands the turn on.
    void settd();
    void tdstart();
    void tddown();
    void tp2on();
    // The end of a turn: avatars back on the circle, the surface armed again.
    void downresett();

    void dumpInto(nlohmann::json& state) const;

    AnimatedBackdrop piece;
    // Over the animated backdrop: the pictures of the theme chosen on the theme page, or
    // nothing for the first icon.
    std::shared_ptr<Group> themeBack;
    // The in-game settings panel.
    Panel panel;
    // The ring that counts a timed dare's seconds down.
    Countdown countdown;
    std::shared_ptr<Image> faceb, mbk1, mbk2;
    std::shared_ptr<BitmapText> mtb1;
    // "TRUTH" or "DARE" over the prompt, and who acts: the chosen player and the spinner.
    std::shared_ptr<BitmapText> heading, chosenName, spinnerName;
    // The chosen player's gold ring, from the moment the bottle stops until "Next Turn";
    // and the ring on the avatar an aimed hold will pick, once the hold has lasted.
    std::shared_ptr<Image> chosenRing, aimRing;
    // The prompt's card (its edge and face), and a dark plate under each name.
    std::shared_ptr<Group> card;
    std::shared_ptr<Box> cardEdge, cardFace, chosenPlate, spinnerPlate;

    // The prompt of the turn, once drawn: its kind, topic caption and text as shown
    // (another player's name in for `{other}`), in the case it was written in.
    std::optional<PromptKind> promptKind;
    std::string promptTopic, promptText;
    // Under Hand Pick, the reveal waits for "Truth" or "Dare".
    bool picking = false;
    // Passes so far by seat (index 0 is seat 1), and the turn of each seat's last one.
    std::array<int, PartyState::kMaxPlayers> passes{};

    std::optional<long long> startt;
    std::optional<float> ex, ey;
    std::optional<double> rotation1;
    int ppod = 1;
    std::optional<int> pped;
    std::optional<float> oldppodx, oldppody, oldppedx, oldppedy;

    // Which prompts this turn can ask: none about "the spinner" for a player who chose
    // themself, no seat prompt for more players than are seated.
    std::function<bool(const Prompt&)> fitsThisTurn() const;

private:
    void spin(const TouchEvent& event);
    // Draws the next prompt of that kind's marked topic and flies it in.
    void drawPrompt(PromptKind kind);
    // Shows prompt `p` of `deck` as the turn's prompt and flies it in.
    void showPrompt(int deck, const Prompt& p);
    // The Pass button as the turn stands: live while the chosen player may pass.
    void showPassButton();
    // Shows or hides Hand Pick's two buttons; they are enabled separately.
    void showPickButtons(bool shown);
    // Writes the name of player i under the avatar's corner, kept on screen.
    void nameUnder(BitmapText& label, int player, float cornerX);
    // Sizes the prompt as large as the card lets it and hangs it from under the heading.
    void fitPrompt();
    // The card's colours: a truth's, a dare's, or the choice's while Hand Pick waits.
    void colourCard(std::optional<PromptKind> kind);
    // The plate under a name, fitted to it where it stands.
    void fitPlate(Box& plate, const BitmapText& label);
    // The names under the lifted avatars, written again in the language now played.
    void renameLifted();
    // The heading's text, at the heading's size or smaller where it would leave the card.
    void setHeading(const std::string& text);
    void fade(const ObjectPtr& obj, float to, long long ms);
    std::string nameOf(int player) const;
    // How many players the circle seats for this turn.
    int seatedPlayers() const;
    // A seated player other than the chosen one, at random, for a prompt's `{other}`.
    int otherPlayer();
    // Hand Pick's buttons go at once, the two names fade out over `ms`.
    void hideRevealLettering(long long ms);
    // The player who spins next: the last chosen one while that seat still exists.
    int nextSpinner() const;
    std::string turnTitle(int player) const;
    // The circle's avatar of player i, or none when there is no such seat.
    std::shared_ptr<Avatar> avatar(int i) const;
    // Whether the avatar still belongs to the circle (a rebuilt circle discards the old).
    bool onCircle(const std::shared_ptr<Avatar>& a) const;
    void lift(const std::shared_ptr<Avatar>& a);
    void putBack(const std::shared_ptr<Avatar>& a);
    // Every move and timer of a turn belongs to the table, so leaving it cancels them all at once.
    void moveTo(const ObjectPtr& obj, std::optional<float> x, std::optional<float> y, long long ms, Easing easing);

    Game& game_;
    bool created_ = false;
    int themeShown_ = 1;
    void showTheme(int k);
    void relabel();
    // The touch whose press the armed surface took; a release of any other is not a spin.
    std::optional<int> pressTouch_;
    // Fires when a press has been held long enough to aim, to show where it aims.
    TimerId aimTimer_;
    void showAim();
    void hideAim();
    TweenId spinTween_;
    // The turns revealed so far this party, and the turn of each seat's last pass.
    int turns_ = 0;
    std::array<int, PartyState::kMaxPlayers> lastPassTurn_{};
    // The deck and number in it of the prompt shown, for a pass to put back.
    int promptDeck_ = -1, promptIndex_ = -1;
    long long curtainsMeetAt_ = 0;
    void sting(PromptKind kind);
    // The two avatars of the turn in play, as they were when the bottle was spun.
    std::shared_ptr<Avatar> spinnerAvatar_, chosenAvatar_;
};

}  // namespace kal
