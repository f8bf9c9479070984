#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/Display.h"
#include "setup/Avatar.h"
#include "support/GameFixture.h"
#include "support/Pictures.h"

namespace kal {
namespace {

using test::GameFixture;

// On the player page past its hint, as a player gets there; commands are spaced past
// the dispatcher's debounce.
struct RosterTest : ::testing::Test, GameFixture {
    RosterTest() { reachPlayerPage(); }

    kal::Setup& s0() { return game.s0; }
    int count() { return s0().party.playern; }
    std::shared_ptr<Avatar> avatar(int i) { return s0().circle.pn.at(i); }
    Vec2 onScreen(const DisplayObject& obj) {
        Rect r = obj.screenBounds();
        return {r.left + r.width() / 2, r.top + r.height() / 2};
    }
    void tapAvatar(int i) {
        Vec2 at = onScreen(*avatar(i));
        tap(at.x, at.y);
    }
    void command(float x, float y) {
        tap(x, y);
        wait(600);
    }
    void tapDelete() { command(53, 426); }
    void tapAdd() { command(267, 426); }
    void tapConfirm() { command(240, 463); }
    // The count set straight into the party, as the count slider would leave it.
    void seat(int n) {
        s0().party.playern = n;
        s0().pnppupdd();
        s0().overlay.icadd();
    }
    std::vector<std::string> seatedNames() {
        std::vector<std::string> out;
        for (int i = 1; i <= count(); ++i) out.push_back(s0().circle.pnt.at(i)->text());
        return out;
    }
    bool armed(int i) { return static_cast<bool>(avatar(i)->onTouch); }
    // As the in-game panel's "Player Edit" leaves the player page.
    void enterInGamePlayerPage() {
        Overlay& ov = s0().overlay;
        ov.reopen(3);
        s0().gameGroup->alpha = 0;
        s0().setbGroup->alpha = 1;
        game.ui.setAlpha("mb7", 0);
        game.ui.setAlpha("mb8", 0);
    }
    void expectCircleHome() {
        EXPECT_EQ(s0().icGroup->x, 0);
        EXPECT_EQ(s0().naGroup->x, 0);
        EXPECT_EQ(s0().bcovGroup->x, 0);
        EXPECT_EQ(s0().shudGroup->x, -640);
    }
};

TEST_F(RosterTest, AddAndDeleteStopAtTheirLimits) {
    struct Case {
        int seated;
        bool add;
        int after;
        const char* caption;  // of mb10 afterwards
    };
    for (Case c : {Case{17, true, 18, "Delete"}, Case{18, true, 18, "Delete"}, Case{2, false, 2, "Delete"},
                   Case{3, false, 3, "Cancel"}}) {
        SCOPED_TRACE(std::to_string(c.seated) + (c.add ? " add" : " delete"));
        seat(c.seated);
        if (c.add) tapAdd(); else tapDelete();
        EXPECT_EQ(count(), c.after);
        EXPECT_EQ(static_cast<int>(s0().circle.pn.size()) - 1, c.after);
        EXPECT_EQ(game.ui.caption("mb10"), c.caption);
        EXPECT_TRUE(armed(1));
        if (game.ui.caption("mb10") == "Cancel") tapDelete();
    }
}

TEST_F(RosterTest, DeleteModeLocksThePageAndDeletesDownToTwo) {
    seat(4);
    tapDelete();
    EXPECT_EQ(game.ui.caption("mb10"), "Cancel");
    for (const char* n : {"mb7", "mb8", "mb11"}) EXPECT_FALSE(game.ui.isEnabled(n)) << n;
    EXPECT_TRUE(game.ui.isEnabled("mb10"));
    tapAvatar(1);
    wait(600);  // a second tap at once would find the closed-up circle and do nothing
    tapAvatar(1);
    wait(600);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(game.ui.caption("mb10"), "Cancel");  // survives the deletions
    tapAvatar(2);  // at two players only the press shows
    EXPECT_EQ(count(), 2);
    EXPECT_FLOAT_EQ(avatar(2)->xScale, PlayerCircle::kAvatarScale);
    EXPECT_EQ(s0().overlay.mnow(), 3);
    tapDelete();
    EXPECT_EQ(game.ui.caption("mb10"), "Delete");
    for (const char* n : {"mb7", "mb8", "mb10", "mb11"}) EXPECT_TRUE(game.ui.isEnabled(n)) << n;
    EXPECT_NEAR(onScreen(*game.ui.get("mb8")).x, 267, 0.01);
}

// Delete mode marks every avatar a tap would take out: reddened, in a ring of its own,
// through each deletion, and none once it ends.
TEST_F(RosterTest, DeleteModeMarksEveryAvatarItWouldDelete) {
    seat(4);
    auto expectMarked = [&](int n, bool marked) {
        SCOPED_TRACE(std::to_string(n) + (marked ? " marked" : " unmarked"));
        const auto& marks = s0().circle.deleteMarks;
        ASSERT_EQ(marks.size(), marked ? static_cast<size_t>(n) : 0u);
        for (int i = 1; i <= n; ++i) {
            const Color t = avatar(i)->tint;
            EXPECT_EQ(t.r, 1.f) << i;
            EXPECT_EQ(t.g < 0.8f && t.b < 0.8f, marked) << i;
            if (!marked) continue;
            const Vec2 c = onScreen(*avatar(i)), m = onScreen(*marks[static_cast<size_t>(i - 1)]);
            EXPECT_NEAR(m.x, c.x, 0.01) << i;
            EXPECT_NEAR(m.y, c.y, 0.01) << i;
            EXPECT_GT(marks[static_cast<size_t>(i - 1)]->effectiveAlpha(), 0.5f) << i;
        }
    };
    expectMarked(4, false);
    tapDelete();
    expectMarked(4, true);
    tapAvatar(2);
    wait(600);
    expectMarked(3, true);
    tapDelete();
    expectMarked(3, false);
}

// The hint stays up while avatars are tapped, so it must leave every one of them in view.
TEST_F(RosterTest, TheDeleteHintCoversNoAvatarAtAnyCount) {
    for (int n = 3; n <= 18; ++n) {
        SCOPED_TRACE(n);
        seat(n);
        tapDelete();
        wait(600);
        const Rect box = game.ui.get("boder7")->screenBounds();
        EXPECT_NEAR(box.left, 70, 0.01);
        EXPECT_NEAR(box.top, 196, 0.01);
        EXPECT_NEAR(box.right, 250, 0.01);
        EXPECT_NEAR(box.bottom, 284, 0.01);
        EXPECT_TRUE(box.contains(onScreen(*game.ui.get("mb13")))) << "its Cancel inside";
        for (int i = 1; i <= n; ++i) {
            const Vec2 c = onScreen(*avatar(i));
            const float radius = avatar(i)->screenBounds().width() / 2;
            // The nearest point of the box to the avatar's centre lies outside its round picture.
            const float dx = std::max({box.left - c.x, 0.f, c.x - box.right});
            const float dy = std::max({box.top - c.y, 0.f, c.y - box.bottom});
            EXPECT_GT(std::hypot(dx, dy), radius) << "avatar " << i;
        }
        tapDelete();
        wait(600);
    }
}

TEST_F(RosterTest, DeleteModeShowsItsHintAndEitherCancelEndsIt) {
    auto hintShown = [&] {
        int shown = 0;
        for (const char* n : {"mb13", "slab10", "slab11", "boder7"}) shown += game.ui.get(n)->alpha == 1;
        return shown;
    };
    for (bool viaHint : {false, true}) {
        SCOPED_TRACE(viaHint ? "the hint's Cancel" : "the page's Cancel");
        seat(5);
        EXPECT_EQ(hintShown(), 0);
        tapDelete();
        EXPECT_EQ(hintShown(), 4);
        EXPECT_EQ(game.ui.caption("mb13"), "Cancel");
        tapAvatar(3);
        EXPECT_EQ(count(), 4);
        EXPECT_EQ(hintShown(), 4) << "the hint stays through a deletion";
        if (viaHint) command(160, 260); else tapDelete();
        EXPECT_EQ(hintShown(), 0);
        EXPECT_EQ(game.ui.caption("mb10"), "Delete");
        for (const char* n : {"mb7", "mb8", "mb10", "mb11"}) EXPECT_TRUE(game.ui.isEnabled(n)) << n;
        tapAvatar(1);  // delete mode is over: the tap opens the edit page
        wait(600);
        EXPECT_EQ(count(), 4);
        EXPECT_EQ(s0().overlay.mnow(), 4);
        tapBack();
        wait(600);
    }
}

TEST_F(RosterTest, ADeletionClosesUpTheSeatsWithoutRenumbering) {
    struct Case {
        int k;
        std::vector<int> slots;  // the default names left seated, in seat order
    };
    for (const Case& c : {Case{1, {2, 3, 4, 5}}, Case{3, {1, 2, 4, 5}}, Case{5, {1, 2, 3, 4}}}) {
        SCOPED_TRACE("delete " + std::to_string(c.k));
        s0().party.fillDefaultRoster(engine.random());
        seat(5);
        const std::string next = s0().party.pDataImage[c.k];  // the avatar of the player after k
        tapDelete();
        tapAvatar(c.k);
        std::vector<std::string> expected;
        for (int s : c.slots) expected.push_back("PLAYER " + std::to_string(s));
        EXPECT_EQ(seatedNames(), expected);
        if (c.k < 5) {
            EXPECT_EQ(s0().party.pDataImage[c.k - 1], next);
        }
        EXPECT_FLOAT_EQ(avatar(1)->x, 160);  // the new player 1 sits at the top
        EXPECT_FLOAT_EQ(avatar(1)->y, 100);
        EXPECT_TRUE(armed(4));
        tapDelete();
    }
}

TEST_F(RosterTest, RaisingTheCountAfterADeletionSeatsSlotElevenAtSeatTen) {
    const std::string eleventh = s0().party.pDataImage[10];
    tapDelete();
    tapAvatar(3);
    tapDelete();
    EXPECT_EQ(count(), 9);
    tapAdd();
    EXPECT_EQ(count(), 10);
    EXPECT_EQ(s0().circle.pnt[10]->text(), "PLAYER 11");
    EXPECT_EQ(avatar(10)->file, eleventh + ".png");
    EXPECT_EQ(s0().circle.pnt[3]->text(), "PLAYER 4");
}

TEST_F(RosterTest, ATapOpensTheEditPageWithTheAvatarInItsFrame) {
    const Vec2 home{avatar(3)->x, avatar(3)->y};
    tapAvatar(3);
    EXPECT_FALSE(armed(1));
    EXPECT_FLOAT_EQ(s0().covnb->alpha, 0.01f);
    wait(600);
    EXPECT_EQ(s0().overlay.mnow(), 4);
    EXPECT_EQ(*s0().roster.pednow, 3);
    EXPECT_EQ(s0().roster.poldx, home.x);
    EXPECT_EQ(s0().roster.poldy, home.y);
    EXPECT_EQ(s0().stit4->text(), "PLAYER 3");
    EXPECT_EQ(game.ui.caption("namebar"), "Enter Your Name...");
    EXPECT_EQ(game.ui.caption("la41"), "Player 3");
    EXPECT_EQ(s0().shudGroup->x, -960);
    EXPECT_EQ(s0().icGroup->x, -370);
    EXPECT_EQ(s0().naGroup->x, -370);
    EXPECT_NEAR(onScreen(*avatar(3)).x, 52, 0.01);
    EXPECT_NEAR(onScreen(*avatar(3)).y, 91, 0.01);
    EXPECT_NEAR(onScreen(*s0().icby).x, 52, 0.01);
    EXPECT_NEAR(onScreen(*s0().cov3).x, 160, 0.01);
    EXPECT_EQ(game.ui.get("mb8")->alpha, 0);
    EXPECT_NEAR(onScreen(*game.ui.get("mb7")).x, 53, 0.01);
    for (int j = 1; j <= 8; ++j) EXPECT_TRUE(s0().roster.pickerFrames[j]->onTouch) << j;
}

TEST_F(RosterTest, PreviousAndNextMoveTheEditRoundTheSeatedPlayers) {
    s0().party.pDataName[2] = "CARA";
    for (int i : {0, 1, 2, 3}) s0().party.pDataImage[i] = "hm" + std::to_string(i == 2 ? 6 : i + 1);
    seat(4);
    std::vector<Vec2> seats{{}};
    for (int i = 1; i <= 4; ++i) seats.push_back({avatar(i)->x, avatar(i)->y});
    tapAvatar(2);
    wait(600);
    EXPECT_EQ(game.ui.caption("la46"), "2/4");
    struct Step {
        bool next;
        int player;
        const char* title;
        const char* bar;
        int marked;  // the picker frame that stands out
    };
    for (Step st : {Step{true, 3, "CARA", "CARA", 6}, Step{true, 4, "PLAYER 4", "Enter Your Name...", 4},
                    Step{true, 1, "PLAYER 1", "Enter Your Name...", 1}, Step{false, 4, "PLAYER 4", "Enter Your Name...", 4},
                    Step{false, 3, "CARA", "CARA", 6}}) {
        const int was = *s0().roster.pednow;
        SCOPED_TRACE(std::to_string(was) + (st.next ? " next" : " previous"));
        command(st.next ? 250 : 70, 420);
        EXPECT_EQ(*s0().roster.pednow, st.player);
        EXPECT_EQ(s0().stit4->text(), st.title);
        EXPECT_EQ(game.ui.caption("namebar"), st.bar);
        EXPECT_EQ(game.ui.caption("la41"), "Player " + std::to_string(st.player));
        EXPECT_EQ(game.ui.caption("la46"), std::to_string(st.player) + "/4");
        EXPECT_NEAR(onScreen(*avatar(st.player)).x, 52, 0.01) << "in the frame";
        EXPECT_NEAR(onScreen(*avatar(st.player)).y, 91, 0.01);
        EXPECT_EQ(avatar(was)->x, seats[was].x) << "the last one is back on its seat";
        EXPECT_EQ(avatar(was)->y, seats[was].y);
        for (int j = 1; j <= 8; ++j)
            EXPECT_FLOAT_EQ(s0().roster.pickerFrames[j]->xScale, j == st.marked ? 0.8f : 0.7f) << j;
        EXPECT_EQ(s0().shudGroup->x, -960) << "the page stays";
    }
    // The picker and the keyboard act on the player the page now shows.
    Vec2 frame1 = onScreen(*s0().roster.pickerFrames[1]);
    tap(frame1.x, frame1.y);
    EXPECT_EQ(s0().party.pDataImage[2], "hm1");
    EXPECT_FLOAT_EQ(s0().roster.pickerFrames[1]->xScale, 0.8f);
    EXPECT_EQ(s0().party.pDataImage[1], "hm2");
    tapBack();
    wait(600);
    expectCircleHome();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(avatar(i)->x, seats[i].x) << i;
        EXPECT_EQ(avatar(i)->y, seats[i].y) << i;
        EXPECT_TRUE(armed(i)) << i;
    }
}

// Picture files as a player would drop them, written where the test can reach them.
struct DroppedFiles {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("kalovra_photo_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    DroppedFiles() { std::filesystem::create_directories(dir); }
    ~DroppedFiles() { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& data) {
        const auto file = dir / name;
        std::ofstream(file, std::ios::binary) << data;
        return file.string();
    }
    static std::string png(uint32_t w, uint32_t h) { return test::pngFile(w, h); }
    // A FIFO no one writes to: opening it to read would wait for ever.
    std::string fifo(const std::string& name) {
        const auto file = dir / name;
        ::mkfifo(file.c_str(), 0600);
        return file.string();
    }
    // A file that says it is `size` bytes long and takes no room on the disk.
    std::string sparse(const std::string& name, uintmax_t size) {
        const std::string file = write(name, "");
        std::filesystem::resize_file(file, size);
        return file;
    }
};

TEST_F(RosterTest, ADroppedPictureBecomesTheEditedPlayersRoundAvatarEverywhere) {
    DroppedFiles files;
    const std::string before = s0().party.pDataImage[1];
    auto errors = [&] {
        const auto& l = engine.console().lines();
        return std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.rfind("ERROR:", 0) == 0; });
    };
    drop(files.write("early.png", DroppedFiles::png(300, 200)));
    EXPECT_EQ(s0().party.pDataImage[1], before) << "not on an edit page: ignored";
    tapAvatar(2);
    wait(600);
    EXPECT_FALSE(game.ui.isEnabled("mb14")) << "no camera here, and it looks so";
    struct Bad {
        std::string file;
        const char* says;
        const char* shown = "";  // on the page, where the photo would have gone
    };
    for (const Bad& b : {Bad{files.write("notes.txt", "just some words"), "not a picture", "That's not a photo"},
                         Bad{files.write("huge.png", DroppedFiles::png(5000, 4001)), "5000 x 4001 is over 20 megapixels",
                             "That photo is too big"},
                         // Its pixels overflow 32 bits to 65536, far under the limit.
                         Bad{files.write("vast.png", DroppedFiles::png(65536, 65537)), "65536 x 65537 is over 20 megapixels"},
                         Bad{(files.dir / "gone.png").string(), "does not exist", "Can't read that file"},
                         Bad{files.write("tiny.gif", test::gifFile(1, 1, 30000, 30000)), "30000 x 30000 is over 20 megapixels"},
                         Bad{files.write("cut.png", DroppedFiles::png(40, 30).substr(0, 45)), "the PNG file is cut short",
                             "That photo is damaged"},
                         Bad{files.fifo("pipe.png"), "is not a regular file"},
                         Bad{"/dev/zero", "is not a regular file"},
                         Bad{files.sparse("big.jpg", 1ull << 30), "is 1.0 GB, over the 64.0 MB a photo may be"},
                         Bad{files.dir.string(), "is a folder, not a photo"}}) {
        const auto errorsBefore = errors();
        drop(b.file);
        EXPECT_EQ(errors(), errorsBefore + 1) << b.file;
        EXPECT_NE(engine.console().lines().back().find(b.says), std::string::npos) << engine.console().lines().back();
        EXPECT_NE(engine.console().lines().back().find(b.file), std::string::npos) << "names the file";
        EXPECT_EQ(s0().party.pDataImage[1], before);
        EXPECT_EQ(avatar(2)->file, before + ".png");
        if (*b.shown) {
            EXPECT_EQ(game.ui.caption("la43"), b.shown) << b.file;
        }
    }
    wait(Roster::kRefusalMs);
    EXPECT_EQ(game.ui.caption("la43"), "Photo") << "for a while";
    // A name with control bytes in it reaches the console quoted, on one line.
    drop((files.dir / "a\x1b[31mred\n.png").string());
    EXPECT_NE(engine.console().lines().back().find("a\\x1b[31mred\\x0a.png\": does not exist"), std::string::npos)
        << engine.console().lines().back();
    drop(files.write("me.png", DroppedFiles::png(5000, 4000)));  // 20 megapixels exactly
    EXPECT_EQ(s0().party.pDataImage[1], "photo1");
    EXPECT_EQ(avatar(2)->file, "photo1.png");
    EXPECT_EQ(avatar(2)->texture.width, 256) << "the drawn avatars' size";
    EXPECT_NEAR(onScreen(*avatar(2)).x, 52, 0.01) << "in the frame";
    for (int j = 1; j <= 8; ++j) EXPECT_FLOAT_EQ(s0().roster.pickerFrames[j]->xScale, 0.7f) << "no drawn avatar marked";
    tapBack();
    wait(600);
    seat(10);  // a rebuilt circle, as the table gets it, wears the photo too
    EXPECT_EQ(avatar(2)->file, "photo1.png");
    EXPECT_EQ(avatar(2)->texture.width, 256);
}

