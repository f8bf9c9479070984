#include <gtest/gtest.h>

#include <memory>

#include "engine/Console.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/InfoPage.h"

namespace kal {
namespace {

// The info pages' lines are written short by hand; the real fonts say whether each fits.
TEST(InfoPageText, EveryLineFitsTheBoxInTheRealFont) {
    Console console;
    SdlPlatform::Options o;
    o.window = false;
    o.audio = false;
    o.assetsDir = KALOVRA_ASSETS_DIR;
    SdlPlatform p(o, console);
    ASSERT_TRUE(p.ok());
    for (const auto& lines : {helpLines(), aboutLines()}) {
        for (const InfoLine& l : lines) {
            const bool head = l.style == InfoLine::Style::Heading;
            Texture t = p.renderText(head ? InfoPage::kHeadingFont : InfoPage::kBodyFont,
                                     static_cast<int>(head ? InfoPage::kHeadingSize : InfoPage::kBodySize), l.text,
                                     Color{0, 0, 0, 1});
            ASSERT_TRUE(t) << l.text;
            EXPECT_LE(t.width / p.pixelScale(), InfoPage::kTextWidth) << l.text;
            p.releaseTexture(t);
        }
    }
}

}  // namespace
}  // namespace kal
