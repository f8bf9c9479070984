/*
 * Keeps the players' own truths and dares as lines of text and runs the page that types, edits,
 * lists, imports and exports them. Lines typed, loaded or imported pass refusal() before they join
 * a list, and changed() then hands the whole list to the decks and redraws. Typed text gathers in
 * the edit state, which showField() draws with wrapping and a caret, and commit() moves it into
 * the list. Reasons for a refusal are English sentences that shownReason() recognizes by their
 * wording and translates for the page. The index of the picked line decides whether commit()
 * overwrites or appends, so it is dropped whenever the list beneath it may shift.
 */
#include "setup/OwnPrompts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Caption.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Quote.h"
#include "engine/text/Charset.h"
#include "engine/ui/RadioButton.h"
#include "game/Game.h"
#include "game/PageSpecs.h"
#include "game/Panels.h"
#include "game/PartyState.h"
#include "game/TextStyles.h"
#include "setup/Setup.h"

namespace kal {

namespace {

const Color kInk{0, 0, 0, 1};
const Color kFaint = Color::rgb255(110, 100, 80);
const Color kFault = Color::rgb255(255, 130, 120);
constexpr float kLinePitch = 18;
constexpr float kPagerY = 424;  // the list's page buttons, under its last row

// The English word, used in console lines and in the names of exported files, so it doesn't follow
// the party's language.
const char* plural(PromptKind kind) { return kind == PromptKind::Truth ? "truths" : "dares"; }

std::string count(size_t n, PromptKind kind) {
    return std::to_string(n) + " " + (n == 1 ? kindName(kind) : plural(kind));
}

// Takes spaces and carriage returns off both ends, so lines from a file with CRLF endings match
// typed ones. A line of nothing else comes back empty. Past the early return at least one other
// character exists, so the search from the end can't fail.
std::string trimmedLine(std::string_view raw) {
    const std::string plain = plainPunctuation(raw);
    const size_t b = plain.find_first_not_of(" \r");
    if (b == std::string::npos) return {};
    return plain.substr(b, plain.find_last_not_of(" \r") - b + 1);
}

// UTF-8 marks each byte after a character's first with the top bits 10. Code that steps through
// text skips these bytes so that it never cuts inside a character.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// substr() stops at the end of `s`, so a text shorter than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view with) { return s.substr(0, with.size()) == with; }

// The first whole number a reason names ("it takes 7 lines").
std::string firstNumber(std::string_view s) {
    // When the digits run to the end of the text, the second search gives npos; npos - b is still
    // more than what is left, and substr() takes the rest.
    const size_t b = s.find_first_of("0123456789");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_first_not_of("0123456789", b) - b));
}

}  // namespace

// The console keeps a refusal's English words, the ones a deck file's author reads too;
// the page says it in the party's language, with the numbers and the character it names.
std::string OwnPrompts::shownReason(std::string_view why) const {
    // The tests match the opening words of sentences built in refusal(), typed() and the prompt
    // reader. Rewording one there without changing its test here sends it to the last line, which
    // shows the English as it is.
    const Texts& w = game_.words;
    const std::string max = std::to_string(kMaxPromptBytes);
    // Both parts are tested because "it is " alone is too common an opening to settle which reason
    // this is.
    if (startsWith(why, "it is ") && why.find(" bytes long") != std::string_view::npos)
        return w.get("own.why_long", {{"bytes", firstNumber(why)}, {"max", max}});
    if (startsWith(why, "a prompt is at most ")) return w.get("own.why_at_most", {{"max", max}});
    if (why == "it has no words") return w.get("own.why_no_words");
    if (startsWith(why, "a line starting with #")) return w.get("own.why_note");
    if (startsWith(why, "there are ")) return w.get("own.why_full", {{"max", std::to_string(kMaxOwnPrompts)}});
    if (startsWith(why, "the same prompt")) return w.get("own.why_same");
    if (startsWith(why, "the tag ")) return w.get("own.why_tag_end");
    if (startsWith(why, "a \"{\" is never closed")) return w.get("own.why_tag_open");
    if (startsWith(why, "it has two ")) return w.get("own.why_tag_twice");
    if (startsWith(why, "the time tag "))
        return w.get("own.why_tag_time", {{"max", std::to_string(kMaxTimedSeconds)}});
    if (startsWith(why, "the seat tag "))
        return w.get("own.why_tag_seats", {{"min", std::to_string(PartyState::kMinPlayers)},
                                           {"max", std::to_string(PartyState::kMaxPlayers)}});
    // The tag is what stands between the prefix and the next " (", or the whole rest if there is
    // none. A reason going on with "{foo} (" yields {foo}.
    if (constexpr std::string_view unknown = "it has the unknown tag "; startsWith(why, unknown)) {
        const std::string_view rest = why.substr(unknown.size());
        return w.get("own.why_tag_unknown", {{"tag", rest.substr(0, rest.find(" ("))}, {"tags", kTagList}});
    }
    if (startsWith(why, "it holds \"|\"")) return w.get("own.why_bar");
    // This reason opens with words that vary, so it is known by its last 25 characters, the length
    // of the phrase compared.
    if (why.size() > 25 && why.substr(why.size() - 25) == " is too wide for one line") return w.get("own.why_wide");
    if (startsWith(why, "it takes "))
        return w.get("own.why_lines", {{"lines", firstNumber(why)}, {"max", std::to_string(kMaxPromptLines)}});
    if (constexpr std::string_view letter = "the prompt lettering cannot draw "; startsWith(why, letter))
        return w.get("own.why_letter", {{"char", why.substr(letter.size())}});
    return std::string(why);
}

