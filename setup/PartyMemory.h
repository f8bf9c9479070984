#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayFwd.h"
#include "engine/Handle.h"
#include "engine/Store.h"

namespace kal {

class Game;

// "Remember this party": while the switch is on, the party (names, faces, photos as
// their avatar-sized pictures, the seated count, the party settings, the theme, the
// sound switch and the group's own prompts) is kept in the device's settings folder
// after every change, and the next start opens with it. Nothing is written while the switch has never been on;
// "Forget this party" deletes every file and goes back to the defaults.
class PartyMemory {
public:
    // 2: the group's own prompts; a file of version 1 still reads, with none.
    static constexpr int kVersion = 2;
    static constexpr const char* kFile = "party.json";
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxPhotoBytes = 2 * 1024 * 1024;
    static constexpr int kMaxPhotoSide = 1024;
    // A change is kept once the party has stood still this long (a slider still moving
    // is not written at every step).
    static constexpr long long kSettleMs = 400;

    explicit PartyMemory(Game& game) : game_(game) {}

    // Reads the kept party, if any, into the party state and the overlay's controls; the
    // controls must be built, the circle not yet drawn.
    void restore();
    // The two switches, "Forget this party" on the title page and its confirmation.
    void build();

    bool remembered() const { return on_; }
    // Either switch: on keeps the party from now on, off deletes what was kept (the party
    // in play stays as it is).
    void setRemembered(bool on);
    // "Forget this party" and its confirmation.
    void askForget();
    void forget();
    void cancelForget();
    // Keeps the party now if it changed since it was last kept.
    void keepIfChanged();

    Store& store() { return store_; }
    void dumpInto(nlohmann::json& state) const;

    std::shared_ptr<Group> confirmGroup;

private:
    nlohmann::json snapshot() const;
    bool apply(const nlohmann::json& party, std::string& error);
    bool keep(const nlohmann::json& party);
    // The stored file of a photo avatar, written once.
    std::string photoFile(const std::string& id, std::string& error);
    void removeAll();
    void showSwitches();
    void watch(bool on);
    void tell(const std::string& line, bool error = false);
    uint64_t fingerprint() const;

    Game& game_;
    Store store_;
    bool on_ = false;
    bool restored_ = false;
    uint64_t kept_ = 0, seen_ = 0;
    long long seenAt_ = 0;
    FrameListenerId watcher_;
    std::map<std::string, std::string> photoFiles_;  // photo id to its file in the store
};

}  // namespace kal
