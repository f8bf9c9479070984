#include "setup/Roster.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Photo.h"
#include "engine/Quote.h"
#include "engine/Scenes.h"
#include "game/AvatarFrame.h"
#include "game/Game.h"
#include "game/Panels.h"
#include "setup/Avatar.h"
#include "setup/Commands.h"
#include "setup/Layout.h"
#include "setup/Setup.h"

namespace kal {

namespace {
}  // namespace

// The hint in the middle of the circle that greets the first arrival on the player page,
// and the delete hint that is built hidden beside it.
void Roster::buildHints() {
    auto& ui = game_.ui;
    struct Hint {
        const char* name;
        const char* key;
        float left, width, top, height, size;
        const char* group;
        float alpha;
    };
    // The delete hint stays up while avatars are tapped, so it keeps inside the ring of
    // avatars at every count: 180 by 88 about the centre, its corners 100 points out where the
    // avatars' inner edges lie 104 out.
    const Hint hints[] = {
        {"slab8", "players.hint1", 50, kPageWidth * 0.7f, 150, 0, 26, "mg26", 1},
        {"slab9", "players.hint2", 50, kPageWidth * 0.7f, 180, 0, 26, "mg26", 1},
        {"slab10", "players.delete_hint1", Game::ax - 90, 180, 196, 24, 17.5f, "mg27", 0},
        {"slab11", "players.delete_hint2", Game::ax - 90, 180, 217, 24, 17.5f, "mg27", 0},
    };
    for (const Hint& h : hints) {
        ui::LabelSpec l;
        l.name = h.name;
        l.caption = game_.words.get(h.key);
        l.x = pageX(3, h.left);
        l.y = h.top;
        l.width = h.width;
        l.height = h.height;
        l.fontSize = h.size;
        l.textColor = kPanelText;
        l.frameGroup = h.group;
        l.alpha = h.alpha;
        ui.newLabel(*game_.s0.shudGroup, l);
        game_.words.onChange([this, name = h.name, key = h.key] {
            if (auto w = game_.ui.get(name)) w->setCaption(game_.words.get(key));
        });
    }
    for (auto [name, group, alpha] : {std::tuple{"boder6", "mg26", 1.f}, std::tuple{"boder7", "mg27", 0.f}}) {
        ui::FrameSpec f = panelFrame(name, group);
        f.alpha = alpha;
        ui.newFrame(*game_.s0.shudGroup, f);
    }
}

std::string Roster::nameBarCaption(int k, const std::string& name) const {
    return game_.s0.party.hasDefaultName(k, name) ? game_.words.get("edit.name_prompt") : name;
}

void Roster::dismissFirstVisitHint() {
    for (const char* n : {"slab8", "slab9", "boder6", button::kOk}) game_.ui.setAlpha(n, 0);
    game_.s0.overlay.icadd();
    game_.s0.overlay.lv3add();
}

void Roster::showDeleteCaption() {
    game_.ui.setCaption(button::kDelete, game_.words.get(deleting_ ? "button.cancel" : "players.delete"));
}

void Roster::toggleDeleteMode() {
    auto& ui = game_.ui;
    Overlay& ov = game_.s0.overlay;
    if (!deleteMode()) {
        if (game_.s0.party.playern <= PartyState::kMinPlayers) return;
        ov.lv3remove();
        ui.setEnabled(button::kDelete, true);  // the setup form of lv3remove disables it with the rest
        deleting_ = true;
        game_.s0.circle.markForDeletion(true);
        showDeleteCaption();
        ov.degpop();  // so the next tap on an avatar comes as no surprise
    } else {
        ov.lv3add();
        deleting_ = false;
        game_.s0.circle.markForDeletion(false);
        showDeleteCaption();
        ov.deggo();
    }
}

void Roster::add() {
    Setup& s0 = game_.s0;
    if (s0.party.playern >= PartyState::kMaxPlayers) return;
    ++s0.party.playern;
    s0.pnppupdd();
    s0.overlay.icadd();
}

void Roster::avatarTapped(int k) {
    Setup& s0 = game_.s0;
    game_.engine.console().log("avatar " + std::to_string(k));
    // A second tap inside the dispatcher's guard would land on whatever the command or
    // deletion before it has just moved under the finger: the circle closed up, say.
    const long long now = game_.engine.now();
    if (!s0.overlay.wtct || (lastDeletion_ && now - *lastDeletion_ < Overlay::kDebounceMs)) {
        game_.engine.console().log("avatar tap within a command's guard");
        return;
    }
    if (!deleteMode()) {
        // The edit page slides in like a page of the dispatcher's, and shuts it the same
        // way: a button another finger still holds must not act on the moving pages.
        s0.overlay.closeCommands();
        openPlayerEdit(k);
        return;
    }
    if (s0.party.playern <= PartyState::kMinPlayers) return;
    s0.party.deleteSeat(k);
    ++seatChanges_;
    lastDeletion_ = now;
    s0.pnppupdd();
    s0.overlay.icadd();
}

void Roster::slide(const ObjectPtr& obj, float dx) {
    TweenTo t;
    t.x = obj->x + dx;
    game_.s0.overlay.slide(obj, t);
}

void Roster::openPlayerEdit(int k) {
    Setup& s0 = game_.s0;
    Overlay& ov = s0.overlay;
    auto& ui = game_.ui;
    if (k < 1 || k >= static_cast<int>(s0.circle.pn.size())) return;
    const auto& avatar = s0.circle.pn[k];
    ov.icremove();
    ov.callnb(Overlay::kSlideMs);
    pednow = k;
    poldx = avatar->x;
    poldy = avatar->y;
    showEdited(k);

    const bool reopened = ov.setst() == 3;
    ov.openPlayerEdit();
    if (reopened) {
        slide(s0.shudGroup, -kPageWidth);  // "Confirm" stays where it is, on its own layer
    } else {
        ui.setAlpha(button::kNext, 0);
        ov.slidePage(-kPageWidth);
        storePageButtons(kPageWidth);
    }
    slide(s0.icGroup, -kCircleSlide);
    slide(s0.naGroup, -kCircleSlide);
    slide(s0.bcovGroup, -kPageWidth);
    TweenTo t;
    t.x = kEditX;
    t.y = kEditY;
    ov.slide(avatar, t);
    game_.engine.after(Overlay::kSlideMs, [this] { icbadd(); }, this);
}

void Roster::showEdited(int k) {
    Setup& s0 = game_.s0;
    auto& ui = game_.ui;
    const std::string name = s0.circle.pnt[k]->text();
    s0.stit4->setText(name);
    ui.setCaption("namebar", nameBarCaption(k, name));
    ui.setCaption("la41", game_.words.get("edit.player", {{"number", std::to_string(k)}}));
    ui.setCaption("la46", std::to_string(k) + "/" + std::to_string(s0.party.playern));
    markPicker(k);
}

void Roster::markPicker(int k) {
    const std::string& id = game_.s0.party.pDataImage[k - 1];
    for (int j = 1; j < static_cast<int>(pickerFrames.size()); ++j)
        pickerFrames[j]->setScale(id == "hm" + std::to_string(j) ? kPickerMarked : kPickerScale);
}

void Roster::editStep(int by) {
    Setup& s0 = game_.s0;
    auto& pn = s0.circle.pn;
    const int n = std::min(s0.party.playern, static_cast<int>(pn.size()) - 1);
    if (!pednow || *pednow < 1 || *pednow > n || n < 2) return;
    const int k = (*pednow - 1 + by % n + n) % n + 1;
    s0.overlay.callnb(kSwapMs);
    // The circle is off screen: the edited avatar goes straight home to its seat, and the
    // next one pops up in the frame.
    pn[*pednow]->setPosition(poldx, poldy);
    pednow = k;
    poldx = pn[k]->x;
    poldy = pn[k]->y;
    pn[k]->setPosition(kEditX, kEditY);
    pn[k]->setScale(0);
    TweenTo pop;
    pop.xScale = pop.yScale = PlayerCircle::kAvatarScale;
    pop.time = kSwapMs;
    pop.easing = Easing::OutQuad;
    game_.engine.tween(pn[k], pop, this);
    s0.icGroup->insert(pn[k]);  // over the one that left
    showEdited(k);
    game_.engine.console().log("editing player " + std::to_string(k));
}

void Roster::returnFromEdit() {
    Setup& s0 = game_.s0;
    // One finger on Back while another opened the keyboard: the page it types for is going.
    s0.keyboard.keyover();
    slide(s0.naGroup, kCircleSlide);
    slide(s0.icGroup, kCircleSlide);
    slide(s0.bcovGroup, kPageWidth);
    if (pednow && *pednow < static_cast<int>(s0.circle.pn.size())) {
        TweenTo t;
        t.x = poldx;
        t.y = poldy;
        s0.overlay.slide(s0.circle.pn[*pednow], t);
    }
}

void Roster::endPlayerEdit() {
    returnFromEdit();
    storePageButtons(-kPageWidth);
}

// Back and Next remember where the page they ride on puts them, so that showing Next
// again, or any other change by name, leaves them at the bottom corners.
void Roster::storePageButtons(float dx) {
    for (const char* name : {button::kBack, button::kNext}) {
        auto w = game_.ui.get(name);
        if (!w) continue;
        w->storedX += dx;
    }
}

void Roster::confirm() {
    Setup& s0 = game_.s0;
    Overlay& ov = s0.overlay;
    if (ov.set3lv() == 2) {
        ov.callnb(Overlay::kSlideMs);
        slide(s0.shudGroup, kPageWidth);
        returnFromEdit();
        ov.icadd();
        ov.closeReopenedEdit();
        return;
    }
    // A finger that was on "Confirm" before another opened the own prompts page lifts
    // after it: the page goes with the pages it was opened from.
    s0.own.close();
    s0.setbGroup->alpha = 0;
    ov.icremove();
    s0.shudGroup->alpha = 0;
    s0.gameGroup->alpha = 1;
    game_.engine.scenes().change("b1", Transition::Zoom, 800);
}

void Roster::icbadd() {
    for (int j = 1; j < static_cast<int>(pickerFrames.size()); ++j)
        pickerFrames[j]->onTouch = [this, j](const TouchEvent& ev) { return touch2(j, ev); };
}

bool Roster::touch2(int j, const TouchEvent& event) {
    if (event.phase != TouchPhase::Ended) return true;
    Setup& s0 = game_.s0;
    if (!pednow || *pednow < 1 || *pednow >= static_cast<int>(s0.circle.pn.size())) return true;
    const int k = *pednow;
    s0.party.pDataImage[k - 1] = "hm" + std::to_string(j);
    wearAvatar(k);
    game_.engine.console().log("avatar " + std::to_string(k) + " " + s0.party.pDataImage[k - 1]);
    return true;
}

void Roster::wearAvatar(int k) {
    Setup& s0 = game_.s0;
    const std::string file = s0.party.avatarImage(k);
    s0.circle.pn[k]->removeSelf();
    Texture tex = game_.engine.texture(file);
    auto avatar = std::make_shared<Avatar>(tex, SourceRect{0, 0, tex.width, tex.height},
                                           static_cast<float>(tex.width), static_cast<float>(tex.height), file);
    avatar->name = "pn" + std::to_string(k);
    avatar->i = k;
    avatar->setScale(PlayerCircle::kAvatarScale);
    avatar->setPosition(kEditX, kEditY);
    s0.icGroup->insert(avatar);
    s0.circle.pn[k] = avatar;
    markPicker(k);
}

bool Roster::editing() const {
    const Overlay& ov = game_.s0.overlay;
    return pednow && *pednow >= 1 && *pednow < static_cast<int>(game_.s0.circle.pn.size()) &&
           (ov.mnow() == 4 || ov.set3lv() == 2);
}

namespace {
// What opening a dropped photo came to: the avatar made of it, or why not (in full for
// the console, and the key of a few words for the page).
struct OpenedPhoto {
    PixelImage avatar;
    std::string why;
    const char* shown = nullptr;
};

// Everything slow about a photo's bytes, done away from the game's thread: checking
// them, decoding them and making the avatar. Touches nothing of the game.
OpenedPhoto openPhoto(Platform& platform, std::string bytes, int size) {
    OpenedPhoto out;
    auto refuse = [&](std::string why, const char* shown) {
        out.why = std::move(why);
        out.shown = shown;
        return std::move(out);
    };
    ImageProbe probe;
    PixelImage picture;
    try {
        if (!probeImage(bytes, probe)) {
            if (probe.fault.empty()) return refuse("not a picture (PNG, JPEG, GIF, BMP or WebP)", "edit.not_a_photo");
            return refuse("the " + probe.format + " file " + probe.fault, "edit.damaged");
        }
        if (std::string why = tooLargeToDecode(probe); !why.empty()) return refuse(why, "edit.too_big");
        // A phone's camera stores its photos as the sensor saw them and says how to turn them.
        const int orientation = exifOrientation(bytes);
        if (probe.format == "PNG") keepPngPixelsOnly(bytes);
        std::string why = platform.decodeImage(bytes, probe, picture);
        bytes = std::string();  // the file's bytes go before the avatar is made from the pixels
        if (!why.empty()) return refuse(why, "edit.cannot_open");
        // As big as the drawn avatars, so it shows at the same size everywhere they do. The
        // avatar is round, so it turns as well after it is made from the picture, small.
        out.avatar = upright(avatarPhoto(picture, size, kAvatarRing), orientation);
    } catch (const std::bad_alloc&) {
        return refuse("there is not enough memory to make an avatar of it", "edit.too_big");
    }
    return out;
}
}  // namespace

void Roster::photoDropped(const std::string& path) {
    Engine& e = game_.engine;
    const std::string what = "picture " + kal::quoted(path, kQuotedPathBytes) + ": ";
    if (!editing()) {
        e.console().log(what + "ignored; open a player's edit page to give them a photo");
        return;
    }
    // One at a time: a second photo's bytes would wait in memory behind the first.
    if (photoOpening_) {
        e.console().log(what + "ignored; another photo is still opening");
        return;
    }
    // Read here, as the drop is handled: a browser's picker takes its file away after.
    std::string bytes;
    if (std::string why = readNamedFile(path, FileKind::Photo, bytes); !why.empty()) {
        e.console().error(what + why);
        game_.ui.setCaption("la43", game_.words.get("edit.unreadable"));
        e.cancelTimer(hintTimer_);
        hintTimer_ = e.after(kRefusalMs, [this] { game_.ui.setCaption("la43", game_.words.get("edit.photo")); }, this);
        return;
    }
    // The page stays live while the photo opens; it is worn only if the player it was
    // dropped for still sits where they did and has not picked another face meanwhile.
    PhotoDrop drop{path, what, game_.s0.party.pDataImage[*pednow - 1], *pednow, seatChanges_};
    const int size = std::max(64, e.texture("hm1.png").width);
    auto opened = std::make_shared<OpenedPhoto>();
    e.cancelTimer(hintTimer_);
    game_.ui.setCaption("la43", game_.words.get("edit.opening"));
    photoOpening_ = true;
    e.inBackground([opened, &platform = e.platform(), bytes = std::make_shared<std::string>(std::move(bytes)), size] {
                       *opened = openPhoto(platform, std::move(*bytes), size);
                   },
                   [this, opened, drop = std::move(drop)] {
                       photoOpened(drop, std::move(opened->avatar), opened->why, opened->shown);
                   },
                   this);
}

void Roster::photoOpened(const PhotoDrop& drop, PixelImage avatar, const std::string& why, const char* shown) {
    Engine& e = game_.engine;
    photoOpening_ = false;
    // `key` names the words the heading says for a while, if anything but "Photo".
    auto settle = [&](const char* key) {
        e.cancelTimer(hintTimer_);
        game_.ui.setCaption("la43", game_.words.get(key ? key : "edit.photo"));
        if (key)
            hintTimer_ = e.after(kRefusalMs, [this] { game_.ui.setCaption("la43", game_.words.get("edit.photo")); }, this);
    };
    if (!why.empty()) {
        e.console().error(drop.what + why);
        return settle(shown);
    }
    Setup& s0 = game_.s0;
    const int k = drop.k;
    if (seatChanges_ != drop.seatsBefore || k >= static_cast<int>(s0.circle.pn.size()) ||
        s0.party.pDataImage[k - 1] != drop.wornBefore) {
        e.console().log(drop.what + "not worn: player " + std::to_string(k) + " changed while it opened");
        return settle(nullptr);
    }
    const std::string id = adoptPhoto(std::move(avatar));
    s0.party.pDataImage[k - 1] = id;
    wearAvatar(k);
    e.console().log("avatar " + std::to_string(k) + " " + id + " from " + kal::quoted(drop.path, kQuotedPathBytes));
    settle(nullptr);
    releaseUnusedPhotos();
}

namespace {
bool drawsTexture(const DisplayObject& o, int id) {
    if (auto* img = dynamic_cast<const Image*>(&o); img && img->texture.id == id) return true;
    if (const auto* children = o.childList())
        for (const auto& c : *children)
            if (c && drawsTexture(*c, id)) return true;
    return false;
}
}  // namespace

std::string Roster::adoptPhoto(PixelImage avatar) {
    Engine& e = game_.engine;
    const std::string id = "photo" + std::to_string(++photos_);
    e.addTexture(id + ".png", e.platform().createTexture(avatar));
    livePhotos_.push_back(id);
    photoPixels_[id] = std::move(avatar);
    return id;
}

const PixelImage* Roster::photoPixels(const std::string& id) const {
    auto it = photoPixels_.find(id);
    return it == photoPixels_.end() ? nullptr : &it->second;
}

void Roster::releaseUnusedPhotos() {
    Engine& e = game_.engine;
    const auto& slots = game_.s0.party.pDataImage;
    const auto& circle = game_.s0.circle.pn;
    bool stillShown = false;
    std::erase_if(livePhotos_, [&](const std::string& id) {
        if (std::find(slots.begin(), slots.end(), id) != slots.end()) return false;
        const Texture tex = e.texture(id + ".png");
        // The circle's avatars count even while out of the picture: they come back.
        const bool shown = drawsTexture(e.stage(), tex.id) ||
                           std::any_of(circle.begin(), circle.end(), [&](const auto& a) { return a && a->texture.id == tex.id; });
        if (shown) {
            stillShown = true;
            return false;
        }
        e.releaseTexture(id + ".png");
        photoPixels_.erase(id);
        return true;
    });
    e.cancelTimer(recheckTimer_);
    if (stillShown) recheckTimer_ = e.after(kPhotoRecheckMs, [this] { releaseUnusedPhotos(); }, this);
}

Rect Roster::onScreen(const char* button) {
    auto w = game_.ui.get(button);
    return w ? w->screenBounds() : Rect::none();
}

void Roster::camera() {
    if (!game_.engine.platform().pickPicture(true, onScreen("mb14"))) game_.engine.console().log("no camera here");
}

void Roster::gallery() {
    Engine& e = game_.engine;
    if (e.platform().pickPicture(false, onScreen("mb15"))) return;
    // On the desktop a picture comes by drag and drop: the box's heading says so for a while.
    game_.ui.setCaption("la43", game_.words.get("edit.drop_hint"));
    e.cancelTimer(hintTimer_);
    hintTimer_ = e.after(kDropHintMs, [this] { game_.ui.setCaption("la43", game_.words.get("edit.photo")); }, this);
}

// The edit page of one player, one page right of the player page. Its places are
// given on screen and land on page 4 of the strip.
void Roster::buildEditPage() {
    Setup& s0 = game_.s0;
    auto& ui = game_.ui;
    Group& strip = *s0.shudGroup;
    constexpr float page = pageX(4, 0);
    auto label = [&](const char* name, const char* key, float left, float top, float width, const char* group) {
        ui::LabelSpec l;
        l.name = name;
        l.caption = *key ? game_.words.get(key) : "";
        l.x = page + left;
        l.y = top;
        l.width = kPageWidth * width;
        l.fontSize = 24;
        l.textColor = kPanelText;
        l.frameGroup = group;
        ui.newLabel(strip, l);
    };
    label("la41", "", 103, 42, 0.67f, "mg28");
    ui::TextFieldSpec bar;
    bar.name = "namebar";
    bar.x = page + 110;
    // Halfway down what is left of the box under the heading.
    bar.y = 88;
    bar.width = kPageWidth * 0.62f;
    bar.fontSize = 18;
    bar.textColor = Color::rgb255(20, 40, 20);
    bar.frameGroup = "mg28";
    bar.onPress = [this] { game_.s0.keyboard.keystart(); };
    ui.newTextField(strip, bar);
    label("la42", "", 103, 102, 0.67f, "mg28");
    label("la43", "edit.photo", 2, 143, 0.99f, "mg29");
    label("la44", "edit.or", 2, 175, 0.99f, "mg29");
    label("la45", "edit.faces", 2, 216, 0.99f, "mg30");
    label("la46", "", 2, 403, 0.99f, "mg30");  // "k/n", filled as the page opens

    pickerFrames.assign(9, nullptr);
    for (int j = 1; j <= 8; ++j) {
        const float x = page + Game::ax - 114 + 76.f * static_cast<float>((j - 1) % 4);
        const float y = Game::ay + 47 + 76.f * static_cast<float>((j - 1) / 4);
        auto frame = game_.engine.newImage("icby.png");
        frame->name = "icb" + std::to_string(j);
        frame->setScale(kPickerScale);
        frame->setPosition(x, y);
        strip.insert(frame);
        pickerFrames[j] = frame;
        auto thumb = game_.engine.newImage("hm" + std::to_string(j) + ".png");
        thumb->name = "icbhm" + std::to_string(j);
        thumb->setScale(0.18f);
        thumb->setPosition(x, y);
        strip.insert(thumb);
    }

    int n = 8;
    for (const char* group : {"mg28", "mg29", "mg30"}) ui.newFrame(strip, panelFrame("boder" + std::to_string(n++), group));
    // Without a camera the button stays, greyed, so the page looks the same everywhere.
    if (!game_.engine.platform().hasCamera()) ui.setEnabled("mb14", false);
    game_.engine.setFileDropHandler([this](const std::string& path) { photoDropped(path); });
    game_.words.onChange([this] { relabel(); });
}

void Roster::relabel() {
    auto& ui = game_.ui;
    // A refusal or a drop hint ends with the language it was said in.
    game_.engine.cancelTimer(hintTimer_);
    for (auto [name, key] : {std::pair{"la43", photoOpening_ ? "edit.opening" : "edit.photo"}, std::pair{"la44", "edit.or"},
                             std::pair{"la45", "edit.faces"}})
        if (auto w = ui.get(name)) w->setCaption(game_.words.get(key));
    showDeleteCaption();
    // The seat last edited may have gone since its page closed (fewer players, a deletion).
    if (pednow && *pednow >= 1 && *pednow < static_cast<int>(game_.s0.circle.pnt.size())) showEdited(*pednow);
}

}  // namespace kal
