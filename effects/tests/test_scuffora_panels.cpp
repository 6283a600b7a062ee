// The grunge styles' control tabs: their rows in order, bound to the style, and a picture of
// each tab in the test artefacts (scuffora/<class>-panel.png) to look at.
#include "OndelleTestSupport.h"

#include "app/EffectRegistration.h"
#include "effects/scuffora/ScufforaStyles.h"
#include "widgets/SxSlider.h"

namespace
{
    using ScufforaPanels = OndelleTest;

    // The tab's rows (its slider rows), top to bottom.
    std::vector<juce::Component*> rowsOf(juce::Component& tab)
    {
        std::vector<juce::Component*> rows;
        // A std::function, because the lambda calls itself. It does not go into a slider it has
        // found, so parts inside a row are not taken for rows of their own.
        std::function<void(juce::Component&)> collect = [&](juce::Component& c) {
            for (auto* child : c.getChildren())
            {
                if (dynamic_cast<SxSlider*>(child) != nullptr)
                    rows.push_back(child);
                else
                    collect(*child);
            }
        };
        collect(tab);
        // Rows may sit in different parents, so their tops are compared in the tab's coordinates.
        // Rows at the same height keep the order in which they were found.
        std::stable_sort(rows.begin(), rows.end(), [&](auto* a, auto* b) {
            return tab.getLocalArea(a, a->getLocalBounds()).getY() < tab.getLocalArea(b, b->getLocalBounds()).getY();
        });
        return rows;
    }

    // Repeated names are kept, since the worn styles show two rows with the same name.
    juce::StringArray rowNames(juce::Component& tab)
    {
        juce::StringArray names;
        for (auto* row : rowsOf(tab))
            names.add(row->getName());
        return names;
    }

    // On the dark ground the panel sits on in the program, cut below its last row.
    void keepPicture(juce::Component& tab, const juce::String& name)
    {
        // Without rows the picture would still be 50 pixels high; otherwise it ends 5 pixels below
        // the lowest row.
        int bottom = 50;
        for (auto* row : rowsOf(tab))
            bottom = std::max(bottom, tab.getLocalArea(row, row->getLocalBounds()).getBottom() + 5);
        juce::Image picture(juce::Image::ARGB, tab.getWidth(), bottom, true);
        {
            // The inner block ends the drawing before the picture is written, so that nothing is
            // still pending in the graphics context.
            juce::Graphics g(picture);
            g.fillAll(juce::Colour(0xff2b2b2e));
            tab.paintEntireComponent(g, true);
        }
        const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("scuffora");
        folder.createDirectory();
        const auto file = folder.getChildFile(name + "-panel.png");
        // FileOutputStream adds to the end of an existing file, so the picture of an earlier run
        // has to go first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out)) << file.getFullPathName();
    }
}

// Compares the names in order, so a missing, extra or moved row fails, and the message lists the
// rows found.
TEST_F(ScufforaPanels, EachStyleShowsItsRowsInOrderOnOneAdjustTab)
{
    const juce::StringArray textureRows { "grungeStrengthImageSlider", "grunge2StrengthColorImageSlider",
                                          "borderStrengthImageSlider" };
    const juce::StringArray paperRows { "agedTintStrengthSlider", "paperStrengthImageSlider" };
    // Hides the helper of the same name inside this test. The first rows come in by value and are
    // extended, so the shared lists of texture and paper rows stay unchanged for the next case.
    const auto rowsOf = [&](juce::StringArray first, bool withPaper) {
        first.addArray(textureRows);
        if (withPaper)
            first.addArray(paperRows);
        return first;
    };
    struct Case { const char* className; juce::StringArray rows; };
    const Case cases[] = {
        { "Grunge", rowsOf({ "toneStrengthSlider", "imageFadeOutSlider", "contrastSlider" }, false) },
        { "Bleach", rowsOf({ "toneStrengthSlider", "imageFadeOutSlider", "bleachSlider" }, false) },
        { "GrungeDistressed", rowsOf({ "toneStrengthSlider", "bleachSlider" }, true) },
        { "GrungeGritty", rowsOf({ "toneStrengthSlider", "imageFadeOutSlider", "softSharpenSlider" }, true) },
        { "PopArtGrunge", rowsOf({ "toneStrengthSlider", "imageFadeOutSlider", "imageFadeSlider", "textureStrengthSlider" }, false) },
        // The worn rows share one name; no "Black Threshold".
        { "GrungeWorn", { "toneStrengthSlider", "grungeStrengthImageSlider", "grungeStrengthImageSlider",
                          "borderStrengthImageSlider", "paperStrengthImageSlider" } },
        { "GrungeWornPop", { "toneStrengthSlider", "imageFadeSlider", "textureStrengthSlider", "grungeStrengthImageSlider",
                             "grungeStrengthImageSlider", "borderStrengthImageSlider", "paperStrengthImageSlider" } },
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(c.className));
        style->createControls();
        const auto pages = style->getControlComponents();
        // Stops the test here if there is no page, since the lines below read the first one.
        ASSERT_EQ(pages.size(), 1u) << c.className;
        EXPECT_EQ(pages.front()->getName(), juce::String("Adjust"));
        EXPECT_EQ(rowNames(*pages.front()), c.rows) << c.className << ": " << rowNames(*pages.front()).joinIntoString(", ");
        keepPicture(*pages.front(), c.className);
    }
}

// Follows a change from the slider to the style's own field and to the render request.
TEST_F(ScufforaPanels, ASliderWritesItsStyleAndAsksForARender)
{
    GrungeGritty style;
    style.createControls();
    auto* grit = dynamic_cast<SxSlider*>(findByName(*style.getControlComponents().front(), "softSharpenSlider"));
    ASSERT_NE(grit, nullptr);
    style.setNeedsRender(false);
    // Randomised settings may already sit where the slider goes, which would change nothing.
    grit->getSlider().setValue(0.0, juce::dontSendNotification);
    // The first call moved the slider to 0 silently, so this step to 0.3 is a real change.
    // Notifying synchronously means the style has been written when the next line reads it.
    grit->getSlider().setValue(0.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(style.grittySettings.softenSharpen, 0.3f);
    EXPECT_TRUE(style.needsRender());
}
