// The soft glow styles' pages, tool bar, control handler and keys: which rows each style shows,
// the brush values a rebuilt tool bar keeps, the tool it selects again, the restore and the
// vignette buttons, the bracket keys, and ellipse edits reaching the render.
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "app/SxTool.h"
#include "effects/soft_glow/SoftGlowStyles.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxSlider.h"
#include "widgets/SxSpecialSliders.h"

#include <functional>
#include <memory>

namespace
{
    // The canvas as far as the layer sees it: undo steps, recomposed regions and the active tool.
    struct CanvasCallback : LayerCallback
    {
        void saveUndoState() override { ++undoSteps; }
        // Only records the region, so a test can tell that the layer asked for recomposing and how
        // large an area it named.
        void renderRegion(const SxRectF& rect, int) override { regions.push_back(rect); }
        void setActiveTool(SxTool* tool) override
        {
            // The old tool is written to before the new one takes over, so it must still exist. A
            // layer therefore has to make the canvas let go of its tools before the tool bar that
            // holds them is deleted.
            if (active != nullptr)
                active->setSelected(false);
            active = tool;
            if (tool != nullptr)
                tool->setSelected(true);
        }
        int undoSteps = 0;
        std::vector<SxRectF> regions;
        SxTool* active = nullptr;
    };

    // Fixture for the pages and tool bars. These tests write brush size and opacity into the
    // shared family object, so it is restarted both before and after each one, and no value
    // reaches a test that runs later.
    class SoftGlowControls : public OndelleTest
    {
    protected:
        void SetUp() override
        {
            Sepia_Overlay::family().restart();
            picture = makePicture(64, 48);
        }
        void TearDown() override { Sepia_Overlay::family().restart(); }

        // The layer with the canvas, its picture and (optionally) its page and tool bar.
        struct Shown
        {
            // The canvas is attached before the picture is set and the bar is built, so a tool
            // selected while the bar is being created already reaches it.
            Shown(Sepia_Overlay& style, SxImageRgbaBytes& image, bool withBar) : layer(style)
            {
                layer.setLayerCallback(&canvas);
                layer.setSourceImage(&image, false);
                if (withBar)
                    bar.reset(layer.createToolPanel());
            }
            // The layer drops its tools and its pointer to the canvas first; only then are the
            // members destroyed, the bar before the canvas. The style is held by reference, so
            // tests declare it ahead of this object to let it live longer.
            ~Shown()
            {
                layer.deactivate();
                layer.setLayerCallback(nullptr);
            }
            Sepia_Overlay& layer;
            CanvasCallback canvas;
            std::unique_ptr<juce::Component> bar;
        };

        SxHeldImage<SxImageRgbaBytes> picture;
    };

    // The order matters: the page test pairs this list with its table by index. A style added here
    // needs its row at the same place there, and the display name check catches a mismatch.
    std::vector<std::unique_ptr<Sepia_Overlay>> everyStyle()
    {
        std::vector<std::unique_ptr<Sepia_Overlay>> styles;
        styles.emplace_back(new CM_BLUR_OVERLAY());
        styles.emplace_back(new CM_UM_BLUR_OVERLAY());
        styles.emplace_back(new Color_Filter());
        styles.emplace_back(new Color_Glow());
        styles.emplace_back(new Hard_Glow());
        styles.emplace_back(new Hard_Light());
        styles.emplace_back(new HDR_Tint());
        styles.emplace_back(new Shadow_Medium_Hardlight());
        styles.emplace_back(new Shadow_Medium_SoftLight());
        styles.emplace_back(new Soft_Glow());
        styles.emplace_back(new Soft_Vibrancy());
        return styles;
    }

