/*
 * Keeps the current party in the settings folder as one JSON file plus a PNG for each photo, and
 * brings it back at start. build adds the controls, calls restore once and starts a frame
 * listener, which compares a fingerprint of the live party with the last one kept and writes a new
 * snapshot once changes have settled. restore parses the file and hands it to apply, which checks
 * everything before it touches the party. The flag on_ governs writing: while it is off nothing is
 * kept, and turning it off or forgetting the party removes the files.
 */
#include "setup/PartyMemory.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Photo.h"
#include "engine/PngWrite.h"
#include "engine/Quote.h"
#include "engine/ui/IconBar.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "game/Drawable.h"
#include "game/Game.h"
#include "game/PageSpecs.h"
#include "game/Panels.h"
#include "setup/Layout.h"
#include "setup/Setup.h"

namespace kal {

namespace {

using nlohmann::json;

const Color kBlack{0, 0, 0, 1};

// The first part of a kept picture's file name. keep and removeAll find pictures by it, and apply
// refuses a player whose "photo" does not begin with it, so a changed prefix would turn away
// parties already kept.
constexpr const char* kPhotoPrefix = "avatar-";

// Folds the bytes into a running hash, xor first and then multiply. The result is passed back in
// as `h`, so several fields can be chained into one value and their order matters.
uint64_t fnv(uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}
// A number goes in as a fixed eight bytes, lowest first, so the result does not depend on the
// machine's byte order or on the width of the caller's integer type.
uint64_t fnv(uint64_t h, long long v) {
    for (int i = 0; i < 8; ++i) h = (h ^ static_cast<unsigned char>(v >> (8 * i))) * 1099511628211ull;
    return h;
}
// Both the party's fingerprint and the names of picture files start hashing from this value.
constexpr uint64_t kFnvStart = 14695981039346656037ull;

// A player's image is either the id of a photo in the roster, which begins with "photo", or a
// built-in face; snapshot files whatever fails this test under "face".
bool isPhoto(const std::string& image) { return image.rfind("photo", 0) == 0; }

// One of the files a kept party consists of (and nothing else the folder may hold).
bool partyFile(const std::string& name) {
    // rfind with position 0 is a prefix test. The size check asks for something before the ending:
    // "a.tmp" matches, a file called just ".tmp" does not.
    return name == PartyMemory::kFile || name.rfind(kPhotoPrefix, 0) == 0 ||
           (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) ||
           name.rfind(std::string(PartyMemory::kFile) + ".bad", 0) == 0;
}

// A kept name: what the name keyboard could have typed, at most ten characters.
bool validName(const std::string& name) {
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so an "é" of
    // two bytes counts once. Control characters are refused, and an empty name passes.
    size_t chars = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if ((c & 0xC0) != 0x80) ++chars;
    }
    return chars <= 10;
}

// Accepts exactly "hm1" to "hm8".
bool face(const std::string& image) {
    return image.size() == 3 && image.rfind("hm", 0) == 0 && image[2] >= '1' && image[2] <= '8';
}

int intIn(const json& j, const char* key, int lo, int hi, bool& ok) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
        ok = false;
        return lo;
    }
    const long long v = it->get<long long>();
    if (v < lo || v > hi) ok = false;
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

// Takes only a JSON true or false; a 0 or 1 counts as a fault. Like intIn it leaves `ok` alone
// when all is well.
bool boolIn(const json& j, const char* key, bool& ok) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) {
        ok = false;
        return false;
    }
    return it->get<bool>();
}

// Radio buttons of a group are lettered from "a", so topic 2 of "rg2" is "rg2c".
std::string radioName(const char* group, int i) { return std::string(group) + static_cast<char>('a' + i); }

}  // namespace

void PartyMemory::tell(const std::string& line, bool error) {
    if (error)
        game_.engine.console().error("party: " + line);
    else
        game_.engine.console().log("party: " + line);
}

