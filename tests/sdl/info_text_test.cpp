/*
 * Draws each line of the help and about pages in its heading or body font, for each language in
 * the assets' texts folder, and compares its width with the page's text width. It runs on a
 * platform without window or sound.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Console.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/InfoPage.h"
#include "game/Texts.h"

namespace kal {
namespace {

// The info pages' lines are broken by hand in every language; the real fonts say whether
// each fits.
TEST(InfoPageText, EveryLineFitsTheBoxInTheRealFontInEveryLanguage) {
    Console console;
    SdlPlatform::Options o;
    o.window = false;
    o.audio = false;
    o.assetsDir = KALOVRA_ASSETS_DIR;
    SdlPlatform p(o, console);
    ASSERT_TRUE(p.ok());
    for (const auto& file : std::filesystem::directory_iterator(std::string(KALOVRA_ASSETS_DIR) + "/texts")) {
      // The file name without its extension is the language to load.
      const std::string language = file.path().stem().string();
      Texts words;
      words.load(language, [&](const std::string& f, std::string& out) { return p.readAssetText(f, out); }, console);
      for (const auto& lines : {helpLines(words), aboutLines(words)}) {
        for (const InfoLine& l : lines) {
            const bool head = l.style == InfoLine::Style::Heading;
            Texture t = p.renderText(head ? InfoPage::kHeadingFont : InfoPage::kBodyFont,
                                     static_cast<int>(head ? InfoPage::kHeadingSize : InfoPage::kBodySize), l.text,
                                     Color{0, 0, 0, 1});
            ASSERT_TRUE(t) << language << ": " << l.text;
            // Textures are measured in pixels and the box in points: at a scale of 2, 500 pixels
            // are 250 points.
            EXPECT_LE(t.width / p.pixelScale(), InfoPage::kTextWidth) << language << ": " << l.text;
            p.releaseTexture(t);
        }
      }
    }
    // One console serves all the languages, so an error logged for any of them fails here.
    EXPECT_EQ(console.errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kal