// Judges whether a text can be shown, in the lettering and the style prompts are drawn with and in
// the decks' current language. If the lettering isn't there, an empty Charset stands in for it. An
// empty answer means no objection.
std::string OwnPrompts::check(std::string_view text) const {
    const Charset* lettering = const_cast<TextFacility&>(game_.text).charset("FONT4");
    return unshowable(text, lettering ? *lettering : Charset{}, dareStyle(), game_.decks.language());
}

// Returns why a line can't join the list, or an empty string if it can. The line should come
// through trimmedLine() first. With `replacing` set, the line at that index is about to be
// overwritten, so the limit on the list's size doesn't apply and that line isn't compared with the
// new one; saving a line unchanged is therefore accepted.
std::string OwnPrompts::refusal(PromptKind kind, const std::string& line, std::optional<size_t> replacing) const {
    if (line.size() > kMaxPromptBytes)
        return "it is " + std::to_string(line.size()) + " bytes long, over the " + std::to_string(kMaxPromptBytes) +
               " a prompt may be";
    Prompt p;
    if (std::string why = readPromptLine(line, p, [this](std::string_view t) { return check(t); }); !why.empty())
        return why;
    // A line can be read without a fault and still leave no text: a note starting with #, or one
    // with no words. The test for an empty line comes first because front() needs a character.
    if (p.text.empty()) return line.empty() || line.front() != '#' ? "it has no words" : "a line starting with # is a note";
    const auto& all = lines_[slot(kind)];
    if (!replacing && all.size() >= kMaxOwnPrompts)
        return "there are " + std::to_string(kMaxOwnPrompts) + " already, as many as a topic holds";
    const std::string& language = game_.decks.language();
    // Compares the texts as shown in the decks' language, not the raw lines, so two lines that are
    // written differently but read alike count as the same prompt.
    const std::string shown = shownPrompt(p.text, language);
    for (size_t i = 0; i < all.size(); ++i) {
        if (replacing && *replacing == i) continue;
        Prompt q;
        readTags(all[i], q);
        if (shownPrompt(q.text, language) == shown) return "the same prompt is there already";
    }
    return "";
}

// Adds one line without touching the field or the picked line. Returns the reason if it is
// refused, and the list is then unchanged; an empty string means it was added.
std::string OwnPrompts::add(PromptKind kind, const std::string& typed) {
    const std::string line = trimmedLine(typed);
    if (std::string why = refusal(kind, line); !why.empty()) return why;
    lines_[slot(kind)].push_back(line);
    changed(kind);
    return "";
}

// Swaps the whole list for the given lines and returns how many were left out. Each line is judged
// against those accepted so far, so of two alike the first stays, and refused lines don't count
// toward the limit. Numbers in the console are places in `lines`, not in the resulting list.
size_t OwnPrompts::replace(PromptKind kind, const std::vector<std::string>& lines, const std::string& source) {
    auto& all = lines_[slot(kind)];
    all.clear();
    size_t left = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmedLine(lines[i]);
        if (std::string why = refusal(kind, line); !why.empty()) {
            // Only the first kMaxFaultsTold refusals get a console line of their own; the rest are
            // summed up in one after the loop.
            if (++left <= kMaxFaultsTold)
                game_.engine.console().error(source + ": own " + kindName(kind) + " " + std::to_string(i + 1) + ": " +
                                             why + "; it is left out");
            continue;
        }
        all.push_back(line);
    }
    if (left > kMaxFaultsTold)
        game_.engine.console().error(source + ": " + std::to_string(left - kMaxFaultsTold) + " more left out");
    // The old index would now point at some other line of the new list.
    selected_.reset();
    changed(kind);
    return left;
}

// Has to run after every change to a list: it builds the prompts anew from the lines, gives them
// to the decks, and only then tells the settings. The page number is clamped because a shorter
// list may have fewer pages than the one showing.
void OwnPrompts::changed(PromptKind kind) {
    std::vector<Prompt> prompts;
    const auto& all = lines_[slot(kind)];
    for (size_t i = 0; i < all.size(); ++i) {
        Prompt p;
        // The check passed here accepts every text, since the lines were judged when they came in.
        readPromptLine(all[i], p, [](std::string_view) { return std::string(); });
        // Counted from 1, so a prompt's number is its index in the list plus one.
        p.line = static_cast<int>(i + 1);
        prompts.push_back(std::move(p));
    }
    game_.decks.setOwn(kind, std::move(prompts));
    game_.s0.settings.ownChanged();
    page_ = std::clamp(page_, 0, pages() - 1);
    refresh();
}

// Rounds up, so one line beyond a full page opens another. An empty list still has one page, which
// keeps the upper bound of clamp(0, pages() - 1) from falling below 0.
int OwnPrompts::pages() const {
    const int n = static_cast<int>(lines_[slot(kind_)].size());
    return std::max(1, (n + kRows - 1) / kRows);
}

// ---- the page ----