    // The page's rows in order: the outermost sliders, depth first.
    void addRowNames(juce::Component& parent, juce::StringArray& names)
    {
        // The walk stops at the first slider on each branch. A row that contains further sliders,
        // such as one with a pad and colour pickers, thus adds one name and not several.
        for (auto* child : parent.getChildren())
        {
            if (dynamic_cast<SxSlider*>(child) != nullptr)
                names.add(child->getName());
            else
                addRowNames(*child, names);
        }
    }

    juce::StringArray rowNamesOf(juce::Component& page)
    {
        juce::StringArray names;
        addRowNames(page, names);
        return names;
    }

    // The sum of the rendered top left pixel's channels.
    int cornerBrightness(Sepia_Overlay& style, SxImageRgbaBytes& input)
    {
        RenderRequest request;
        request.input = request.base = &input;
        request.region = SxRectF::ofImage(input.width, input.height);
        const SxImageRgbaBytes* shown = style.getResult(request);
        // Real sums run from 0 for black to 765 for white, so -1 cannot be mistaken for a dark
        // corner.
        if (shown == nullptr)
            return -1;
        const PackedColor corner = shown->getPixel(0, 0);
        return packed::red(corner) + packed::green(corner) + packed::blue(corner);
    }

    juce::String tooltipOf(juce::Component& page, const char* row)
    {
        auto* slider = dynamic_cast<SxSlider*>(OndelleTest::findByName(page, row));
        // A missing row gives a readable text instead of a null pointer. The tooltip check then
        // fails and prints "(no row)".
        return slider != nullptr ? slider->getSlider().getTooltip() : juce::String("(no row)");
    }
}

TEST_F(SoftGlowControls, EachStyleShowsItsOwnRowsThenTheSharedOnes)
{
    const juce::String shared = "borderWidthStrengthSlider shadowDirectionSlider focusSlider";
    struct Case { const char* style; const char* ownRows; bool enhance; const char* strengthTooltipStart; };
    const Case cases[] = {
        { "Heavenly Rozev", "strengthSlider vignetteStrengthSlider", false, "Renders a dark dreamy" },
        { "Heavenly Detail", "strengthSlider vignetteStrengthSlider", false, "Renders a soft black" },
        { "Amorette Colors", "hueColorSlider hueVarianceSlider strengthSlider softnessSlider vignetteStrengthSlider", true,
          "Create a mood" },
        { "Dreamy Rozev", "strengthSlider vignetteStrengthSlider", true, "Renders a dreamy-like" },
        { "Amorette Scene", "strengthSlider softnessSlider vignetteStrengthSlider", true, "Adjust the opacity" },
        { "Morning Light", "strengthSlider vignetteStrengthSlider", false, "Renders a sunlit" },
        { "Captured Moments", "strengthSlider vignetteStrengthSlider", true, "Overlays your image" },
        { "Golden Memories", "strengthSlider vignetteStrengthSlider", true, "Adds a light glow" },
        { "Warm Glow", "strengthSlider vignetteStrengthSlider", true, "Adds a light glow" },
        { "Day Dream", "strengthSlider vignetteStrengthSlider", false, "Enhances softness" },
        { "Soft Touch", "strengthSlider vignetteStrengthSlider", true, "Combines softness" },
    };
    auto styles = everyStyle();
    ASSERT_EQ(styles.size(), std::size(cases));
    for (size_t i = 0; i < styles.size(); ++i)
    {
        const Case& c = cases[i];
        Sepia_Overlay& style = *styles[i];
        SCOPED_TRACE(c.style);
        ASSERT_EQ(style.getDisplayName(), juce::String(c.style));
        // The page exists only after this call; getControlComponents() then hands out what was
        // built.
        style.createControls();
        const auto pages = style.getControlComponents();
        ASSERT_EQ(pages.size(), 1u);
        juce::Component& page = *pages.front();
        EXPECT_EQ(page.getName(), juce::String("Adjust"));
        // With the colour enhance its row sits between the style's own and the shared ones;
        // without it a single space joins the two. Morning Light, for example, goes straight from
        // vignetteStrengthSlider to borderWidthStrengthSlider.
        const juce::String expected = juce::String(c.ownRows) + (c.enhance ? " saturationSlider " : " ") + shared;
        EXPECT_EQ(rowNamesOf(page).joinIntoString(" "), expected);
        EXPECT_TRUE(tooltipOf(page, "strengthSlider").startsWith(c.strengthTooltipStart)) << tooltipOf(page, "strengthSlider");
        EXPECT_NE(style.strengthRow, nullptr);
        EXPECT_NE(style.vignetteRow, nullptr);
        EXPECT_NE(style.shadowRow, nullptr);

        // The shadow pad turns only, and its two pickers are the shadow and background colours.
        auto* shadow = dynamic_cast<SxLabelSliderDualColorPickerRoundSlider*>(style.shadowRow);
        ASSERT_NE(shadow, nullptr);
        EXPECT_TRUE(shadow->getPad().angleOnly);
        EXPECT_EQ(shadow->getPad().getTooltip(), juce::String("Move to change shadow direction"));
        // The direction is drawn at random when the style is made, so the pad is compared with the
        // style's own setting and not with a fixed angle.
        EXPECT_NEAR(shadow->getPad().getAngle(), style.settings.shadowDirection, 1.0e-3);
        // Deactivating sets the row pointers back to null, so everything on the page is checked
        // before this call.
        style.deactivate();
        EXPECT_EQ(style.strengthRow, nullptr);
    }
}

