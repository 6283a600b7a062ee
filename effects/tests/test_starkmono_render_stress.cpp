// A render thread renders a black-and-white style over and over while the message thread edits
// it the ways a user does: sliders (the weights rebalance), the tone chip, spotlights added,
// removed and reset, presets, randomize. Settings are copied under the style's lock and the
// spotlights through snapshots; built with CORVELLA_TSAN=ON the thread checker proves it.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/starkmono/StarkmonoStyles.h"
#include "foundation/SxPropertySet.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxSlider.h"

#include <memory>

using StarkmonoStress = OndelleTest;

TEST_F(StarkmonoStress, InfraredRendersWhileTheControlsSpotlightsAndPresetsEditIt)
{
    auto picture = makePicture(48, 32);
    StarkmonoInfrared style;
    style.setSourceImage(picture.get(), false);
    style.createControls();
    std::unique_ptr<juce::Component> toolPanel(style.createToolPanel());
    juce::Component& page = *style.getControlComponents().front();
    const auto sliders = stress::findAll<SxSliderBase>(page);
    const auto chips = stress::findAll<SxColorChipSelectionSlider>(page);
    juce::Component* add = findByName(*toolPanel, "addEllipseTool");
    juce::Component* remove = findByName(*toolPanel, "removeEllipseTool");
    ASSERT_GE(sliders.size(), 9u);
    ASSERT_EQ(chips.size(), 1u);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);

    SxPropertySet preset;
    {
        BlackWhite other;
        other.setSourceImage(picture.get(), false);
        other.saveProperties(preset, nullptr);
    }

    stress::BackgroundRenders renders(style, *picture);
    renders.editWhileRendering(400, [&](int step) {
        auto* slider = sliders[(size_t) step % sliders.size()];
        slider->setValue(slider->getMinimum() + (step % 97) / 96.0 * (slider->getMaximum() - slider->getMinimum()),
                         juce::sendNotificationSync);
        chips[0]->colorChanged(&chips[0]->getChip(), packed::make(255, (uint8_t) step, (uint8_t) (step * 3), 99));
        switch (step % 5)
        {
            case 0: style.controlChanged(add); break;
            case 1: style.controlChanged(remove); break;
            case 2: style.loadProperties(preset, nullptr); break;
            case 3: style.randomize(); break;
            default: style.resetFamilySettings(); break;
        }
    });
    EXPECT_GE(renders.count(), 20);
    style.deactivate();
}
