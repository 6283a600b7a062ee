// A render thread renders the vintage rain over and over, compositing its two pictures through
// the family's brush mask, while the message thread stamps dabs into that mask, clears it with
// the restore button and chooses looks for the inner vintage layer. Built with CORVELLA_TSAN=ON
// the thread checker reports what the two threads touch without the locks between them.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/rain/RainStyles.h"

using TsanStress = OndelleTest;

TEST_F(TsanStress, VintageRainRendersWhileDabsRestoresAndLooksChange)
{
    const EmptyHome home("corvella-rain-stress-home");
    const juce::File look = home.folder.getChildFile("look.pre");
    ASSERT_TRUE(look.replaceWithText("0.6\n0.5\n0.3\n0.2\n0\n0.4\noverlay-01\n200\n120\n40\n255\n"));

    auto picture = makePicture(48, 32);
    VintageRain style;
    style.setSourceImage(picture.get(), false);
    // Once before the race: the stored rain fields are decoded then, which takes the checker long.
    auto request = requestFor(*picture);
    ASSERT_NE(style.getResult(request), nullptr);
    stress::BackgroundRenders renders(style, *picture);
    renders.editWhileRendering(300, [&](int step) {
        // A long dab, so a render's composite often falls inside one.
        style.stampIntoMask([step](SxImageAlphaByte& mask) {
            for (int pass = 0; pass < 100; ++pass)
                mask.fillRect(SxRectF::ofImage(mask.width, mask.height), (uint8_t) (step + pass));
        });
        if (step % 25 == 0)
            RainScreen::family().restoreAll(style);
        if (step % 10 == 0)
            style.presetImageChosen(step % 20 == 0 ? look : juce::File());
    });
    EXPECT_GE(renders.count(), 20);
}
