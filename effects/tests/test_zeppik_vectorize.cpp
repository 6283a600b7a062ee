// The vector cartoon base: the two-half split and merge, the colour pre-pass, the outline's
// colour modes, the shared brush mask and its region re-composite, loading and the brush keys.
#include "OndelleTestSupport.h"

#include "app/LayerCallback.h"
#include "app/RenderPresetImagePreviewsThread.h"
#include "app/UnihostComponent.h"
#include "colour/SxBlendModes.h"
#include "effects/zeppik/ZeppikStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/tests/UniqueTempFolder.h"
#include "imaging/SxOutlines.h"
#include "widgets/SxSlider.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace
{
    // A cartoon whose halves only mark which half each row came from, so the split is seen.
    class HalfMarkingCartoon : public Vectorize
    {
    public:
        struct Half
        {
            int rows;
            const uint8_t* firstSourceRow;
        };
        std::vector<Half> halves;
        juce::CriticalSection halvesLock;

    protected:
        void simplifyColors(const RenderRequest&, SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                            const VectorizeSettings&) override
        {
            const juce::ScopedLock held(halvesLock);
            destination.fill(packed::make(255, (uint8_t) (halves.size() + 1), 0, 0));
            halves.push_back({ source.height, source.getLinePointer(0) });
        }
    };

    // A cartoon that keeps the prepared colours as they come, so the pre-pass is seen.
    class UnsmoothedCartoon : public Vectorize
    {
    protected:
        void simplifyColors(const RenderRequest&, SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                            const VectorizeSettings&) override
        {
            destination.copyPixelsFrom(source);
        }
    };

    // A cartoon that counts how often its colours are flattened and its outline traced.
    class CountingCartoon : public Vectorize
    {
    public:
        std::atomic<int> halvesFlattened { 0 }, outlinesTraced { 0 };

    protected:
        SxHeldImage<SxImageAlphaByte> buildOutlineMask(const RenderRequest& renderRequest, const SxImageRgbaBytes& colors,
                                                       const VectorizeSettings& look) override
        {
            ++outlinesTraced;
            return Vectorize::buildOutlineMask(renderRequest, colors, look);
        }

        void simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                            const SxImageRgbaBytes& source, const VectorizeSettings& look) override
        {
            ++halvesFlattened;
            Vectorize::simplifyColors(renderRequest, destination, source, look);
        }
    };

    // Flow-field passes that only record the size they smooth at; the field stays as it is.
    struct RecordingFlowPasses : FlowFieldPasses
    {
        std::vector<std::pair<int, int>> smoothedSizes;
        bool structureTensorField(SxImageRgbaBytes&, float, float, bool) override { return true; }
        bool anisotropicSmooth(SxImageRgbaBytes& image, const SxImageRgbaBytes&, float, float, int) override
        {
            smoothedSizes.emplace_back(image.width, image.height);
            return true;
        }
    };

    // Hands out a full-size source, as the main component does during a save.
    struct FullSizeCallback : LayerCallback
    {
        SxImageRgbaBytes* full = nullptr;
        SxImageRgbaBytes* getFullSizeImage() override { return full; }
    };

    // The look the tests set: a dark, fully strong outline of the cartoon style.
    void setLook(Vectorize& style, int outlineMode, float saturation = 0.4f)
    {
        const juce::ScopedLock lock(style.settingsLock);
        auto& s = style.settings;
        s.colorSmoothing = 0.3f;
        s.outlineWidth = 0.4f;
        s.outlineDetail = 0.4f;
        s.outlineStrength = 0.8f;
        s.outlineColor = packed::make(255, 10, 20, 30);
        s.outlineMode = outlineMode;
        s.saturation = saturation;
        s.outlineStyle = 1;
    }

    SxHeldImage<SxImageRgbaBytes> copyOf(const SxImageRgbaBytes* image)
    {
        return SxHeldImage<SxImageRgbaBytes>(image != nullptr ? image->clone() : nullptr);
    }

    // Changes a rendered style's settings, renders it again (over `next` when given) and checks
    // the result is what a style made afresh with those settings renders.
    template <typename Change>
    void expectRenderAgainAsFresh(CountingCartoon& style, RenderRequest& request, const RenderRequest* next,
                                  Change change, const char* name)
    {
        {
            const juce::ScopedLock lock(style.settingsLock);
            change(style.settings);
        }
        if (next != nullptr)
            request = *next;
        style.setNeedsRender(true);
        SxHeldImage<SxImageRgbaBytes> kept = copyOf(style.getResult(request));
        CountingCartoon fresh;
        fresh.settings = style.settings;
        ASSERT_NE(kept, nullptr) << name;
        EXPECT_TRUE(fresh.getResult(request)->isEqualTo(*kept)) << name;
    }

    bool sameRegion(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b, int left, int top, int right, int bottom)
    {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (a.getPixel(x, y) != b.getPixel(x, y))
                    return false;
        return true;
    }

    void fillMask(SxImageAlphaByte& mask, uint8_t value)
    {
        std::memset(mask.data, value, (size_t) mask.width * (size_t) mask.height);
    }

    class ZeppikVectorize : public OndelleTest
    {
    protected:
        // Every test starts from a picture without brushing and the family's first brush settings.
        void SetUp() override
        {
            zeppik::brushSettings().restart();
            Vectorize().setSourceImage(nullptr, false);
        }
    };
}