namespace {

// One row of the table build() makes the page's buttons from. `act` is null where build() sets the
// action itself, because it takes an argument or more than one call.
struct PageButton {
    const char* name;
    const char* caption;  // its key, or the caption itself where no language changes it
    float x, y, width, height, size;
    void (OwnPrompts::*act)();
};
const PageButton kPageButtons[] = {
    {"ownAdd", "own.add", 86, 213, 128, 0, 18, &OwnPrompts::commit},
    {"ownDelete", "own.delete", 234, 213, 128, 0, 18, &OwnPrompts::deleteSelected},
    {"ownPrev", "<", 52, kPagerY, 64, 26, 18, nullptr},
    {"ownNext", ">", 268, kPagerY, 64, 26, 18, nullptr},
    {"ownExport", "own.export", 58, 461, 104, 0, 18, &OwnPrompts::exportShown},
    {"ownImport", "own.import", 160, 461, 96, 0, 18, nullptr},
    {"ownDone", "own.done", 262, 461, 104, 0, 18, &OwnPrompts::close},
};

}  // namespace

void OwnPrompts::build() {
    Engine& e = game_.engine;
    auto& ui = game_.ui;
    group_ = addHiddenPage(*game_.s0.sGroup, "ownPromptsPage");
    // The page has just joined sGroup, so the layers are put back in their build order.
    game_.s0.overlay.restack();

    auto veil = makePageVeil("ownVeil", 0.96f);
    veil->onTouch = [this](const TouchEvent& ev) {
        // A tap beside the field puts the keyboard away, as on any phone page.
        if (ev.phase == TouchPhase::Ended) stopTyping();
        // Taken in every phase, so a touch on the veil doesn't go on to the layers beneath.
        return true;
    };
    group_->insert(veil);

    title_ = addPageBar(ui, game_.text, *group_, "ownBar", "ownTitle", game_.words.get("own.title"));
    ui.newLabel(*group_, pageBoxSpec("ownBox", 8, 44, 304, 398));

    for (auto [name, kind, x] : {std::tuple{"ownTruths", PromptKind::Truth, 20.f}, std::tuple{"ownDares", PromptKind::Dare, 170.f}}) {
        ui::RadioSpec r;
        r.name = name;
        r.caption = game_.words.get(kind == PromptKind::Truth ? "own.truths" : "own.dares", {{"count", "0"}});
        r.group = "ownKind";
        r.x = x;
        r.y = 52;
        r.width = 136;
        r.fontSize = 18;
        r.textColor = kPanelText;
        r.onPress = [this, kind = kind] { showKind(kind); };
        ui.newRadio(*group_, r);
    }

    ui::LabelSpec field;
    field.name = "ownField";
    field.x = kFieldLeft;
    field.y = kFieldTop;
    field.width = kFieldWidth;
    field.height = kFieldHeight;
    field.edge = ui::Edge::Inset;
    field.fill = Color::rgb255(255, 252, 232);
    ui.newLabel(*group_, field);
    for (int i = 0; i < kFieldLines; ++i) {
        auto line = std::make_shared<Caption>(e, kFont, kFieldSize, "", kInk);
        line->name = "ownFieldLine" + std::to_string(i + 1);
        line->anchorX = line->anchorY = 0;
        line->setPosition(kFieldLeft + 6, kFieldTop + 4 + kLinePitch * static_cast<float>(i));
        group_->insert(line);
        fieldLines_.push_back(line);
    }
    caret_ = std::make_shared<Box>(1.5f, 16.f, kInk);
    caret_->name = "ownCaret";
    caret_->anchorX = caret_->anchorY = 0;
    caret_->isVisible = false;
    group_->insert(caret_);
    // An invisible box over the field, inserted after the veil and the text lines so that it gets
    // the touch first. Otherwise a tap in the field would reach the veil, which puts the keyboard
    // away.
    auto fieldTouch = std::make_shared<Box>(kFieldWidth, kFieldHeight, Color{0, 0, 0, 0});
    fieldTouch->name = "ownFieldTouch";
    fieldTouch->anchorX = fieldTouch->anchorY = 0;
    fieldTouch->setPosition(kFieldLeft, kFieldTop);
    fieldTouch->onTouch = [this](const TouchEvent& ev) {
        // Only a finger lifted inside the field counts. Typing starts first because placeCaret()
        // passes the text on to the platform only while typing is on.
        if (ev.phase == TouchPhase::Ended && fieldRect().contains({ev.x, ev.y})) {
            startTyping();
            placeCaret(ev.x, ev.y);
        }
        return true;
    };
    group_->insert(fieldTouch);

    for (int i = 0; i < 2; ++i) {
        auto line = std::make_shared<Caption>(e, kFont, kSaySize, "", kPanelText);
        line->name = "ownSay" + std::to_string(i + 1);
        line->anchorX = line->anchorY = 0;
        line->setPosition(kFieldLeft, kFieldTop + kFieldHeight + 2 + 14 * static_cast<float>(i));
        group_->insert(line);
        say_.push_back(line);
    }

    for (const PageButton& b : kPageButtons) {
        // A caption that is no key in the words, such as "<", is shown as it stands.
        ui::ButtonSpec s = pageButtonSpec(b.name, game_.words.has(b.caption) ? game_.words.get(b.caption) : b.caption,
                                          b.x, b.y, b.width, b.size);
        s.height = b.height;
        if (b.act) s.onRelease = [this, act = b.act] { (this->*act)(); };
        ui.newButton(*group_, s);
    }
    ui.get<ui::Button>("ownPrev")->onRelease = [this] { turnPage(-1); };
    ui.get<ui::Button>("ownNext")->onRelease = [this] { turnPage(1); };
    ui.get<ui::Button>("ownImport")->onRelease = [this] {
        Engine& en = game_.engine;
        const Rect r = game_.ui.get("ownImport")->screenBounds();
        // If the platform opens a file picker, nothing more happens here. If it can't, the page
        // asks for a file to be dropped on the window instead.
        if (en.platform().pickTextFile(r)) return;
        say(game_.words.get("own.drop_deck"));
        en.console().log("own prompts: drop a deck file on the window to import it");
    };

    // Inserted before the rows, so the picked line's text is drawn over it.
    highlight_ = std::make_shared<Box>(292.f, kRowPitch, Color::rgb255(104, 52, 122));
    highlight_->name = "ownHighlight";
    highlight_->anchorX = highlight_->anchorY = 0;
    highlight_->isVisible = false;
    group_->insert(highlight_);
    for (int i = 0; i < kRows; ++i) {
        const float top = kRowTop + kRowPitch * static_cast<float>(i);
        auto row = std::make_shared<Caption>(e, kFont, kRowSize, "", kPanelText);
        row->name = "ownRow" + std::to_string(i + 1);
        row->anchorX = row->anchorY = 0;
        row->setPosition(20, top + 4);
        group_->insert(row);
        rows_.push_back(row);
        auto touch = std::make_shared<Box>(292.f, kRowPitch, Color{0, 0, 0, 0});
        touch->name = "ownRowTouch" + std::to_string(i + 1);
        touch->anchorX = touch->anchorY = 0;
        touch->setPosition(14, top);
        touch->onTouch = [this, i, top](const TouchEvent& ev) {
            // The bounds are the box's own, 14 to 14 + 292 = 306 across, so a finger that slid off
            // the row before lifting picks nothing.
            if (ev.phase == TouchPhase::Ended && ev.y >= top && ev.y < top + kRowPitch && ev.x >= 14 && ev.x <= 306)
                select(i);
            return true;
        };
        group_->insert(touch);
    }
    auto pageNo = std::make_shared<Caption>(e, kFont, kRowSize, "", kPanelText);
    pageNo->name = "ownPageNo";
    pageNo->setPosition(Game::ax, kPagerY);
    group_->insert(pageNo);
    pageNo_ = pageNo;

    if (auto r = ui.get<ui::RadioButton>(kind_ == PromptKind::Truth ? "ownTruths" : "ownDares")) ui.mark(*r);
    // refresh() checks only for the group, yet uses the rows, the highlight, the page number and
    // the field. It can first run here, with all of them made.
    refresh();
    game_.words.onChange([this] {
        title_->setText(game_.words.get("own.title"));
        // This gives the Add button its plain caption even while a line is picked; the refresh()
        // that follows turns it back into the one for saving.
        for (const PageButton& b : kPageButtons)
            if (game_.words.has(b.caption)) game_.ui.setCaption(b.name, game_.words.get(b.caption));
        refresh();
    });
}

