#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/Widget.h"

namespace kal {

class Game;

// Every overlay button acts through one command; the button is named "mb" and the id.
enum class CommandId : int {
    Back = 7,
    Next = 8,
    Delete = 10,
    Add = 11,
    Ok = 12,
    Cancel = 13,
    Camera = 14,
    Gallery = 15,
    EditPrevious = 16,
    EditNext = 17,
    Setting = 19,
    NextTurn = 20,
    NewParty = 22,
    ThemeSelection = 23,
    PartySetting = 24,
    PlayerEdit = 25,
    Help = 26,
    PanelMoreGames = 27,
    PanelBack = 28,
    StartParty = 29,
    MoreGames = 31,
    Confirm = 33,
    Truth = 34,
    Dare = 35,
    Pass = 36,
};

// The overlay layer a command's button lives in.
enum class CommandLayer {
    Strip,     // the page strip: moves with the pages
    TableBar,  // the table's bottom bar
    NextTurn,  // the "Next Turn" slot under the table
    Panel,     // the in-game settings panel
    Confirm,   // "Confirm" on a reopened page, above the strip
};

// Where a command's button sits in its layer, and how it is drawn.
struct CommandPlace {
    float x = 0, y = 0, width = 108, fontSize = 18;
    int icon = 0;
    ui::Align align = ui::Align::Center;
    const char* frameGroup = "";
};

struct Command {
    CommandId id;
    // The console's name for it (English in every language, as scripts and logs read it),
    // and the key of its caption in the texts.
    const char* name;
    const char* caption;
    CommandLayer layer;
    CommandPlace place;
    // What the dispatcher does for the overlay's own commands; the table's are set by
    // the table (Overlay::setAction), and with neither the console line is all there is.
    void (*action)(Game&) = nullptr;

    std::string widgetName() const { return "mb" + std::to_string(static_cast<int>(id)); }
};

// Every command, in the order their buttons are made.
std::span<const Command> commands();
// The command with this id, or none.
const Command* findCommand(int id);

// The buttons other code reaches by name.
namespace button {
inline constexpr const char* kBack = "mb7";
inline constexpr const char* kNext = "mb8";
inline constexpr const char* kDelete = "mb10";
inline constexpr const char* kAdd = "mb11";
inline constexpr const char* kOk = "mb12";
inline constexpr const char* kCancel = "mb13";
inline constexpr const char* kNextTurn = "mb20";
inline constexpr const char* kConfirm = "mb33";
inline constexpr const char* kTruth = "mb34";
inline constexpr const char* kDare = "mb35";
inline constexpr const char* kPass = "mb36";
}  // namespace button

}  // namespace kal
