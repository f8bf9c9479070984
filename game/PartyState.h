#pragma once
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kal {

class Random;
class Texts;

// The party in play: a roster of 100 slots, how many of them are seated, the dare
// percentage and whether the player page has been reached yet. Memory only.
struct PartyState {
    static constexpr int kSlots = 100;
    // The default faces, hm1 to hm8.
    static constexpr int kFaces = 8;
    static constexpr int kMinPlayers = 2, kMaxPlayers = 18;

    // Index 0 is slot 1.
    std::array<std::string, kSlots> pDataName;
    std::array<std::string, kSlots> pDataImage;
    // Whether the players typed a seat's name: a typed name stays as typed, "PLAYER 7"
    // too, while an untyped seat keeps the default name of the language in play.
    std::array<bool, kSlots> pDataTyped{};
    int playern = 10;
    int tdpn = 50;
    bool firstplay = true;
    std::vector<std::string> imageList{"hm"};
    // The words the default names are made of; without them a default name is its number.
    const Texts* words = nullptr;

    // The name a seat has until the players type one ("PLAYER 3" in English).
    std::string defaultName(int slot) const;
    // Whether a name is one of the default names, the seat it was made for or another's,
    // and that seat's number (0: a name the players gave).
    bool isDefaultName(const std::string& name) const { return defaultNumber(name) > 0; }
    int defaultNumber(const std::string& name) const;
    // Whether a seat shows a name the game gave it rather than one the players typed.
    bool hasDefaultName(int slot, const std::string& shown) const { return !pDataTyped[slot - 1] && isDefaultName(shown); }
    // Every slot back to its default name with a freshly drawn avatar.
    void fillDefaultRoster(Random& random);
    // Closes up the roster over seat k (1-based): later slots move down one, the count drops.
    // Slot 100 is left empty. A seat that is not taken, or a deletion at the
    // smallest party, changes nothing.
    void deleteSeat(int k);
    // "New Party": new default roster and ten seats; everything else stays.
    void newParty(Random& random);

    const std::string& name(int slot) const { return pDataName[slot - 1]; }
    // The avatar to show for a slot. An emptied slot shows the first avatar, so seating it never fails.
    std::string avatarImage(int slot) const;

    void dumpInto(nlohmann::json& state) const;
};

}  // namespace kal
