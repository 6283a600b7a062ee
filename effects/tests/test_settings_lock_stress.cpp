// A render thread renders the style over and over while the message thread edits it the ways a
// user does: sliders, segment rows, colour picks, randomize, presets, flips. Every writer takes
// the style's settings lock and every render copies under it; built with CORVELLA_TSAN=ON this
// test is the proof (the thread checker reports any access outside the lock).
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxPropertySet.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxSlider.h"

using TsanStress = OndelleTest;

TEST_F(TsanStress, TwoToneRendersWhileTheControlsRandomizePresetsAndFlipsEditIt)
{
    auto picture = makePicture(48, 32);
    TwoTone style;
    style.createControls();
    juce::Component& page = *style.getControlComponents().front();
    const auto sliders = stress::findAll<SxSliderBase>(page);
    const auto segments = stress::findAll<SxLabelSegmentController>(page);
    const auto pickers = stress::findAll<SxLabelColorPicker>(page);
    juce::Component* flip = findByName(page, "flipWashHorizontalButton");
    ASSERT_GE(sliders.size(), 7u);
    ASSERT_EQ(segments.size(), 2u);
    ASSERT_EQ(pickers.size(), 2u);
    ASSERT_NE(flip, nullptr);

    SxPropertySet preset;
    {
        TwoTone other;
        other.saveProperties(preset, nullptr);
    }

    stress::BackgroundRenders renders(style, *picture, true);
    renders.editWhileRendering(400, [&](int step) {
        auto* slider = sliders[(size_t) step % sliders.size()];
        slider->setValue((step % 97) / 96.0 * slider->getMaximum(), juce::sendNotificationSync);
        auto* row = segments[(size_t) step % segments.size()];
        row->segmentSelected(step % 2, nullptr);
        auto* picker = pickers[(size_t) step % pickers.size()];
        picker->colorChanged(&picker->getPicker(), packed::make(255, (uint8_t) step, (uint8_t) (step * 3), 99));
        switch (step % 4)
        {
            case 0: style.randomize(); break;
            case 1: style.loadProperties(preset, nullptr); break;
            case 2: style.controlChanged(flip); break;
            default: style.resetToDefaults(); break;
        }
    });
    EXPECT_GE(renders.count(), 20);
}
