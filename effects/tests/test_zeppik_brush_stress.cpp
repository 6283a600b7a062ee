// The vector cartoon recomposed on a render thread, a stroke's region and the whole picture in
// turn, while the message thread stamps dabs into the family's brush mask and presses the
// restore button, as the brush tools and the tool bar do. Built with CORVELLA_TSAN=ON the
// thread checker reports a dab or a restore that the composite does not wait for.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/zeppik/Vectorize.h"

using TsanStress = OndelleTest;

TEST_F(TsanStress, VectorizeComposesWhileDabsAndRestoresEditTheBrushMask)
{
    auto picture = makePicture(128, 96);
    Vectorize style;
    {
        // The cartoon outline: traced on the processor, with no graphics passes.
        const juce::ScopedLock lock(style.settingsLock);
        style.settings.outlineStyle = 1;
        style.settings.outlineStrength = 1.0f;
    }
    style.setSourceImage(picture.get(), false);
    std::unique_ptr<juce::Component> bar(style.createToolPanel());
    juce::Component* restore = bar != nullptr ? findByName(*bar, "brushRestoreButton") : nullptr;
    ASSERT_NE(restore, nullptr);
    // Once before the race, so the renders that follow reuse the flattened colours.
    auto request = requestFor(*picture);
    ASSERT_NE(style.getResult(request), nullptr);
    ASSERT_TRUE(style.getRenderFailure().isEmpty()) << style.getRenderFailure();
    ASSERT_NE(style.getColorImage(), nullptr);

    stress::BackgroundRenders renders(style, *picture, false, SxRectF(0.0f, 0.0f, 127.0f, 95.0f));
    renders.editWhileRendering(600, [&](int step) {
        // What a brush tool's dab does; a long one, so a composite often falls inside it.
        style.stampIntoMask([step](SxImageAlphaByte& mask) {
            for (int pass = 0; pass < 50; ++pass)
                mask.fillRect(SxRectF::ofImage(mask.width, mask.height), (uint8_t) (step + pass));
        });
        if (step % 20 == 0)
            style.controlChanged(restore);
    });
    EXPECT_GE(renders.count(), 20);
    // The renders composed through the mask: brushed everywhere, the flat colours show.
    style.stampIntoMask([](SxImageAlphaByte& mask) { mask.fillRect(SxRectF::ofImage(mask.width, mask.height), 255); });
    request.region = SxRectF::ofImage(picture->width, picture->height);
    EXPECT_TRUE(style.getResult(request)->isEqualTo(*style.getColorImage()));
    style.deactivate();
    bar.reset();
}
