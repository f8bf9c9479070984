#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/DisplayFwd.h"
#include "engine/TextInput.h"
#include "game/Decks.h"

namespace kal {

class Game;
class BitmapText;

// The group's own truths and dares, "Our Own" on the party settings page: a page to type,
// edit and delete them with the device's own keyboard, and to export them as a deck file
// or import one. Each is checked as a deck line is (a prompt the reveal cannot show is
// refused, saying why), and the decks draw them from a bag like any topic.
class OwnPrompts {
public:
    static constexpr int kRows = 7;
    static constexpr float kFieldLeft = 16, kFieldTop = 84, kFieldWidth = 288, kFieldHeight = 78;
    static constexpr float kRowTop = 236, kRowPitch = 24;
    static constexpr const char* kFont = "fonts/NotoSerif-Regular.ttf";
    static constexpr float kFieldSize = 14, kRowSize = 18, kSaySize = 12;
    // The field shows this many lines; a longer prompt scrolls with its caret.
    static constexpr int kFieldLines = 4;

    explicit OwnPrompts(Game& game) : game_(game) {}
    // The page, hidden, over the overlay's pages.
    void build();
    void open(PromptKind kind);
    void close();
    bool isOpen() const;
    const std::shared_ptr<Group>& page() const { return group_; }
    PromptKind shown() const { return kind_; }

    const std::vector<std::string>& lines(PromptKind kind) const { return lines_[slot(kind)]; }
    // Why `line` cannot be one of the own prompts of `kind` (another line already says it,
    // the reveal cannot show it, there are kMaxOwnPrompts), or "".
    std::string refusal(PromptKind kind, const std::string& line, std::optional<size_t> replacing = {}) const;
    // Adds a line; why not, or "".
    std::string add(PromptKind kind, const std::string& line);
    // The own prompts of a kind replaced by `lines` (a kept party): each refused line is
    // told on the console with `source` and left out. How many were left out.
    size_t replace(PromptKind kind, const std::vector<std::string>& lines, const std::string& source);
    // A file dropped on the window (or picked in a browser) while the page shows: a deck
    // file to import, or on the desktop a folder to export into.
    void dropped(const std::string& path);
    void exportShown();
    void importFile(const std::string& path);
    void dumpInto(nlohmann::json& state) const;

    // The page's controls.
    void showKind(PromptKind kind);
    void startTyping();
    void stopTyping();
    void commit();
    void deleteSelected();
    void select(int row);
    void turnPage(int by);

private:
    static size_t slot(PromptKind kind) { return kind == PromptKind::Truth ? 0 : 1; }
    std::string check(std::string_view text) const;
    // The decks, the party settings' "Our Own" choices and the page follow the lines.
    void changed(PromptKind kind);
    void refresh();
    void showField();
    void say(const std::string& text, bool fault = false);
    // A line refused for `why`: the console is told in English, the page in the party's words.
    void refuse(const std::string& why);
    std::string shownReason(std::string_view why) const;
    void typed(const TextInputEvent& ev);
    // The caret to the gap nearest a tap on the field.
    void placeCaret(float x, float y);
    Rect fieldRect() const;
    float textWidth(const std::string& s, float size) const;
    // The byte ranges of the field's lines, wrapped to its width.
    std::vector<std::pair<size_t, size_t>> wrap(const std::string& s, float size, float width) const;
    // `s` cut with "..." to fit `width`.
    std::string fitted(const std::string& s, float width, float size) const;
    int pages() const;

    Game& game_;
    std::array<std::vector<std::string>, 2> lines_;
    PromptKind kind_ = PromptKind::Dare;
    TextEdit edit_{kMaxPromptBytes};
    std::string composing_;
    std::optional<size_t> selected_;
    int page_ = 0;
    std::string exportFolder_;

    std::shared_ptr<Group> group_;
    std::vector<std::shared_ptr<Caption>> fieldLines_;
    std::shared_ptr<Caption> pageNo_;
    std::shared_ptr<BitmapText> title_;
    std::vector<std::shared_ptr<Caption>> say_;
    std::string said_;
    std::shared_ptr<Box> caret_, highlight_;
    std::vector<std::shared_ptr<Caption>> rows_;
};

}  // namespace kal
