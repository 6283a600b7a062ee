// The oil styles' control pages: their rows, what a slider move does to the cached painting,
// and a picture of each page kept with the test artefacts.
#include "OndelleTestSupport.h"

#include "effects/oil/OilStyles.h"
#include "widgets/SxSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The tests build a style's controls, find rows by component name and move their sliders, then
    // read the outcome from the style's settings, its render and stale flags and the address of
    // its stroke cache. The shared stroke list belongs to the whole process and outlives a style,
    // so the fixture empties it before and after each test. Without that, a render could start
    // from strokes another test's picture had left there.
    class OilControls : public OndelleTest
    {
    protected:
        void SetUp() override { SharedOilStrokes::instance().empty(); }
        void TearDown() override { SharedOilStrokes::instance().empty(); }

        static void keepScreenshot(juce::Component& page, const juce::String& name)
        {
            const auto picture = page.createComponentSnapshot(page.getLocalBounds(), true, 1.0f);
            const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("oil");
            folder.createDirectory();
            const auto file = folder.getChildFile(name + ".png");
            // A juce::FileOutputStream appends to a file that already exists, so without the
            // delete a second run would write its PNG behind the old one's bytes.
            file.deleteFile();
            juce::FileOutputStream out(file);
            EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out))
                << file.getFullPathName();
        }

        // The result image is dropped on purpose: callers judge the render by whether the stroke
        // cache keeps its address.
        static void renderPreview(RozevPintoraOil& style, SxImageRgbaBytes& picture)
        {
            RenderRequest request = requestFor(picture);
            style.getResult(request);
        }
    };

    // Listed from top to bottom as the page shows them. The impressionist page lacks the first and
    // the fourth, which leaves 8 of the 10.
    const char* const paintingRows[] = { "brushStyleSegmentControl", "brushSizeSlider", "depthSlider", "canvasSlider",
                                         "variationSlider", "toneStrengthColorSlider", "contrastSlider",
                                         "hueShiftSlider", "edgeZoomSlider", "canvasTextureImageSlider" };
}

TEST_F(OilControls, PagesHoldTheirRowsInOrder)
{
    struct Case { bool impressionist; int rows; const char* screenshot; };
    for (const Case c : { Case { false, 10, "RozevPintoraOil-page" }, Case { true, 8, "TexturedOil-page" } })
    {
        std::unique_ptr<RozevPintoraOil> style(c.impressionist ? new TexturedOil() : new RozevPintoraOil());
        style->createControls();
        const auto pages = style->getControlComponents();
        ASSERT_EQ(pages.size(), 1u);
        juce::Component& page = *pages.front();
        EXPECT_EQ(page.getName(), juce::String("Adjust"));

        // Starting at -1 lets a first row at the very top, y = 0, still count as below the one
        // before it.
        int found = 0, lastTop = -1;
        for (const char* name : paintingRows)
        {
            const bool onlyThePainting = juce::String(name) == "brushStyleSegmentControl" || juce::String(name) == "canvasSlider";
            juce::Component* row = findByName(page, name);
            if (c.impressionist && onlyThePainting)
            {
                EXPECT_EQ(row, nullptr) << name;
                continue;
            }
            ASSERT_NE(row, nullptr) << name;
            // A component's own position is relative to its parent, so the tops are converted to
            // page coordinates before rows that may sit in different parents are compared.
            const int top = page.getLocalPoint(row, juce::Point<int>()).y;
            EXPECT_GT(top, lastTop) << name << " is out of order";
            lastTop = top;
            ++found;
        }
        EXPECT_EQ(found, c.rows);
        if (page.getWidth() > 0 && page.getHeight() > 0)
            keepScreenshot(page, c.screenshot);
        style->deactivate();
    }
}

TEST_F(OilControls, BrushSizeRepaintsTheStrokesAndToneReusesThem)
{
    auto picture = makePicture(96, 64);
    RozevPintoraOil style;
    style.setSourceImage(picture.get(), false);
    style.createControls();
    juce::Component& page = *style.getControlComponents().front();
    renderPreview(style, *picture);
    const SxImageRgbaBytes* painted = style.getStrokesCache();
    ASSERT_NE(painted, nullptr);

    auto* tone = dynamic_cast<SxSlider*>(findByName(page, "toneStrengthColorSlider"));
    ASSERT_NE(tone, nullptr);
    // The flag is cleared after the first render, so finding it set below can only be the slider's
    // doing.
    style.setNeedsRender(false);
    // Randomised settings may already sit where the slider goes, which would change nothing.
    tone->getSlider().setValue(0.0, juce::dontSendNotification);
    // A synchronous notification runs the slider's listeners before setValue returns, so the
    // setting can be read on the next line with no message loop running.
    tone->getSlider().setValue(0.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(style.settings.sepiaStrength, 0.9f);
    EXPECT_TRUE(style.needsRender());
    EXPECT_FALSE(style.texturesAreStale());
    renderPreview(style, *picture);
    EXPECT_EQ(style.getStrokesCache(), painted) << "a tone change paints over the cached strokes";

    auto* brushSize = dynamic_cast<SxSlider*>(findByName(page, "brushSizeSlider"));
    ASSERT_NE(brushSize, nullptr);
    style.setNeedsRender(false);
    // Randomised settings may already sit where the slider goes, which would change nothing.
    brushSize->getSlider().setValue(0.0, juce::dontSendNotification);
    brushSize->getSlider().setValue(0.95, juce::sendNotificationSync);
    EXPECT_TRUE(style.needsRender());
    // The brush size is the case opposite to the tone: the cached strokes were painted with the
    // old size, so the move must mark them stale as well as ask for a render.
    EXPECT_TRUE(style.texturesAreStale());
    renderPreview(style, *picture);
    // The address is not compared with the old one, since a new image may be allocated where the
    // freed one was. The stale flag going back to false is the evidence used instead.
    EXPECT_NE(style.getStrokesCache(), nullptr);
    EXPECT_FALSE(style.texturesAreStale()) << "the render painted new strokes";
    style.deactivate();
}
