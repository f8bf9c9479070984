#include "setup/Commands.h"

#include <algorithm>

#include "game/Game.h"
#include "setup/Layout.h"
#include "setup/Setup.h"

namespace kal {

namespace {

// A button name is "mb" and the command's id.
constexpr bool names(std::string_view name, CommandId id) {
    int n = static_cast<int>(id);
    std::string_view digits = name.substr(2);
    int parsed = 0;
    for (char c : digits) parsed = parsed * 10 + (c - '0');
    return name.substr(0, 2) == "mb" && parsed == n;
}
static_assert(names(button::kBack, CommandId::Back) && names(button::kNext, CommandId::Next) &&
              names(button::kDelete, CommandId::Delete) && names(button::kAdd, CommandId::Add) &&
              names(button::kOk, CommandId::Ok) && names(button::kCancel, CommandId::Cancel) &&
              names(button::kNextTurn, CommandId::NextTurn) && names(button::kConfirm, CommandId::Confirm) &&
              names(button::kTruth, CommandId::Truth) && names(button::kDare, CommandId::Dare) &&
              names(button::kPass, CommandId::Pass));

using L = CommandLayer;
using A = ui::Align;

// The player edit page's buttons, two columns either side of the avatar.
constexpr float kEditLeft = pageX(4, 70), kEditRight = pageX(4, 250);
// The title page's and the panel's buttons, one centred column each; the panel's
// "Language" (made by the table) stands at 256, under the page buttons.
constexpr float kTitleX = pageX(0, Game::ax), kPanelX = Game::ax;

const Command kCommands[] = {
    {CommandId::Back, "Back", "button.back", L::Strip, {kBackX, kPageButtonY, 108, 18, 10, A::Left},
     [](Game& g) { g.s0.overlay.back(); }},
    {CommandId::Next, "Next", "button.next", L::Strip, {kNextX, kPageButtonY, 108, 18, 17, A::Right},
     [](Game& g) { g.s0.overlay.next(); }},
    // Narrower than the page buttons under them, leaving "Remember" its room between.
    {CommandId::Delete, "Delete", "players.delete", L::Strip, {pageX(3, 44), 426, 88},
     [](Game& g) { g.s0.roster.toggleDeleteMode(); }},
    {CommandId::Add, "Add", "players.add", L::Strip, {pageX(3, 276), 426, 88}, [](Game& g) { g.s0.roster.add(); }},
    {CommandId::Ok, "OK", "button.ok", L::Strip, {pageX(3, Game::ax), 260, 108, 18, 0, A::Center, "mg26"},
     [](Game& g) { g.s0.roster.dismissFirstVisitHint(); }},
    // The delete hint's own "Cancel" ends delete mode just as the page's does.
    {CommandId::Cancel, "Cancel", "button.cancel", L::Strip, {pageX(3, Game::ax), 264, 96, 18, 0, A::Center, "mg27"},
     [](Game& g) {
         if (g.s0.roster.deleteMode()) g.s0.roster.toggleDeleteMode();
     }},
    {CommandId::Camera, "Camera", "edit.camera", L::Strip, {kEditLeft, 192, 116, 18}, [](Game& g) { g.s0.roster.camera(); }},
    {CommandId::Gallery, "Gallery", "edit.gallery", L::Strip, {kEditRight, 192, 116, 18}, [](Game& g) { g.s0.roster.gallery(); }},
    {CommandId::EditPrevious, "Previous", "button.previous", L::Strip, {kEditLeft, 420, 116, 18},
     [](Game& g) { g.s0.roster.editStep(-1); }},
    {CommandId::EditNext, "Next", "button.next", L::Strip, {kEditRight, 420, 116, 18}, [](Game& g) { g.s0.roster.editStep(1); }},
    {CommandId::Setting, "Setting", "table.setting", L::TableBar, {273, 461, 90, 18}},
    {CommandId::NextTurn, "Next Turn", "table.next_turn", L::NextTurn, {Game::ax, 362, 188, 18}},
    // Hand Pick's choice, over where the prompt will show; they ride up with "Next Turn".
    {CommandId::Truth, "Truth", "table.truth", L::NextTurn, {92, 268, 124, 22}},
    {CommandId::Dare, "Dare", "table.dare", L::NextTurn, {228, 268, 124, 22}},
    // Under "Next Turn": the chosen player's way out of a prompt, once a round.
    {CommandId::Pass, "Pass", "table.pass", L::NextTurn, {Game::ax, 404, 96, 18}},
    {CommandId::NewParty, "New Party", "panel.new_party", L::Panel, {kPanelX, 96, 176, 18}},
    {CommandId::ThemeSelection, "Theme Selection", "panel.theme", L::Panel, {kPanelX, 136, 176, 18}},
    {CommandId::PartySetting, "Party Setting", "panel.party", L::Panel, {kPanelX, 176, 176, 18}},
    {CommandId::PlayerEdit, "Player Edit", "panel.players", L::Panel, {kPanelX, 216, 176, 18}},
    {CommandId::Help, "Help", "panel.help", L::Panel, {kPanelX, 296, 176, 18}, [](Game& g) { g.s0.help.open(); }},
    {CommandId::PanelMoreGames, "More Games", "panel.more", L::Panel, {kPanelX, 336, 176, 18}, [](Game& g) { g.s0.about.open(); }},
    {CommandId::PanelBack, "Back", "panel.back", L::Panel, {kPanelX, 418, 88, 18}},
    {CommandId::StartParty, "Start Party", "title.start", L::Strip, {kTitleX, 300, 168, 20}, [](Game& g) { g.s0.overlay.leaveTitle(); }},
    {CommandId::MoreGames, "More Games", "title.more", L::Strip, {kTitleX, 420, 168, 20}, [](Game& g) { g.s0.about.open(); }},
    {CommandId::Confirm, "Confirm", "button.confirm", L::Confirm, {240, kPageButtonY, 160, 20, 15}, [](Game& g) { g.s0.roster.confirm(); }},
};

}  // namespace

std::span<const Command> commands() { return kCommands; }

const Command* findCommand(int id) {
    auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                           [id](const Command& c) { return static_cast<int>(c.id) == id; });
    return it == std::end(kCommands) ? nullptr : &*it;
}

}  // namespace kal
