#include "game/PartyState.h"

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "game/Texts.h"

namespace kal {

std::string PartyState::defaultName(int slot) const {
    const std::string number = std::to_string(slot);
    return words ? words->get("player.default", {{"number", number}}) : number;
}

bool PartyState::isDefaultName(const std::string& name) const {
    for (int slot = 1; slot <= kSlots; ++slot)
        if (name == defaultName(slot)) return true;
    return false;
}

void PartyState::fillDefaultRoster(Random& random) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        pDataName[slot - 1] = defaultName(slot);
        const std::string& family = imageList[random.range(1, static_cast<int>(imageList.size())) - 1];
        pDataImage[slot - 1] = family + std::to_string(random.range(1, 8));
    }
}

void PartyState::deleteSeat(int k) {
    if (k < 1 || k > playern || playern <= kMinPlayers) return;
    for (int slot = k; slot < kSlots; ++slot) {
        pDataName[slot - 1] = pDataName[slot];
        pDataImage[slot - 1] = pDataImage[slot];
    }
    pDataName[kSlots - 1].clear();
    pDataImage[kSlots - 1].clear();
    --playern;
}

void PartyState::newParty(Random& random) {
    fillDefaultRoster(random);
    playern = 10;
}

std::string PartyState::avatarImage(int slot) const {
    const std::string& id = pDataImage[slot - 1];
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
