// What choosing a style shows: the effect panel's title, the preset bar's category title and
// style, the style's tool panel under the toolbar (or none), and the layer's hooks around it.
#include "EffectRegistration.h"
#include "GenericAppDocument.h"
#include "LaunchTestSupport.h"
#include "LayerManager.h"
#include "PresetBarArea.h"
#include "TestTintLayer.h"
#include "UnihostComponent.h"

#include "effects/EffectClasses.h"
#include "foundation/SxImageRgbaBytes.h"
#include "widgets/SxComponentTree.h"

#include <gtest/gtest.h>

namespace
{
    // One class name stands for the whole set: if Watercolor is known, all of them are taken to be
    // registered and nothing is added a second time.
    void ensureEffectClasses()
    {
        if (! EffectRegistration::hasLayerClass("Watercolor"))
            registerEffectClasses();
    }

    // A document of a generated picture, as opening a photograph makes it.
    void installPicture(GenericAppComponent& component, int width, int height)
    {
        // Red grows from left to right and green from top to bottom, so each part of the picture
        // differs from the rest. As x stays below width, x × 255 / width stays below 255 and fits
        // the byte: at width 600 the last column gives 254.
        auto* image = new SxImageRgbaBytes(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(packed::make(255, (uint8_t) (x * 255 / width), (uint8_t) (y * 255 / height), 120), x, y);
        // The source has to be in place before the work image is prepared from it. Finishing the
        // preview render comes last, so that the test carries on from a settled state.
        component.sourceImage = image;
        component.prepareWorkImage(false);
        component.finishPreviewRender();
    }

    // A missing panel or label gives a marker text instead of a null pointer, so the comparison in
    // the test fails with a readable message. The cast also yields null when the name belongs to
    // another kind of component.
    juce::String titleOf(GenericAppComponent& component)
    {
        auto* panel = component.findChildWithID("effectControlComponent");
        auto* label = panel != nullptr ? dynamic_cast<juce::Label*>(findDescendantByName(*panel, "effectTitleLabel")) : nullptr;
        return label != nullptr ? label->getText() : "<no title label>";
    }

    // Valid only after buildUi, which makes the component looked up here. The cast to a reference
    // throws if the ID belongs to another type, so a wrong component can't go unnoticed.
    PresetBarArea& presetBar(GenericAppComponent& component)
    {
        return dynamic_cast<PresetBarArea&>(*component.findChildWithID("presetControlComponent"));
    }

    // Returns -1 for a class the category lacks. Callers check for that before they turn the index
    // into size_t, where -1 would become a huge number.
    int indexOfClass(const EffectCategory& category, const juce::String& className)
    {
        for (size_t i = 0; i < category.effects.size(); ++i)
            if (category.effects[i]->getClassName() == className)
                return (int) i;
        return -1;
    }

    // Styles with and without a tool panel, counting the hooks the activation calls.
    class HookedTint : public TestTintLayer
    {
    public:
        explicit HookedTint(int toolPanelWidth) : panelWidth(toolPanelWidth) {}
        // A copy keeps the panel width but starts with an empty hook list. The hooks a test reads
        // from the prototype were therefore called on the prototype itself and not on a copy.
        Layer* createInstance() const override { return new HookedTint(panelWidth); }
        juce::String getDisplayName() const override { return panelWidth > 0 ? "With Tools" : "Without Tools"; }
        void spareHookA() override { hooks.add("A"); }
        void spareHookB() override { hooks.add("B"); }
        juce::Component* createToolPanel() override
        {
            // Recorded before the width check, so a style without a panel still shows that it was
            // asked for one. Both kinds of style then give the same sequence of hooks.
            hooks.add("toolPanel");
            if (panelWidth <= 0)
                return nullptr;
            auto* panel = new juce::Component("toolPanelOf" + getDisplayName());
            panel->setSize(panelWidth, 29);
            return panel;
        }

        const int panelWidth;
        juce::StringArray hooks;
    };

    struct ToolPanelComponent : GenericAppComponent
    {
        void registerEffects(LayerManager*) override
        {
            // addEffect names no category, so the category has to be added first. The order below
            // fixes the indices used by the tests: 0 is the style with a panel 120 wide, 1 the one
            // without.
            addCategory("Tools", {});
            addEffect(new HookedTint(120));
            addEffect(new HookedTint(0));
        }
        HookedTint& style(int index) { return dynamic_cast<HookedTint&>(*getCategories()[0].effects[(size_t) index]); }
    };
}

TEST(EffectActivation, TheTitleAndThePresetBarFollowTheChosenStyle)
{
    ensureEffectClasses();
    auto component = std::make_unique<UnihostComponent>();
    component->startUp();
    component->buildUi();
    component->setSize(1400, 900);
    // Set directly so that the test starts from the first category whatever category was stored by
    // an earlier run.
    component->currentCategoryIndex = 0;
    installPicture(*component, 600, 400);

    const auto& ondelle = component->getCategories().front();
    ASSERT_EQ(ondelle.title, juce::String("Ondelle"));
    // The styles are looked up by class name, so the test does not depend on their position in the
    // category.
    const int watercolor = indexOfClass(ondelle, "Watercolor"), twoTone = indexOfClass(ondelle, "TwoTone");
    ASSERT_GE(watercolor, 0);
    ASSERT_GE(twoTone, 0);

    component->effectSelected(watercolor);
    component->finishPreviewRender();
    const juce::String watercolorName = ondelle.effects[(size_t) watercolor]->getDisplayName();
    EXPECT_EQ(titleOf(*component), watercolorName);
    EXPECT_EQ(presetBar(*component).getStyleName(), watercolorName);
    component->showEffectPanel();
    // Gives the panel time to appear before the screenshot is taken. The text checks above don't
    // need the wait.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(400);
    launchtest::keepScreenshot(*component, "activation_title_watercolor");

    component->effectSelected(twoTone);
    component->finishPreviewRender();
    EXPECT_EQ(titleOf(*component), juce::String("Two Tone"));
    EXPECT_EQ(presetBar(*component).getStyleName(), juce::String("Two Tone"));
    launchtest::keepScreenshot(*component, "activation_title_two_tone");

    // Another category: the preset bar takes its title, the panel its first style's name.
    component->categorySelected(1, 0, false);
    component->finishPreviewRender();
    EXPECT_EQ(presetBar(*component).getPanelTitle(), component->getCategories()[1].title);
    EXPECT_EQ(titleOf(*component), component->getCategories()[1].effects[0]->getDisplayName());

    // The Ondelle styles have no tool panel: back there, the tool bar is out of sight.
    component->categorySelected(0, 0, false);
    component->finishPreviewRender();
    // Both the bar and the component that holds the panel must be hidden. Checking one alone would
    // miss an empty strip left on the screen.
    EXPECT_FALSE(component->findChildWithID("subToolBarComp")->isVisible());
    EXPECT_FALSE(component->findChildWithID("subToolInsideControlComponent")->isVisible());
}

TEST(EffectActivation, TheToolPanelIsPlacedUnderTheToolbarOrTheBarGoes)
{
    auto component = std::make_unique<ToolPanelComponent>();
    component->startUp();
    component->buildUi();
    component->setSize(1200, 800);
    installPicture(*component, 300, 200);
    auto* bar = component->findChildWithID("subToolBarComp");
    auto* inside = component->findChildWithID("subToolInsideControlComponent");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(inside, nullptr);

    struct Case { int style; bool hasPanel; };
    // The order covers both changes: from no panel to a panel, and back again. Neighbouring cases
    // name different styles, so each choice is a real change of style.
    for (const Case c : { Case { 1, false }, Case { 0, true }, Case { 1, false } })
    {
        SCOPED_TRACE(c.style);
        auto& style = component->style(c.style);
        // Style 1 is chosen twice, and without the clearing its second pass would also list the
        // hooks of the first.
        style.hooks.clear();
        component->effectSelected(c.style);
        component->finishPreviewRender();
        // The order is part of the contract: hook A runs before the panel is asked for and hook B
        // after it, with or without a panel.
        EXPECT_EQ(style.hooks.joinIntoString(","), "A,toolPanel,B");

        EXPECT_EQ(bar->isVisible(), c.hasPanel);
        EXPECT_EQ(inside->isVisible(), c.hasPanel);
        // One panel at a time: the previous style's goes when another is shown.
        ASSERT_EQ(inside->getNumChildComponents(), c.hasPanel ? 1 : 0);
        if (c.hasPanel)
        {
            EXPECT_EQ(bar->getY(), 33);
            auto* panel = inside->getChildComponent(0);
            EXPECT_EQ(panel->getWidth(), 120);
            // Half of the panel's 120 pixels is 60, so this places the middle of the panel at the
            // middle of its holder.
            EXPECT_EQ(panel->getX(), inside->getWidth() / 2 - 60);
        }
        else
        {
            // A hidden bar is also moved back up by 30 pixels, from 33 to 3, so its position is
            // checked as well as its visibility.
            EXPECT_EQ(bar->getY(), 3);
        }
    }
}