TEST_F(SoftGlowControls, TheToolBarKeepsTheFamilysBrushAcrossRebuildsAndStyles)
{
    // Set before the bar is built, so the values found in its sliders and tools below can only
    // have been read from the family.
    Sepia_Overlay::family().brushOpacity = 0.8f;
    Sepia_Overlay::family().brushSize = 120.0f;
    Soft_Glow dayDream;
    Shown shown(dayDream, *picture, true);
    ASSERT_NE(shown.bar, nullptr);
    EXPECT_EQ(shown.bar->getWidth(), 600);
    EXPECT_EQ(shown.bar->getHeight(), 28);
    const auto& strip = dayDream.getToolStrip();
    ASSERT_NE(strip.getBrushOnTool(), nullptr);
    ASSERT_NE(strip.getEllipseTool(), nullptr);
    EXPECT_EQ(strip.getEllipseTool()->getName(), juce::String("ellipseTool"));
    EXPECT_EQ(strip.getEllipseTool()->getBounds(), juce::Rectangle<int>(535, 0, 60, 27));
    EXPECT_EQ(findByName(*shown.bar, "brushSizeSlider"), strip.getSizeSlider());
    EXPECT_EQ(shown.canvas.active, nullptr) << "no tool was chosen before";

    auto& size = strip.getSizeSlider()->getSlider();
    EXPECT_EQ(size.getMinimum(), 5.0);
    EXPECT_EQ(size.getMaximum(), 250.0);
    EXPECT_EQ(size.getValue(), 120.0);
    // The opacity slider counts in percent while the family and the tools use 0 to 1, so 0.8
    // appears as 80. The small tolerance is there because 0.8 has no exact float form.
    EXPECT_NEAR(strip.getOpacitySlider()->getSlider().getValue(), 80.0, 1.0e-4);
    for (auto* tool : { strip.getBrushOnTool(), strip.getBrushOffTool() })
    {
        EXPECT_FLOAT_EQ(tool->getBrushOpacity(), 0.8f);
        EXPECT_FLOAT_EQ(tool->getBrushSize(), 120.0f);
    }

    // The brush sliders change the tools and the family only: no undo step, no render.
    dayDream.setNeedsRender(false);
    // The synchronous notification runs the listeners before setValue() returns, so the next lines
    // see the effect without a message loop.
    size.setValue(60.0, juce::sendNotificationSync);
    strip.getOpacitySlider()->getSlider().setValue(30.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(Sepia_Overlay::family().brushSize, 60.0f);
    EXPECT_FLOAT_EQ(Sepia_Overlay::family().brushOpacity, 0.3f);
    EXPECT_FLOAT_EQ(strip.getBrushOffTool()->getBrushOpacity(), 0.3f);
    EXPECT_EQ(shown.canvas.undoSteps, 0);
    EXPECT_FALSE(dayDream.needsRender());

    // Another style's bar continues with them.
    Hard_Glow scene;
    // The first bar is still open. The new one takes 60 and 0.3 from the family, where the sliders
    // of the first have just put them.
    Shown other(scene, *picture, true);
    EXPECT_EQ(scene.getToolStrip().getSizeSlider()->getSlider().getValue(), 60.0);
    EXPECT_FLOAT_EQ(scene.getToolStrip().getBrushOnTool()->getBrushOpacity(), 0.3f);
}

TEST_F(SoftGlowControls, ARebuiltToolBarSelectsTheToolSelectedAtTeardown)
{
    Color_Glow style;
    CanvasCallback canvas;
    style.setLayerCallback(&canvas);
    style.setSourceImage(picture.get(), false);
    // Which tool is selected when the bar goes, and the one the next bar selects.
    const std::function<SxTool*(const BrushToolStrip&)> pick[] = {
        [](const BrushToolStrip& s) -> SxTool* { return s.getBrushOffTool(); },
        [](const BrushToolStrip& s) -> SxTool* { return s.getEllipseTool(); },
        [](const BrushToolStrip& s) -> SxTool* { return s.getBrushOnTool(); },
        [](const BrushToolStrip&) -> SxTool* { return nullptr; },
    };
    // The rounds share one layer, so each begins with the choice remembered from the round before.
    // Having "no tool" follow the brush shows that an empty choice is remembered too and does not
    // bring the brush back.
    for (size_t i = 0; i < std::size(pick); ++i)
    {
        SCOPED_TRACE(i);
        std::unique_ptr<juce::Component> bar(style.createToolPanel());
        canvas.setActiveTool(pick[i](style.getToolStrip()));
        // The bar component is still alive here, so the canvas can deselect the old tool. Deleting
        // the bar first would leave the canvas with a pointer to a deleted tool.
        style.deactivate();
        EXPECT_EQ(style.getToolStrip().getEllipseTool(), nullptr);
        EXPECT_EQ(canvas.active, nullptr) << "the canvas lets go of the tools";
        // The new panel is created before reset() deletes the old one, so for a moment both exist.
        // That works because the layer let go of the old tools in the deactivate() above.
        bar.reset(style.createToolPanel());
        SxTool* expected = pick[i](style.getToolStrip());
        EXPECT_EQ(canvas.active, expected);
        EXPECT_TRUE(expected == nullptr || expected->isSelected());
        style.deactivate();
    }
    style.setLayerCallback(nullptr);
}

TEST_F(SoftGlowControls, BracketKeysStepTheBrushByTwentyFiveWithinItsRange)
{
    Soft_Vibrancy style;
    CanvasCallback canvas;
    style.setLayerCallback(&canvas);
    const juce::KeyPress smaller('[', 0, '['), larger(']', 0, ']');
    Sepia_Overlay::family().brushSize = 40.0f;
    // Without a bar the key is reported as not handled and the size stays at 40, so the key press
    // remains free for others.
    EXPECT_FALSE(style.keyPressed(smaller)) << "no tool bar, no size slider to step";
    EXPECT_FLOAT_EQ(Sepia_Overlay::family().brushSize, 40.0f);

    std::unique_ptr<juce::Component> bar(style.createToolPanel());
    // One row per key press: the size before, the direction, whether the key counts as handled,
    // and the size after.
    struct Case { float size; bool grow; bool handled; float after; };
    const Case cases[] = {
        { 5.0f, false, false, 5.0f },     { 20.0f, false, true, 5.0f },  { 40.0f, false, true, 15.0f },
        { 240.0f, true, true, 250.0f },   { 250.0f, true, false, 250.0f }, { 100.0f, true, true, 125.0f },
    };
    int undoSteps = 0;
    // Steps are cut off at the limits: 20 - 25 becomes 5 and 240 + 25 becomes 250. At a limit
    // already, nothing changes, the key is not handled and no undo step is saved.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(juce::String(c.size) + (c.grow ? " ]" : " ["));
        // Written past the slider, which still shows the previous case's size. In the fourth case
        // it stands at 15 while the family says 240, so the 250 expected there shows that the step
        // starts from the family's value.
        Sepia_Overlay::family().brushSize = c.size;
        EXPECT_EQ(style.keyPressed(c.grow ? larger : smaller), c.handled);
        EXPECT_FLOAT_EQ(Sepia_Overlay::family().brushSize, c.after);
        undoSteps += c.handled;
        EXPECT_EQ(canvas.undoSteps, undoSteps);
        if (c.handled)
        {
            EXPECT_FLOAT_EQ(style.getToolStrip().getBrushOffTool()->getBrushSize(), c.after);
            EXPECT_DOUBLE_EQ(style.getToolStrip().getSizeSlider()->getSlider().getValue(), c.after);
        }
    }
    EXPECT_FALSE(style.keyPressed(juce::KeyPress('a', 0, 'a')));
    style.deactivate();
    style.setLayerCallback(nullptr);
}