TEST_F(ZeppikVectorize, HalvesOverlapByTheScaledRowsAndTheBottomHalfWinsBelowTheMiddle)
{
    struct Case
    {
        const char* name;
        int height;
        float scale;
        int topRows, bottomFirst;
    };
    // 140 rows of overlap at scale 1; more than half the picture is clamped to the half.
    const Case cases[] = {
        { "odd height, half scale", 301, 0.5f, 150 + 70, 150 - 70 },
        { "odd height, overlap truncated", 101, 0.1f, 50 + 14, 50 - 14 },
        { "overlap past the half", 61, 1.0f, 60, 0 },
    };
    for (const auto& c : cases)
    {
        auto picture = makePicture(8, c.height);
        HalfMarkingCartoon style;
        setLook(style, 0, 0.0f);
        RenderRequest request = requestFor(*picture);
        request.scale = c.scale;
        style.renderEffect(request);

        ASSERT_EQ(style.halves.size(), 2u) << c.name;
        const SxImageRgbaBytes& result = *style.getColorImage();
        std::vector<int> rows;
        for (const auto& half : style.halves)
            rows.push_back(half.rows);
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (std::vector<int> { std::min(c.topRows, c.height - c.bottomFirst),
                                             std::max(c.topRows, c.height - c.bottomFirst) }))
            << c.name;
        // Rows above the middle come from the top half, the rest from the bottom half.
        const int half = c.height / 2;
        const uint8_t topMark = packed::red(result.getPixel(0, 0)), bottomMark = packed::red(result.getPixel(0, c.height - 1));
        EXPECT_NE(topMark, bottomMark) << c.name;
        EXPECT_EQ(packed::red(result.getPixel(0, half - 1)), topMark) << c.name;
        EXPECT_EQ(packed::red(result.getPixel(0, half)), bottomMark) << c.name;
    }
}

TEST_F(ZeppikVectorize, NoSaturationLeavesThePreparedColoursAsTheyCame)
{
    auto picture = makePicture(64, 48);
    for (const float saturation : { 0.0f, 0.4f })
    {
        UnsmoothedCartoon style;
        setLook(style, 0, saturation);
        RenderRequest request = requestFor(*picture);
        style.renderEffect(request);
        ASSERT_NE(style.getColorImage(), nullptr);
        EXPECT_EQ(style.getColorImage()->isEqualTo(*picture), saturation == 0.0f) << "saturation " << saturation;
    }
}

