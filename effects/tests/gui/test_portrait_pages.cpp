// The portrait styles' "Adjust" pages and their detail tool bar in a window: the rows by name,
// every change one undo step and one render, and the bright style's "Randomize Colors" taking
// six colours of the photograph. Screenshots of both pages and of the bar go to the artefacts.
#include "effects/portrait/PortraitStyles.h"
#include "effects/tests/OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "foundation/SxImageRgbaBytes.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxImageButtons.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Hands out the same picture as working image and as full size image. It does not own it, so
    // the photo must outlive the callback's use.
    struct DocumentCallback : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return photo; }
        SxImageRgbaBytes* getFullSizeImage() override { return photo; }
        void saveUndoState() override { ++undoStates; }
        SxImageRgbaBytes* photo = nullptr;
        int undoStates = 0;
    };

    template <typename Style>
    struct Counting : Style
    {
        // Replaces the render request with a counter, so no rendering starts from here and the
        // tests can count requests exactly.
        void requestRender(const SxRectF*) override { ++renders; }
        int renders = 0;
    };

    // A free function, so that the page template and the tests outside the fixture class can use
    // the fixture's search by name.
    juce::Component* findByName(juce::Component& root, const juce::String& name)
    {
        return OndelleTest::findByName(root, name);
    }

    template <typename Wanted>
    Wanted* firstIn(juce::Component& root)
    {
        // The root itself is tested first, then each child's whole subtree in turn. The first
        // match in that order wins, and null means there is none.
        if (auto* found = dynamic_cast<Wanted*>(&root))
            return found;
        for (auto* child : root.getChildren())
            if (auto* found = firstIn<Wanted>(*child))
                return found;
        return nullptr;
    }

    // Four flat quarters of clearly different colours.
    SxHeldImage<SxImageRgbaBytes> quarteredPhoto()
    {
        SxHeldImage<SxImageRgbaBytes> photo(new SxImageRgbaBytes(120, 90));
        const PackedColor quarters[] = { packed::make(255, 200, 30, 30), packed::make(255, 30, 160, 40),
                                         packed::make(255, 40, 50, 200), packed::make(255, 230, 220, 60) };
        // Integer division turns the position into a quarter: the pixel at x 70, y 50 gives (50 /
        // 45) * 2 + 70 / 60 = 3, the last colour in the table.
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                photo->setPixel(quarters[(y / 45) * 2 + x / 60], x, y);
        return photo;
    }

    void writeSnapshot(juce::Component& component, const juce::String& name)
    {
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(name + ".png");
        // A JUCE file stream continues at the end of an existing file, so an old picture has to be
        // deleted or the new one would be appended to it.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f),
                                                  out);
    }

    struct PortraitPages : OndelleTest
    {
        void SetUp() override
        {
            // The ellipses are shared and outlive a single style, so they are set back to an empty
            // default before each test. The tool bar test relies on this when it expects exactly
            // one.
            OilRealism::sharedEllipses().edit([](spotlights::SpotlightSet& set) { set = spotlights::SpotlightSet(); });
        }
    };

    // Shows the page in a window, checks its rows and that a slider and the segment are one
    // undo step and one render each; more(page) runs with the window up.
    template <typename Style, typename More>
    void exercisePage(const char* shotName, int rows, More&& more)
    {
        // The photo and the callback are declared before the style that points to them, so they
        // are destroyed after it.
        auto photo = quarteredPhoto();
        DocumentCallback callback;
        callback.photo = photo.get();
        Counting<Style> style;
        style.setLayerCallback(&callback);
        style.setSourceImage(photo.get(), false);
        style.createControls();
        // front() on an empty list is undefined, so the test stops here if there are no controls.
        ASSERT_FALSE(style.getControlComponents().empty());
        auto* page = style.getControlComponents().front();
        EXPECT_EQ(page->getName(), "Adjust");
        int found = 0;
        // The list names the ten rows of the fuller page. Only the number found is compared: 8 for
        // the plain page and 10 for the colourful one.
        for (const char* row : { "brushSizeSlider", "canvasSlider", "canvasStyleSegment", "contrastSlider",
                                 "saturationSlider", "strokeLenghtSlider", "smoothingSlider", "bristleDepthSlider",
                                 "randomButton", "colorPickersComponent" })
            found += findByName(*page, row) != nullptr ? 1 : 0;
        EXPECT_EQ(found, rows);

        juce::Component window;
        window.setSize(page->getWidth(), std::min(page->getHeight(), 900));
        window.addAndMakeVisible(page);
        window.addToDesktop(0);
        window.setVisible(true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

        // Taken after the page is on screen, so requests made while building and showing it do not
        // count.
        int undos = callback.undoStates, renders = style.renders;
        // Each call checks for one step since the previous call and then moves the baseline on.
        // Call it once after every change; two changes before one call would fail.
        const auto expectOneStep = [&](const char* what) {
            EXPECT_EQ(callback.undoStates, undos + 1) << what;
            EXPECT_EQ(style.renders, renders + 1) << what;
            undos = callback.undoStates;
            renders = style.renders;
        };
        auto* brush = firstIn<juce::Slider>(*findByName(*page, "brushSizeSlider"));
        ASSERT_NE(brush, nullptr);
        // Notifies synchronously, so the setting and both counters are up to date on the next
        // line.
        brush->setValue(0.8, juce::sendNotificationSync);
        EXPECT_NEAR(style.settings.mBrushSize, 0.8f, 0.011f);
        expectOneStep("slider");
        auto* segments = dynamic_cast<SxLabelSegmentController*>(findByName(*page, "canvasStyleSegment"));
        ASSERT_NE(segments, nullptr);
        // Flips between 0 and 1, so the segment always gets a value that differs from the current
        // one. This holds for two canvas styles only.
        const int other = 1 - style.settings.canvasStyle;
        segments->segmentSelected(other, nullptr);
        EXPECT_EQ(style.settings.canvasStyle, other);
        expectOneStep("segment");

        // Runs before the snapshot, so the picture shows the page with the extra changes applied.
        more(style, *page, expectOneStep);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
        writeSnapshot(window, shotName);

        // The page leaves the window before the style is deactivated, and the callback is cleared
        // last.
        window.removeChildComponent(page);
        window.removeFromDesktop();
        style.deactivate();
        style.setLayerCallback(nullptr);
    }
}

