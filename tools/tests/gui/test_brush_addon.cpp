// The brush add-on on a layer: its two tools and their option panels, the mask per source
// image, the effect composited through it, the shared brush size with its keys and sliders,
// and tool panels built again.
#include "BrushAddon.h"
#include "BrushAddonTestSupport.h"

#include "app/RenderRequest.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxSlider.h"

#include <gtest/gtest.h>

using namespace addontest;

namespace
{
    // Runs the brush add-on on a real layer with a recording host and checks what reaches its
    // tools, its mask and the composited picture. LayerWithBrush wires host, layer and add-on
    // together; the tools exist only after buildTools and the mask only after setSourceImage, so a
    // test makes the call it depends on first. Pictures supplies an input and an effect in two
    // different flat colours, so one destination pixel tells which of them came through the mask.
    // The brush size is static and outlives a test, so the fixture puts it back to its start
    // value.
    const PackedColor inputColour = packed::make(255, 10, 20, 30), effectColour = packed::make(255, 200, 150, 100);

    struct LayerWithBrush
    {
        explicit LayerWithBrush(int filled = 0)
        {
            installEmbeddedResources();
            // Without this a size left by an earlier test, such as the 12 set through a slider,
            // would show up where a later test expects 120.
            BrushAddon::sharedBrushSize = BrushAddon::startBrushSize;
            layer.setLayerCallback(&host);
            // The raw pointer stays valid as long as the layer lives; the fixture must not delete
            // it.
            addon = new BrushAddon(layer, filled);
        }

        void buildTools() { layer.createToolPanel(); }
        juce::Component& panelOf(SxTool* tool) const { return *tool->getToolUIComponent(); }

        // Declared before the layer because the layer keeps its address: members are destroyed in
        // reverse order, so the host outlives the layer.
        HostCallback host;
        mutable Layer layer;
        BrushAddon* addon = nullptr; // owned by the layer
    };

    // The input below the layer, the effect's result and the destination, of one size.
    struct Pictures
    {
        // The destination starts at 0, which equals neither flat colour, so a pixel that was not
        // written can be told from one that was.
        Pictures(int width, int height)
            : input(filledImage(width, height, inputColour)), effect(filledImage(width, height, effectColour)),
              destination(filledImage(width, height, 0))
        {
            // The request holds a plain pointer into this struct, so it is valid only while the
            // Pictures object lives.
            request.input = input.get();
        }
        void composite(BrushAddon& addon) { addon.compositeThroughMask(request, destination.get(), effect.get()); }
        PackedColor at(int x, int y) const { return destination->getPixel(x, y); }

        std::unique_ptr<SxImageRgbaBytes> input, effect, destination;
        RenderRequest request;
    };
}

