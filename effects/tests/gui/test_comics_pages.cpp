// The comic styles' pages and tool strip in a window: each style's rows, the angle row that
// follows the dot style at once, the random palette, and the pop-up lists that add stickers.
// Screenshots of the five pages and of the strip with a list open go to the test artefacts.
#include "GuiTestSupport.h"
#include "effects/comics/ComicsStyles.h"

#include "app/GenericAppComponent.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelSegmentController.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"

#include <gtest/gtest.h>

namespace
{
    using guitest::findByName;
    using guitest::pump;
    using guitest::saveArtefact;

    // The main component as the styles reach it, counting undo steps.
    struct CountingMain : GenericAppComponent
    {
        // Only counts the call and keeps no snapshot, so a test reads the number before an action
        // and expects exactly one more afterwards.
        void saveUndoState() override { ++undoStates; }
        int undoStates = 0;
    };

    using guitest::Counting;

    // Members are destroyed in reverse order: window first, then work, then main. TearDown depends
    // on this when it clears the image pointer.
    class ComicPages : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            guitest::useBuildResources();
            work.reset(new SxImageRgbaBytes(600, 400));
            // One flat colour is enough, because these tests check rows, settings and counters and
            // never compare rendered pixels.
            work->fill(packed::make(255, 90, 120, 150));
            // main gets a plain pointer; work stays the owner of the image.
            main.workImage = work.get();
        }

        void TearDown() override
        {
            // Takes the window down again even though hidePage does so, because a failing ASSERT
            // returns from the test before hidePage is reached.
            window.removeFromDesktop();
            window.removeAllChildren();
            // work is destroyed before main, so without this line main would point at a freed
            // image for a moment.
            main.workImage = nullptr;
            setResourcePackStreamSource({});
        }

        // The style's page shown in the window; the caller takes it off again.
        juce::Component& showPage(Layer& style)
        {
            // The callback is set before the controls are created, and hidePage clears it after
            // deactivate, so the style can reach main during both.
            style.setLayerCallback(&main);
            style.createControls();
            auto* page = style.getControlComponents().front();
            // The window takes the page's height up to a limit of 1000: a page 700 high gets a
            // window of 700, one 1400 high a window of 1000.
            window.setSize(page->getWidth(), std::min(page->getHeight(), 1000));
            window.addAndMakeVisible(page);
            window.addToDesktop(0);
            window.setVisible(true);
            pump(150);
            return *page;
        }

        void hidePage(Layer& style)
        {
            // removeAllChildren detaches the page without deleting it. It leaves the window before
            // the style is deactivated.
            window.removeAllChildren();
            window.removeFromDesktop();
            style.deactivate();
            style.setLayerCallback(nullptr);
        }

        CountingMain main;
        SxHeldImage<SxImageRgbaBytes> work;
        guitest::DarkWindow window;
    };

    struct PageCase
    {
        // The name picks the style to construct and also goes into the screenshot's file name.
        const char* name;
        // Each flag states whether its rows must be present or absent, and both are checked.
        // Halftone has three false flags, so finding any of the six optional rows on its page is a
        // failure.
        bool colorsRow, noirRows, paletteRows;
    };
}

