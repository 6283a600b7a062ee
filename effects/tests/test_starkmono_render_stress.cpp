// A render thread renders a black-and-white style over and over while the message thread edits
// it the ways a user does: sliders (the weights rebalance), the tone chip, spotlights added,
// removed and reset, presets, randomize. Settings are copied under the style's lock and the
// spotlights through snapshots; built with CORVELLA_TSAN=ON the thread checker proves it.
#include "OndelleTestSupport.h"

#include "effects/starkmono/StarkmonoStyles.h"
#include "foundation/SxPropertySet.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxSlider.h"

#include <atomic>
#include <memory>
#include <thread>

namespace
{
    template <typename Type>
    std::vector<Type*> findAll(juce::Component& root)
    {
        std::vector<Type*> found;
        if (auto* match = dynamic_cast<Type*>(&root))
            found.push_back(match);
        for (auto* child : root.getChildren())
            for (auto* inner : findAll<Type>(*child))
                found.push_back(inner);
        return found;
    }
}

using StarkmonoStress = OndelleTest;

TEST_F(StarkmonoStress, InfraredRendersWhileTheControlsSpotlightsAndPresetsEditIt)
{
    auto picture = makePicture(48, 32);
    StarkmonoInfrared style;
    style.setSourceImage(picture.get(), false);
    style.createControls();
    std::unique_ptr<juce::Component> toolPanel(style.createToolPanel());
    juce::Component& page = *style.getControlComponents().front();
    const auto sliders = findAll<SxSliderBase>(page);
    const auto chips = findAll<SxColorChipSelectionSlider>(page);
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

    std::atomic<bool> running { true };
    std::atomic<int> renders { 0 };
    std::thread renderThread([&] {
        SxHeldImage<SxImageRgbaBytes> input(picture->clone());
        RenderRequest request = requestFor(*input);
        while (running.load())
        {
            style.setNeedsRender(true);
            EXPECT_NE(style.getResult(request), nullptr);
            ++renders;
        }
    });

    for (int step = 0; step < 400 || renders.load() < 20; ++step)
    {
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
        if (step > 100000)
            break;
    }
    running = false;
    renderThread.join();
    EXPECT_GE(renders.load(), 20);
    style.deactivate();
}