// One number standing for all that snapshot would write, cheap enough to compare instead of
// building the JSON. The two must cover the same fields: one that is in snapshot but not here
// could change without the party being written again.
uint64_t PartyMemory::fingerprint() const {
    const Setup& s0 = game_.s0;
    uint64_t h = kFnvStart;
    for (int i = 0; i < PartyState::kSlots; ++i) {
        h = fnv(h, s0.party.pDataName[i]);
        // The separator keeps neighbouring texts apart: without it the name "ab" with image "c"
        // would hash like "a" with "bc".
        h = fnv(h, std::string_view("\x1f"));
        h = fnv(h, s0.party.pDataImage[i]);
        h = fnv(h, s0.party.pDataTyped[i] ? 1 : 0);
    }
    h = fnv(h, s0.party.playern);
    h = fnv(h, s0.party.tdpn);
    h = fnv(h, s0.settings.handPick() ? 1 : 0);
    h = fnv(h, s0.settings.topic(PromptKind::Truth));
    h = fnv(h, s0.settings.topic(PromptKind::Dare));
    // The cast only lets this const method use the toolkit's lookup; nothing is changed through
    // it.
    auto& ui = const_cast<ui::Toolkit&>(game_.ui);
    h = fnv(h, ui.has("BAR1") ? ui.get<ui::IconBar>("BAR1")->selected() : 0);
    h = fnv(h, game_.engine.soundOn() ? 1 : 0);
    h = fnv(h, game_.words.language());
    // Each prompt ends with one mark and each kind with another, so splitting a line in two, or
    // moving it from the truths to the dares, changes the fingerprint.
    for (PromptKind kind : {PromptKind::Truth, PromptKind::Dare}) {
        for (const std::string& line : s0.own.lines(kind)) h = fnv(fnv(h, line), std::string_view("\x1e"));
        h = fnv(h, std::string_view("\x1d"));
    }
    return h;
}

// The live party as JSON, in the shape apply reads. Photos still carry their roster ids here,
// which mean nothing in another run; keep swaps them for file names before writing.
json PartyMemory::snapshot() const {
    const Setup& s0 = game_.s0;
    json players = json::array();
    for (int i = 0; i < PartyState::kSlots; ++i) {
        json p{{"name", s0.party.pDataName[i]}};
        // Written only when true. Where the mark is absent, apply decides by whether the name is a
        // default one.
        if (s0.party.pDataTyped[i]) p["typed"] = true;
        const std::string& image = s0.party.pDataImage[i];
        p[isPhoto(image) ? "photo" : "face"] = image;
        players.push_back(std::move(p));
    }
    auto& ui = const_cast<ui::Toolkit&>(game_.ui);
    return json{{"version", kVersion},
                {"players", std::move(players)},
                {"seated", s0.party.playern},
                {"darePercent", s0.party.tdpn},
                {"handPick", s0.settings.handPick()},
                {"truthTopic", s0.settings.topic(PromptKind::Truth)},
                {"dareTopic", s0.settings.topic(PromptKind::Dare)},
                {"theme", ui.has("BAR1") ? ui.get<ui::IconBar>("BAR1")->selected() : 1},
                {"sound", game_.engine.soundOn()},
                {"language", game_.words.language()},
                {"ownTruths", s0.own.lines(PromptKind::Truth)},
                {"ownDares", s0.own.lines(PromptKind::Dare)}};
}