// A camera photo stored sideways (red left, blue right as stored, EXIF orientation 6)
// is worn standing: red above blue.
TEST_F(RosterTest, ACameraPhotoStoredSidewaysIsWornUpright) {
    tapAvatar(2);
    wait(600);
    drop(std::string(KALOVRA_ASSETS_DIR) + "/../tests/photos/sideways.jpg");
    ASSERT_EQ(s0().party.pDataImage[1], "photo1");
    const PixelImage& worn = platform.lastMade;
    ASSERT_GT(worn.width, 0);
    auto at = [&](int x, int y) { return worn.pixels[static_cast<size_t>(y) * worn.width + x]; };
    auto red = [](uint32_t p) { return (p >> 24) > 160 && ((p >> 8) & 0xff) < 100; };
    auto blue = [](uint32_t p) { return (p >> 24) < 100 && ((p >> 8) & 0xff) > 160; };
    const int s = worn.width;
    for (int x : {s * 3 / 8, s / 2, s * 5 / 8}) {
        EXPECT_TRUE(red(at(x, s / 4))) << "above, at " << x;
        EXPECT_TRUE(blue(at(x, s * 3 / 4))) << "below, at " << x;
    }
}

// In a live window a photo opens beside the game: the page moves on meanwhile, a second
// photo waits its turn, and a player who picked a face meanwhile keeps it.
TEST_F(RosterTest, APhotoOpensWhileThePageStaysLive) {
    DroppedFiles files;
    const std::string photo = files.write("me.png", DroppedFiles::png(40, 30));
    engine.setFramesWaitForBackground(false);
    tapAvatar(2);
    wait(600);
    struct Gate {
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        ~Gate() { release(); }  // a failed check must not leave the decoder waiting for ever
        void release() {
            if (!done) open.set_value();
            done = true;
        }
        bool done = false;
    };
    // Frames until the opened photo's outcome is taken, a few real milliseconds apart.
    auto settle = [&] {
        for (int i = 0; i < 400 && engine.backgroundBusy(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            wait(34);
        }
        wait(34);
    };
    const std::string before = s0().party.pDataImage[1];
    {
        Gate gate;
        platform.beforeDecode = [f = gate.opened] { f.wait(); };
        engine.dropFile(photo);
        EXPECT_EQ(game.ui.caption("la43"), "Opening photo...");
        const long long frames = engine.frameCount();
        wait(500);
        EXPECT_GE(engine.frameCount(), frames + 14) << "the frames run on";
        EXPECT_EQ(s0().party.pDataImage[1], before);
        engine.dropFile(photo);
        EXPECT_NE(engine.console().lines().back().find("ignored; another photo is still opening"), std::string::npos)
            << engine.console().lines().back();
        gate.release();
        settle();
    }
    EXPECT_EQ(s0().party.pDataImage[1], "photo1");
    EXPECT_EQ(avatar(2)->file, "photo1.png");
    EXPECT_EQ(game.ui.caption("la43"), "Photo");
    {
        Gate gate;
        platform.beforeDecode = [f = gate.opened] { f.wait(); };
        engine.dropFile(photo);
        const Rect face = s0().roster.pickerFrames[3]->screenBounds();
        tap((face.left + face.right) / 2, (face.top + face.bottom) / 2);
        ASSERT_EQ(s0().party.pDataImage[1], "hm3");
        gate.release();
        settle();
    }
    EXPECT_EQ(s0().party.pDataImage[1], "hm3") << "the face picked meanwhile stays";
    EXPECT_TRUE(consoleHas("picture \"" + photo + "\": not worn: player 2 changed while it opened"));
    EXPECT_EQ(game.ui.caption("la43"), "Photo");
    platform.beforeDecode = nullptr;
}

TEST_F(RosterTest, GalleryWithoutAPickerSaysToDropAPictureForAWhile) {
    tapAvatar(1);
    wait(600);
    command(250, 192);  // "Gallery"
    EXPECT_EQ(game.ui.caption("la43"), "Drop a photo here");
    wait(Roster::kDropHintMs);
    EXPECT_EQ(game.ui.caption("la43"), "Photo");
}

// A device with a picker and a camera, as a phone's browser is.
struct PickerRosterTest : ::testing::Test, GameFixture {
    PickerRosterTest() : GameFixture(false) {
        platform.picker = platform.camera = true;
        game.start();
        reachPlayerPage();
        tap(160, 96);  // player 1's avatar at the top of the circle
        wait(600);
    }
};

TEST_F(PickerRosterTest, GalleryAndCameraOpenThePickerWhereTheirButtonsAre) {
    ASSERT_EQ(game.s0.roster.pednow, 1);
    EXPECT_TRUE(game.ui.isEnabled("mb14")) << "a camera here";
    struct Case {
        float x;
        bool camera;
        float left, right;
    };
    for (Case c : {Case{70, true, 12, 128}, Case{250, false, 192, 308}}) {
        platform.picks.clear();
        tap(c.x, 192);
        wait(600);
        ASSERT_EQ(platform.picks.size(), 1u) << c.x;
        EXPECT_EQ(platform.picks[0].camera, c.camera);
        const Rect& b = platform.picks[0].button;
        EXPECT_NEAR(b.left, c.left, 0.5) << c.x;
        EXPECT_NEAR(b.right, c.right, 0.5) << c.x;
        EXPECT_NEAR(b.top, 172, 0.5) << c.x;
        EXPECT_NEAR(b.bottom, 212, 0.5) << c.x;
    }
    EXPECT_EQ(game.ui.caption("la43"), "Photo") << "no hint to drop a file where a picker opens";
    EXPECT_FALSE(consoleHas("no camera here"));
}

TEST_F(RosterTest, PhotosNoPlayerWearsAnyMoreAreFreed) {
    DroppedFiles files;
    const std::string photo = files.write("me.png", DroppedFiles::png(40, 30));
    auto live = [&] { return s0().roster.livePhotos(); };
    using Ids = std::vector<std::string>;
    tapAvatar(2);
    wait(600);
    std::vector<int> textures;
    // Captions let their textures go too: only the photos' are looked at.
    auto releasedPhotos = [&] {
        std::vector<int> out;
        for (int id : platform.released)
            if (std::find(textures.begin(), textures.end(), id) != textures.end()) out.push_back(id);
        return out;
    };
    for (int n = 1; n <= 5; ++n) {
        drop(photo);
        textures.push_back(engine.texture("photo" + std::to_string(n) + ".png").id);
    }
    EXPECT_EQ(live(), Ids{"photo5"});
    EXPECT_EQ(releasedPhotos(), std::vector<int>(textures.begin(), textures.end() - 1)) << "the four replaced ones";
    EXPECT_EQ(avatar(2)->texture.id, textures[4]);

    // A copy still drawn (as while it fades out) keeps the texture until it is gone.
    auto fading = std::make_shared<Image>(avatar(2)->texture, avatar(2)->source, 64.f, 64.f, "photo5.png");
    engine.stage().insert(fading);
    platform.released.clear();
    drop(photo);
    EXPECT_EQ(live(), (Ids{"photo5", "photo6"}));
    fading->removeSelf();
    wait(Roster::kPhotoRecheckMs);
    EXPECT_EQ(live(), Ids{"photo6"});
    EXPECT_EQ(releasedPhotos(), std::vector<int>{textures[4]});
    tapBack();
    wait(600);

    // Unseated by a smaller count, a photo is kept for the seat's return; deleted, it goes.
    tapAvatar(3);
    wait(600);
    drop(photo);
    tapBack();
    wait(600);
    seat(2);
    EXPECT_EQ(live(), (Ids{"photo6", "photo7"}));
    seat(10);
    EXPECT_EQ(avatar(3)->file, "photo7.png");
    tapDelete();
    tapAvatar(2);
    wait(600);
    EXPECT_EQ(s0().party.pDataImage[1], "photo7");
    EXPECT_EQ(live(), Ids{"photo7"});
    EXPECT_EQ(avatar(2)->file, "photo7.png");
    EXPECT_EQ(avatar(2)->texture.width, 256) << "the survivor still has its picture";
}

// A typed name that begins like a default one is a name all the same.
TEST_F(RosterTest, TheNameBarAsksForANameOnlyForADefaultName) {
    struct Case {
        const char* stored;
        const char* bar;
    };
    for (Case c : {Case{"PLAYER 2", "Enter Your Name..."}, Case{"PLAYER 17", "Enter Your Name..."},
                   Case{"PLAYERONE", "PLAYERONE"}, Case{"PLAYER 2X", "PLAYER 2X"},
                   Case{"PLAYE", "PLAYE"}, Case{"BOB", "BOB"}, Case{"", ""}}) {
        SCOPED_TRACE(c.stored);
        s0().party.pDataName[1] = c.stored;
        seat(10);
        tapAvatar(2);
        wait(600);
        EXPECT_EQ(game.ui.caption("namebar"), c.bar);
        EXPECT_EQ(s0().stit4->text(), c.stored);
        tapBack();
        wait(600);
    }
}

TEST_F(RosterTest, BackFromTheEditPageRestoresTheCircle) {
    const Vec2 home{avatar(4)->x, avatar(4)->y};
    tapAvatar(4);
    wait(600);
    tapBack();
    wait(600);
    EXPECT_EQ(s0().overlay.mnow(), 3);
    expectCircleHome();
    EXPECT_EQ(avatar(4)->x, home.x);
    EXPECT_EQ(avatar(4)->y, home.y);
    EXPECT_EQ(game.ui.get("mb8")->alpha, 1);
    EXPECT_NEAR(onScreen(*game.ui.get("mb8")).x, 267, 0.01);
    EXPECT_NEAR(onScreen(*game.ui.get("mb7")).x, 53, 0.01);
    for (int i = 1; i <= count(); ++i) EXPECT_TRUE(armed(i)) << i;
    tapDelete();  // by-name changes keep the page buttons where page 3 shows them
    EXPECT_NEAR(onScreen(*game.ui.get("mb8")).x, 267, 0.01);
    EXPECT_NEAR(onScreen(*game.ui.get("mb7")).x, 53, 0.01);
    tapDelete();
    tapAvatar(5);  // and the page works as before
    wait(600);
    EXPECT_EQ(*s0().roster.pednow, 5);
}

// The roster remembers the last seat it edited after the page closes; a language change
// relabels the page for it, and must not reach a seat the party has lost since.
TEST_F(RosterTest, ALanguageChangeAfterTheEditedSeatWentTouchesNoSeatThatIsGone) {
    seat(12);
    tapAvatar(12);
    wait(600);
    tapBack();
    wait(600);
    seat(3);
    ASSERT_EQ(s0().circle.pnt.size(), 4u);
    game.setLanguage("de");
    game.setLanguage("en");
    tapAvatar(3);
    wait(600);
    EXPECT_EQ(*s0().roster.pednow, 3);
    EXPECT_EQ(s0().stit4->text(), "PLAYER 3");
    EXPECT_EQ(game.ui.caption("la41"), "Player 3");
}

// The blocker drops on the clock, while a slide ends on the first frame after its 500 ms:
// a touch in between must find every layer where the slide puts it.
TEST_F(RosterTest, ATouchJustAfterTheBlockerFindsTheEditSlidesDone) {
    // Releases 505 ms apart from 34 ms past a whole 100 ms land 5 ms after each blocker
    // drops and 27 ms before the frame that would end its slides.
    auto tapAfterTheBlocker = [&](float x, float y) {
        tap(x, y, 0);
        wait(505);
    };
    wait((134 - engine.now() % 100) % 100);
    const Vec2 home{avatar(2)->x, avatar(2)->y};
    tapAfterTheBlocker(onScreen(*avatar(2)).x, onScreen(*avatar(2)).y);
    ASSERT_EQ(s0().overlay.mnow(), 4);
    tapAfterTheBlocker(53, 463);  // Back, 5 ms after the blocker: the dispatcher is still shut
    EXPECT_EQ(s0().overlay.mnow(), 4);
    wait(70);  // past the dispatcher's 570 ms
    tapAfterTheBlocker(53, 463);
    EXPECT_EQ(s0().overlay.mnow(), 3);
    tapAfterTheBlocker(home.x, home.y);  // an avatar also waits for the dispatcher
    EXPECT_EQ(s0().overlay.mnow(), 3);
    wait(70);
    tapAfterTheBlocker(home.x, home.y);  // and in again
    EXPECT_EQ(s0().roster.poldx, home.x);
    EXPECT_EQ(s0().roster.poldy, home.y);
    wait(600);
    EXPECT_EQ(s0().shudGroup->x, -960);
    EXPECT_EQ(s0().icGroup->x, -370);
    EXPECT_EQ(s0().naGroup->x, -370);
    EXPECT_EQ(s0().bcovGroup->x, -320);
    EXPECT_EQ(game.ui.get("mb7")->x, 1013);
    tapBack();
    wait(600);
    expectCircleHome();
    EXPECT_EQ(avatar(2)->x, home.x);
    EXPECT_EQ(game.ui.get("mb7")->x, 693);
    EXPECT_EQ(game.ui.get("mb8")->x, 907);
}

TEST_F(RosterTest, ThePickerReplacesTheAvatarInPlaceAndTheReturnFliesItHome) {
    const Vec2 home{avatar(2)->x, avatar(2)->y};
    tapAvatar(2);
    wait(600);
    const auto old = avatar(2);
    const size_t layerSize = s0().icGroup->numChildren();
    struct Case {
        int from, to;  // picker frames where the touch begins and ends
    };
    for (Case c : {Case{7, 7}, Case{1, 6}, Case{8, 3}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        Vec2 a = onScreen(*s0().roster.pickerFrames[c.from]);
        Vec2 b = onScreen(*s0().roster.pickerFrames[c.to]);
        down(a.x, a.y);
        move(b.x, b.y);
        up(b.x, b.y);
        EXPECT_EQ(s0().party.pDataImage[1], "hm" + std::to_string(c.to));
        EXPECT_EQ(avatar(2)->file, "hm" + std::to_string(c.to) + ".png");
        EXPECT_EQ(avatar(2)->i, 2);
        EXPECT_FLOAT_EQ(avatar(2)->xScale, PlayerCircle::kAvatarScale);
        EXPECT_NEAR(onScreen(*avatar(2)).x, 52, 0.01);
        EXPECT_NEAR(onScreen(*avatar(2)).y, 91, 0.01);
        EXPECT_FALSE(armed(2));
        EXPECT_EQ(s0().icGroup->numChildren(), layerSize);
        EXPECT_EQ(s0().icGroup->children().back(), avatar(2));
    }
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(s0().circle.pnt[2]->text(), "PLAYER 2");
    tapBack();
    wait(600);
    EXPECT_EQ(avatar(2)->x, home.x);
    EXPECT_EQ(avatar(2)->y, home.y);
    EXPECT_TRUE(armed(2));
}

TEST_F(RosterTest, InGameTheEditPageIsLeftByConfirmAndConfirmAgainReturnsToTheTable) {
    enterInGamePlayerPage();
    const Vec2 home{avatar(1)->x, avatar(1)->y};
    const float backX = game.ui.get("mb7")->x;
    tapAvatar(1);
    wait(600);
    EXPECT_EQ(s0().overlay.set3lv(), 2);
    EXPECT_EQ(s0().overlay.mnow(), 3);
    EXPECT_EQ(s0().shudGroup->x, -960);
    EXPECT_EQ(game.ui.get("mb7")->x, backX);
    EXPECT_NEAR(onScreen(*avatar(1)).x, 52, 0.01);
    tapConfirm();
    EXPECT_EQ(s0().overlay.set3lv(), 1);
    expectCircleHome();
    EXPECT_EQ(avatar(1)->x, home.x);
    EXPECT_EQ(avatar(1)->y, home.y);
    EXPECT_TRUE(armed(1));
    EXPECT_EQ(engine.scenes().current(), "s1");
    tapConfirm();
    EXPECT_EQ(s0().setbGroup->alpha, 0);
    EXPECT_EQ(s0().shudGroup->alpha, 0);
    EXPECT_EQ(s0().gameGroup->alpha, 1);
    EXPECT_FALSE(armed(1));
    wait(900);
    EXPECT_EQ(engine.scenes().current(), "b1");
}

TEST_F(RosterTest, InGameDeleteModeLocksAddAndConfirmOnly) {
    enterInGamePlayerPage();
    tapDelete();
    EXPECT_FALSE(game.ui.isEnabled("mb11"));
    EXPECT_FALSE(game.ui.isEnabled("mb33"));
    EXPECT_TRUE(game.ui.isEnabled("mb7"));
    tapConfirm();  // swallowed by the disabled button
    EXPECT_EQ(s0().shudGroup->alpha, 1);
    tapAvatar(2);
    EXPECT_EQ(count(), 9);
    tapDelete();
    EXPECT_TRUE(game.ui.isEnabled("mb11"));
    EXPECT_TRUE(game.ui.isEnabled("mb33"));
}

}  // namespace
}  // namespace kal