bool OwnPrompts::isOpen() const { return group_ && group_->alpha > 0; }

// Starts with nothing picked and an empty field. These are cleared here because showKind() clears
// them only when the kind changes. The list's page is kept if the same kind is opened again.
void OwnPrompts::open(PromptKind kind) {
    if (!group_) return;
    if (Group* parent = group_->parent()) parent->insert(group_);  // over whatever was put on top since
    group_->alpha = 1;
    selected_.reset();
    edit_.set("");
    composing_.clear();
    say("");
    showKind(kind);
    game_.engine.console().log("ownPromptsPage open (" + std::string(plural(kind)) + ")");
}

void OwnPrompts::close() {
    if (!isOpen()) return;
    stopTyping();
    group_->alpha = 0;
    game_.engine.console().log("ownPromptsPage closed");
    // Done sits over the party settings page's Next: the second tap of a double tap waits.
    game_.s0.overlay.closeCommands();
}

// Called by the radio buttons as well as by open() and importFile(). A change of kind drops the
// picked index, the typed text and the page, since all three belong to the other list.
void OwnPrompts::showKind(PromptKind kind) {
    if (kind != kind_) {
        selected_.reset();
        edit_.set("");
        page_ = 0;
    }
    kind_ = kind;
    auto& ui = game_.ui;
    // After a tap the right radio button may already be on, so it is marked only if it isn't.
    if (auto r = ui.get<ui::RadioButton>(kind == PromptKind::Truth ? "ownTruths" : "ownDares"); r && !r->isOn()) ui.mark(*r);
    refresh();
}