// Gives the file name for a roster photo, writing the picture first if the folder lacks it. An
// empty result means failure, with the reason in `error`. Ids already dealt with are answered from
// photoFiles_ without encoding again.
std::string PartyMemory::photoFile(const std::string& id, std::string& error) {
    if (auto it = photoFiles_.find(id); it != photoFiles_.end()) return it->second;
    const PixelImage* pixels = game_.s0.roster.photoPixels(id);
    if (!pixels) {
        error = id + " is no longer held";
        return {};
    }
    // An empty result from the platform's encoder means it made no PNG, and plainPng then does the
    // work.
    std::string png = game_.engine.platform().encodePng(*pixels);
    if (png.empty()) png = plainPng(*pixels);
    // The name is made from the PNG's own bytes. Its length is fixed by the zero padding: 7 for
    // the prefix, 16 hex digits, 4 for ".png" and the closing zero make 28 of the 40 bytes.
    char name[40];
    std::snprintf(name, sizeof name, "%s%016llx.png", kPhotoPrefix,
                  static_cast<unsigned long long>(fnv(kFnvStart, png)));
    // The same picture is the same file: one already there is not written again.
    if (!store_.exists(name) && !store_.write(name, png, error)) return {};
    // Noted only once the file is in place, so a failed write is not taken for a kept picture next
    // time.
    photoFiles_[id] = name;
    return name;
}

// Writes in an order that leaves the last kept party whole if a step fails: new pictures, then the
// party file, and only then the removal of old pictures. Both failure paths return before anything
// is removed.
bool PartyMemory::keep(const json& party) {
    if (!store_.enabled()) return false;
    json out = party;
    std::vector<std::string> used;
    std::string error;
    // The pictures first: the party file names only files already in place.
    for (auto& p : out["players"]) {
        if (!p.contains("photo")) continue;
        const std::string file = photoFile(p["photo"].get<std::string>(), error);
        if (file.empty()) {
            tell("cannot keep a photo in " + quoted(store_.folder(), 200) + ": " + error, true);
            return false;
        }
        p["photo"] = file;
        used.push_back(file);
    }
    if (!store_.write(kFile, out.dump(1), error)) {
        tell("cannot keep the party in " + quoted(store_.folder(), 200) + ": " + error, true);
        return false;
    }
    // Pictures of players no longer in the party go only once the new file stands.
    for (const std::string& f : store_.files()) {
        const bool stalePhoto = f.rfind(kPhotoPrefix, 0) == 0 && std::find(used.begin(), used.end(), f) == used.end();
        const bool leftOver = f.size() > 4 && f.compare(f.size() - 4, 4, ".tmp") == 0;
        if (stalePhoto || leftOver) store_.remove(f);
    }
    // The ids of removed pictures must go from the map too, or photoFile would later answer with
    // the name of a file that is gone.
    std::erase_if(photoFiles_, [&](const auto& entry) {
        return std::find(used.begin(), used.end(), entry.second) == used.end();
    });
    game_.engine.platform().flushPrefs();
    return true;
}

// kept_ moves only when keep succeeds, so it stays the fingerprint of the party last written or
// restored.
void PartyMemory::keepIfChanged() {
    if (!on_) return;
    const uint64_t now = fingerprint();
    if (now == kept_) return;
    if (keep(snapshot())) kept_ = now;
}