TEST_F(ZeppikVectorize, ImageColourModeScalesTheOutlineByItsStrengthAndOverlaysTheInput)
{
    auto picture = makePicture(96, 64);
    Vectorize chosenColour, imageColours;
    setLook(chosenColour, 0);
    setLook(imageColours, 2);
    RenderRequest request = requestFor(*picture);
    chosenColour.getResult(request);
    const SxImageRgbaBytes* result = imageColours.getResult(request);
    ASSERT_NE(result, nullptr);

    const SxImageAlphaByte& full = *chosenColour.getOutlineMask();
    const SxImageAlphaByte& scaled = *imageColours.getOutlineMask();
    int outlined = 0;
    for (int i = 0; i < full.width * full.height; ++i)
    {
        EXPECT_EQ(scaled.data[i], (uint8_t) ((float) full.data[i] * 0.8f)) << "byte " << i;
        outlined += full.data[i] > 0 ? 1 : 0;
    }
    EXPECT_GT(outlined, 0) << "the disc's edge is outlined";

    SxHeldImage<SxImageRgbaBytes> expected = copyOf(imageColours.getColorImage());
    blendOverlayThroughMask(*expected, *expected, *picture, scaled);
    EXPECT_TRUE(result->isEqualTo(*expected));
}

TEST_F(ZeppikVectorize, BrushedPixelsShowTheFlatColoursAndAStrokeRecompositesOnlyItsRectangle)
{
    auto picture = makePicture(96, 64);
    CountingCartoon style;
    setLook(style, 0);
    style.setSourceImage(picture.get(), false);
    SxImageAlphaByte* mask = style.getBrushMask();
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->width, 96);

    RenderRequest request = requestFor(*picture);
    SxHeldImage<SxImageRgbaBytes> outlined = copyOf(style.getResult(request));
    const SxImageRgbaBytes* colours = style.getColorImage();
    ASSERT_NE(colours, nullptr);
    EXPECT_FALSE(outlined->isEqualTo(*colours)) << "mask 0: the full outline";

    // A stroke over a rectangle, then the region render the tool asks for.
    const SxRectF stroke(10.0f, 8.0f, 60.0f, 50.0f);
    mask->fillRect(stroke, 255);
    request.region = stroke;
    const int flattened = style.halvesFlattened;
    const SxImageRgbaBytes* after = style.getResult(request);
    EXPECT_EQ(style.halvesFlattened, flattened) << "the colours are not made again for a stroke";
    colours = style.getColorImage();
    EXPECT_TRUE(sameRegion(*after, *colours, 10, 8, 60, 50)) << "mask 255: the flat colours";
    SxHeldImage<SxImageRgbaBytes> outside = copyOf(after);
    outside->copyRegion(*outlined, stroke, PathPoint(10.0f, 8.0f));
    EXPECT_TRUE(outside->isEqualTo(*outlined)) << "nothing outside the rectangle changed";

    // Restoring clears the mask for the whole family and brings every outline back.
    fillMask(*mask, 0);
    request.region = SxRectF();
    EXPECT_TRUE(style.getResult(request)->isEqualTo(*outlined));
}

TEST_F(ZeppikVectorize, AFullSizeRenderScalesACopyOfTheBrushing)
{
    auto work = makePicture(48, 32);
    auto full = makePicture(96, 64);
    Vectorize style;
    setLook(style, 0);
    style.setSourceImage(work.get(), false);
    SxImageAlphaByte* mask = style.getBrushMask();
    fillMask(*mask, 0);
    mask->fillRect(SxRectF(0.0f, 0.0f, 23.0f, 31.0f), 255); // the left half, in work pixels
    SxHeldImage<SxImageAlphaByte> before(mask->clone());

    style.beginFullSizeRender(work.get(), full.get());
    RenderRequest request = requestFor(*full);
    request.fullSize = 1;
    const SxImageRgbaBytes* result = style.getResult(request);
    ASSERT_NE(result, nullptr);
    SxHeldImage<SxImageRgbaBytes> fullResult = copyOf(result);
    style.endFullSizeRender(work.get(), full.get());

    ASSERT_EQ(style.getBrushMask(), mask);
    EXPECT_EQ(std::memcmp(mask->data, before->data, (size_t) (48 * 32)), 0) << "the user's mask, byte for byte";
    // The brushed left half shows the flat colours at full size too: the same render without
    // brushing differs there, and only there.
    fillMask(*mask, 0);
    RenderRequest plain = requestFor(*full);
    plain.fullSize = 1;
    style.setNeedsRender(true);
    const SxImageRgbaBytes* outlined = style.getResult(plain);
    EXPECT_FALSE(sameRegion(*fullResult, *outlined, 0, 0, 40, 63)) << "the brushing removed outline pixels";
    EXPECT_TRUE(sameRegion(*fullResult, *outlined, 56, 0, 95, 63)) << "the unbrushed half keeps its outline";
}

