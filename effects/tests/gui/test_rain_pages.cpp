// The rain styles in the main window over a real photograph: their pages (the vintage rain's
// with its grid of looks) and the tool strip, kept as pictures; the brushes, their keys and the
// restore button; and a stroke that takes the rain away inside its rectangle only.
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/LayerManager.h"
#include "BrushStrokeTestSupport.h"
#include "effects/EffectClasses.h"
#include "effects/rain/RainStyles.h"
#include "effects/tests/EmptyHome.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Drives the main window with three rain styles over one photograph and checks their controls,
    // keys, tools and rendered pixels. SetUp builds the host and shows the photograph, select
    // opens a style by its position in the registration order and waits for its preview, and the
    // tests then find widgets by component name or talk to the layer directly. Brush size is read
    // and written through RainScreen::family(), which outlives a single layer, so it is restarted
    // before and after each test.
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    struct RainHost : brushstroke::BuildPackHost
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Drizzmo", {});
            // The order of these calls fixes the numbers the tests pass to select: 0 is
            // RainScreen, 1 is DreamRain and 2 is VintageRain.
            addEffect(new RainScreen());
            addEffect(new DreamRain());
            addEffect(new VintageRain());
        }
        // Counts the call and still forwards it, so the host's own undo handling runs as usual
        // while the tests compare counts.
        void saveUndoState() override
        {
            ++undoStates;
            GenericAppComponent::saveUndoState();
        }
        int undoStates = 0;
    };

    void keepArtefact(juce::Component& part, const juce::String& name) { brushstroke::keepArtefact(part, "rain", name); }

    // How many pixels of the picture are not the background it was painted on.
    int paintedPixels(juce::Component& part)
    {
        juce::Image picture(juce::Image::ARGB, part.getWidth(), part.getHeight(), true);
        {
            // The Graphics lives in its own block so that painting has ended before the pixels are
            // read below.
            juce::Graphics g(picture);
            g.fillAll(juce::Colours::black);
            part.paintEntireComponent(g, false);
        }
        int painted = 0;
        // Each comparison adds 0 or 1. The fill is black, with brightness 0, so anything above 0.1
        // was put there by the component or its children.
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                painted += picture.getPixelAt(x, y).getBrightness() > 0.1f;
        return painted;
    }

    // The region renders the dabs asked for, all done and shown (a loaded machine is slow to).
    void settle(RainHost& host)
    {
        // Five rounds give about 200 ms of message dispatching, with the preview render finished
        // after each, so work queued by one round is picked up by a later one.
        for (int round = 0; round < 5; ++round)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(40);
            host.finishPreviewRender();
        }
    }

    juce::KeyPress bracket(char c) { return juce::KeyPress((int) c, juce::ModifierKeys(), (juce::juce_wchar) c); }

    class RainPages : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A skip here leaves the test body out, but TearDown still runs; both pointers are
            // null then and resetting them does nothing.
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();
            installEmbeddedResources();
            // The built-in presets of the styles, as the program's start registers them.
            static const bool registered = [] {
                // The static initialiser runs once per process, so the classes are registered a
                // single time however many tests use the fixture.
                registerEffectClasses();
                return true;
            }();
            (void) registered;
            // Brush settings left by an earlier test are dropped before the host builds its first
            // strip; the bracket test relies on the starting size of 40.
            RainScreen::family().restart();
            home = std::make_unique<EmptyHome>("corvella-rain-pages-home");
            component = std::make_unique<RainHost>();
            brushstroke::showOver(*component, photograph); // its start installs the presets, the vintage looks among them
        }
        void TearDown() override
        {
            // The component goes before the home, the reverse of SetUp, so the home is still there
            // for whatever the component does while closing.
            component.reset();
            home.reset();
            RainScreen::family().restart();
        }

        // Finishes the preview before looking up the layer, so callers get a style that has been
        // opened and rendered. The layer stays the layer manager's; callers only borrow it.
        RainScreen& select(int index)
        {
            component->effectSelected(index);
            component->finishPreviewRender();
            auto* layer = dynamic_cast<RainScreen*>(component->getLayerManager()->getEffectLayer());
            EXPECT_NE(layer, nullptr);
            return *layer;
        }

        std::unique_ptr<EmptyHome> home;
        std::unique_ptr<RainHost> component;
    };
}