// Works in two halves. The first reads into locals and may return false with `error` set, the live
// party untouched; the second changes the party and no longer refuses, replacing what cannot be
// used. A new check that can fail belongs in the first half.
bool PartyMemory::apply(const json& kept, std::string& error) {
    Setup& s0 = game_.s0;
    auto& ui = game_.ui;
    bool ok = true;
    const auto players = kept.find("players");
    // The list holds every slot, seated or not, so its length must be exactly kSlots; "seated"
    // says how many of them play.
    if (players == kept.end() || !players->is_array() || players->size() != PartyState::kSlots) {
        error = "its players are not a list of " + std::to_string(PartyState::kSlots);
        return false;
    }
    std::array<std::string, PartyState::kSlots> names, images;
    std::array<bool, PartyState::kSlots> typed{};
    std::vector<std::pair<int, std::string>> photos;
    // The names were kept in the kept language's words: its default names are the game's.
    Texts keptWords;
    // A scratch party, used only to ask whether a name is a default one, and which, in the kept
    // language. It points at keptWords, so that must live as long as it does. With a language that
    // is not shipped it falls back on the words now in use.
    PartyState inKept;
    inKept.words = s0.party.words;
    if (auto l = kept.find("language"); l != kept.end() && l->is_string() && l->get<std::string>() != game_.words.language()) {
        const auto shipped = game_.languages();
        if (std::find(shipped.begin(), shipped.end(), l->get<std::string>()) != shipped.end()) {
            // What the load has to say goes to this throwaway console and not to the game's.
            Console quiet;
            keptWords.load(l->get<std::string>(),
                           [this](const std::string& f, std::string& out) { return game_.engine.platform().readAssetText(f, out); },
                           quiet);
            inKept.words = &keptWords;
        }
    }
    for (int i = 0; i < PartyState::kSlots; ++i) {
        const json& p = (*players)[i];
        // On a value that is no object, find gives end(), so looking before the is_object test
        // below does no harm.
        const auto name = p.find("name");
        if (!p.is_object() || name == p.end() || !name->is_string() || !validName(name->get<std::string>())) {
            error = "player " + std::to_string(i + 1) + " has no name the game can show";
            return false;
        }
        names[i] = name->get<std::string>();
        // A party kept before typed names were marked: a name that is no default one was typed.
        const auto t = p.find("typed");
        typed[i] = t != p.end() && t->is_boolean() ? t->get<bool>() : !inKept.isDefaultName(names[i]);
        if (auto f = p.find("face"); f != p.end() && f->is_string() && face(f->get<std::string>())) {
            images[i] = f->get<std::string>();
        } else if (auto ph = p.find("photo"); ph != p.end() && ph->is_string() &&
                                             ph->get<std::string>().rfind(kPhotoPrefix, 0) == 0) {
            photos.emplace_back(i, ph->get<std::string>());
            images[i] = s0.party.pDataImage[i];  // until the picture is read
        } else {
            error = "player " + std::to_string(i + 1) + " has neither a face nor a photo";
            return false;
        }
    }
    // Each of these reads only notes a fault in `ok`; the party is refused for all of them
    // together further down.
    const int seated = intIn(kept, "seated", PartyState::kMinPlayers, PartyState::kMaxPlayers, ok);
    const int percent = intIn(kept, "darePercent", 0, 100, ok);
    const bool handPick = boolIn(kept, "handPick", ok);
    const int truthTopic = intIn(kept, "truthTopic", 0, kOwnTopic, ok);
    const int dareTopic = intIn(kept, "dareTopic", 0, kOwnTopic, ok);
    // A party kept before own prompts existed has none.
    std::array<std::vector<std::string>, 2> own;
    // A list that is too long or holds something other than text refuses the whole party. Whether
    // a single line can be shown is judged later by replace, which leaves out just that line.
    for (auto [key, slot] : {std::pair{"ownTruths", 0}, std::pair{"ownDares", 1}}) {
        const auto it = kept.find(key);
        if (it == kept.end()) continue;
        if (!it->is_array() || it->size() > kMaxOwnPrompts) {
            error = std::string("its ") + key + " are not a list of at most " + std::to_string(kMaxOwnPrompts);
            return false;
        }
        for (const json& line : *it) {
            if (!line.is_string()) {
                error = std::string("its ") + key + " hold something other than text";
                return false;
            }
            own[static_cast<size_t>(slot)].push_back(line.get<std::string>());
        }
    }
    const int theme = intIn(kept, "theme", 1, 5, ok);
    const bool sound = boolIn(kept, "sound", ok);
    if (!ok) {
        error = "a setting is missing or out of range";
        return false;
    }

    // Everything is read: from here on the party changes. The names are read in the
    // language they were kept in, so its default names stay default ones; a --lang of
    // this run then has the last word.
    const std::string spoken = game_.words.language();
    std::string unplayed;  // the kept language, when it cannot be played here
    if (auto l = kept.find("language"); l != kept.end() && l->is_string()) {
        const auto shipped = game_.languages();
        // Within this block `kept` is the language code and hides the JSON parameter of the same
        // name.
        const std::string kept = l->get<std::string>();
        if (std::find(shipped.begin(), shipped.end(), kept) == shipped.end()) {
            tell("its language " + quoted(l->dump(), 20) + " is not shipped; " + spoken + " stays", false);
        } else if (std::string why = kept == Texts::kEnglish ? "" : undrawable(game_, kept); !why.empty()) {
            tell("its language " + kept + " cannot be shown here, " + why + "; " + spoken + " stays", false);
            unplayed = kept;
        } else {
            game_.setLanguage(kept);
        }
    }
    s0.party.pDataName = names;
    s0.party.pDataTyped = typed;
    // Default names go over by number: an untyped name that is default 3 in the kept language
    // becomes default 3 in the one played. Typed names stay as they are, and a number of 0 means
    // no default name.
    if (!unplayed.empty()) {
        // The names the game gave in the kept language take the words of the one played.
        for (int slot = 1; slot <= PartyState::kSlots; ++slot)
            if (const int n = typed[slot - 1] ? 0 : inKept.defaultNumber(names[slot - 1]))
                s0.party.pDataName[slot - 1] = s0.party.defaultName(n);
    }
    // A player with a photo gets the image the slot already had; it stays if the picture cannot be
    // read below.
    s0.party.pDataImage = images;
    int lost = 0;
    for (const auto& [i, file] : photos) {
        std::string bytes, why;
        PixelImage pic;
        ImageProbe probe;
        const Store::Read r = store_.read(file, kMaxPhotoBytes, bytes, why);
        // The picture must pass every step in turn: read within the size limit, recognised by the
        // probe, decoded (an empty answer means no error), and with sides from 1 to kMaxPhotoSide.
        if (r == Store::Read::Ok && probeImage(bytes, probe) && game_.engine.platform().decodeImage(bytes, probe, pic).empty() && pic.width > 0 &&
            pic.height > 0 && pic.width <= kMaxPhotoSide && pic.height <= kMaxPhotoSide) {
            const std::string id = s0.roster.adoptPhoto(std::move(pic));
            s0.party.pDataImage[i] = id;
            // The roster hands out a new id in each run. Tying it to the file it came from spares
            // the next keep from encoding and hashing the picture again.
            photoFiles_[id] = file;
        } else if (++lost <= 3) {
            tell("the photo of player " + std::to_string(i + 1) + " (" + quoted(file, 60) + ") is " +
                     (r == Store::Read::Missing ? "missing" : "broken") + "; a face stands in for it",
                 true);
        }
    }
    const std::string where = quoted(store_.folder() + "/" + kFile, 240);
    // The prompts must be in place before the topic radios are marked below, since topicRadio
    // looks at which lines were accepted.
    s0.own.replace(PromptKind::Truth, own[0], where);
    s0.own.replace(PromptKind::Dare, own[1], where);
    s0.party.playern = seated;
    s0.party.tdpn = percent;
    if (auto slider = ui.get<ui::Slider>("playernslider")) slider->setValue(seated);
    if (auto slider = ui.get<ui::Slider>("tdpslider")) slider->setValue(percent);
    if (auto radio = ui.get<ui::RadioButton>(handPick ? "rg1b" : "rg1a")) ui.mark(*radio);
    // An own topic whose prompts did not all come back whole may be empty: the first
    // topic stands in for it.
    auto topicRadio = [&](const char* group, const char* ownRadio, PromptKind kind, int topic) {
        if (topic == kOwnTopic && !s0.own.lines(kind).empty()) return std::string(ownRadio);
        return radioName(group, topic == kOwnTopic ? 0 : topic);
    };
    if (auto radio = ui.get<ui::RadioButton>(topicRadio("rg2", "ownTruth", PromptKind::Truth, truthTopic))) ui.mark(*radio);
    if (auto radio = ui.get<ui::RadioButton>(topicRadio("rg3", "ownDare", PromptKind::Dare, dareTopic))) ui.mark(*radio);
    s0.themePage.restore(theme);
    if (auto sw = ui.get<ui::Switch>("SWITCHs")) sw->setOn(sound);
    game_.engine.setSoundOn(sound);
    s0.settings.labupdd();
    s0.settings.tdpnupdd();
    // `spoken` was taken before the switch to the kept language, so this returns to the language
    // asked for once all the rest is in place.
    if (!game_.requestedLanguage.empty()) game_.setLanguage(spoken);
    return true;
}