TEST(BrushAddon, ToolsAndTheirOptionPanels)
{
    LayerWithBrush t;
    t.buildTools();
    auto* on = t.addon->getBrushOnTool();
    auto* off = t.addon->getBrushOffTool();
    ASSERT_NE(on, nullptr);
    ASSERT_NE(off, nullptr);
    // The order matters as well as the content: the on tool comes first and is also the active one
    // after the build.
    EXPECT_EQ(t.layer.getTools(), (std::vector<SxTool*> { on, off }));
    EXPECT_EQ(t.layer.getActiveTool(), on);
    for (auto* tool : { on, off })
    {
        EXPECT_EQ(tool->brushCallback, t.addon);
        EXPECT_FLOAT_EQ(tool->getBrushSoftness(), 0.2f);
        EXPECT_EQ(tool->getBrushSize(), 120.0f);
        EXPECT_TRUE(tool->hideMaskOverlay);
    }
    EXPECT_EQ(on->getName(), juce::String("brushOnTool"));
    EXPECT_FALSE(on->isEraseMode());
    EXPECT_TRUE(off->isEraseMode());
    EXPECT_EQ(on->getBounds(), juce::Rectangle<int>(0, 0, 50, 27));
    // The on tool spans x 0 to 50 and this one starts at 48, so the two buttons overlap by two
    // pixels.
    EXPECT_EQ(off->getBounds(), juce::Rectangle<int>(48, 0, 50, 27));
    EXPECT_EQ(off->getTooltip(), juce::String("Add back the effect that was removed."));
    EXPECT_TRUE(on->getNormalImage().isValid()) << "icon_Mtab_brush-on from the bundle";

    struct Part { const char* name; juce::Rectangle<int> bounds; };
    // Suffix 1 belongs to the on tool's panel and 2 to the off tool's; both panels must have the
    // same layout.
    for (int suffix : { 1, 2 })
    {
        auto& panel = t.panelOf(suffix == 1 ? (SxTool*) on : (SxTool*) off);
        const juce::String n(suffix);
        for (const auto& p : { Part { "brushSize", { 0, 3, 190, 23 } }, Part { "manualBrushSizeSlider", { 65, 5, 150, 21 } },
                               Part { "strokesLabel", { 220, 3, 42, 23 } }, Part { "fillButton", { 263, 5, 65, 20 } },
                               Part { "clearButton", { 335, 5, 65, 20 } }, Part { "invertButton", { 407, 5, 65, 20 } } })
        {
            // Labels and buttons carry the panel's digit, as in fillButton2, while brushSize and
            // manualBrushSizeSlider have the same name in both panels. Those two can be told apart
            // only by searching inside one panel.
            const juce::String name = juce::String(p.name) + (juce::String(p.name).endsWith("Label") || juce::String(p.name).endsWith("Button") ? n : "");
            SCOPED_TRACE(name);
            auto* part = findDescendantByName(panel, name);
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->getBounds(), p.bounds);
        }
        auto* fill = findIn<SxRoundRectangleButton>(panel, "fillButton" + n);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->fill, packed::make(255, 79, 195, 212));
        EXPECT_EQ(fill->getButtonText(), juce::String("Fill"));
        auto* slider = findIn<SxSlider>(panel, "manualBrushSizeSlider");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->getSlider().getMinimum(), 5.0);
        EXPECT_EQ(slider->getSlider().getMaximum(), 250.0);
        EXPECT_EQ(slider->getSlider().getValue(), 120.0);
    }
}

// The same steps run for both start states: a mask starting at 0 must let the input through, and
// one starting at 255 the effect.
TEST(BrushAddon, EachSourceImageGetsAMaskThatTheEffectShowsThrough)
{
    for (int filled : { 0, 1 })
    {
        SCOPED_TRACE(filled ? "starts filled" : "starts empty");
        LayerWithBrush t(filled);
        EXPECT_EQ(t.addon->getBrushMask(), nullptr);
        Pictures p(60, 40);

        // Without a mask only the input is copied.
        p.composite(*t.addon);
        EXPECT_EQ(p.at(30, 20), inputColour);

        t.addon->setSourceImage(p.input.get(), false);
        auto* mask = t.addon->getBrushMask();
        ASSERT_NE(mask, nullptr);
        ASSERT_EQ(mask->width, 60);
        // Compares the number of bytes holding the start value with the pixel total, so a single
        // stray byte fails the check.
        EXPECT_EQ(countOf(*mask, filled ? 255 : 0), pixelCount(*mask));
        p.composite(*t.addon);
        // The first and last pixel and the centre of the 60 by 40 picture, to catch a loop that
        // stops one row or column short.
        for (auto [x, y] : { std::pair { 0, 0 }, std::pair { 59, 39 }, std::pair { 30, 20 } })
            EXPECT_EQ(p.at(x, y), filled ? effectColour : inputColour) << x << ", " << y;

        // Only the request's region is written.
        p.destination->fill(0);
        p.request.region = { 10.0f, 5.0f, 19.0f, 14.0f };
        p.composite(*t.addon);
        // The destination was cleared just before, so 0 means untouched. x = 9 is one column left
        // of the region's edge at 10, and y = 15 further down is one row below its bottom at 14.
        EXPECT_EQ(p.at(9, 5), 0u);
        EXPECT_EQ(p.at(10, 5), filled ? effectColour : inputColour);
        EXPECT_EQ(p.at(19, 15), 0u);
    }
}

