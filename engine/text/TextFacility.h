#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/text/BitmapText.h"
#include "engine/text/Charset.h"
#include "engine/text/TextLayout.h"

namespace kal {

class Engine;

// Charsets by name. Texts look their charset up at every layout, so they share the
// registry rather than hold a charset that a later registration could replace.
class CharsetRegistry {
public:
    // nullptr for a name never registered.
    const Charset* find(const std::string& name) const;
    Charset* find(const std::string& name);
    void put(Charset cs);

private:
    std::map<std::string, std::shared_ptr<Charset>> sets_;
};

// Faults told for one frame table before the rest are only counted.
inline constexpr size_t kMaxTableFaultsTold = 5;

// Bitmap-font text: the charsets and the text objects drawn with them.
class TextFacility {
public:
    explicit TextFacility(Engine& engine);

    // Reads the frame table (a BMFont text file) and the glyph image from the asset
    // folder; frame i draws the i-th character of `chars` (UTF-8), or, when `chars` is
    // empty, the character its line's id names. Registering a name again replaces the earlier
    // charset. A missing or broken table or image gets a console error and leaves the
    // charset empty (or missing those frames): texts in it draw nothing, never fail.
    void registerCharset(const std::string& name, const std::string& frameTable, const std::string& image,
                         const std::string& chars, float spaceWidth);
    // The same from a table already in memory; `tableName` names it in messages.
    void registerCharsetFromText(const std::string& name, std::string_view table, const std::string& tableName,
                                 const std::string& image, const std::string& chars, float spaceWidth);
    // Moves one character's glyph down (positive) or up by `offset` points times the scale.
    void setCharOffset(const std::string& name, char32_t c, float offset);
    void setCharsetScale(const std::string& name, float scale);
    const Charset* charset(const std::string& name) const { return registry_->find(name); }

    // A text laid out at once; put it in a group to show it.
    std::shared_ptr<BitmapText> newText(const TextOptions& options);

    Engine& engine() { return engine_; }

private:
    Charset* mustFind(const std::string& name, const char* what);
    // The same charset is registered by every module that draws it; a fault in its
    // files is told once, not at every registration.
    void reportOnce(const std::string& message);
    // `tableRead` is false when the table could not be read (and that was said already).
    void build(const std::string& name, std::string_view table, const std::string& tableName, const std::string& image,
               const std::string& chars, float spaceWidth, bool tableRead);

    Engine& engine_;
    std::shared_ptr<CharsetRegistry> registry_;
    std::set<std::string> reported_;
};

}  // namespace kal
