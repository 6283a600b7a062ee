// A render thread renders a gritty grunge layer over and over while the message thread edits it
// the ways a user does: sliders, colour chips, texture, edge and paper pickers, randomize,
// presets, old text presets, reset. The render writes back the texture names it fell back to;
// every writer takes the settings lock and every render copies under it. Built with
// CORVELLA_TSAN=ON the thread checker reports any access outside the lock.
#include "OndelleTestSupport.h"

#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxPropertySet.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxSlider.h"

#include <atomic>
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

    using ScufforaStress = OndelleTest;
}

TEST_F(ScufforaStress, GrittyRendersWhileTheControlsPickersAndPresetsEditIt)
{
    auto picture = makePicture(48, 32);
    GrungeGritty style;
    style.createControls();
    juce::Component& page = *style.getControlComponents().front();
    const auto sliders = findAll<SxSliderBase>(page);
    const auto chipRows = findAll<SxColorChipSliderRow>(page);
    const auto textureRows = findAll<SxColorChipImageListSlider>(page);
    auto* paperRow = dynamic_cast<SxLabelImageListSlider*>(findByName(page, "paperStrengthImageSlider"));
    ASSERT_GE(sliders.size(), 8u);
    ASSERT_EQ(textureRows.size(), 3u);
    ASSERT_NE(paperRow, nullptr);

    SxPropertySet preset;
    {
        GrungeGritty other;
        other.saveProperties(preset, nullptr);
        preset.setStringValue("grungeFileName", "Overlay_999"); // the render falls back and writes back
    }
    juce::StringArray lines;
    for (int i = 0; i < 28; ++i)
        lines.add(i == 2 ? "-0.5" : "0.4");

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

    for (int step = 0; step < 300 || renders.load() < 20; ++step)
    {
        auto* slider = sliders[(size_t) step % sliders.size()];
        slider->setValue((step % 97) / 96.0 * slider->getMaximum(), juce::sendNotificationSync);
        auto* chips = chipRows[(size_t) step % chipRows.size()];
        chips->colorChanged(&chips->getChip(), packed::make(255, (uint8_t) step, (uint8_t) (step * 3), 99));
        auto* textures = textureRows[(size_t) step % textureRows.size()];
        style.imageListItemSelected(&textures->getList(), step % 50);
        style.imageListItemSelected(paperRow->getList(), step % 31);
        switch (step % 5)
        {
            case 0: style.randomize(); break;
            case 1: style.loadProperties(preset, nullptr); break;
            case 2: style.invalidate(lines); break;
            case 3: style.saveProperties(preset, nullptr); break;
            default: style.resetToDefaults(); break;
        }
        if (step > 100000)
            break;
    }
    running = false;
    renderThread.join();
    EXPECT_GE(renders.load(), 20);
}
