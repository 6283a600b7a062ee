// The HDR family: loading its names, its reset and brush rules, and how getResult puts the
// brushing into the picture.
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "effects/EffectPackEntries.h"
#include "effects/hdr/HdrStyles.h"
#include "foundation/SxPropertySet.h"

#include <cstdlib>

namespace
{
    class HdrTest : public OndelleTest
    {
    protected:
        // A document layer with a source, its look fixed: tone, no vignette, wash or grain.
        static std::unique_ptr<SingleHDR> layerOn(SxImageRgbaBytes& picture)
        {
            auto layer = std::make_unique<SingleHDR>();
            layer->settings.vignetteStrength = 0.0f;
            layer->settings.textureStrength = 0.0f;
            layer->settings.colorStrength = 0.0f;
            layer->setSourceImage(&picture, false);
            return layer;
        }

        static RenderRequest requestFor(SxImageRgbaBytes& input)
        {
            RenderRequest request;
            request.input = &input;
            request.base = &input;
            return request;
        }

        static void fillMask(uint8_t value)
        {
            SingleHDR::family().paint(*std::make_unique<SingleHDR>(), [value](SxImageAlphaByte& mask) {
                mask.fillRect(SxRectF::ofImage(mask.width, mask.height), value);
            });
        }
    };
}

TEST_F(HdrTest, LoadedNamesFollowTheNoneRules)
{
    struct Case
    {
        const char* what;
        const char* grain; // null: key left out
        const char* colour;
        const char* expectedGrain; // null: the pack's first entry
        const char* expectedColour;
        bool grainKept, colourKept;
    };
    const Case cases[] = {
        { "extension dropped", "Grain-06.jpg", "Sepia.png", "Grain-06", "Sepia", true, true },
        { "bare names", "Grain-06", "Sepia", "Grain-06", "Sepia", true, true },
        { "no grain, no wash", "a-none", "0a-none.png", nullptr, nullptr, false, false },
        { "keys left out", nullptr, nullptr, nullptr, nullptr, false, false },
        // Only the grain reads "a-none" as none; as a colour it is a name like any other.
        { "a-none as colour", "Grain-02", "a-none", "Grain-02", "a-none", true, true },
    };
    const juce::String firstGrain = packEntries::storedEntryName({}, hdr::grainPack);
    const juce::String firstColour = packEntries::storedEntryName({}, hdr::colorPack);
    ASSERT_EQ(firstColour, "0a-none");

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SxPropertySet set;
        set.setFloatValue("textureStrength", 0.4f);
        set.setFloatValue("colorStrength", 0.3f);
        if (c.grain != nullptr)
            set.setStringValue("backGroundFileName", c.grain);
        if (c.colour != nullptr)
            set.setStringValue("colorFileName", c.colour);
        SingleHDR layer;
        layer.loadProperties(set, nullptr);
        EXPECT_EQ(layer.settings.backGroundFileName, c.expectedGrain != nullptr ? juce::String(c.expectedGrain) : firstGrain);
        EXPECT_EQ(layer.settings.colorFileName, c.expectedColour != nullptr ? juce::String(c.expectedColour) : firstColour);
        EXPECT_FLOAT_EQ(layer.settings.textureStrength, c.grainKept ? 0.4f : 0.0f);
        EXPECT_FLOAT_EQ(layer.settings.colorStrength, c.colourKept ? 0.3f : 0.0f);
    }
}

TEST_F(HdrTest, ResetEndsRandomAndConstructionResetsTheBrush)
{
    SingleHDR layer;
    layer.resetToDefaults();
    const HdrSettings defaults;
    EXPECT_NE(layer.settings.strength, defaults.strength); // drawn from 0.45 … 0.75
    EXPECT_GE(layer.settings.strength, 0.45f);
    EXPECT_LE(layer.settings.strength, 0.75f);

    SingleHDR::family().brushSize = 90.0f;
    SingleHDR::family().brushOpacity = 0.9f;
    std::unique_ptr<Layer> clone(layer.createInstance());
    EXPECT_FLOAT_EQ(SingleHDR::family().brushSize, 40.0f);
    EXPECT_FLOAT_EQ(SingleHDR::family().brushOpacity, 0.5f);
}

TEST_F(HdrTest, SmoothingRoundTripsAndChangesNothing)
{
    auto picture = makePicture(48, 32);
    auto layer = layerOn(*picture);
    SingleHDR::family().clear(*layer);
    layer->settings.smoothing = 0.27f;
    SxPropertySet set;
    layer->saveProperties(set, nullptr);
    SingleHDR loaded;
    loaded.loadProperties(set, nullptr);
    EXPECT_FLOAT_EQ(loaded.settings.smoothing, 0.27f);

    auto request = requestFor(*picture);
    SxHeldImage<SxImageRgbaBytes> first(layer->getResult(request)->clone());
    layer->settings.smoothing = 0.1f;
    layer->setNeedsRender(true);
    EXPECT_TRUE(samePixels(*first, *layer->getResult(request)));
}

