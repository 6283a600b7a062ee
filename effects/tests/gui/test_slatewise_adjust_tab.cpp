// The chalk board's "Adjust" tab in a window: its rows are there, bound to the settings, and a
// slider change is an undo step and a render. The screenshot goes to the test artefacts.
#include "GuiTestSupport.h"
#include "effects/slatewise/SlatewiseEffect.h"

#include "app/LayerCallback.h"
#include "foundation/SxResourcePack.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxControlTabs.h"

#include <gtest/gtest.h>

namespace
{
    // Places the effect's first control tab in a desktop window, moves one slider and checks that
    // the change reaches the settings, the undo callback and the render request. RecordingCallback
    // and CountingEffect only count those two calls, so no real undo or render takes place. The
    // callback is attached before the controls are created and detached after the effect is
    // deactivated.
    struct RecordingCallback : LayerCallback
    {
        void saveUndoState() override { ++undoStates; }
        int undoStates = 0;
    };

    struct CountingEffect : SlatewiseEffect
    {
        void requestRender(const SxRectF*) override { ++renders; }
        int renders = 0;
    };

    using guitest::findByName;

    // Searches depth first, starting with the component itself, and gives null when there is no
    // slider below it.
    juce::Slider* firstSliderIn(juce::Component& root)
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(&root))
            return slider;
        for (auto* child : root.getChildren())
            if (auto* found = firstSliderIn(*child))
                return found;
        return nullptr;
    }
}

TEST(SlatewiseAdjustTab, HoldsItsRowsAndASliderChangeIsAnUndoStepAndARender)
{
    installEmbeddedResources();
    setResourcePackStreamSource([] {
        return std::unique_ptr<juce::InputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH).createInputStream());
    });
    // Declared before the effect, so it is destroyed after it and outlives the pointer the effect
    // is given.
    RecordingCallback callback;
    CountingEffect effect;
    effect.setLayerCallback(&callback);
    effect.createControls();
    ASSERT_FALSE(effect.getControlComponents().empty());
    auto* tab = effect.getControlComponents().front();
    EXPECT_EQ(tab->getName(), "Adjust");
    for (const char* row : { "borderWidthAndBorderColorSlider", "borderInsetAndRadiusSliders", "slatewiseColorSlider",
                             "smudgeStrengthAndImagePicker" })
        EXPECT_NE(findByName(*tab, row), nullptr) << row;

    juce::Component window;
    // Caps the height at 700: a tab 900 high gets a window of 700, and a shorter one keeps its own
    // height.
    window.setSize(tab->getWidth(), std::min(tab->getHeight(), 700));
    window.addAndMakeVisible(tab);
    window.addToDesktop(0);
    window.setVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

    auto* border = findByName(*tab, "borderWidthAndBorderColorSlider");
    ASSERT_NE(border, nullptr);
    auto* slider = firstSliderIn(*border);
    ASSERT_NE(slider, nullptr);
    // Randomised settings may already sit where the slider goes, which would change nothing.
    slider->setValue(0.0, juce::dontSendNotification);
    // The synchronous notification runs the listeners before setValue returns, so the counts can
    // be checked at once.
    slider->setValue(0.6, juce::sendNotificationSync);
    EXPECT_NEAR(effect.settings.borderColorStrength, 0.6f, 0.011f);
    EXPECT_GE(callback.undoStates, 1);
    EXPECT_GE(effect.renders, 1);

    const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
    folder.createDirectory();
    const auto file = folder.getChildFile("slatewise_adjust_tab.png");
    // juce::FileOutputStream writes at the end of an existing file, so an old picture has to go
    // first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat().writeImageToStream(window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f), out);

    // The window does not own the tab, so it is taken out before the effect is deactivated.
    window.removeChildComponent(tab);
    window.removeFromDesktop();
    effect.deactivate();
    effect.setLayerCallback(nullptr);
    setResourcePackStreamSource({});
}