TEST_F(ZeppikVectorize, PresetThumbnailsLeaveTheDocumentsBrushingAloneAndRenderWithoutIt)
{
    auto photo = makePicture(150, 100);
    Vectorize document;
    setLook(document, 0);
    document.setSourceImage(photo.get(), false);
    SxImageAlphaByte* mask = document.getBrushMask();
    for (int y = 0; y < mask->height; ++y)
        for (int x = 0; x < mask->width; ++x)
            mask->getLinePointer(y)[x] = (uint8_t) ((x / 10 + y / 10) % 2 ? 255 : 0);
    SxHeldImage<SxImageAlphaByte> brushed(mask->clone());

    const juce::File folder = makeUniqueTempFolder("corvella-zeppik-thumbnails");
    ASSERT_TRUE(folder.createDirectory());
    juce::Array<juce::File> presets;
    for (int i = 0; i < 3; ++i)
    {
        SxPropertySet set;
        document.saveProperties(set, nullptr);
        set.setFloatValue("outlineWidth", 0.2f * (float) (i + 1));
        presets.add(folder.getChildFile("Zavediz " + juce::String(i) + ".pre"));
        ASSERT_TRUE(set.createPlistXml()->writeTo(presets.getLast()));
    }
    UnihostComponent owner;
    RenderPresetImagePreviewsThread thread(owner, *photo, document, presets, {});
    thread.startThread();
    for (int i = 0; i < 3; ++i) // the document renders meanwhile
    {
        RenderRequest request = requestFor(*photo);
        document.setNeedsRender(true);
        ASSERT_NE(document.getResult(request), nullptr);
    }
    ASSERT_TRUE(thread.waitForThreadToExit(-1));
    EXPECT_EQ(thread.takeFinishedPreviews().size(), 3u);

    ASSERT_EQ(document.getBrushMask(), mask) << "the copies did not replace the family's mask";
    EXPECT_EQ(std::memcmp(mask->data, brushed->data, (size_t) mask->width * (size_t) mask->height), 0);
    std::unique_ptr<Layer> copy(document.createInstance());
    copy->markAsPreviewCopy();
    EXPECT_EQ(static_cast<Vectorize&>(*copy).getBrushMask(), nullptr) << "a copy brushes nothing";
    folder.deleteRecursively();
}

TEST_F(ZeppikVectorize, LoadingFillsMissingKeysAndClampsStoredValues)
{
    struct Case
    {
        const char* name;
        juce::StringPairArray stored;
        float outlineDetail;
        PackedColor outlineColor;
        int outlineMode;
    };
    juce::StringPairArray empty, hostile;
    hostile.set("outlineDetail", "0.5");
    hostile.set("outlineColor.red", "300");
    hostile.set("outlineColor.green", "-5");
    hostile.set("outlineColor.blue", "12");
    hostile.set("outlineColor.alpha", "255");
    hostile.set("outlineMode", "9");
    const Case cases[] = {
        { "nothing stored", empty, 0.125f, packed::make(0, 0, 0, 0), 0 },
        { "out of range", hostile, 0.5f, packed::make(255, 255, 0, 12), 2 },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        for (const auto& key : c.stored.getAllKeys())
            set.setStringValue(key, c.stored[key]);
        Vectorize style;
        style.loadProperties(set, nullptr);
        EXPECT_FLOAT_EQ(style.settings.outlineDetail, c.outlineDetail) << c.name;
        EXPECT_EQ(style.settings.outlineColor, c.outlineColor) << c.name;
        EXPECT_EQ(style.settings.outlineMode, c.outlineMode) << c.name;
    }
}

