/*
 * Keeps the party's roster: default names, dealt avatars, removal of a seat and a JSON dump. Slots
 * are 1-based for callers and 0-based in the arrays, hence the slot - 1 throughout. Names, images
 * and typed flags are parallel arrays, so a change that moves a seat must move all three.
 */
#include "game/PartyState.h"

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "game/Texts.h"

namespace kal {

std::string PartyState::defaultName(int slot) const {
    const std::string number = std::to_string(slot);
    return words ? words->get("player.default", {{"number", number}}) : number;
}

// Compares with names made from the words now in use, so a default name from another language
// gives 0.
int PartyState::defaultNumber(const std::string& name) const {
    for (int slot = 1; slot <= kSlots; ++slot)
        if (name == defaultName(slot)) return slot;
    return 0;
}

void PartyState::fillDefaultRoster(Random& random) {
    // The eight faces are dealt like cards, all eight before any comes again and never
    // the same one twice in a row: a party of up to eight sees eight different faces.
    std::vector<int> deck;
    // No face has number 0, so the first deck is never adjusted for a repeat.
    int last = 0;
    for (int slot = 1; slot <= kSlots; ++slot) {
        pDataName[slot - 1] = defaultName(slot);
        pDataTyped[slot - 1] = false;
        if (deck.empty()) {
            for (int face = 1; face <= kFaces; ++face) deck.push_back(face);
            for (int i = kFaces - 1; i > 0; --i) std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(random.range(0, i))]);
            // Cards are dealt from the back. If the new deck would start with the face dealt last,
            // its front card takes that place; the eight differ, so the repeat is gone.
            if (deck.back() == last) std::swap(deck.back(), deck.front());
        }
        last = deck.back();
        deck.pop_back();
        const std::string& family = imageList[random.range(1, static_cast<int>(imageList.size())) - 1];
        pDataImage[slot - 1] = family + std::to_string(last);
    }
}

void PartyState::deleteSeat(int k) {
    if (k < 1 || k > playern || playern <= kMinPlayers) return;
    // Moves the unseated slots too, so the seats after the party stay in order for when it grows.
    for (int slot = k; slot < kSlots; ++slot) {
        pDataName[slot - 1] = pDataName[slot];
        pDataImage[slot - 1] = pDataImage[slot];
        pDataTyped[slot - 1] = pDataTyped[slot];
    }
    pDataName[kSlots - 1].clear();
    pDataTyped[kSlots - 1] = false;
    pDataImage[kSlots - 1].clear();
    --playern;
}

void PartyState::newParty(Random& random) {
    fillDefaultRoster(random);
    playern = 10;
}

std::string PartyState::avatarImage(int slot) const {
    const std::string& id = pDataImage[slot - 1];
    // An empty id gives "hm1.png".
    return (id.empty() ? std::string("hm1") : id) + ".png";
}

void PartyState::dumpInto(nlohmann::json& state) const {
    state["playern"] = playern;
    state["tdpn"] = tdpn;
    state["firstplay"] = firstplay;
    state["pDataName"] = pDataName;
    state["pDataImage"] = pDataImage;
}

}  // namespace kal