TEST_F(RainPages, EachStyleShowsItsRowsAndTheVintageRainItsGridOfLooks)
{
    struct Case
    {
        const char* file;
        bool saturation, amorette, grid;
    };
    // The rows must stay in registration order, because the same index picks both the expectation
    // and the style.
    const Case cases[] = { { "rain_showers_page.png", true, false, false },
                           { "amorette_rain_page.png", true, true, false },
                           { "vintage_rain_page.png", false, false, true } };
    for (int i = 0; i < 3; ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.file);
        select(i);
        auto* tone = findDescendantByName(*component, "toneStrengthSlider");
        ASSERT_NE(tone, nullptr) << "the page is shown";
        for (const char* row : { "contrastAndBrightnessSliders", "spotlightStrengthSlider", "rainColorChip",
                                 "lengthAndAngleSliders", "thicknessSlider", "fadeStrengthSlider",
                                 "canvasStrengthColorImageList" })
            EXPECT_NE(findDescendantByName(*component, row), nullptr) << row;
        // Comparing presence with the flag checks both directions: a missing row fails where it is
        // expected, and a stray one fails where it is not.
        EXPECT_EQ(findDescendantByName(*component, "saturationSlider") != nullptr, c.saturation);
        EXPECT_EQ(findDescendantByName(*component, "amoretteStrengthSlider") != nullptr, c.amorette);
        auto* angle = dynamic_cast<SxLabelTwoSliders*>(findDescendantByName(*component, "lengthAndAngleSliders"));
        ASSERT_NE(angle, nullptr);
        // The second slider of the pair is the angle, running evenly either side of zero. The
        // limits are exactly representable, so plain equality is enough.
        EXPECT_EQ(angle->getSecondSlider().getMinimum(), -0.5);
        EXPECT_EQ(angle->getSecondSlider().getMaximum(), 0.5);
        EXPECT_EQ(angle->getSlider().getMinimum(), 0.0);

        auto* grid = dynamic_cast<PresetImageList*>(findDescendantByName(*component, "presetImageList"));
        EXPECT_EQ(grid != nullptr, c.grid);
        if (grid != nullptr)
        {
            EXPECT_EQ(grid->presetFiles.size(), 29) << "the vintage style's looks: " << grid->getFolderName() << " "
                                                    << juce::File(grid->getEffectPresetFolder({})).getFullPathName();
            EXPECT_EQ(grid->columnCount, 2);
            // The grid's parent is measured rather than the grid, so the count is limited to what
            // is painted within the parent's bounds.
            EXPECT_GT(paintedPixels(*grid->getParentComponent()), 1000) << "thumbnails fill the grid";
        }
        // Climbs from a row known to be on the page to the tab around it, so the kept picture
        // shows the whole page.
        auto* page = tone->findParentComponentOfClass<SxMainTabComponent>();
        ASSERT_NE(page, nullptr);
        keepArtefact(*page, c.file);
    }
    // The loop has ended on the vintage style, so this strip is the one that goes with it.
    auto* strip = findDescendantByName(*component, "brushSizeSlider");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getParentComponent()->getWidth(), 700);
    keepArtefact(*strip->getParentComponent(), "rain_tool_strip.png");
}

TEST_F(RainPages, ChoosingALookSetsTheToneRowAndRenders)
{
    // A reference cast throws if the selected layer is another style, so the test cannot carry on
    // with the wrong one.
    auto& layer = dynamic_cast<VintageRain&>(select(2));
    auto* grid = layer.getPresetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->presetFiles.size(), 2);
    // Taken after the style was opened, so only the step made by choosing a look is counted.
    const int undoBefore = component->undoStates;
    layer.setNeedsRender(false);
    layer.presetImageChosen(grid->presetFiles[1]);
    EXPECT_EQ(component->undoStates, undoBefore + 1);
    auto* tone = dynamic_cast<SxSlider*>(findDescendantByName(*component, "toneStrengthSlider"));
    ASSERT_NE(tone, nullptr);
    EXPECT_NEAR(tone->getSlider().getValue(), layer.settings.toneColorStrength, 0.005) << "the row shows the look's strength";
}