TEST_F(ZeppikVectorize, BracketKeysStepTheSharedBrushSizeWithinItsRange)
{
    struct Case
    {
        float size;
        char key;
        bool handled;
        float after;
    };
    const Case cases[] = {
        { 5.0f, '[', false, 5.0f },   { 160.0f, ']', false, 160.0f }, { 150.0f, ']', true, 160.0f },
        { 50.0f, '[', true, 34.0f },  { 10.0f, '[', true, 5.0f },     { 50.0f, 'a', false, 50.0f },
    };
    Vectorize style;
    for (const auto& c : cases)
    {
        zeppik::brushSettings().brushSize = c.size;
        EXPECT_EQ(style.keyPressed(juce::KeyPress(c.key, 0, (juce::juce_wchar) c.key)), c.handled)
            << c.key << " at " << c.size;
        EXPECT_FLOAT_EQ(zeppik::brushSettings().brushSize, c.after) << c.key << " at " << c.size;
    }
}

TEST_F(ZeppikVectorize, TheToolBarSelectsThePaintingToolFirstAndSharesSizeAndOpacity)
{
    Vectorize style;
    std::unique_ptr<juce::Component> bar(style.createToolPanel());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getWidth(), 700);
    EXPECT_EQ(bar->getHeight(), 28);
    ASSERT_NE(style.getBrushOnTool(), nullptr);
    EXPECT_EQ(style.getActiveTool(), style.getBrushOnTool()) << "the first tool bar after start-up";
    EXPECT_EQ(style.tools.size(), 2u);

    auto* opacity = dynamic_cast<SxSlider*>(findByName(*bar, "brushOpacitySlider"));
    auto* size = dynamic_cast<SxSlider*>(findByName(*bar, "testStrengthSlider"));
    ASSERT_NE(opacity, nullptr);
    ASSERT_NE(size, nullptr);
    opacity->getSlider().setValue(25.0, juce::sendNotificationSync);
    size->getSlider().setValue(80.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(zeppik::brushSettings().brushOpacity, 0.25f);
    EXPECT_FLOAT_EQ(style.getBrushOffTool()->getBrushOpacity(), 0.25f);
    EXPECT_FLOAT_EQ(zeppik::brushSettings().brushSize, 80.0f);
    EXPECT_FLOAT_EQ(style.getBrushOnTool()->getBrushSize(), 80.0f);

    // The next tool bar, of any style of the family, starts from the same settings.
    style.deactivate();
    EXPECT_TRUE(style.tools.empty());
    Cartoon sibling;
    std::unique_ptr<juce::Component> next(sibling.createToolPanel());
    EXPECT_FLOAT_EQ(sibling.getBrushOnTool()->getBrushSize(), 80.0f);
    EXPECT_FLOAT_EQ(sibling.getBrushOffTool()->getBrushOpacity(), 0.25f);
    sibling.deactivate();
}

TEST_F(ZeppikVectorize, TheSmoothOutlineFollowsTheFlowAtMost2499AcrossAndFallsBackWithoutThePasses)
{
    auto picture = makePicture(2600, 24);
    // A flat full-size source: an outline traced from it has no lines, one from the render would.
    SxHeldImage<SxImageRgbaBytes> full(new SxImageRgbaBytes(5200, 48));
    full->fill(packed::make(255, 120, 130, 140));
    FullSizeCallback callback;
    callback.full = full.get();
    SxHeldImage<SxImageAlphaByte> traced[2];
    for (int run = 0; run < 2; ++run)
    {
        RecordingFlowPasses passes;
        installFlowFieldPasses(run == 0 ? &passes : nullptr);
        Vectorize style;
        setLook(style, 0);
        style.settings.outlineStyle = 0;
        style.setLayerCallback(&callback);
        RenderRequest request = requestFor(*picture);
        request.scale = 0.1f;
        ASSERT_NE(style.getResult(request), nullptr);
        style.setLayerCallback(nullptr);
        installFlowFieldPasses(nullptr);
        ASSERT_NE(style.getOutlineMask(), nullptr);
        traced[run].reset(style.getOutlineMask()->clone());
        EXPECT_EQ(traced[run]->width, 2600);
        if (run == 0)
        {
            ASSERT_FALSE(passes.smoothedSizes.empty());
            EXPECT_EQ(passes.smoothedSizes.front(), std::make_pair(2499, 23)) << "fitted into 2499";
            EXPECT_TRUE(std::all_of(traced[0]->data, traced[0]->data + 2600 * 24, [](uint8_t v) { return v == 0; }))
                << "traced from the flat full-size source";
        }
    }
    // Without passes the grey is not taken for an outline: the traced cartoon outline stands in.
    Vectorize cartoon;
    setLook(cartoon, 0);
    RenderRequest request = requestFor(*picture);
    request.scale = 0.1f;
    cartoon.getResult(request);
    EXPECT_TRUE(traced[1]->width == cartoon.getOutlineMask()->width
                && std::memcmp(traced[1]->data, cartoon.getOutlineMask()->data, (size_t) 2600 * 24) == 0);
}