// A party file that can be used is itself the sign that the party is remembered: on_ is set only
// after apply succeeds. With no folder, no file or an unusable one, the method returns early and
// leaves on_ as it was.
void PartyMemory::restore() {
    store_ = Store(game_.prefsFolder);
    restored_ = true;
    if (!store_.enabled()) return;
    std::string text, error;
    const Store::Read r = store_.read(kFile, kMaxFileBytes, text, error);
    if (r == Store::Read::Missing) return;
    json kept;
    if (r == Store::Read::Ok) {
        // With exceptions turned off, a parse failure comes back as a discarded value. Versions
        // from 1 to kVersion go on to apply.
        kept = json::parse(text, nullptr, false);
        if (kept.is_discarded() || !kept.is_object())
            error = "it is not a party file";
        else if (!kept.contains("version") || !kept["version"].is_number_integer())
            error = "it says no version";
        else if (kept["version"].get<long long>() > kVersion)
            error = "a newer version of the game wrote it";
        else if (kept["version"].get<long long>() < 1)
            error = "it says no version";
        else if (apply(kept, error))
            error.clear();
    }
    // An unusable file is moved aside rather than left under its name, where the next keep would
    // write over it.
    if (!error.empty() || r == Store::Read::Failed) {
        std::string aside, why;
        const std::string where = quoted(store_.folder() + "/" + kFile, 240);
        if (store_.keepAside(kFile, aside, why))
            tell(where + " cannot be used (" + error + "); kept aside as " + quoted(aside, 60) +
                     ", starting from the defaults",
                 true);
        else
            tell(where + " cannot be used (" + error + ") nor put aside (" + why + "); starting from the defaults",
                 true);
        return;
    }
    on_ = true;
    // The live party now counts as kept, so nothing is written until something changes, even if
    // apply had to replace a photo or leave out a prompt.
    kept_ = fingerprint();
    // Who came back, in a line a test or a player reading the console can check.
    const Setup& s0 = game_.s0;
    std::string names;
    int photos = 0;
    for (int i = 0; i < s0.party.playern && i < PartyState::kSlots; ++i) {
        names += (i ? ", " : "") + s0.party.pDataName[i];
        photos += isPhoto(s0.party.pDataImage[i]) ? 1 : 0;
    }
    auto count = [](size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
    tell("a party of " + std::to_string(s0.party.playern) + " players comes back from " + quoted(store_.folder(), 200) +
         ": " + names + " (" + count(static_cast<size_t>(photos), "photo", "photos") + ", " +
         count(s0.own.lines(PromptKind::Truth).size(), "own truth", "own truths") + ", " +
         count(s0.own.lines(PromptKind::Dare).size(), "own dare", "own dares") + ")");
}

// Goes through partyFile because the folder may hold other settings, which must survive. The map
// is cleared with the files, or a photo kept later would be taken for one already written.
void PartyMemory::removeAll() {
    for (const std::string& f : store_.files())
        if (partyFile(f)) store_.remove(f);
    photoFiles_.clear();
    game_.engine.platform().flushPrefs();
}

// Both switches end here. They show one state, so each path finishes with showSwitches, which also
// turns a switch back when the request could not be met.
void PartyMemory::setRemembered(bool on) {
    if (on == on_) {
        showSwitches();
        return;
    }
    if (on && !store_.enabled()) {
        tell("this run keeps nothing (no settings folder)");
        showSwitches();
        return;
    }
    on_ = on;
    if (on) {
        // Forces a write: the files may have been removed since kept_ was set, and an unchanged
        // party would otherwise match it and be skipped.
        kept_ = 0;
        keepIfChanged();
        tell("remembered in " + quoted(store_.folder(), 200));
    } else {
        removeAll();
        tell("no longer remembered; nothing of it is kept");
    }
    watch(on_);
    showSwitches();
}

// Waits for the party to rest before writing. Each change restarts the clock: with changes at 1000
// and 1200 ms, the write comes no sooner than 1200 + kSettleMs, so dragging a slider does not
// write at every step. The old listener is removed first, so repeated calls leave at most one
// running.
void PartyMemory::watch(bool on) {
    Engine& e = game_.engine;
    e.removeFrameListener(watcher_);
    watcher_ = {};
    if (!on) return;
    seen_ = fingerprint();
    seenAt_ = e.now();
    watcher_ = e.onFrame([this](long long now) {
        const uint64_t f = fingerprint();
        if (f != seen_) {
            seen_ = f;
            seenAt_ = now;
        } else if (f != kept_ && now - seenAt_ >= kSettleMs) {
            keepIfChanged();
        }
    });
}

// Makes the controls follow on_. Each is looked up first, as it may not be built yet. The forget
// button is disabled as well as made transparent, so that it takes no touches unseen.
void PartyMemory::showSwitches() {
    auto& ui = game_.ui;
    for (const char* name : {"rememberSwitch", "rememberSwitchPlayers"})
        if (ui.has(name)) ui.get<ui::Switch>(name)->setOn(on_);
    if (ui.has("forgetParty")) {
        ui.setAlpha("forgetParty", on_ ? 1.f : 0.f);
        ui.setEnabled("forgetParty", on_);
    }
}

// Shows the question only while there is a remembered party to forget; the work itself waits for
// forgetYes.
void PartyMemory::askForget() {
    if (!on_ || !confirmGroup) return;
    confirmGroup->alpha = 1;
}

void PartyMemory::cancelForget() {
    if (confirmGroup) confirmGroup->alpha = 0;
}

// Deletes the files, then puts the defaults back. on_ and the listener are switched off before the
// reset, or the default party would itself be seen as a change and written.
void PartyMemory::forget() {
    cancelForget();
    Setup& s0 = game_.s0;
    auto& ui = game_.ui;
    removeAll();
    on_ = false;
    watch(false);
    // The defaults, as a first start has them.
    s0.party.newParty(game_.engine.random());
    s0.party.tdpn = 50;
    // An empty list clears the prompts; with no line to refuse, there is no source to name.
    s0.own.replace(PromptKind::Truth, {}, "");
    s0.own.replace(PromptKind::Dare, {}, "");
    if (auto slider = ui.get<ui::Slider>("playernslider")) slider->setValue(s0.party.playern);
    if (auto slider = ui.get<ui::Slider>("tdpslider")) slider->setValue(50);
    for (const char* radio : {"rg1a", "rg2a", "rg3a"})
        if (auto r = ui.get<ui::RadioButton>(radio)) ui.mark(*r);
    s0.themePage.restore(1);
    if (auto sw = ui.get<ui::Switch>("SWITCHs")) sw->setOn(true);
    game_.engine.setSoundOn(true);
    s0.settings.labupdd();
    s0.settings.tdpnupdd();
    s0.pnppupdd();
    // On the title page the circle waits for "Start Party".
    if (s0.overlay.mnow() == 0) {
        s0.naGroup->alpha = 0;
        s0.icGroup->alpha = 0;
    }
    showSwitches();
    tell("forgotten: nothing of it is kept on this device");
}

// Builds the controls and then restores. The order at the end matters: the caption listener must
// be in place before restore, which can change the language, and the switches and the frame
// listener follow because both depend on the on_ it leaves.
void PartyMemory::build() {
    Setup& s0 = game_.s0;
    auto& ui = game_.ui;

    ui::SwitchSpec sw;
    sw.name = "rememberSwitch";
    sw.caption = game_.words.get("panel.remember");
    sw.fontSize = 18;
    sw.textColor = kBlack;
    // The panel's full width, so "Remember this party" stands as tall as the buttons.
    sw.width = 276;
    sw.x = Game::ax - sw.width / 2;
    // Clear of "More Games" above and "Back" below, touch bounds and all.
    sw.y = 358;
    sw.on = on_;
    sw.edge = ui::Edge::Plain;
    sw.fill = Color::rgb255(255, 255, 204);
    sw.onChange = [this](bool on) { setRemembered(on); };
    ui.newSwitch(*s0.b1tp3Group, sw);

    // The player page's own, between "Delete" and "Add": a smaller track leaves its
    // caption the room to stand as tall.
    sw.name = "rememberSwitchPlayers";
    sw.caption = game_.words.get("players.remember");
    sw.width = 144;
    sw.trackScale = 0.45f;
    sw.x = pageX(3, Game::ax - sw.width / 2);
    sw.y = 404;
    ui.newSwitch(*s0.shudGroup, sw);

    ui::ButtonSpec b = pageButtonSpec("forgetParty", game_.words.get("title.forget"), pageX(0, Game::ax), 360, 168, 18);
    b.onRelease = [this] { askForget(); };
    ui.newButton(*s0.shudGroup, b);

    // The confirmation: over everything, it takes every touch until answered.
    confirmGroup = addHiddenPage(*s0.sGroup, "forgetGroup");
    s0.overlay.restack();
    auto veil = game_.engine.newImage("covw.png");
    veil->name = "forgetVeil";
    veil->alpha = 0.75f;
    veil->setPosition(Game::ax, Game::ay);
    veil->onTouch = Overlay::touchblock;
    confirmGroup->insert(veil);

    ui.newLabel(*confirmGroup, pageBoxSpec("forgetBox", 24, 150, 272, 190));
    struct Line {
        const char* name;
        const char* text;
        float y, size;
    };
    for (const Line& l : {Line{"forgetTitle", "forget.title", 162, 24},
                          Line{"forgetText1", "forget.text1", 206, 18},
                          Line{"forgetText2", "forget.text2", 228, 18}}) {
        ui::LabelSpec t;
        t.name = l.name;
        t.caption = game_.words.get(l.text);
        t.x = 24;
        t.y = l.y;
        t.width = 272;
        t.height = 24;
        t.fontSize = l.size;
        t.textColor = kPanelText;
        ui.newLabel(*confirmGroup, t);
    }
    for (auto [name, caption, x] : {std::tuple{"forgetYes", "forget.yes", 94.f}, std::tuple{"forgetNo", "forget.no", 226.f}}) {
        ui.newButton(*confirmGroup, pageButtonSpec(name, game_.words.get(caption), x, 296, 108, 18));
    }
    ui.get<ui::Button>("forgetYes")->onRelease = [this] { forget(); };
    ui.get<ui::Button>("forgetNo")->onRelease = [this] { cancelForget(); };

    // Captions are plain text fetched once, so a change of language has to set them anew. A
    // control added above needs its name and key in this list.
    game_.words.onChange([this] {
        for (auto [name, key] : {std::pair{"rememberSwitch", "panel.remember"}, std::pair{"rememberSwitchPlayers", "players.remember"},
                                 std::pair{"forgetParty", "title.forget"}, std::pair{"forgetTitle", "forget.title"},
                                 std::pair{"forgetText1", "forget.text1"}, std::pair{"forgetText2", "forget.text2"},
                                 std::pair{"forgetYes", "forget.yes"}, std::pair{"forgetNo", "forget.no"}})
            if (auto w = game_.ui.get(name)) w->setCaption(game_.words.get(key));
    });

    // The kept party is read once: building again leaves the live party alone instead of laying
    // the file over it.
    if (!restored_) restore();
    showSwitches();
    watch(on_);
}

// Reports whether the party is remembered and the folder in use, null when this run has none.
void PartyMemory::dumpInto(json& state) const {
    state["remembered"] = on_;
    state["prefsPath"] = store_.enabled() ? json(store_.folder()) : json(nullptr);
}

}  // namespace kal