// Redraws counts, buttons, rows and field from the stored state and changes none of it but the
// page number, which it clamps. Methods that change the list or the pick set their state first and
// then call this, directly or through changed().
void OwnPrompts::refresh() {
    if (!group_) return;
    auto& ui = game_.ui;
    const Texts& w = game_.words;
    ui.setCaption("ownTruths", w.get("own.truths", {{"count", std::to_string(lines_[0].size())}}));
    ui.setCaption("ownDares", w.get("own.dares", {{"count", std::to_string(lines_[1].size())}}));
    ui.setCaption("ownAdd", w.get(selected_ ? "own.save" : "own.add"));
    ui.setEnabled("ownDelete", selected_.has_value());
    const auto& all = lines_[slot(kind_)];
    page_ = std::clamp(page_, 0, pages() - 1);
    ui.setEnabled("ownPrev", page_ > 0);
    ui.setEnabled("ownNext", page_ + 1 < pages());
    ui.setEnabled("ownExport", !all.empty());
    pageNo_->setText(std::to_string(page_ + 1) + " / " + std::to_string(pages()));
    highlight_->isVisible = false;
    for (int i = 0; i < kRows; ++i) {
        const size_t at = static_cast<size_t>(page_ * kRows + i);
        // The size is set back each time because the note for an empty list may have shrunk the
        // first row.
        rows_[static_cast<size_t>(i)]->setSize(kRowSize);
        rows_[static_cast<size_t>(i)]->setText(at < all.size() ? fitted(all[at], 282, kRowSize) : "");
        // The highlight was hidden above, so it shows only if the picked line is on this page; the
        // pick itself survives turning pages.
        if (selected_ && *selected_ == at) {
            highlight_->isVisible = true;
            highlight_->setPosition(14, kRowTop + kRowPitch * static_cast<float>(i));
        }
    }
    if (all.empty()) {
        // Said whole, drawn smaller where a language needs more than the row.
        const std::string none = w.get(kind_ == PromptKind::Truth ? "own.none_truths" : "own.none_dares");
        // Shrinks the note in proportion: one 376 wide at full size is drawn at 282 / 376 = 0.75
        // of it. min() keeps a short note from growing, and max() keeps the divisor off zero.
        rows_[0]->setSize(std::min(kRowSize, kRowSize * 282 / std::max(1.f, textWidth(none, kRowSize))));
        rows_[0]->setText(none);
    }
    showField();
}

// Measures at the size in device pixels and scales the result back: size 18 at a pixel scale of 2
// is measured at 36, and 200 pixels count as 100. Scales under 1 are treated as 1.
float OwnPrompts::textWidth(const std::string& s, float size) const {
    if (s.empty()) return 0;
    Platform& p = game_.engine.platform();
    const float scale = std::max(1.f, p.pixelScale());
    int w = 0, h = 0;
    p.measureText(kFont, std::max(1, static_cast<int>(std::lround(size * scale))), s, w, h);
    return static_cast<float>(w) / scale;
}

// Returns the text whole if it fits the width, else cut short with "..." after it. If not even one
// character fits beside the dots, only the dots come back.
std::string OwnPrompts::fitted(const std::string& s, float width, float size) const {
    if (textWidth(s, size) <= width) return s;
    size_t n = s.size();
    while (n > 0) {
        // Steps back to the first byte of a character, so one of several bytes is dropped as a
        // whole.
        do --n;
        while (n > 0 && continuation(s[n]));
        const std::string cut = s.substr(0, n) + "...";
        if (textWidth(cut, size) <= width) return cut;
    }
    return "...";
}

// Splits the text into byte ranges, one per line, each starting where the one before ended. Even
// an empty text gives one range, 0 to 0, so callers may index the result without checking.
std::vector<std::pair<size_t, size_t>> OwnPrompts::wrap(const std::string& s, float size, float width) const {
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = 0;
    while (true) {
        if (textWidth(s.substr(start), size) <= width) {
            out.emplace_back(start, s.size());
            return out;
        }
        // The longest run from `start` that fits, broken after a space where there is one.
        size_t end = start, space = std::string::npos;
        for (size_t i = start; i < s.size();) {
            size_t j = i + 1;
            while (j < s.size() && continuation(s[j])) ++j;
            if (textWidth(s.substr(start, j - start), size) > width) break;
            // Remembers the place after the space, so the space stays on the line it ends. With
            // room for "one two th", "one two three" breaks at 8 and gives the ranges 0 to 8 and 8
            // to 13.
            if (s[i] == ' ') space = j;
            end = i = j;
        }
        if (space != std::string::npos && space > start) end = space;
        // Without this the next round would start at the same place and the loop would never end.
        if (end == start) {  // not even one character fits: take it anyway
            ++end;
            while (end < s.size() && continuation(s[end])) ++end;
        }
        out.emplace_back(start, end);
        start = end;
    }
}

// Draws the field from the edit state. Text still being composed is put in at the caret in a copy,
// so it is seen but doesn't enter the prompt until the input sends it as typed.
void OwnPrompts::showField() {
    if (fieldLines_.empty()) return;
    const bool typing = game_.engine.typing();
    std::string text = edit_.text();
    size_t caret = edit_.caret();
    text.insert(caret, composing_);
    caret += composing_.size();
    for (auto& l : fieldLines_) l->setText("");
    caret_->isVisible = false;
    // The faint hint shows only while the field is empty and nobody types; once typing starts the
    // caret takes its place.
    if (text.empty() && !typing) {
        fieldLines_[0]->setColor(kFaint);
        fieldLines_[0]->setText(game_.words.get(kind_ == PromptKind::Truth ? "own.field_truth" : "own.field_dare"));
        return;
    }
    const auto lines = wrap(text, kFieldSize, kFieldWidth - 14);
    size_t caretLine = 0;
    // A caret exactly at a break belongs to the line that begins there. With ranges 0 to 8 and 8
    // to 13, caret 8 is on the second line; caret 13 is at the end of the text and stays on the
    // last.
    for (size_t i = 0; i < lines.size(); ++i)
        if (caret >= lines[i].first && (caret < lines[i].second || i + 1 == lines.size())) {
            caretLine = i;
            break;
        }
    // Scrolls just far enough that the caret's line is the last one visible; while it fits in the
    // field the first line stays on top.
    const size_t first = caretLine >= kFieldLines ? caretLine - kFieldLines + 1 : 0;
    for (size_t i = first; i < lines.size() && i < first + kFieldLines; ++i) {
        auto& cap = fieldLines_[i - first];
        cap->setColor(kInk);
        cap->setText(text.substr(lines[i].first, lines[i].second - lines[i].first));
    }
    if (typing) {
        const auto& [from, to] = lines[caretLine];
        caret_->isVisible = true;
        caret_->setPosition(kFieldLeft + 6 + textWidth(text.substr(from, caret - from), kFieldSize),
                            kFieldTop + 5 + kLinePitch * static_cast<float>(caretLine - first));
    }
}