TEST_F(HdrTest, BrushMaskChoosesBetweenTheTwoProducts)
{
    auto picture = makePicture(64, 48);
    auto layer = layerOn(*picture);
    auto request = requestFor(*picture);
    SxHeldImage<SxImageRgbaBytes> toned(layer->getResult(request)->clone());
    ASSERT_NE(layer->getUnbrushedImage(), nullptr);
    EXPECT_FALSE(samePixels(*toned, *picture)) << "the tone step changes the picture";

    fillMask(255);
    request.region = {};
    EXPECT_TRUE(samePixels(*layer->getResult(request), *layer->getUnbrushedImage()));
    EXPECT_TRUE(samePixels(*layer->getResult(request), *picture)) << "no finishing: the input itself";

    // A preset thumbnail shows the style without the brushing.
    request.arg = 1;
    EXPECT_TRUE(samePixels(*layer->getResult(request), *toned));
    request.arg = 0;

    // A new source on any HDR layer takes the brushing away.
    auto other = layerOn(*picture);
    EXPECT_TRUE(samePixels(*layer->getResult(request), *toned));
}

TEST_F(HdrTest, PreviewCopyLeavesTheDocumentsBrushing)
{
    auto picture = makePicture(40, 30);
    auto layer = layerOn(*picture);
    fillMask(255);
    auto small = makePicture(20, 10);
    SingleHDR copy;
    copy.markAsPreviewCopy();
    copy.setSourceImage(small.get(), false);
    SingleHDR::family().clear(copy); // refused for a copy

    auto request = requestFor(*picture);
    EXPECT_TRUE(samePixels(*layer->getResult(request), *picture)) << "the mask is still all 255";
    auto copyRequest = requestFor(*small);
    copy.getResult(copyRequest);
    EXPECT_EQ(copy.getUnbrushedImage(), nullptr) << "a copy renders without the brushing";
}

TEST_F(HdrTest, MaskOfAnotherSizeIsNotComposited)
{
    auto picture = makePicture(40, 30);
    auto layer = layerOn(*picture);
    fillMask(255);
    auto bigger = makePicture(80, 60);
    auto request = requestFor(*bigger);
    SxHeldImage<SxImageRgbaBytes> rendered(layer->getResult(request)->clone());
    EXPECT_FALSE(samePixels(*rendered, *bigger)) << "the tone step shows, no brushing of the wrong size";
}

TEST_F(HdrTest, FullSizeHalvesTheGrain)
{
    SxImageAlphaByte grain(4, 4);
    grain.fillRect(SxRectF::ofImage(4, 4), 127 + 40);
    HdrSettings look;
    look.textureStrength = 0.5f;
    for (const bool fullSize : { false, true })
    {
        SxImageRgbaBytes image(4, 4);
        image.fill(packed::make(255, 100, 100, 100));
        hdr::applyGrain(image, grain, look, fullSize);
        const int expected = 100 + (int) (40 * 0.875f * (fullSize ? 0.25f : 0.5f));
        EXPECT_NEAR(packed::red(image.getPixel(1, 1)), expected, 1) << "fullSize " << fullSize;
    }
}

TEST_F(HdrTest, FullSizeRenderBrushesThroughAScaledCopyAndLeavesTheMask)
{
    auto work = makePicture(40, 30);
    auto layer = layerOn(*work);
    fillMask(255);
    auto full = makePicture(80, 60);
    layer->beginFullSizeRender(work.get(), full.get());
    auto request = requestFor(*full);
    request.fullSize = 1;
    EXPECT_TRUE(samePixels(*layer->getResult(request), *full)) << "brushed away everywhere at the full size too";
    layer->endFullSizeRender(work.get(), full.get());

    // The document's mask kept its size: the preview is still all brushed away.
    auto preview = requestFor(*work);
    layer->setNeedsRender(true);
    EXPECT_TRUE(samePixels(*layer->getResult(preview), *work));
}

TEST_F(HdrTest, HostSelectionShowsTheSourceAfterTheBrushingButNotInThumbnails)
{
    // The host keeps its pixels on the left half (mask 255 there), at half the work size.
    struct HostCallback : LayerCallback
    {
        SxImageAlphaByte selection { 20, 15 };
        const SxImageAlphaByte* getHostSelectionMask() const override { return &selection; }
    } host;
    host.selection.fillRect(SxRectF::ofImage(20, 15), 0);
    host.selection.fillRect({ 0.0f, 0.0f, 9.0f, 14.0f }, 255);

    auto picture = makePicture(40, 30);
    auto layer = layerOn(*picture);
    layer->setLayerCallback(&host);
    auto request = requestFor(*picture);
    const SxImageRgbaBytes& shown = *layer->getResult(request);
    EXPECT_EQ(shown.getPixel(2, 10), picture->getPixel(2, 10)) << "inside the host's kept area";
    EXPECT_NE(shown.getPixel(35, 10), picture->getPixel(35, 10)) << "toned where the host selected";

    request.arg = 1;
    EXPECT_NE(layer->getResult(request)->getPixel(2, 10), picture->getPixel(2, 10)) << "a thumbnail shows the style";
    layer->setLayerCallback(nullptr);
}
