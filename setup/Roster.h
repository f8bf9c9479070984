#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DisplayFwd.h"
#include "engine/Handle.h"
#include "engine/Platform.h"

namespace kal {

class Game;

// Adding, deleting and editing players: the player page's controls and hints, and the
// player edit page.
class Roster {
public:
    // Where the edited avatar rests in its layer while the circle is slid away: with the
    // layer's slide it sits in the frame at (52, 91) on screen.
    static constexpr float kEditX = 422, kEditY = 91;
    static constexpr float kCircleSlide = 370;
    // The picker's frames, and the one of the avatar the edited player wears.
    static constexpr float kPickerScale = 0.7f, kPickerMarked = 0.8f;
    // How long the next player's avatar takes to grow into the frame.
    static constexpr long long kSwapMs = 300;
    // How long Gallery's hint to drop a picture stays, and the page's word on a refused one.
    static constexpr long long kDropHintMs = 2500;
    static constexpr long long kRefusalMs = 4000;

    explicit Roster(Game& game) : game_(game) {}
    // The first-visit hint and the delete hint of the player page, which shows while delete mode is on.
    void buildHints();
    // The player edit page's contents.
    void buildEditPage();
    // "Delete" / "Cancel" (10), "Add" (11) and "Confirm" (33) of the dispatcher.
    void toggleDeleteMode();
    void add();
    void confirm();
    // A completed tap on avatar i while avatars are armed.
    void avatarTapped(int i);
    // "OK" of the first-visit hint: the hint goes for good and the page comes alive.
    void dismissFirstVisitHint();
    // Back from the player edit page: the circle, the veil and the edited avatar return.
    void endPlayerEdit();
    // "Previous" (-1) and "Next" (+1) of the edit page: the edit moves to the seated player
    // before or after, round the circle.
    void editStep(int by);
    // A picture file for the edited player's avatar (dropped on the window, picked or
    // photographed): made round like the drawn avatars and worn at once.
    void photoDropped(const std::string& path);
    // "Camera" (14) and "Gallery" (15); where the device offers neither, Gallery says to
    // drop a picture instead.
    void camera();
    void gallery();
    // Frees each photo's texture that no roster slot wears and nothing on screen shows
    // (a replaced photo, a deleted player's, a finished party's). One still drawn, as
    // when it fades out, is looked at again a little later.
    void releaseUnusedPhotos();
    static constexpr long long kPhotoRecheckMs = 1000;
    // A photo avatar made from its avatar-sized picture (a dropped photo's, or one kept
    // from an earlier party): its new id ("photo4"), held until no slot wears it.
    std::string adoptPhoto(PixelImage avatar);
    // The picture behind a photo id; nullptr for a drawn avatar or a photo let go.
    const PixelImage* photoPixels(const std::string& id) const;
    // The photos whose textures are held, oldest first ("photo3", ...).
    const std::vector<std::string>& livePhotos() const { return livePhotos_; }
    // The avatar picker takes touches from now on.
    void icbadd();
    // A touch on picker frame j (1 to 8).
    bool touch2(int j, const TouchEvent& event);

    bool deleteMode() const { return deleting_; }
    // What the name bar shows for a stored name: default names invite a new one.
    std::string nameBarCaption(int k, const std::string& name) const;

    // The player being edited, and where its avatar stood on the circle.
    std::optional<int> pednow;
    float poldx = 0, poldy = 0;
    // The picker's frames, 1 to 8; index 0 is unused.
    std::vector<std::shared_ptr<Image>> pickerFrames;

private:
    void showDeleteCaption();
    // Every text of the two pages again, in the language now chosen.
    void relabel();
    bool deleting_ = false;
    // When the last deletion closed up the circle: taps just after it find other avatars.
    std::optional<long long> lastDeletion_;
    int photos_ = 0;
    std::vector<std::string> livePhotos_;
    std::map<std::string, PixelImage> photoPixels_;
    TimerId recheckTimer_;
    TimerId hintTimer_;
    // A dropped photo on its way to player k's avatar, and how things stood when it came.
    struct PhotoDrop {
        std::string path, what, wornBefore;
        int k = 0;
        long long seatsBefore = 0;
    };
    // The photo opened (or refused: `why` in full, `shown` on the page), back on the game's thread.
    void photoOpened(const PhotoDrop& drop, PixelImage avatar, const std::string& why, const char* shown);
    long long seatChanges_ = 0;  // deletions so far: each moves the players after it
    bool photoOpening_ = false;
    // Where one of the page's buttons lies on screen.
    Rect onScreen(const char* button);
    void openPlayerEdit(int k);
    // The edit page's title, name bar, labels and picker mark for player k.
    void showEdited(int k);
    // The picker's frame of the avatar player k wears stands out; none for a photo.
    void markPicker(int k);
    // Player k's avatar object made again from its roster id, in the frame.
    void wearAvatar(int k);
    bool editing() const;
    // The circle, the veil and the edited avatar go back where they were.
    void returnFromEdit();
    void slide(const ObjectPtr& obj, float dx);
    void storePageButtons(float dx);
    Game& game_;
};

}  // namespace kal