TEST_F(ComicPages, EachStyleHoldsItsOwnRows)
{
    const PageCase cases[] = {
        { "Comic", true, false, false }, { "Halftone", false, false, false }, { "NoirComics", false, true, false },
        { "PopComics", true, false, true }, { "PulpComics", true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const juce::String name = c.name;
        // The casts give the branches of the conditional one common type. A name without a branch
        // of its own ends up as PulpComics, so a new case in the table needs a new branch here
        // too.
        std::unique_ptr<Layer> style(name == "Comic" ? (Layer*) new Comic() : name == "Halftone" ? (Layer*) new Halftone()
                                     : name == "NoirComics" ? (Layer*) new NoirComics()
                                     : name == "PopComics" ? (Layer*) new PopComics() : (Layer*) new PulpComics());
        ASSERT_NE(style, nullptr);
        auto& page = showPage(*style);
        EXPECT_EQ(page.getName(), "Adjust");
        for (const char* row : { "dotStyleSegment", "dotSizeSegment", "angleHolder", "contrastSlider",
                                 "outlineSizeAndBlackThreasholdSliders", "borderWidthAndBorderColorSlider",
                                 "borderInsetAndRadiusSliders", "textureTintImageListSlider" })
            EXPECT_NE(findByName(page, row), nullptr) << row;
        EXPECT_EQ(findByName(page, "numColorsSlider") != nullptr, c.colorsRow);
        for (const char* row : { "colorHueSlider", "colorVarianceSlider", "contrastAndSepiaStrengthSliders" })
            EXPECT_EQ(findByName(page, row) != nullptr, c.noirRows) << row;
        for (const char* row : { "randomButton", "colorPickersComponent" })
            EXPECT_EQ(findByName(page, row) != nullptr, c.paletteRows) << row;

        auto* inset = dynamic_cast<SxLabelTwoSliders*>(findByName(page, "borderInsetAndRadiusSliders"));
        ASSERT_NE(inset, nullptr);
        EXPECT_TRUE(inset->getSlider().getTooltip().isEmpty()) << "Border Inset shows no tooltip";
        EXPECT_FALSE(inset->getSecondSlider().getTooltip().isEmpty());
        // The picture has to be taken before hidePage, which empties the window.
        saveArtefact(window, juce::String("comics_page_") + c.name + ".png");
        // The next round reuses the same window, and this style is destroyed when the round ends,
        // so its page must be out by then.
        hidePage(*style);
    }
}

TEST_F(ComicPages, LinesShowTheAngleRowAtOnceAndPapersSetTheTint)
{
    Counting<Comic> style;
    // Set before the page is built so that it opens with the angle row hidden. The position
    // measured below is then a true baseline.
    style.settings.dotStyle = comic::dots;
    auto& page = showPage(style);
    auto* segments = dynamic_cast<SxLabelSegmentController*>(findByName(page, "dotStyleSegment"));
    auto* angle = findByName(page, "angleHolder");
    ASSERT_NE(segments, nullptr);
    ASSERT_NE(angle, nullptr);
    auto* below = findByName(page, "numColorsSlider");
    ASSERT_NE(below, nullptr);
    const int belowWhenHidden = below->getY();
    // Starting from dots, each value differs from the one before it, so every round is a real
    // change. The row is shown twice, and hidden once by dots and once by halftone.
    for (const int dotStyle : { comic::lines, comic::dots, comic::lines, comic::halftone })
    {
        // Read afresh in each round, so the checks below mean exactly one undo step and one render
        // per change, not a running total.
        const int undos = main.undoStates, renders = style.renders;
        segments->segmentSelected(dotStyle, nullptr);
        EXPECT_EQ(style.settings.dotStyle, dotStyle);
        // No animation to wait for: the row is shown or hidden when the handler returns.
        const bool shown = angle->isVisible() && angle->getAlpha() > 0.0f;
        EXPECT_EQ(shown, dotStyle == comic::lines) << dotStyle;
        // With lines, the row below must sit lower than the baseline. With the other styles it
        // must have moved back up, which catches a gap left behind by the hidden row.
        EXPECT_EQ(below->getY() > belowWhenHidden, dotStyle == comic::lines) << "the rows below make room at once";
        EXPECT_EQ(main.undoStates, undos + 1);
        EXPECT_EQ(style.renders, renders + 1);
    }

    auto* paperRow = dynamic_cast<SxColorChipImageListSlider*>(findByName(page, "textureTintImageListSlider"));
    ASSERT_NE(paperRow, nullptr);
    const juce::StringArray papers = getResourcePackEntryNames(comic::textureThumbnailPack, false);
    // A value that differs from the full tint of 1.0, so the first pick can prove that it leaves
    // the tint alone and the second that it raises it.
    style.settings.textureTintStrength = 0.3f;
    // The handler takes a position in the list, so the name is looked up in the thumbnail pack's
    // own order of names.
    style.imageListItemSelected(&paperRow->getList(), papers.indexOf("04"));
    EXPECT_EQ(style.settings.textureFileName, "04");
    EXPECT_FLOAT_EQ(style.settings.textureTintStrength, 0.3f) << "another paper leaves the tint";
    style.imageListItemSelected(&paperRow->getList(), papers.indexOf("00_Gray"));
    EXPECT_FLOAT_EQ(style.settings.textureTintStrength, 1.0f);
    // The slider must follow the setting, otherwise the page would show a tint other than the one
    // in use.
    EXPECT_FLOAT_EQ((float) paperRow->getSlider().getValue(), (float) paperRow->getSlider().getMaximum());
    hidePage(style);
}

TEST_F(ComicPages, RandomizeColorsChangesAllSixAndShorterListsDisableThePickersBeyond)
{
    Counting<PopComics> style;
    {
        const juce::ScopedLock lock(style.settingsLock);
        // Six equal marker colours, written under the settings lock. Any entry that still holds
        // the marker after the click was not replaced.
        style.colorList.assign(6, packed::make(255, 1, 2, 3));
    }
    auto& page = showPage(style);
    auto* button = dynamic_cast<juce::Button*>(findByName(page, "randomButton"));
    ASSERT_NE(button, nullptr);
    const int renders = style.renders;
    button->triggerClick();
    // triggerClick posts a message instead of calling the handler directly, so the message loop
    // has to run before the result is checked.
    pump(50);
    EXPECT_EQ(style.renders, renders + 1);
    ASSERT_EQ(style.colorList.size(), 6u);
    for (const PackedColor c : style.colorList)
        EXPECT_NE(c, packed::make(255, 1, 2, 3));

    // A stored set of two colours: the pickers past it have nothing to edit.
    SxPropertySet two;
    // Only the length is stored, without any colours, because the check below concerns how many
    // pickers are enabled.
    two.setIntValue("ColorListSize", 2);
    style.loadProperties(two, nullptr);
    auto* pickers = findByName(page, "colorPickersComponent");
    ASSERT_NE(pickers, nullptr);
    int enabled = 0;
    // Counts just the colour pickers among the direct children, since other enabled children would
    // distort the number.
    for (auto* child : pickers->getChildren())
        if (dynamic_cast<SxColorPicker*>(child) != nullptr && child->isEnabled())
            ++enabled;
    EXPECT_EQ(enabled, 2);
    hidePage(style);
}

TEST_F(ComicPages, FunStuffOpensItsListWithoutAnUndoStepAndAPickAddsTheItemSelectedAsOneStep)
{
    Counting<Comic> style;
    style.setLayerCallback(&main);
    // placedItems is static and so shared between Comic objects. It is emptied here and again at
    // the end, so the sizes of 1 and 2 expected below count this test's stickers alone.
    style.clearPlacedItems();
    style.createControls();
    main.setSize(900, 600);
    // The strip comes back as a plain pointer that this test deletes itself at the end.
    auto* strip = style.createToolPanel();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getWidth(), 312);
    EXPECT_EQ(strip->getHeight(), 28);
    for (const char* name : { "placementTool", "addFunStuffButton", "addFunBubbleButton" })
        EXPECT_NE(findByName(*strip, name), nullptr) << name;
    main.addAndMakeVisible(strip);
    strip->setTopLeftPosition(300, 10);
    main.addToDesktop(0);
    main.setVisible(true);
    pump(100);

    // Taken once the strip is on screen, so that nothing done while setting it up is counted.
    const int undos = main.undoStates, renders = style.renders;
    auto* add = dynamic_cast<juce::Button*>(findByName(*strip, "addFunStuffButton"));
    ASSERT_NE(add, nullptr);
    add->triggerClick();
    pump(200);
    ASSERT_NE(style.getOpenCallOut(), nullptr);
    EXPECT_EQ(main.undoStates, undos) << "opening the list is no undo step";
    EXPECT_EQ(style.renders, renders);
    saveArtefact(main, "comics_tool_strip_fun_stuff_list.png");

    // The index counts from zero, so this picks the third sticker, matching entry [2] of the
    // thumbnail names below.
    style.imageListItemSelected(style.getFunStuffList(), 2);
    pump(100);
    EXPECT_EQ(style.getOpenCallOut(), nullptr) << "a pick closes the box";
    ASSERT_EQ(Comic::placedItems.size(), 1u);
    EXPECT_TRUE(Comic::placedItems.back()->isSelected);
    EXPECT_EQ(Comic::placedItems.back()->placementImageFileName,
              getResourcePackEntryNames(comic::funStuffThumbnailPack, false)[2]);
    // The baseline dates from before the list was opened, so opening and picking together cost one
    // step.
    EXPECT_EQ(main.undoStates, undos + 1) << "the new sticker is one undo step";

    style.controlChanged(findByName(*strip, "addFunBubbleButton"));
    pump(100);
    ASSERT_NE(style.getOpenCallOut(), nullptr);
    // No message loop runs before the next check, so the bubble must have been added by the time
    // the handler returns.
    style.imageListItemSelected(style.getBubbleList(), 0);
    ASSERT_EQ(Comic::placedItems.size(), 2u);
    EXPECT_EQ(Comic::placedItems.back()->getTypeName(), "BubbleItem");

    main.removeFromDesktop();
    style.deactivate();
    style.clearPlacedItems();
    style.setLayerCallback(nullptr);
    // main belongs to the fixture and outlives this test, so the strip is detached from it before
    // being deleted.
    main.removeChildComponent(strip);
    delete strip;
}
