/*
 * Cleans typed text and edits it around a caret counted in bytes. Whatever enters the field, by
 * event or by set, goes through insert and so through cleanTypedText, which is why text_ is always
 * well-formed UTF-8. The caret stays on the first byte of a character or at the end, and prev and
 * next rely on both facts to step over whole characters by skipping continuation bytes.
 */
#include "engine/TextInput.h"

#include <algorithm>

namespace kal {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `i`, or 0.
size_t sequenceAt(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so none of
    // them starts a sequence.
    size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if (!continuation(static_cast<unsigned char>(s[i + k]))) return 0;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))
        return 0;
    return n;
}

}  // namespace

std::string cleanTypedText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const size_t n = sequenceAt(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so good text after a broken start survives: E2 82 41 gives
            // two U+FFFD and then "A".
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            // A pasted CR LF is one break, one space.
            if (!(c == '\n' && i > 0 && s[i - 1] == '\r')) out += ' ';
        } else {
            out.append(s.substr(i, n));
        }
        i += n;
    }
    return out;
}

size_t TextEdit::prev(size_t at) const {
    if (at == 0) return 0;
    --at;
    while (at > 0 && continuation(static_cast<unsigned char>(text_[at]))) --at;
    return at;
}

size_t TextEdit::next(size_t at) const {
    if (at >= text_.size()) return text_.size();
    ++at;
    while (at < text_.size() && continuation(static_cast<unsigned char>(text_[at]))) ++at;
    return at;
}

void TextEdit::set(std::string_view text) { set(text, std::string_view::npos); }

void TextEdit::set(std::string_view text, size_t caret) {
    text_.clear();
    caret_ = 0;
    insert(text);
    // The one-argument form passes npos, which this brings down to the end of the text.
    caret_ = std::min(caret, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && continuation(static_cast<unsigned char>(text_[caret_]))) --caret_;
}

bool TextEdit::insert(std::string_view s) {
    const std::string clean = cleanTypedText(s);
    const size_t room = max_ > text_.size() ? max_ - text_.size() : 0;
    // The cut backs up to a character's start: with room for 4 bytes, "ab€" (5 bytes) is cut at 4,
    // moves back to 2, and only "ab" goes in. The limit applies to the cleaned text, which can be
    // longer than what was typed.
    size_t take = std::min(room, clean.size());
    while (take > 0 && take < clean.size() && continuation(static_cast<unsigned char>(clean[take]))) --take;
    text_.insert(caret_, clean, 0, take);
    caret_ += take;
    return take == clean.size();
}

void TextEdit::key(TextKey k) {
    switch (k) {
        case TextKey::Backspace:
            if (caret_ > 0) {
                const size_t from = prev(caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
            }
            break;
        // At the end of the text next() returns the caret itself, so nothing is erased.
        case TextKey::Delete: text_.erase(caret_, next(caret_) - caret_); break;
        case TextKey::Left: caret_ = prev(caret_); break;
        case TextKey::Right: caret_ = next(caret_); break;
        case TextKey::Home: caret_ = 0; break;
        case TextKey::End: caret_ = text_.size(); break;
        case TextKey::Enter:
        case TextKey::Escape: break;
    }
}

void TextEdit::apply(const TextInputEvent& ev) {
    switch (ev.kind) {
        case TextInputEvent::Kind::Insert: insert(ev.text); break;
        case TextInputEvent::Kind::Key: key(ev.key); break;
        case TextInputEvent::Kind::Replace: set(ev.text, ev.caret); break;
        case TextInputEvent::Kind::Composition: break;
    }
}

}  // namespace kal
