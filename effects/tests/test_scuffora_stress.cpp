// A render thread renders a grunge layer (gritty, worn pop) over and over while the message
// thread edits it the ways a user does: sliders, colour chips, texture, edge and paper pickers,
// randomize, presets, old text presets, reset. The render writes back the texture names it fell
// back to; every writer takes the settings lock and every render copies under it. Built with
// CORVELLA_TSAN=ON the thread checker reports any access outside the lock.
#include "OndelleTestSupport.h"
#include "StyleStress.h"

#include "effects/scuffora/ScufforaStyles.h"
#include "foundation/SxPropertySet.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxSlider.h"

namespace
{
    using ScufforaStress = OndelleTest;

    // Every image list of the panel: those of the chip rows and of the plain list rows.
    std::vector<GenericImageList*> imageListsOf(juce::Component& page)
    {
        std::vector<GenericImageList*> lists;
        for (auto* row : stress::findAll<SxColorChipImageListSlider>(page))
            lists.push_back(&row->getList());
        for (auto* row : stress::findAll<SxLabelImageListSlider>(page))
            if (row->getList() != nullptr)
                lists.push_back(row->getList());
        return lists;
    }

    template <typename Style>
    void rendersWhileTheControlsPickersAndPresetsEditIt(size_t listCount)
    {
        auto picture = OndelleTest::makePicture(48, 32);
        Style style;
        style.createControls();
        juce::Component& page = *style.getControlComponents().front();
        const auto sliders = stress::findAll<SxSliderBase>(page);
        const auto chipRows = stress::findAll<SxColorChipSliderRow>(page);
        const auto lists = imageListsOf(page);
        ASSERT_GE(sliders.size(), 7u);
        ASSERT_EQ(lists.size(), listCount);

        SxPropertySet preset;
        {
            Style other;
            other.saveProperties(preset, nullptr);
            preset.setStringValue("grungeFileName", "Overlay_999"); // the render falls back and writes back
        }
        juce::StringArray lines;
        for (int i = 0; i < 32; ++i)
            lines.add(i == 2 ? "-0.5" : "0.4");

        stress::BackgroundRenders renders(style, *picture);
        renders.editWhileRendering(300, [&](int step) {
            auto* slider = sliders[(size_t) step % sliders.size()];
            slider->setValue((step % 97) / 96.0 * slider->getMaximum(), juce::sendNotificationSync);
            auto* chips = chipRows[(size_t) step % chipRows.size()];
            chips->colorChanged(&chips->getChip(), packed::make(255, (uint8_t) step, (uint8_t) (step * 3), 99));
            if (auto* twoChips = dynamic_cast<SxTwoColorChipSelectionSlider*>(chips))
                twoChips->colorChanged(&twoChips->getSecondChip(), packed::make(255, 99, (uint8_t) step, 7));
            style.imageListItemSelected(lists[(size_t) step % lists.size()], step % 50);
            switch (step % 5)
            {
                case 0: style.randomize(); break;
                case 1: style.loadProperties(preset, nullptr); break;
                case 2: style.invalidate(lines); break;
                case 3: style.saveProperties(preset, nullptr); break;
                default: style.resetToDefaults(); break;
            }
        });
        EXPECT_GE(renders.count(), 20);
    }
}

TEST_F(ScufforaStress, GrittyAndWornPopRenderWhileTheControlsPickersAndPresetsEditThem)
{
    rendersWhileTheControlsPickersAndPresetsEditIt<GrungeGritty>(4);  // three texture rows, the paper
    rendersWhileTheControlsPickersAndPresetsEditIt<GrungeWornPop>(4); // two worn rows, the edge, the paper
}