// Moves the caret to the tapped place. It wraps and scrolls exactly as showField() does, so that a
// point on screen leads to the line drawn there; a change to one has to be made in both.
void OwnPrompts::placeCaret(float x, float y) {
    const std::string& text = edit_.text();
    if (text.empty()) return;
    const auto lines = wrap(text, kFieldSize, kFieldWidth - 14);
    size_t caretLine = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (edit_.caret() >= lines[i].first && (edit_.caret() < lines[i].second || i + 1 == lines.size())) {
            caretLine = i;
            break;
        }
    const size_t first = caretLine >= kFieldLines ? caretLine - kFieldLines + 1 : 0;
    // Text starts 4 below the field's top, so a tap 45 below it gives (45 - 4) / 18 = 2.3, row 2.
    // The next line limits this to the visible rows and to the last line, where a tap in the blank
    // space below ends up.
    const float row = std::floor((y - kFieldTop - 4) / kLinePitch);
    const size_t line = std::min(lines.size() - 1, first + static_cast<size_t>(std::clamp(row, 0.f, kFieldLines - 1.f)));
    const auto [from, to] = lines[line];
    size_t at = from;
    // The caret goes to the gap between characters nearest the finger.
    for (size_t i = from; i < to;) {
        size_t j = i + 1;
        while (j < to && continuation(text[j])) ++j;
        // The middle of a character decides: if it spans 20 to 30, a tap left of 25 puts the caret
        // before it and one further right after it.
        const float mid = (textWidth(text.substr(from, i - from), kFieldSize) + textWidth(text.substr(from, j - from), kFieldSize)) / 2;
        if (kFieldLeft + 6 + mid > x) break;
        at = i = j;
    }
    // A wrapped line's last space belongs to it, but the caret stands before the next word.
    if (at == to && line + 1 < lines.size() && at > from) at = to;
    // Passes a copy, since `text` refers to what edit_.text() returned and set() replaces that
    // text.
    edit_.set(std::string(text), at);
    showField();
    if (game_.engine.typing()) game_.engine.platform().startTextInput(fieldRect(), edit_.text());
}

Rect OwnPrompts::fieldRect() const { return {kFieldLeft, kFieldTop, kFieldLeft + kFieldWidth, kFieldTop + kFieldHeight}; }

// May be called while typing is already on, as a tap in the field does; the console line is
// written only at the start.
void OwnPrompts::startTyping() {
    if (!isOpen()) return;
    if (!game_.engine.typing())
        game_.engine.console().log(std::string("own prompts: typing a ") + kindName(kind_));
    game_.engine.startTextInput(fieldRect(), edit_.text(), [this](const TextInputEvent& ev) { typed(ev); });
    showField();
}

// Discards text still being composed but keeps what was typed, so the prompt can be continued
// later. showField() comes last, to hide the caret once typing is off.
void OwnPrompts::stopTyping() {
    composing_.clear();
    if (game_.engine.typing()) game_.engine.stopTextInput();
    showField();
}

// Handles each input event. A composition replaces the one before it and is only drawn; any other
// event ends it. Enter commits and Escape stops typing, and everything else changes the text and
// has it judged at once.
void OwnPrompts::typed(const TextInputEvent& ev) {
    if (ev.kind == TextInputEvent::Kind::Composition) {
        composing_ = cleanTypedText(ev.text);
        showField();
        return;
    }
    composing_.clear();
    if (ev.kind == TextInputEvent::Kind::Key && ev.key == TextKey::Enter) return commit();
    if (ev.kind == TextInputEvent::Kind::Key && ev.key == TextKey::Escape) return stopTyping();
    // Only an insertion can fail for want of room. The other kinds count as fitting and are
    // applied on the next line.
    const bool fitted = ev.kind != TextInputEvent::Kind::Insert || edit_.insert(ev.text);
    if (ev.kind != TextInputEvent::Kind::Insert) edit_.apply(ev);
    // Said while typing, so a prompt too long for the reveal shows before Add is pressed.
    const std::string line = trimmedLine(edit_.text());
    Prompt p;
    // An empty field isn't a fault here. Duplicates and a full list aren't looked for until
    // commit() calls refusal().
    std::string why = line.empty() ? "" : readPromptLine(line, p, [this](std::string_view t) { return check(t); });
    // Takes precedence over any other reason, because the text in the field lacks what was just
    // typed.
    if (!fitted) why = "a prompt is at most " + std::to_string(kMaxPromptBytes) + " bytes";
    if (why.empty()) say("");
    else refuse(why);
    showField();
}

void OwnPrompts::refuse(const std::string& why) {
    game_.engine.console().log("own prompts: " + why);
    say(shownReason(why), true);
}