TEST_F(SoftGlowControls, RestoreClearsEveryStylesBrushingAndRecomposesWithoutARender)
{
    Soft_Glow dayDream;
    Hard_Light morning;
    Shown shown(dayDream, *picture, true);
    // Comes before the painting, because setting a source makes the shared mask anew and would
    // wipe strokes painted earlier.
    morning.setSourceImage(picture.get(), false); // the same family mask, made anew at this size
    ASSERT_TRUE(Sepia_Overlay::family().paint(morning, [](SxImageAlphaByte& mask) {
        mask.fillRect({ 4.0f, 4.0f, 20.0f, 20.0f }, 255);
    }));
    EXPECT_EQ(dayDream.getBrushMask(), morning.getBrushMask()) << "one mask for the family";

    // The flag is cleared so that the last check can tell whether the restore asked for a render.
    dayDream.setNeedsRender(false);
    auto* restore = dynamic_cast<juce::Button*>(findByName(*shown.bar, "brushRestoreButton"));
    ASSERT_NE(restore, nullptr);
    restore->triggerClick();
    // triggerClick() only posts the click, so the message loop has to run briefly before its
    // effect can be checked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    // The painting went in through one style and the restore came from the other one's bar. With
    // no pixel above 0 the box around the brushing is empty, which shows as a right edge of 0.
    EXPECT_EQ(morning.getBrushMask()->getBoundsAbove(0).right, 0.0f) << "no brushing left";
    ASSERT_EQ(shown.canvas.regions.size(), 1u);
    EXPECT_EQ(shown.canvas.regions[0].right, 64.0f);
    EXPECT_EQ(shown.canvas.regions[0].bottom, 48.0f);
    // Clearing the brushing is not recorded as an undo step, unlike the vignette buttons and the
    // ellipse edits below.
    EXPECT_EQ(shown.canvas.undoSteps, 0);
    EXPECT_FALSE(dayDream.needsRender()) << "the two pictures are recomposed, not rendered again";
}