TEST_F(RainPages, BracketsStepTheBrushWithinItsRangeOnlyWhileTheStripExists)
{
    auto& layer = select(0);
    auto* size = layer.getToolStrip().getSizeSlider();
    ASSERT_NE(size, nullptr);
    EXPECT_FLOAT_EQ(RainScreen::family().brushSize, 40.0f);
    // Each press takes 16 off and stops at 5: 40 gives 24, then 8, and 8 - 16 would be -8, so it
    // lands on 5. The shared size, the slider and the brush tool must agree after each press.
    for (float expected : { 24.0f, 8.0f, 5.0f })
    {
        EXPECT_TRUE(layer.keyPressed(bracket('[')));
        EXPECT_FLOAT_EQ(RainScreen::family().brushSize, expected);
        EXPECT_FLOAT_EQ((float) size->getSlider().getValue(), expected);
        EXPECT_FLOAT_EQ(layer.getToolStrip().getBrushOnTool()->getBrushSize(), expected);
    }
    EXPECT_FALSE(layer.keyPressed(bracket('['))) << "at the minimum";
    // Written straight to the shared state, which is where the key handler starts from: 150 + 16
    // would be 166, so the press is held to 160 and the next one reports nothing done.
    RainScreen::family().brushSize = 150.0f;
    EXPECT_TRUE(layer.keyPressed(bracket(']')));
    EXPECT_FLOAT_EQ(RainScreen::family().brushSize, 160.0f);
    EXPECT_FALSE(layer.keyPressed(bracket(']'))) << "at the maximum";
    EXPECT_FALSE(layer.keyPressed(bracket('a')));

    layer.deactivate();
    // A size in the middle of the range rules out the limits as the reason for the refusal that
    // follows.
    RainScreen::family().brushSize = 40.0f;
    EXPECT_FALSE(layer.keyPressed(bracket('['))) << "no strip, no size slider";
    EXPECT_FLOAT_EQ(RainScreen::family().brushSize, 40.0f);
}

TEST_F(RainPages, TheEraseToolStaysActiveAcrossRainStyles)
{
    auto& first = select(0);
    auto* erase = first.getToolStrip().getBrushOffTool();
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(component->getDocument()->activeTool, first.getToolStrip().getBrushOnTool()) << "the first strip paints";
    component->setActiveTool(erase);
    auto& second = select(2);
    ASSERT_NE(second.getToolStrip().getBrushOffTool(), nullptr);
    // The comparison is with the second strip's own erase tool: the choice of erasing carries
    // over, not the tool of the first strip.
    EXPECT_EQ(component->getDocument()->activeTool, second.getToolStrip().getBrushOffTool());
}

TEST_F(RainPages, TheTenthCloudThumbnailPicksTheTenthCloud)
{
    auto& layer = select(1);
    auto* row = dynamic_cast<SxLabelImageListSlider*>(findDescendantByName(*component, "canvasStrengthColorImageList"));
    ASSERT_NE(row, nullptr);
    const juce::StringArray names = getResourcePackEntryNames(rain::cloudPack, false);
    // A juce::StringArray gives an empty string past its end, so a short pack has to stop the test
    // before names[9] is compared.
    ASSERT_GE(names.size(), 10);
    // Cleared first, so that the flag checked at the end can only come from the selection. Index 9
    // is the tenth entry, counting from zero.
    layer.setNeedsRender(false);
    layer.imageListItemSelected(row->getList(), 9);
    EXPECT_EQ(layer.settings.grungeFileName, names[9]);
    EXPECT_TRUE(layer.needsRender());
}

