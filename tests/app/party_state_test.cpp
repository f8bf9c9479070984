#include <gtest/gtest.h>

#include <set>

#include "engine/Console.h"
#include "engine/Random.h"
#include "game/PartyState.h"
#include "game/Texts.h"

namespace kal {
namespace {

// A party whose default names are made of the words given.
struct Party {
    explicit Party(const std::string& defaultName = "PLAYER {number}") {
        words.loadText("en", "player.default = " + defaultName + "\n", "", console);
        p.words = &words;
    }
    Console console;
    Texts words;
    PartyState p;
};

TEST(PartyState, DefaultRosterNamesEverySlotAndDrawsAvatars) {
    Random r(3);
    Party party;
    PartyState& p = party.p;
    p.fillDefaultRoster(r);
    std::set<std::string> avatars;
    for (int slot = 1; slot <= 100; ++slot) {
        EXPECT_EQ(p.name(slot), "PLAYER " + std::to_string(slot));
        avatars.insert(p.pDataImage[slot - 1]);
    }
    EXPECT_EQ(avatars, (std::set<std::string>{"hm1", "hm2", "hm3", "hm4", "hm5", "hm6", "hm7", "hm8"}));
    EXPECT_EQ(p.playern, 10);
    EXPECT_EQ(p.tdpn, 50);
    EXPECT_TRUE(p.firstplay);
}

// Eight different faces seat before any comes twice, and no face sits beside itself in
// the seats' order, whatever the draw.
TEST(PartyState, TheDefaultRosterDealsAllEightFacesBeforeAnyComesAgain) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Random r(seed);
        Party party;
        PartyState& p = party.p;
        p.fillDefaultRoster(r);
        for (int first = 0; first + 8 <= 96; first += 8) {
            const std::set<std::string> faces(p.pDataImage.begin() + first, p.pDataImage.begin() + first + 8);
            EXPECT_EQ(faces.size(), 8u) << "seed " << seed << " from slot " << first + 1;
        }
        for (int slot = 1; slot < PartyState::kSlots; ++slot)
            EXPECT_NE(p.pDataImage[slot - 1], p.pDataImage[slot]) << "seed " << seed << " slot " << slot;
    }
}

TEST(PartyState, DeletingShiftsLaterSlotsDownAndKeepsTheirNames) {
    Random r(3);
    Party party;
    PartyState& p = party.p;
    p.fillDefaultRoster(r);
    std::string slot11Avatar = p.pDataImage[10];
    p.deleteSeat(3);
    EXPECT_EQ(p.playern, 9);
    EXPECT_EQ(p.name(3), "PLAYER 4");
    p.playern = 10;  // the count slider seats one more
    EXPECT_EQ(p.name(10), "PLAYER 11");
    EXPECT_EQ(p.pDataImage[9], slot11Avatar);
    EXPECT_EQ(p.name(100), "");
    EXPECT_EQ(p.avatarImage(100), "hm1.png");  // an emptied slot still shows a face
}

TEST(PartyState, DeletionOutsideTheSeatsOrAtTwoPlayersChangesNothing) {
    Random r(3);
    Party party;
    PartyState& p = party.p;
    p.fillDefaultRoster(r);
    auto before = p.pDataName;
    for (int k : {0, 11, -1, 101}) p.deleteSeat(k);
    EXPECT_EQ(p.pDataName, before);
    EXPECT_EQ(p.playern, 10);
    p.playern = 2;
    p.deleteSeat(1);
    EXPECT_EQ(p.playern, 2);
    EXPECT_EQ(p.pDataName, before);
}

// The default names are the language's words around the seat's number.
TEST(PartyState, DefaultNamesAreMadeOfTheLanguagesWords) {
    Random r(3);
    Party turkish("{number}. OYUNCU");
    turkish.p.fillDefaultRoster(r);
    EXPECT_EQ(turkish.p.name(1), "1. OYUNCU");
    EXPECT_EQ(turkish.p.name(18), "18. OYUNCU");
}

TEST(PartyState, NewPartyRestoresNamesAndCountButKeepsTheRest) {
    Random r(3);
    Party party;
    PartyState& p = party.p;
    p.fillDefaultRoster(r);
    p.pDataName[0] = "ANNA";
    p.playern = 4;
    p.tdpn = 80;
    p.firstplay = false;
    p.newParty(r);
    EXPECT_EQ(p.name(1), "PLAYER 1");
    EXPECT_EQ(p.playern, 10);
    EXPECT_EQ(p.tdpn, 80);
    EXPECT_FALSE(p.firstplay);
}

}  // namespace
}  // namespace kal