TEST_F(PortraitPages, ThePlainPageHoldsEightRows)
{
    // Nothing beyond the common checks, so the extra step is empty.
    exercisePage<OilRealism>("portrait_page_Visagio", 8, [](auto&, juce::Component&, auto&) {});
}

TEST_F(PortraitPages, RandomizeColorsTakesColoursOfThePhotograph)
{
    // The parameters are auto because the style arrives wrapped in Counting and the step check is
    // a lambda whose type has no name.
    exercisePage<ColorfulPortrait>("portrait_page_BrightColorful", 10, [](auto& style, juce::Component& page,
                                                                          auto& expectOneStep) {
        auto* pickers = dynamic_cast<SxLabelSixColorPickers*>(findByName(page, "colorPickersComponent"));
        ASSERT_NE(pickers, nullptr);
        // The photo has four flat quarters, so the list ends up shorter than the six pickers.
        ASSERT_EQ(style.settings.colorList.size(), 4u) << "the photograph holds four colours";
        // Pickers count from zero: 3 is the fourth and last with a colour, 4 the first without
        // one.
        EXPECT_TRUE(pickers->getPicker(3).isEnabled());
        EXPECT_FALSE(pickers->getPicker(4).isEnabled()) << "no fifth colour to edit";

        // Emptied first, so the four colours found after the click must come from the button and
        // not from setting up the page.
        style.settings.colorList.clear();
        auto* random = dynamic_cast<juce::Button*>(findByName(page, "randomButton"));
        ASSERT_NE(random, nullptr);
        random->triggerClick();
        // The click arrives as a posted message, so the loop must run before the list is read.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        ASSERT_EQ(style.settings.colorList.size(), 4u);
        // Each quarter passes through at least one channel, for example 200 red, 160 green or 200
        // blue. A dull mix such as 100, 100, 100 would pass none and fail.
        for (const PackedColor c : style.settings.colorList)
            EXPECT_TRUE(packed::red(c) >= 150 || packed::green(c) >= 120 || packed::blue(c) >= 150)
                << "a bright colour of the photograph";
        EXPECT_EQ(style.pickerColours[0], style.settings.colorList[0]) << "the pickers show the new colours";
        expectOneStep("Randomize Colors");

        // A picker writes its colour into the list.
        pickers->colorChanged(&pickers->getPicker(1), packed::make(255, 1, 2, 3));
        EXPECT_EQ(style.settings.colorList[1], packed::make(255, 1, 2, 3));
        expectOneStep("picker");
    });
}

TEST_F(PortraitPages, TheDetailToolBar)
{
    auto photo = quarteredPhoto();
    DocumentCallback callback;
    callback.photo = photo.get();
    Counting<OilRealism> style;
    style.setLayerCallback(&callback);
    style.setSourceImage(photo.get(), false);
    // The bar is owned here and declared after the style, so it is destroyed before the style that
    // made it.
    std::unique_ptr<juce::Component> bar(style.createToolPanel());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getBounds(), juce::Rectangle<int>(0, 0, 620, 28));
    struct Item { const char* name; juce::Rectangle<int> bounds; };
    // Bounds are x, y, width and height within the bar. The slider starts at 320 while the button
    // before it ends at 325, and it reaches from -2 to 48 in a bar only 28 high.
    for (const Item& item : { Item { "ellipseTool", { 53, 1, 50, 27 } }, Item { "addEllipseTool", { 160, 1, 50, 27 } },
                              Item { "removeEllipseTool", { 275, 1, 50, 27 } },
                              Item { "detailEllipseSlider", { 320, -2, 190, 50 } },
                              Item { "fillButton1", { 520, 5, 75, 20 } } })
    {
        auto* component = findByName(*bar, item.name);
        ASSERT_NE(component, nullptr) << item.name;
        EXPECT_EQ(component->getBounds(), item.bounds) << item.name;
    }
    auto* add = dynamic_cast<juce::Button*>(findByName(*bar, "addEllipseTool"));
    add->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses.size(), 1u);
    // Counts from the style's creation, so setting the source image and building the bar must not
    // have requested a render either.
    EXPECT_EQ(style.renders, 1) << "an added ellipse renders";

    juce::Component window;
    window.setSize(620, 28);
    window.addAndMakeVisible(bar.get());
    window.addToDesktop(0);
    window.setVisible(true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(150);
    writeSnapshot(window, "portrait_detail_tool_bar");
    // Detached before the window and the bar are destroyed at the end of the test; bar keeps
    // ownership throughout.
    window.removeChildComponent(bar.get());
    window.removeFromDesktop();
    style.deactivate();
    style.setLayerCallback(nullptr);
}