TEST_F(RainPages, AStrokeTakesTheRainAwayInItsRectangleAndRestoreBringsItBack)
{
    auto& layer = select(2);
    {
        // Heavy rain, so the stroke's change is plain to see.
        const juce::ScopedLock lock(layer.settingsLock);
        layer.settings.strength = 1.0f;
        layer.settings.rainThickness = 1.0f;
        layer.settings.rainFade = 1.0f;
    }
    layer.requestRender(nullptr);
    // Waits for the flag to clear, for at most 100 rounds of 20 ms of dispatching, about two
    // seconds plus the renders themselves.
    for (int wait = 0; wait < 100 && layer.needsRender(); ++wait)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        component->finishPreviewRender();
    }
    ASSERT_FALSE(layer.needsRender());
    settle(*component); // the render that cleared the flag finished and shown
    auto* canvas = component->getDocument();
    auto* brush = layer.getToolStrip().getBrushOnTool();
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(canvas->activeTool, brush);
    // Full opacity lets the mask reach 255, the value the core check below asks for.
    brush->setBrushOpacity(1.0f);

    // A copy is needed because the stroke changes the working image that the canvas shows.
    const SxHeldImage<SxImageRgbaBytes> before(canvas->getWorkingImage()->clone());
    const int width = before->width, height = before->height;
    const float y = (float) height * 0.2f;
    brushstroke::strokeAcross(*canvas, width, y);
    settle(*component);
    keepArtefact(*component, "vintage_rain_after_stroke.png");

    const SxRectF stroke = brush->getStrokeDirtyRect();
    const SxImageRgbaBytes& shown = *canvas->getWorkingImage();
    ASSERT_EQ(shown.width, width);
    const auto changes = brushstroke::changesOf(*before, shown, stroke);
    EXPECT_EQ(changes.outside, 0);
    EXPECT_GT(changes.inside, 1000) << "the rain went where the brush passed";
    // The stroke's core is the picture with clouds, vignette and look but no rain.
    const int cy = (int) y;
    // (A dab's soft edge can leave a pixel of the stroke's core a level short of fully brushed.)
    int rainGone = 0, notBare = 0, brushed = 0;
    const SxImageAlphaByte* brushing = layer.getBrushMask();
    ASSERT_NE(brushing, nullptr);
    // Looks at three rows around the stroke's line, from 33% to 57% of the width. On a 1000 by 600
    // picture that is rows 119 to 121 and columns 330 to 570.
    for (int py = cy - 1; py <= cy + 1; ++py)
        for (int px = (int) ((float) width * 0.33f); px <= (int) ((float) width * 0.57f); ++px)
        {
            if (brushing->getLinePointer(py)[px] < 255)
                continue;
            ++brushed;
            notBare += shown.getPixel(px, py) != layer.getNoRainImage()->getPixel(px, py);
            // Counts where the two reference images differ; without such pixels, matching the
            // rainless one would prove nothing.
            rainGone += layer.getNoRainImage()->getPixel(px, py) != layer.getRainImage()->getPixel(px, py);
        }
    // Guards the next check, which would pass with nothing compared if no pixel were fully
    // brushed.
    EXPECT_GT(brushed, 20);
    EXPECT_EQ(notBare, 0);
    EXPECT_GT(rainGone, 0) << "there was rain to take away";

    // The restore button clears the shared brushing, with no undo step.
    auto* restore = dynamic_cast<juce::Button*>(findDescendantByName(*component, "brushRestoreButton"));
    ASSERT_NE(restore, nullptr);
    const int undoBefore = component->undoStates;
    layer.buttonClicked(restore);
    settle(*component);
    EXPECT_EQ(component->undoStates, undoBefore);
    int notRainy = 0;
    // The same core pixels are compared again, now with the rainy image and without asking the
    // mask.
    for (int py = cy - 1; py <= cy + 1; ++py)
        for (int px = (int) ((float) width * 0.33f); px <= (int) ((float) width * 0.57f); ++px)
            notRainy += canvas->getWorkingImage()->getPixel(px, py) != layer.getRainImage()->getPixel(px, py);
    EXPECT_EQ(notRainy, 0) << "the rain is back";
    const SxImageAlphaByte* mask = layer.getBrushMask();
    ASSERT_NE(mask, nullptr);
    // Sampling each seventh row and column keeps this quick, and the assertion stops at the first
    // value that is not zero.
    for (int py = 0; py < mask->height; py += 7)
        for (int px = 0; px < mask->width; px += 7)
            ASSERT_EQ(mask->getLinePointer(py)[px], 0) << px << ", " << py;
}
