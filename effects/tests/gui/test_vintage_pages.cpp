// The vintage styles' "Adjust" pages in a window: each holds its own rows, every slider, chip,
// segment and list pick is one undo step and one render, and the lists show the current
// names. A screenshot of each page goes to the test artefacts.
#include "GuiTestSupport.h"
#include "effects/vintage/VintageStyles.h"

#include "app/LayerCallback.h"
#include "foundation/SxResourcePack.h"
#include "pickers/GenericImageList.h"
#include "pickers/ImageListVariants.h"
#include "widgets/SxColorPickerRows.h"
#include "pickers/SxLabelImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxColorChipSliders.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    struct RecordingCallback : LayerCallback
    {
        void saveUndoState() override { ++undoStates; }
        int undoStates = 0;
    };

    using guitest::Counting;

    using guitest::findByName;

    // Searches depth first and tests the root itself before its children, so the first match in
    // child order wins. Gives null when nothing below the root has the type. The page test uses it
    // to reach a row's inner label or slider by type where it has no name to look for.
    template <typename Wanted>
    Wanted* firstIn(juce::Component& root)
    {
        if (auto* found = dynamic_cast<Wanted*>(&root))
            return found;
        for (auto* child : root.getChildren())
            if (auto* found = firstIn<Wanted>(*child))
                return found;
        return nullptr;
    }

    struct PageCase
    {
        // Picks the style class in the test body, and also becomes the test's suffix and part of
        // the screenshot's file name. It must therefore be unique and hold only characters gtest
        // accepts in a test name.
        const char* name;
        // Checked both ways: true requires the row on the page, false requires that it is absent.
        bool mergeStyleRow, paperAgeRow;
        const char* textureCaption;
    };

    class VintagePages : public ::testing::TestWithParam<PageCase>
    {
    protected:
        void SetUp() override
        {
            guitest::useBuildResources();
        }
        void TearDown() override { setResourcePackStreamSource({}); }
    };

    // The style is a compile-time type while the case is a run-time value, so the test body maps
    // one to the other and the shared checks live here. Some checks depend on earlier ones, since
    // the undo and render counts carry on from step to step.
    template <typename Style>
    void exercisePage(const PageCase& c)
    {
        RecordingCallback callback;
        Counting<Style> style;
        // Both names are set before createControls, so that the lists can open on them. The
        // selectedIndex checks further down rely on this order.
        style.settings.backGroundFileName = "sketch05";
        style.settings.borderFileName = "49-border-v3";
        style.setLayerCallback(&callback);
        style.createControls();
        ASSERT_FALSE(style.getControlComponents().empty());
        auto* page = style.getControlComponents().front();
        EXPECT_EQ(page->getName(), "Adjust");

        for (const char* row : { "imageAgeSlider", "fadeOutSlider", "imageStrengthSlider", "imageEnhanceSlider",
                                 "textureStrengthSlider", "ovleryImageList", "borderImageList" })
            EXPECT_NE(findByName(*page, row), nullptr) << row;
        EXPECT_EQ(findByName(*page, "mergeStyleSegment") != nullptr, c.mergeStyleRow);
        EXPECT_EQ(findByName(*page, "paperAgeSlider") != nullptr, c.paperAgeRow);
        auto* textureRow = findByName(*page, "textureStrengthSlider");
        ASSERT_NE(textureRow, nullptr);
        // The first label found inside the row is taken as its caption.
        auto* textureCaption = firstIn<juce::Label>(*textureRow);
        ASSERT_NE(textureCaption, nullptr);
        EXPECT_EQ(textureCaption->getText(), c.textureCaption);

        // The lists show the current names.
        // The lists carry the rows' names.
        const auto rowOf = [&](const char* name) {
            // The name belongs to the inner list, but the checks need the row around it, hence the
            // parent. A name that isn't found gives null, which passes through the casts to the
            // ASSERTs below.
            auto* list = findByName(*page, name);
            return list != nullptr ? list->getParentComponent() : nullptr;
        };
        auto* overlays = dynamic_cast<SxLabelImageList*>(rowOf("ovleryImageList"));
        auto* borders = dynamic_cast<SxLabelImageListWithColorPickerInImageList*>(rowOf("borderImageList"));
        ASSERT_NE(overlays, nullptr);
        ASSERT_NE(borders, nullptr);
        // The names come in the pack's order, so indexOf turns a file name into the index the list
        // should have selected. A name missing from the pack would give -1.
        const juce::StringArray overlayNames = getResourcePackEntryNames(vintage::overlayPack, false);
        const juce::StringArray borderNames = getResourcePackEntryNames(vintage::borderPack, false);
        EXPECT_EQ(overlays->list->selectedIndex, overlayNames.indexOf("sketch05"));
        EXPECT_EQ(borders->list->selectedIndex, borderNames.indexOf("49-border-v3"));
        ASSERT_NE(borders->list->colorPicker, nullptr);
        EXPECT_TRUE(borders->list->colorPicker->getPicker().isAlphaEnabled()) << "the background colour shows alpha";

        juce::Component window;
        window.setSize(page->getWidth(), std::min(page->getHeight(), 900));
        window.addAndMakeVisible(page);
        window.addToDesktop(0);
        window.setVisible(true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(200);

        // One undo step and one render per change.
        int undos = callback.undoStates, renders = style.renders;
        // Compares with the counts left by the previous step, then moves them on to the actual
        // values. Each check thus covers only what happened since the last one, and one wrong step
        // doesn't make the following ones fail as well.
        const auto expectOneStep = [&](const char* what) {
            EXPECT_EQ(callback.undoStates, undos + 1) << what;
            EXPECT_EQ(style.renders, renders + 1) << what;
            undos = callback.undoStates;
            renders = style.renders;
        };
        auto* fade = firstIn<juce::Slider>(*findByName(*page, "fadeOutSlider"));
        ASSERT_NE(fade, nullptr);
        // The synchronous change alone must make the step, as no end of a drag is played here. The
        // tolerance accepts about 0.19 to 0.21, so a value snapped to the nearest hundredth still
        // passes.
        fade->setValue(0.2, juce::sendNotificationSync);
        EXPECT_NEAR(style.settings.imageFadeOut, 0.2f, 0.011f);
        expectOneStep("slider");

        auto* ageRow = dynamic_cast<SxColorChipSliderRow*>(findByName(*page, "imageAgeSlider"));
        ASSERT_NE(ageRow, nullptr);
        // The chip's report is handed to the row directly, so no colour picker has to open. The
        // colour is given as alpha, red, green, blue.
        ageRow->colorChanged(&ageRow->getChip(), packed::make(255, 10, 20, 30));
        EXPECT_EQ(style.settings.ageColor, packed::make(255, 10, 20, 30));
        expectOneStep("chip");

        if (c.mergeStyleRow)
        {
            auto* segments = dynamic_cast<SxLabelSegmentController*>(findByName(*page, "mergeStyleSegment"));
            ASSERT_NE(segments, nullptr);
            // Flips between the two styles, 0 to 1 or 1 to 0, so the pick differs from the current
            // one whatever the default is.
            const int other = 1 - style.settings.mergeStyle;
            segments->segmentSelected(other, nullptr);
            EXPECT_EQ(style.settings.mergeStyle, other);
            expectOneStep("segment");
        }

        // The list pointer tells the style which of its two lists was picked, so the same handler
        // sets the overlay here and the border below.
        style.imageListItemSelected(overlays->list, overlayNames.indexOf("paper-02"));
        EXPECT_EQ(style.settings.backGroundFileName, "paper-02");
        expectOneStep("overlay pick");
        // An index outside the pack must leave the stored name alone, yet it still counts as one
        // undo step and one render.
        style.imageListItemSelected(borders->list, 1000);
        EXPECT_EQ(style.settings.borderFileName, "49-border-v3") << "an index beyond the pack changes no name";
        expectOneStep("border pick beyond the pack");

        // A random look shows in the lists.
        style.randomize();
        // The new name is drawn at random, so the list is compared with whatever the settings now
        // hold instead of a fixed name.
        EXPECT_EQ(overlays->list->selectedIndex, overlayNames.indexOf(style.settings.backGroundFileName));

        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(juce::String("vintage_page_") + c.name + ".png");
        // A JUCE file stream writes on at the end of an existing file, so an old screenshot has to
        // go first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat().writeImageToStream(window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f),
                                                  out);

        // Taken out first, so the window holds no child that deactivate may destroy.
        window.removeChildComponent(page);
        window.removeFromDesktop();
        style.deactivate();
        style.setLayerCallback(nullptr);
    }
}

TEST_P(VintagePages, HoldTheirRowsAndEveryChangeIsOneUndoStepAndOneRender)
{
    const PageCase& c = GetParam();
    // Wrapped in juce::String to compare the text, since == on two char pointers would compare
    // addresses. Any name other than the first two runs as Vintage, so a further style needs its
    // own branch here.
    if (juce::String(c.name) == "Antique")
        exercisePage<Antique>(c);
    else if (juce::String(c.name) == "Faded")
        exercisePage<Faded>(c);
    else
        exercisePage<Vintage>(c);
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, VintagePages,
                         ::testing::Values(PageCase { "Antique", true, true, "Texture Strength" },
                                           PageCase { "Faded", false, true, "Texture Strength" },
                                           PageCase { "Vintage", false, false, "Paper Strength" }),
                         [](const auto& param) { return std::string(param.param.name); });