// The smoothed halves are kept for the next render while what the smoothing read stays; any
// other change renders as a style made afresh with those settings would.
TEST_F(ZeppikVectorize, OnlyWhatTheSmoothingReadsSmoothsAgainAndTheKeptHalvesRenderAsAFreshStyle)
{
    auto picture = makePicture(96, 64);
    auto otherPicture = makePicture(96, 64, true);
    struct Case
    {
        const char* name;
        void (*change)(VectorizeSettings&);
        bool otherInput, smoothsAgain;
    };
    const Case cases[] = {
        { "outline width", [](VectorizeSettings& s) { s.outlineWidth = 0.7f; }, false, false },
        { "outline colour and mode", [](VectorizeSettings& s) { s.outlineColor = packed::make(255, 200, 0, 0); s.outlineMode = 1; }, false, false },
        { "colour smoothing", [](VectorizeSettings& s) { s.colorSmoothing = 0.6f; }, false, true },
        { "saturation", [](VectorizeSettings& s) { s.saturation = 0.7f; }, false, true },
        { "another picture below", [](VectorizeSettings&) {}, true, true },
        { "colour smoothing over another picture", [](VectorizeSettings& s) { s.colorSmoothing = 0.6f; }, true, true },
    };
    for (const auto& c : cases)
    {
        CountingCartoon style;
        setLook(style, 0);
        RenderRequest request = requestFor(*picture);
        style.getResult(request);
        const int flattened = style.halvesFlattened;
        const RenderRequest other = requestFor(*otherPicture);
        expectRenderAgainAsFresh(style, request, c.otherInput ? &other : nullptr, c.change, c.name);
        EXPECT_EQ(style.halvesFlattened - flattened, c.smoothsAgain ? 2 : 0) << c.name;
    }
}

// A smooth outline without the full-size source follows the flattened colours where the flow
// passes trace it, and the base picture where they are missing: a colour change traces it again
// only in the first case, a new picture in both; the result is a fresh render's either way.
TEST_F(ZeppikVectorize, TheSmoothOutlineIsTracedAgainOnlyWhenWhatItFollowsChanged)
{
    auto picture = makePicture(96, 64);
    auto otherPicture = makePicture(96, 64, true);
    struct Case
    {
        const char* name;
        bool passes, otherPicture, tracesAgain;
    };
    const Case cases[] = {
        { "colour change without the passes", false, false, false },
        { "another picture without the passes", false, true, true },
        { "colour change with the passes", true, false, true },
    };
    for (const auto& c : cases)
    {
        RecordingFlowPasses passes;
        installFlowFieldPasses(c.passes ? &passes : nullptr);
        CountingCartoon style;
        setLook(style, 0);
        style.settings.outlineStyle = 0;
        RenderRequest request = requestFor(*picture);
        style.getResult(request);
        const int traced = style.outlinesTraced;
        const RenderRequest other = requestFor(*otherPicture);
        expectRenderAgainAsFresh(style, request, c.otherPicture ? &other : nullptr,
                                 [](VectorizeSettings& s) { s.colorSmoothing = 0.6f; }, c.name);
        EXPECT_EQ(style.outlinesTraced - traced, c.tracesAgain ? 1 : 0) << c.name;
        installFlowFieldPasses(nullptr);
    }
}