TEST_F(SoftGlowControls, VignetteButtonsSetTheColourWithOneUndoStepAndRender)
{
    Hard_Glow scene;
    Shown shown(scene, *picture, false);
    scene.createControls();
    {
        const juce::ScopedLock lock(scene.settingsLock);
        auto& s = scene.settings;
        // The vignette at full strength with the other shared steps off makes the corner pixel
        // depend on the vignette colour as directly as possible. The paper starts black, so the
        // click on white is a real change.
        s.vignetteStrength = 1.0f;
        s.paperColor = packed::make(255, 0, 0, 0);
        s.saturation = s.borderStrength = s.shadowStrength = s.focusStrength = 0.0f;
    }
    auto* row = dynamic_cast<SxBlackAndWhiteButtonSlider*>(scene.vignetteRow);
    ASSERT_NE(row, nullptr);
    scene.setNeedsRender(false);
    row->whiteButton->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(shown.canvas.undoSteps, 1);
    EXPECT_TRUE(scene.needsRender());
    EXPECT_EQ(scene.settings.paperColor, packed::make(255, 255, 255, 255));

    // Measured before the black button is pressed, since each call renders with the settings of
    // that moment.
    const int white = cornerBrightness(scene, *picture);

    row->blackButton->triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(shown.canvas.undoSteps, 2);
    // The second reading is taken inside the check, after the click has asked for a new render.
    // The margin of 30, out of a possible 765, keeps a rounding difference from passing as a
    // change of colour.
    EXPECT_GT(white, cornerBrightness(scene, *picture) + 30) << "the corner turns towards the vignette colour";
    EXPECT_EQ(scene.settings.paperColor, packed::make(255, 0, 0, 0));
}