// The mask is 60 by 40 and the render 240 by 160, a factor of 4. Mask column 30, where the paint
// begins, falls on x = 120 of the render; x = 10 maps to about column 2 and x = 230 to about
// column 57.
TEST(BrushAddon, AWorkSizeMaskCoversAFullSizeRender)
{
    LayerWithBrush t;
    auto work = filledImage(60, 40, inputColour);
    t.addon->setSourceImage(work.get(), false);
    auto* mask = t.addon->getBrushMask();
    // The right half painted on the work image.
    for (int y = 0; y < 40; ++y)
        std::fill(mask->getLinePointer(y) + 30, mask->getLinePointer(y) + 60, (uint8_t) 255);

    Pictures p(240, 160);
    p.composite(*t.addon);
    EXPECT_EQ(p.at(10, 150), inputColour);
    EXPECT_EQ(p.at(230, 150), effectColour) << "the mask reaches the full picture's far corner";
    EXPECT_EQ(mask->width, 60) << "the user's mask is not resized";
}

// Key 91 is the opening bracket and 93 the closing one. A step is 25 and the result is held to 5
// to 250: 120 becomes 95, while 240 + 25 = 265 stops at 250. A key that cannot change the size, or
// another key such as 65, returns false.
TEST(BrushAddon, BracketKeysStepTheSharedSizeWithinTheSliderRange)
{
    struct Case { float from; int key; float to; bool used; };
    for (const auto& c : { Case { 30, 91, 5, true }, Case { 5, 91, 5, false }, Case { 240, 93, 250, true },
                           Case { 250, 93, 250, false }, Case { 120, 91, 95, true }, Case { 120, 65, 120, false } })
    {
        SCOPED_TRACE(juce::String(c.from) + " key " + juce::String(c.key));
        LayerWithBrush t;
        t.buildTools();
        // Written after the tools are built at 120, so the tools and sliders can match the new
        // size only if the key press passes it on.
        BrushAddon::sharedBrushSize = c.from;
        EXPECT_EQ(t.addon->keyPressed(c.key), c.used);
        EXPECT_EQ(BrushAddon::sharedBrushSize, c.to);
        // A refused key is not required to bring the tools, built at 120, to the size written
        // above, so the checks below apply to used keys alone.
        if (! c.used)
            continue;
        EXPECT_EQ(t.addon->getBrushOnTool()->getBrushSize(), c.to);
        EXPECT_EQ(t.addon->getBrushOffTool()->getBrushSize(), c.to);
        EXPECT_EQ(t.addon->getOnSizeSlider()->getSlider().getValue(), c.to);
        EXPECT_EQ(t.addon->getOffSizeSlider()->getSlider().getValue(), c.to);
    }
}

TEST(BrushAddon, EitherSizeSliderMovesBothToolsAndTheOtherSlider)
{
    LayerWithBrush t;
    t.buildTools();
    // Through the slider's own listener, the layer.
    t.addon->getOffSizeSlider()->getSlider().setValue(77.0, juce::sendNotificationSync);
    // The synchronous notification runs the listeners before setValue returns, so the result can
    // be read here without a message loop.
    EXPECT_EQ(BrushAddon::sharedBrushSize, 77.0f);
    EXPECT_EQ(t.addon->getOnSizeSlider()->getSlider().getValue(), 77.0);
    EXPECT_EQ(t.addon->getBrushOnTool()->getBrushSize(), 77.0f);
    EXPECT_EQ(t.addon->getBrushOffTool()->getBrushSize(), 77.0f);

    // The opposite direction, so that neither slider is merely a follower of the other.
    t.addon->getOnSizeSlider()->getSlider().setValue(12.0, juce::sendNotificationSync);
    EXPECT_EQ(t.addon->getOffSizeSlider()->getSlider().getValue(), 12.0);
    EXPECT_EQ(t.addon->getBrushOffTool()->getBrushSize(), 12.0f);
}

