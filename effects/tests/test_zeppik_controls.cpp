// The vector cartoon styles' "Adjust" tabs and tool bar: the rows each style offers, what a row
// change asks of the layer, and a picture of every tab and of the tool bar for review.
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "effects/zeppik/ZeppikStyles.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxSlider.h"

#include <memory>

namespace
{
    void saveArtefact(juce::Component& component, const juce::String& name)
    {
        // A component without an area can't be drawn into an image, so no picture is written for
        // it.
        if (component.getWidth() <= 0 || component.getHeight() <= 0)
            return;
        juce::Image picture(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        {
            juce::Graphics g(picture);
            g.fillAll(juce::Colour(40, 40, 44)); // the panel's dark background, so light rows show
            // This paints the component with its children straight into the image, so it needs no
            // window on screen.
            component.paintEntireComponent(g, false);
        }
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("zeppik");
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        // FileOutputStream writes on at the end of an existing file, so an old picture is deleted
        // first; otherwise the new one would land behind it.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(picture, out);
    }

    int segmentCount(juce::Component& tab, const char* rowName)
    {
        auto* row = dynamic_cast<SxLabelSegmentController*>(OndelleTest::findByName(tab, rowName));
        // A missing row, or one of another type, gives -1, which can't be mistaken for a row that
        // has no segments.
        if (row == nullptr)
            return -1;
        // The names come as one comma separated string, so "a,b,c" counts as 3.
        return juce::StringArray::fromTokens(row->getSegmentNames(), ",", {}).size();
    }

    using ZeppikControls = OndelleTest;
}

TEST_F(ZeppikControls, EveryStyleOffersItsRowsOnOneAdjustTab)
{
    struct Case
    {
        const char* className;
        std::vector<const char*> present, absent;
        int outlineModes;
    };
    const std::vector<const char*> base = { "colorSmoothingSlider", "outlineStyleSegmentControl", "outlineColorSlider",
                                            "outlineWidthSlider", "outlineDetailSlider" };
    // GreyStepped is the exception: it trades the saturation slider for a colour picker and offers
    // two outline modes where the others have three.
    const Case cases[] = {
        { "Vectorize", { "saturationSlider" }, { "monoColorPicker", "randomButton" }, 3 },
        { "Cartoon", { "saturationSlider" }, { "monoColorPicker" }, 3 },
        { "GreyStepped", { "monoColorPicker" }, { "saturationSlider" }, 2 },
        { "RezOruz", { "saturationSlider", "randomButton", "colorPickersComponent", "brightnessSlider" }, {}, 3 },
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(c.className));
        // The controls are created before the pages are asked for, and the size is asserted before
        // front() is used, which is undefined on an empty list.
        style->createControls();
        const auto pages = style->getControlComponents();
        ASSERT_EQ(pages.size(), 1u) << c.className;
        juce::Component& tab = *pages.front();
        EXPECT_EQ(tab.getName(), juce::String("Adjust")) << c.className;
        for (const char* name : base)
            EXPECT_NE(findByName(tab, name), nullptr) << c.className << " " << name;
        for (const char* name : c.present)
            EXPECT_NE(findByName(tab, name), nullptr) << c.className << " " << name;
        for (const char* name : c.absent)
            EXPECT_EQ(findByName(tab, name), nullptr) << c.className << " " << name;
        EXPECT_EQ(segmentCount(tab, "outlineModeSegmentControl"), c.outlineModes) << c.className;
        // The picture is taken before deactivate, while the tab still has its controls.
        saveArtefact(tab, juce::String(c.className) + "_tab.png");
        style->deactivate();
    }
}

TEST_F(ZeppikControls, AnOutlineSliderAsksForAnUndoStepAndARender)
{
    Vectorize style;
    style.createControls();
    auto* row = dynamic_cast<SxSlider*>(findByName(*style.getControlComponents().front(), "outlineWidthSlider"));
    ASSERT_NE(row, nullptr);
    // The flag is cleared after the controls are built, so a render request found later can only
    // come from the slider.
    style.setNeedsRender(false);
    // Randomised settings may already sit where the slider goes, which would change nothing.
    row->getSlider().setValue(0.0, juce::dontSendNotification);
    row->getSlider().setValue(0.7, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(style.settings.outlineWidth, 0.7f);
    EXPECT_TRUE(style.needsRender());
    style.deactivate();
}

TEST_F(ZeppikControls, TheToolBarHoldsTwoToolsTheRestoreButtonAndTwoSliders)
{
    Vectorize style;
    std::unique_ptr<juce::Component> bar(style.createToolPanel());
    ASSERT_NE(bar, nullptr);
    for (const char* name : { "brushOnTool", "brushOffTool", "brushRestoreButton", "brushSize", "testStrengthSlider",
                              "brushOpacityLabel", "brushOpacitySlider" })
        EXPECT_NE(findByName(*bar, name), nullptr) << name;
    EXPECT_EQ(findByName(*bar, "brushOffTool")->getX(), 48);
    // The rectangle is x, y, width and height, so the slider ends at x = 419.
    EXPECT_EQ(findByName(*bar, "testStrengthSlider")->getBounds(), juce::Rectangle<int>(219, 5, 200, 21));
    saveArtefact(*bar, "ToolBar.png");
    style.deactivate();
    // The test owns the bar, so it can still be examined after deactivate. Of the seven controls
    // named above, the two tools are gone and five remain.
    EXPECT_EQ(bar->getNumChildComponents(), 5) << "the tools left with the layer's tool list";
}