TEST_F(SoftGlowControls, AnEllipseEditReachesTheRenderWithAnUndoStep)
{
    Color_Glow style;
    Shown shown(style, *picture, true);
    auto* tool = style.getToolStrip().getEllipseTool();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->ellipseCallback, nullptr);
    // This is the tool's working list, a different one from the list behind style.getEllipses(),
    // whose snapshots the checks below read.
    auto& edited = tool->ellipseCallback->getEllipses();
    ASSERT_EQ(edited.size(), 1u) << "the default ellipse";
    const float before = style.getEllipses().snapshot()->ellipses[0].centre.x;

    // The tool drags the working list; a render sees the change only once it is let go.
    edited[0].centre.x = before + 10.0f;
    // update() follows the change of centre, as it does wherever these tests edit an ellipse.
    edited[0].update();
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses[0].centre.x, before);
    style.setNeedsRender(false);
    // Letting go hands the working list over to the layer in one go, so a whole drag costs one
    // undo step and one render however many moves it had.
    tool->ellipseCallback->ellipsesChanged();
    EXPECT_EQ(style.getEllipses().snapshot()->ellipses[0].centre.x, before + 10.0f);
    EXPECT_EQ(shown.canvas.undoSteps, 1);
    EXPECT_TRUE(style.needsRender());
}

TEST_F(SoftGlowControls, BrushDabsGoIntoTheFamilyMaskAndNotAPreviewCopys)
{
    Soft_Glow user, preview;
    // Marked before any stamping, since this is what cuts the copy off from the family's mask.
    preview.markAsPreviewCopy();
    user.setSourceImage(picture.get(), false);
    SxBrushToolCallback& userBrush = user;
    SxBrushToolCallback& previewBrush = preview;
    userBrush.stampIntoMask([](SxImageAlphaByte& mask) { mask.fillRect({ 1.0f, 1.0f, 3.0f, 3.0f }, 200); });
    bool previewStamped = false;
    // The flag shows that the stamp function is not called at all for a preview copy, not even
    // with a mask that is thrown away afterwards.
    previewBrush.stampIntoMask([&](SxImageAlphaByte&) { previewStamped = true; });
    EXPECT_FALSE(previewStamped);
    ASSERT_NE(user.getBrushMask(), nullptr);
    // Pixel 2, 2 lies inside the stamped square and holds its value of 200; pixel 5, 5 lies beyond
    // it and is still 0.
    EXPECT_EQ(user.getBrushMask()->getLinePointer(2)[2], 200);
    EXPECT_EQ(user.getBrushMask()->getLinePointer(5)[5], 0);
}
