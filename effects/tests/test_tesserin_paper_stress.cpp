// The cubist plane rendered on a render thread while the message thread moves the rows of its
// "Paper Choices" panel, which slides in outside the style's tab: the paper style, the tint's
// strength and its colour. Built with CORVELLA_TSAN=ON the thread checker reports a row that
// writes without the style's settings lock, which every render copies those settings under.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/tesserin/TesserinPlane.h"
#include "pickers/SxGenericSlideLayoutComponent.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxSlider.h"

using TsanStress = OndelleTest;

TEST_F(TsanStress, PlaneRendersWhileThePaperPanelsRowsMove)
{
    auto picture = makePicture(48, 32);
    Tesserin_Plane style;
    {
        const juce::ScopedLock lock(style.settingsLock);
        style.settings.paperStyle = 0; // the papers: the tint row shows
    }
    style.createControls();
    auto* slide = dynamic_cast<SxGenericSlideLayoutComponent*>(
        findByName(*style.getControlComponents().front(), "tesserinPlaneSlideLayoutComponent"));
    ASSERT_NE(slide, nullptr);
    auto* paperStyle = dynamic_cast<SxLabelSegmentController*>(findByName(*slide->layoutController, "customPaperSegment"));
    auto* tint = dynamic_cast<SxColorChipSelectionSlider*>(findByName(*slide->layoutController, "paperTintColorSlider"));
    ASSERT_NE(paperStyle, nullptr);
    ASSERT_NE(tint, nullptr);

    stress::BackgroundRenders renders(style, *picture);
    renders.editWhileRendering(300, [&](int step) {
        tint->getSlider().setValue((step % 50) / 49.0, juce::sendNotificationSync);
        tint->colorChanged(&tint->getChip(), packed::make(255, (uint8_t) step, (uint8_t) (step * 5), 40));
        // The same paper style again: written, and the panel keeps the tint row.
        if (step % 5 == 0)
            paperStyle->segmentSelected(0, nullptr);
    });
    EXPECT_GE(renders.count(), 20);
}