// Shows a message under the field, in the fault color if `fault` is set. The first letter is
// raised only if it is a to z; one outside ASCII takes several bytes and is left as it is.
void OwnPrompts::say(const std::string& said, bool fault) {
    said_ = said;
    if (!said_.empty() && said_[0] >= 'a' && said_[0] <= 'z') said_[0] = static_cast<char>(said_[0] - 'a' + 'A');
    if (say_.empty()) return;
    // Two lines under the field, broken between words; what does not fit the second is in
    // the console line beside it.
    const auto lines = wrap(said_, kSaySize, kFieldWidth);
    for (size_t i = 0; i < say_.size(); ++i) {
        say_[i]->setColor(fault ? kFault : kPanelText);
        std::string text;
        // The last caption gets all the remaining text rather than just its own line, so fitted()
        // cuts it with dots and the reader sees that more follows.
        if (i < lines.size()) text = said_.substr(lines[i].first, i + 1 < say_.size() ? lines[i].second - lines[i].first : std::string::npos);
        say_[i]->setText(fitted(text, kFieldWidth, kSaySize));
    }
}

// Turns the field's text into a prompt: it overwrites the picked line if there is one, else goes
// at the end. A refused line leaves field, pick and list as they were, so it can be corrected.
void OwnPrompts::commit() {
    const std::string line = trimmedLine(edit_.text());
    if (line.empty()) {
        say(game_.words.get(kind_ == PromptKind::Truth ? "own.type_truth" : "own.type_dare"));
        startTyping();
        return;
    }
    auto& all = lines_[slot(kind_)];
    const std::string why = refusal(kind_, line, selected_);
    if (!why.empty()) {
        refuse(why);
        return;
    }
    const bool saving = selected_.has_value() && *selected_ < all.size();
    if (saving)
        all[*selected_] = line;
    else
        all.push_back(line);
    game_.engine.console().log(std::string("own prompts: ") + (saving ? "saved " : "added ") + kindName(kind_) + " " +
                               std::to_string(saving ? *selected_ + 1 : all.size()) + ": " + kal::quoted(line, 80));
    // A new prompt stands last, so the page that holds it is shown. The line is already in the
    // list when pages() counts.
    if (!saving) page_ = pages() - 1;
    // Cleared before changed(), whose refresh() draws the highlight, the button and the field from
    // them.
    selected_.reset();
    edit_.set("");
    changed(kind_);
    say(saving ? game_.words.get("own.saved") : game_.words.get("own.added", {{"count", std::to_string(all.size())}}));
    // The field is ready for the next one; a browser's text box empties too.
    if (game_.engine.typing()) game_.engine.platform().startTextInput(fieldRect(), "");
}

void OwnPrompts::deleteSelected() {
    auto& all = lines_[slot(kind_)];
    if (!selected_ || *selected_ >= all.size()) return;
    // Logged before the erase, while the index still leads to the line it quotes.
    game_.engine.console().log(std::string("own prompts: deleted ") + kindName(kind_) + " " +
                               std::to_string(*selected_ + 1) + ": " + kal::quoted(all[*selected_], 80));
    all.erase(all.begin() + static_cast<long>(*selected_));
    // The next line has moved up to this index; keeping the pick would highlight it and let
    // commit() overwrite it.
    selected_.reset();
    edit_.set("");
    stopTyping();
    changed(kind_);
    say(game_.words.get("own.deleted", {{"count", std::to_string(all.size())}}));
}

// Picks a line of the visible page and loads it into the field, replacing whatever was typed
// there. A tap on the picked line or on a blank row lets go of the pick and empties the field.
void OwnPrompts::select(int row) {
    const auto& all = lines_[slot(kind_)];
    const size_t at = static_cast<size_t>(page_ * kRows + row);
    stopTyping();
    if (at >= all.size() || (selected_ && *selected_ == at)) {
        selected_.reset();
        edit_.set("");
    } else {
        selected_ = at;
        edit_.set(all[at]);
    }
    say(selected_ ? game_.words.get("own.picked") : "");
    refresh();
}

void OwnPrompts::turnPage(int by) {
    page_ = std::clamp(page_ + by, 0, pages() - 1);
    refresh();
}

// ---- deck files ----

void OwnPrompts::exportShown() {
    // Writes the shown list as a deck file. It tries a download first, then the folder last
    // dropped on the window, then the store's folder if the store is enabled; with none of these
    // it asks for a folder.
    Engine& e = game_.engine;
    const auto& all = lines_[slot(kind_)];
    if (all.empty()) {
        say(game_.words.get(kind_ == PromptKind::Truth ? "own.nothing_truths" : "own.nothing_dares"));
        return;
    }
    // The heading starts with #, so reading the file back takes it for a note and not a prompt.
    std::string text = std::string("# Our own ") + plural(kind_) + ", one a line (a deck file: Import reads it back)\n";
    for (const std::string& l : all) text += l + "\n";
    const std::string name = std::string("our-own-") + plural(kind_) + ".txt";
    if (e.platform().offerDownload(name, text)) {
        e.console().log("own prompts: " + count(all.size(), kind_) + " offered as the download " + kal::quoted(name));
        say(game_.words.get("own.downloading", {{"file", name}}));
        return;
    }
    namespace fs = std::filesystem;
    const Store& store = game_.s0.memory.store();
    const std::string folder = !exportFolder_.empty() ? exportFolder_ : store.enabled() ? store.folder() : "";
    if (folder.empty()) {
        e.console().log("own prompts: nowhere to export to; drop a folder on the window to export into it");
        say(game_.words.get("own.drop_folder"));
        return;
    }
    // Never over a file already there: the player's own, or an earlier export.
    fs::path file = fs::path(folder) / name;
    std::error_code ec;
    // Tries our-own-truths.txt, then our-own-truths-2.txt, -3 and so on. symlink_status() looks at
    // the name itself, so a link counts as taken even if its target is gone.
    for (int n = 2; fs::exists(fs::symlink_status(file, ec)) && n < 100; ++n)
        file = fs::path(folder) / (std::string("our-own-") + plural(kind_) + "-" + std::to_string(n) + ".txt");
    ec.clear();  // a name not taken is what the loop looked for
    // The text goes to a temporary file in the same folder and is renamed when complete, so a
    // failed write doesn't leave half a list under the final name.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the check because buffered text may only reach the disk now, and a full
        // disk would show here.
        out.close();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        e.console().error("own prompts: cannot export to " + kal::quoted(file.string(), kQuotedPathBytes));
        say(game_.words.get("own.export_failed"), true);
        return;
    }
    e.console().log("own prompts: " + count(all.size(), kind_) + " exported to " + kal::quoted(file.string(), kQuotedPathBytes));
    say(game_.words.get("own.exported", {{"file", file.filename().string()}}));
}