TEST(BrushAddon, MaskButtonsAreLeftToTheHost)
{
    LayerWithBrush t;
    t.buildTools();
    auto work = filledImage(60, 40, inputColour);
    t.addon->setSourceImage(work.get(), false);
    auto* mask = t.addon->getBrushMask();
    // One odd byte among zeros serves as a marker: filling would make it 255, clearing 0 and
    // inverting 255 - 99 = 156, so each of these actions would be noticed.
    mask->getLinePointer(3)[4] = 99;
    for (const char* name : { "fillButton1", "clearButton2", "invertButton1", "invertButton2" })
    {
        // The digit at the end of the button's name picks the tool whose panel holds it.
        auto& panel = *(juce::String(name).endsWith("1") ? t.addon->getBrushOnTool() : t.addon->getBrushOffTool())->getToolUIComponent();
        auto* button = findIn<juce::Button>(panel, name);
        ASSERT_NE(button, nullptr) << name;
        // Calls the layer's handler directly, because triggerClick only posts a message and would
        // need the message loop to run.
        t.layer.buttonClicked(button);
    }
    // The same pointer shows that the mask was not replaced by a new one either.
    EXPECT_EQ(t.addon->getBrushMask(), mask);
    EXPECT_EQ(countOf(*mask, 0), pixelCount(*mask) - 1);
    EXPECT_EQ(mask->getLinePointer(3)[4], 99);
}

TEST(BrushAddon, ToolPanelsBuiltAgainLeaveTwoTools)
{
    LayerWithBrush t;
    t.buildTools();
    auto* firstOn = t.addon->getBrushOnTool();
    // Gives the host a current tool, so that the null expected after deactivate shows it was told
    // to let go. firstOn dangles from then on, which is why later checks fetch the tools again.
    firstOn->setSelected(true);
    t.layer.deactivate();
    EXPECT_TRUE(t.layer.getTools().empty()) << "deactivate removes and deletes both tools";
    EXPECT_EQ(t.addon->getBrushOnTool(), nullptr);
    EXPECT_EQ(t.host.lastActiveTool(), nullptr) << "the canvas lets go of them first";

    t.buildTools();
    t.buildTools();
    // The second build has to replace the first pair; adding to it would give four tools.
    EXPECT_EQ(t.layer.getTools().size(), 2u);
    EXPECT_EQ(t.layer.getTools().front(), t.addon->getBrushOnTool());

    // The layer deleting its tools itself leaves the add-on nothing to drop.
    t.layer.deleteTools();
    EXPECT_EQ(t.addon->getBrushOffTool(), nullptr);
    // Must cope with tools that are already gone: deleting them a second time would corrupt
    // memory.
    t.addon->deactivate();
    EXPECT_TRUE(t.layer.getTools().empty());
}

TEST(BrushAddon, TheToolsPaintIntoTheMask)
{
    LayerWithBrush t;
    t.buildTools();
    auto work = filledImage(60, 40, inputColour);
    t.addon->setSourceImage(work.get(), false);
    // The add-on hands its own mask to the callable, so the write lands in the mask that
    // getBrushMask returns.
    t.addon->stampIntoMask([](SxImageAlphaByte& m) { m.getLinePointer(1)[1] = 7; });
    EXPECT_EQ(t.addon->getBrushMask()->getLinePointer(1)[1], 7);
    // A new picture starts a new mask.
    auto other = filledImage(30, 20, inputColour);
    t.addon->setSourceImage(other.get(), false);
    EXPECT_EQ(t.addon->getBrushMask()->width, 30);
    // All zeros at the new size, so the 7 painted for the previous picture was not carried over.
    EXPECT_EQ(countOf(*t.addon->getBrushMask(), 0), pixelCount(*t.addon->getBrushMask()));
}