// A load (an undo, a preset, the layer's own controls) keeps the traced outline unless it
// changes what the outline was traced with; the result is what a style loaded afresh renders.
TEST_F(ZeppikVectorize, ALoadTracesTheOutlineAgainOnlyWhenItChangesWhatTheOutlineReads)
{
    auto picture = makePicture(96, 64);
    struct Case
    {
        const char* name;
        int outlineMode;
        const char *key, *value;
        bool tracesAgain;
    };
    const Case cases[] = {
        { "layer opacity", 0, "layerOpacity", "0.5", false },
        { "outline colour", 0, "outlineColor.red", "200", false },
        { "strength of a drawn outline", 0, "outlineStrength", "0.3", false },
        // The mode and a blended outline's strength scale the traced mask again, without tracing.
        { "strength of an outline blended with the picture", 2, "outlineStrength", "0.3", false },
        { "outline mode", 0, "outlineMode", "2", false },
        { "outline width", 0, "outlineWidth", "0.7", true },
        { "outline detail", 0, "outlineDetail", "0.2", true },
    };
    for (const auto& c : cases)
    {
        CountingCartoon style;
        setLook(style, c.outlineMode);
        RenderRequest request = requestFor(*picture);
        style.getResult(request);
        const int traced = style.outlinesTraced;

        SxPropertySet set;
        style.saveProperties(set, nullptr);
        set.setStringValue(c.key, c.value);
        style.loadProperties(set, nullptr);
        style.setNeedsRender(true);
        SxHeldImage<SxImageRgbaBytes> kept = copyOf(style.getResult(request));
        EXPECT_EQ(style.outlinesTraced - traced, c.tracesAgain ? 1 : 0) << c.name;

        CountingCartoon fresh;
        fresh.loadProperties(set, nullptr);
        ASSERT_NE(kept, nullptr) << c.name;
        EXPECT_TRUE(fresh.getResult(request)->isEqualTo(*kept)) << c.name;
    }
}

// A lower layer rendered anew under the same pointer: a pixel changed in place in any row, the
// last rows included, smooths the halves again, and the result is a fresh render's.
TEST_F(ZeppikVectorize, APixelChangedInPlaceAnywhereSmoothsAgain)
{
    // Narrow and tall: the rows are hashed in several bands, the last one short.
    for (const int row : { 1500, 2099 })
    {
        auto picture = makePicture(64, 2100);
        CountingCartoon style;
        setLook(style, 0);
        RenderRequest request = requestFor(*picture);
        style.getResult(request);
        const int flattened = style.halvesFlattened;
        picture->getLinePointer(row)[5] ^= 0x40;
        style.setNeedsRender(true);
        SxHeldImage<SxImageRgbaBytes> kept = copyOf(style.getResult(request));
        EXPECT_EQ(style.halvesFlattened - flattened, 2) << "row " << row;

        CountingCartoon fresh;
        fresh.settings = style.settings;
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(fresh.getResult(request)->isEqualTo(*kept)) << "row " << row;
    }
}

// Rezoruz recolours the kept smoothing: each of its own settings gives what a fresh render with
// it gives, and an outline change keeps its colours.
TEST_F(ZeppikVectorize, RezoruzRecoloursTheKeptSmoothingForEachOfItsSettings)
{
    auto picture = makePicture(96, 64);
    struct Case
    {
        const char* name;
        void (*change)(RezOruz&);
        bool recolours;
    };
    const Case cases[] = {
        { "a palette colour", [](RezOruz& r) { r.palette.color1 = packed::make(255, 250, 250, 10); }, true },
        { "enhance image", [](RezOruz& r) { r.palette.brightness = 0.5f; }, true },
        { "outline width", [](RezOruz& r) { r.settings.outlineWidth = 0.7f; }, false },
    };
    for (const auto& c : cases)
    {
        RezOruz style;
        setLook(style, 0);
        style.palette.brightness = 0.0f;
        RenderRequest request = requestFor(*picture);
        style.getResult(request);
        SxHeldImage<SxImageRgbaBytes> before = copyOf(style.getColorImage());
        {
            const juce::ScopedLock lock(style.settingsLock);
            c.change(style);
        }
        style.setNeedsRender(true);
        SxHeldImage<SxImageRgbaBytes> after = copyOf(style.getResult(request));
        ASSERT_NE(after, nullptr);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(! style.getColorImage()->isEqualTo(*before), c.recolours) << c.name;

        RezOruz fresh;
        fresh.settings = style.settings;
        fresh.palette = style.palette;
        EXPECT_TRUE(fresh.getResult(request)->isEqualTo(*after)) << c.name;
    }
}
