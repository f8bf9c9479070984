#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Geometry.h"

namespace kal {

// The keys a text field answers besides the characters it is typed.
enum class TextKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

// What the device's keyboard sends to the field that asked for it: characters typed or
// pasted, a key, a composition still being typed (an input method's word in the making,
// shown but not yet part of the text), or the whole text and caret at once, as a
// browser's own text box hands over what the player typed in it.
struct TextInputEvent {
    enum class Kind { Insert, Key, Composition, Replace };
    Kind kind = Kind::Insert;
    std::string text{};
    TextKey key = TextKey::Enter;
    size_t caret = 0;  // Replace: where the caret stands, in bytes of `text`
};

// A line of UTF-8 text with a caret, edited as a player expects: a character at a time,
// never half of one, and never longer than its limit in bytes. Control characters
// typed or pasted become spaces, so a pasted line break does not end the prompt.
class TextEdit {
public:
    explicit TextEdit(size_t maxBytes = 500) : max_(maxBytes) {}
    const std::string& text() const { return text_; }
    size_t caret() const { return caret_; }
    size_t maxBytes() const { return max_; }
    // The text replaced and the caret put at its end (or at `caret`, moved back to the
    // start of the character it falls in).
    void set(std::string_view text);
    void set(std::string_view text, size_t caret);
    // Inserts at the caret as much of `s` as the limit leaves room for, whole characters
    // only; false when some of it did not fit.
    bool insert(std::string_view s);
    void key(TextKey k);
    // Applies an event; Enter and Escape are the caller's to act on.
    void apply(const TextInputEvent& ev);

private:
    size_t prev(size_t at) const;
    size_t next(size_t at) const;
    std::string text_;
    size_t caret_ = 0;
    size_t max_;
};

// Valid UTF-8 of `s`, each broken sequence a U+FFFD, C0 and DEL controls as spaces.
std::string cleanTypedText(std::string_view s);

}  // namespace kal
