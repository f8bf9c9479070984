/*
 * Builds charsets from a frame table and an image, keeps them by name and hands out texts that
 * draw with them. Registration reads the table, pairs frames with characters, loads the texture,
 * marks frames that cannot be drawn as invalid and then stores the result. Problems go to the
 * console and do not stop the registration, so a faulty charset still exists and draws what it
 * can. The registry is shared with the texts, which look their charset up by name and so see a
 * replacement.
 */
#include "engine/text/TextFacility.h"

#include "engine/Engine.h"

namespace kal {

const Charset* CharsetRegistry::find(const std::string& name) const {
    auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : it->second.get();
}

Charset* CharsetRegistry::find(const std::string& name) {
    auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : it->second.get();
}

// Putting a name again drops the earlier Charset, so pointers got from find before that must not
// be used afterwards.
void CharsetRegistry::put(Charset cs) {
    // Copied before the move below, which would leave cs.name unusable as a key.
    std::string key = cs.name;
    sets_[key] = std::make_shared<Charset>(std::move(cs));
}

// Texts hold the registry through a shared pointer, so it lives on for them if the facility goes
// first.
TextFacility::TextFacility(Engine& engine) : engine_(engine), registry_(std::make_shared<CharsetRegistry>()) {}

// A table that cannot be read still registers a charset, one without frames. Its texts then find
// their name and draw nothing, and the `read` flag keeps build from complaining about missing char
// lines as well.
void TextFacility::registerCharset(const std::string& name, const std::string& frameTable, const std::string& image,
                                   const std::string& chars, float spaceWidth) {
    std::string table;
    bool read = engine_.platform().readAssetText(frameTable, table);
    if (!read) {
        reportOnce("cannot read the frame table \"" + frameTable + "\" of charset " + name + "; its texts draw nothing");
        table.clear();
    }
    build(name, table, frameTable, image, chars, spaceWidth, read);
}

void TextFacility::registerCharsetFromText(const std::string& name, std::string_view table, const std::string& tableName,
                                           const std::string& image, const std::string& chars, float spaceWidth) {
    build(name, table, tableName, image, chars, spaceWidth, true);
}

void TextFacility::build(const std::string& name, std::string_view table, const std::string& tableName,
                         const std::string& image, const std::string& chars, float spaceWidth, bool tableRead) {
    // Starts from a fresh Charset, so registering a name again also drops the scale and character
    // offsets set on the old one.
    Charset cs;
    cs.name = name;
    cs.image = image;
    cs.setChars(chars);
    size_t count = cs.chars().size();
    cs.spaceWidth = spaceWidth;
    std::vector<std::string> errors;
    cs.frames = parseFrameTable(table, tableName, errors, &cs.density, &cs.capHeight);
    if (chars.empty()) {
        // The table names each frame's character itself.
        std::u32string ids;
        for (auto& f : cs.frames) {
            // Malformed frames are skipped here because the parser has already reported them.
            if (f.valid && f.id == 0) {
                errors.push_back(tableName + ":" + std::to_string(f.line) + ": char line without a character's id");
                f.valid = false;
            }
            // Added for invalid frames too, as id 0, so that characters and frames keep the same
            // positions.
            ids += f.id;
        }
        cs.setChars(std::move(ids));
        count = cs.frames.size();
    }
    // A table that is no table at all would otherwise fill the console line by line.
    size_t faults = errors.size();
    // The faults counted here and the rectangle faults below share one limit; those past it are
    // summed up in a single closing line.
    for (size_t i = 0; i < errors.size() && i < kMaxTableFaultsTold; ++i) reportOnce(errors[i]);

    if (tableRead && cs.frames.empty())
        reportOnce(tableName + ": no char lines; the texts of charset " + name + " draw nothing");
    else if (tableRead && cs.frames.size() != count)
        reportOnce(tableName + ": " + std::to_string(cs.frames.size()) + " char lines for the " +
                   std::to_string(count) + " characters of charset " + name +
                   (cs.frames.size() < count ? "; the rest draw nothing" : "; the extra lines are ignored"));
    // Frames beyond the last character can never be looked up, so they go before the image checks
    // and cause no messages there.
    if (cs.frames.size() > count) cs.frames.resize(count);

    cs.level = engine_.textureLevel(cs.density);
    cs.texture = engine_.texture(image, cs.density);  // a missing image is reported there
    for (auto& f : cs.frames) {
        if (!f.valid) continue;
        // Without its image a glyph would draw as a filled box: better nothing at all.
        if (!cs.texture) {
            f.valid = false;
            continue;
        }
        // Checked in 64 bits against the image at the table's density before anything
        // scales it: a table may give any int.
        const int w = cs.texture.width * cs.density / cs.level, h = cs.texture.height * cs.density / cs.level;
        const bool within = static_cast<long long>(f.rect.x) + f.rect.w <= w && static_cast<long long>(f.rect.y) + f.rect.h <= h;
        // Scaled only once it is known to lie inside the image, so the products in at() start from
        // bounded numbers.
        const SourceRect r = within ? cs.at(f.rect, cs.level) : SourceRect{};
        if (!within || r.x + r.w > cs.texture.width || r.y + r.h > cs.texture.height) {
            if (++faults <= kMaxTableFaultsTold)
                reportOnce(tableName + ":" + std::to_string(f.line) + ": glyph rectangle lies outside the " +
                           std::to_string(w) + "x" + std::to_string(h) + " image \"" + image + "\"");
            // Marked invalid, not erased, so the frames after it keep their characters.
            f.valid = false;
        }
    }
    if (faults > kMaxTableFaultsTold)
        reportOnce(tableName + ": " + std::to_string(faults - kMaxTableFaultsTold) + " more faults not told");
    registry_->put(std::move(cs));
}

void TextFacility::reportOnce(const std::string& message) {
    // insert tells whether the message is new, so the same fault met again, as when a charset is
    // registered twice, stays quiet.
    if (reported_.insert(message).second) engine_.console().error(message);
}

Charset* TextFacility::mustFind(const std::string& name, const char* what) {
    Charset* cs = registry_->find(name);
    if (!cs) engine_.console().error(std::string(what) + ": no charset named " + name);
    return cs;
}

// Changes the registered charset in place and lays out no text; those already placed keep their
// glyph positions until their next layout.
void TextFacility::setCharOffset(const std::string& name, char32_t c, float offset) {
    if (Charset* cs = mustFind(name, "setting a character offset")) cs->offsets[c] = offset;
}

void TextFacility::setCharsetScale(const std::string& name, float scale) {
    if (Charset* cs = mustFind(name, "setting a charset scale")) cs->scale = scale;
}

std::shared_ptr<BitmapText> TextFacility::newText(const TextOptions& options) {
    // Only a message: the text is made all the same, and since it looks its charset up by name,
    // one registered later is used at its next layout.
    if (!registry_->find(options.charset))
        engine_.console().error("text \"" + options.text + "\" uses charset " + options.charset +
                                ", which is not registered; it draws nothing");
    // Must be owned by a shared_ptr, or wobble and marquee could not register for frame ticks.
    return std::make_shared<BitmapText>(engine_, registry_, options);
}

}  // namespace kal