// Adds a deck file's prompts to one of the lists, keeping what is there. Lines the parser faults
// and lines refusal() turns down are gathered together, so the count told on the page covers both.
void OwnPrompts::importFile(const std::string& path) {
    Engine& e = game_.engine;
    const std::string where = kal::quoted(path, kQuotedPathBytes);
    std::string text;
    if (std::string why = readNamedFile(path, FileKind::Deck, text); !why.empty()) {
        e.console().error("import: " + where + " " + why);
        say(game_.words.get("own.unreadable"), true);
        return;
    }
    std::vector<std::string> errors;
    // Its lines are told as file:line, the name bare unless it holds what a console should not print.
    const std::string source = where == "\"" + path + "\"" ? path : where;
    const auto prompts = parseDeck(text, source, [this](std::string_view t) { return check(t); }, errors);
    // The file's name says the kind when it can ("dare-kiss.txt", "our-own-truths.txt").
    std::string base = std::filesystem::path(path).filename().string();
    // tolower() takes an unsigned char's value; a negative char, as in a UTF-8 name, would be
    // undefined.
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const size_t t = base.find("truth"), d = base.find("dare");
    // The word that comes first wins: in "truth-or-dare.txt" truth is at 0 and dare at 9, so these
    // are truths. With neither word, the kind now shown is used.
    const PromptKind kind = t != std::string::npos && (d == std::string::npos || t < d) ? PromptKind::Truth
                          : d != std::string::npos                                   ? PromptKind::Dare
                                                                                     : kind_;
    // A UTF-8 byte order mark would otherwise become part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.erase(0, 3);
    // The lists keep lines as written, tags included, so the file is split again and each prompt's
    // line number leads back to its source. The views point into `text`, which must stay unchanged
    // from here on.
    std::vector<std::string_view> fileLines;
    for (size_t pos = 0; pos <= text.size();) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        fileLines.emplace_back(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
    }
    auto& all = lines_[slot(kind)];
    size_t added = 0;
    for (const Prompt& p : prompts) {
        const std::string line = trimmedLine(fileLines[static_cast<size_t>(p.line - 1)]);
        // Judged against the list as it grows, so a prompt that appears twice in the file is added
        // once.
        if (std::string why = refusal(kind, line); !why.empty()) {
            errors.push_back(source + ":" + std::to_string(p.line) + ": " + why + "; left out");
            continue;
        }
        all.push_back(line);
        ++added;
    }
    const size_t told = std::min(errors.size(), kMaxFaultsTold);
    for (size_t i = 0; i < told; ++i) e.console().error(errors[i]);
    if (errors.size() > told) e.console().error(where + ": " + std::to_string(errors.size() - told) + " more left out");
    e.console().log("import: " + count(added, kind) + " from " + where);
    // changed() runs even if nothing was added. showKind() then turns the page to the list that
    // got the prompts, and the message comes last.
    changed(kind);
    showKind(kind);
    const std::string n = std::to_string(added);
    say(errors.empty() ? game_.words.get("own.imported", {{"count", n}})
                       : game_.words.get("own.imported_some", {{"count", n}, {"left", std::to_string(errors.size())}}),
        added == 0);
}

// A folder is remembered for later exports and the shown list is exported into it at once;
// anything else is read as a deck file. A path that can't be examined counts as no folder, and
// importFile() reports what is wrong with it.
void OwnPrompts::dropped(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        exportFolder_ = path;
        exportShown();
        return;
    }
    importFile(path);
}

// Writes both lists and the page's state under "own". "page" and "selected" count from 0, and
// "selected" is null while no line is picked.
void OwnPrompts::dumpInto(nlohmann::json& state) const {
    nlohmann::json own{{"truths", lines_[0]},
                       {"dares", lines_[1]},
                       {"open", isOpen()},
                       {"shown", kindName(kind_)},
                       {"field", edit_.text()},
                       {"caret", edit_.caret()},
                       {"typing", game_.engine.typing()},
                       {"page", page_},
                       {"say", said_}};
    own["selected"] = selected_ ? nlohmann::json(*selected_) : nlohmann::json(nullptr);
    state["own"] = std::move(own);
}

}  // namespace kal
