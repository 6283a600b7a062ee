// The watercolour style: its render chain, caches, stored keys and controls.
#include "OndelleTestSupport.h"

#include "effects/ondelle/OndelleStyles.h"
#include "foundation/SxPropertySet.h"
#include "widgets/SxSlider.h"

#include <functional>

namespace
{
    // Reaches the colour pre-pass.
    struct WatercolorProbe : Watercolor
    {
        using Watercolor::adjustColors;
    };

    // Counts how often the tinted paper is made.
    struct CountingWatercolor : Watercolor
    {
        // Runs on over all renders of one layer, so a test has to compare it with an earlier
        // reading.
        int texturesBuilt = 0;

    protected:
        SxHeldImage<SxImageRgbaBytes> buildTextureImage(const SxImageRgbaBytes& workImage, const RenderRequest& request,
                                                        const WatercolorSettings& look) override
        {
            ++texturesBuilt;
            // The base class still does the work, so a counted render gives the same picture as a
            // plain Watercolor.
            return Watercolor::buildTextureImage(workImage, request, look);
        }
    };

    // A look without paper, wash or bloom: only the paint and the strength mix act.
    void keepOnlyThePaint(Watercolor& style)
    {
        // 99 lies outside the paper styles, which run from 0 to plainPaperStyle; makePaper gives
        // null for numbers outside that range, such as 7 and -1.
        style.settings.textureStyle = 99;
        style.settings.washFile = {};
        style.settings.bloomFile = {};
        style.settings.overallStrength = 1.0f;
    }

    // Painted as a preset thumbnail, at the picture's own size (quicker), unless told.
    SxHeldImage<SxImageRgbaBytes> renderCopy(Watercolor& style, SxImageRgbaBytes& input, bool presetThumbnail = true)
    {
        RenderRequest request = OndelleTest::requestFor(input);
        request.presetThumbnail = presetThumbnail ? 1 : 0;
        // Tests write to the settings directly, which tells the layer nothing, so the render is
        // asked for here.
        style.setNeedsRender(true);
        // The caller gets its own copy, so images from several renders of one style can be held
        // side by side whatever the style does with its result.
        return SxHeldImage<SxImageRgbaBytes>(style.getResult(request)->clone());
    }

    // Numbers travel as text, so floats come back to within the stored digits.
    void expectSameValue(float a, float b, const char* key) { EXPECT_NEAR(a, b, 1.0e-5f) << key; }
    // Floats pick the plain overload above, since a non-template wins over an equally good
    // template. Integers, flags and strings come here and must match exactly.
    template <typename Value>
    void expectSameValue(const Value& a, const Value& b, const char* key) { EXPECT_EQ(a, b) << key; }

    void expectSameSettings(const WatercolorSettings& a, const WatercolorSettings& b)
    {
        // Each table entry holds a pointer to a member of one of several types, and the visit
        // compares that member in both looks. A setting added to the table is compared without a
        // change here.
        for (const auto& entry : WatercolorSettings::table().getEntries())
            std::visit([&](auto member) { expectSameValue(a.*member, b.*member, entry.key); }, entry.field);
    }

}

using WatercolorStyle = OndelleTest;

TEST_F(WatercolorStyle, FullStrengthSkipsTheWhiteMixAndZeroMixesByThreeQuarters)
{
    auto input = makePicture(64, 48);
    Watercolor style;
    keepOnlyThePaint(style);
    const auto full = renderCopy(style, *input);
    const auto again = renderCopy(style, *input);
    // The comparisons below are byte for byte, so they mean something only if two renders of one
    // look agree.
    EXPECT_TRUE(full->isEqualTo(*again)); // the chain itself repeats exactly

    style.settings.overallStrength = 0.0f;
    const auto none = renderCopy(style, *input);

    // Strength 0 doesn't wipe out the paint: the result is the full-strength image mixed with
    // opaque white by 0.75. Building the expected image from the full render also fixes the order,
    // with the mix coming after the paint.
    SxHeldImage<SxImageRgbaBytes> expected(full->clone());
    expected->mixWithColor(0xffffffffu, 0.75f);
    EXPECT_TRUE(none->isEqualTo(*expected));
    // Without this, a mix that did nothing on both sides would pass.
    EXPECT_FALSE(none->isEqualTo(*full));
}

TEST_F(WatercolorStyle, ZeroSaturationSkipsTheColourPrePass)
{
    const auto input = makePicture(16, 16);
    WatercolorProbe style;
    WatercolorSettings look;

    look.saturation = 0.0f;
    // adjustColors works in place, so each case gets its own clone and the input stays intact for
    // comparing. The look is passed in, so the style's own settings don't need setting.
    SxHeldImage<SxImageRgbaBytes> untouched(input->clone());
    style.adjustColors(*untouched, look);
    EXPECT_TRUE(untouched->isEqualTo(*input));

    look.saturation = 0.5f;
    SxHeldImage<SxImageRgbaBytes> enhanced(input->clone());
    style.adjustColors(*enhanced, look);
    EXPECT_FALSE(enhanced->isEqualTo(*input));
}

TEST_F(WatercolorStyle, PaperStylesLoadPapersAndSixIsPlainGrey)
{
    SxHeldImage<SxImageRgbaBytes> plain(ondelle::makePaper(ondelle::plainPaperStyle, 9, 7));
    ASSERT_NE(plain, nullptr);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(plain->getPixel(x, y), packed::make(255, 220, 220, 220));

    for (int style = 0; style < ondelle::plainPaperStyle; ++style)
    {
        // Papers must come out at exactly the size asked for, here 40 by 30.
        SxHeldImage<SxImageRgbaBytes> paper(ondelle::makePaper(style, 40, 30));
        ASSERT_NE(paper, nullptr) << style;
        EXPECT_EQ(paper->width, 40);
        EXPECT_EQ(paper->height, 30);
    }
    // 7 and -1 lie just outside the range on either side. The answer is null, not a substitute
    // paper, so a caller has to test the pointer before using it.
    EXPECT_EQ(ondelle::makePaper(7, 4, 4), nullptr);
    EXPECT_EQ(ondelle::makePaper(-1, 4, 4), nullptr);
}

TEST_F(WatercolorStyle, RandomizeStaysInsideItsRangesAndNeverPicksPlainPaper)
{
    Watercolor style;
    // One draw could land inside the ranges by luck, so many are made. The ranges are half open: a
    // paint area of 0.25 is allowed and 0.75 is not.
    for (int i = 0; i < 200; ++i)
    {
        style.randomize();
        const auto& s = style.settings;
        ASSERT_GE(s.textureStyle, 0);
        ASSERT_LT(s.textureStyle, ondelle::plainPaperStyle);
        ASSERT_GE(s.paintAreaSize, 0.25f);
        ASSERT_LT(s.paintAreaSize, 0.75f);
        ASSERT_GE(s.wetEdgeStrength, 0.35f);
        ASSERT_LT(s.wetEdgeStrength, 0.9f);
        ASSERT_TRUE(s.washFile.startsWith("A")) << s.washFile;
        ASSERT_TRUE(s.bloomFile.startsWith("bloom-")) << s.bloomFile;
    }
}

TEST_F(WatercolorStyle, StoredFileNamesLoseTheirExtensionAndNoneBecomesTheFirstEntry)
{
    // A null wash or bloom means that the name isn't checked in that row. A null stored value
    // means that no key is written at all, which differs from storing an empty name.
    struct Case { const char* stored; const char* wash; const char* bloom; };
    const Case cases[] = {
        { "A33.jpg", "A33", nullptr },
        { "A07.png", "A07", nullptr },
        { "a-none", "A01", nullptr },
        { "", "A01", nullptr },
        { nullptr, "A01", "bloom-01" }, // keys missing altogether
        { "bloom-26.jpg", nullptr, "bloom-26" },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        // Picks the key to write. "bloom-26.jpg" expects a bloom name and goes under bloomFile;
        // "A33.jpg" expects none and goes under washFile. The row with missing keys expects both
        // names but stores nothing, so the second test keeps it out.
        const bool isBloom = c.bloom != nullptr && c.stored != nullptr;
        if (c.stored != nullptr)
            set.setStringValue(isBloom ? "bloomFile" : "washFile", c.stored);
        Watercolor style;
        style.loadProperties(set, nullptr);
        const char* label = c.stored != nullptr ? c.stored : "(missing)";
        if (c.wash != nullptr)
        {
            EXPECT_EQ(style.settings.washFile, juce::String(c.wash)) << label;
        }
        if (c.bloom != nullptr)
        {
            EXPECT_EQ(style.settings.bloomFile, juce::String(c.bloom)) << label;
        }
    }
}

TEST_F(WatercolorStyle, MissingKeysLoadTheirDefaults)
{
    Watercolor style;
    // The defaults for absent keys are not all zero: the overall strength loads as 1, which skips
    // the white mix, while the paint area and wash strength load as 0.
    style.loadProperties(SxPropertySet(), nullptr);
    const auto& s = style.settings;
    EXPECT_EQ(s.overallStrength, 1.0f);
    EXPECT_EQ(s.paintAreaSize, 0.0f);
    EXPECT_EQ(s.washStrength, 0.0f);
    EXPECT_EQ(s.textureStyle, 0);
    EXPECT_FALSE(s.washFlippedHorizontal);
}

TEST_F(WatercolorStyle, BloomShiftsLightnessBothWaysAndClamps)
{
    struct Case { uint8_t grey, bloom; float amount; bool inverse; int expected; };
    // The shift follows 127 minus the bloom value, times the amount. Black gives (int) (127 * 0.5)
    // = 63, so grey 100 becomes 163; white gives -64, so it becomes 36. Inverse swaps the two
    // directions. In the last rows 250 + 127 is held at 255, and 10 - 128 at 0.
    const Case cases[] = {
        { 100, 0, 0.5f, false, 100 + (int) (127 * 0.5f) },   // black bloom lightens
        { 100, 255, 0.5f, false, 100 - (int) (128 * 0.5f) }, // white bloom darkens
        { 100, 0, 0.5f, true, 100 - (int) (128 * 0.5f) },
        { 100, 255, 0.5f, true, 100 + (int) (127 * 0.5f) },
        { 100, 127, 1.0f, false, 100 },                      // mid grey changes nothing
        { 250, 0, 1.0f, false, 255 },
        { 10, 255, 1.0f, false, 0 },
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel(packed::make(77, c.grey, c.grey, c.grey), 0, 0);
        SxImageAlphaByte bloom(1, 1);
        bloom.data[0] = c.bloom;
        ondelle::applyBloom(image, bloom, c.amount, c.inverse);
        const PackedColor p = image.getPixel(0, 0);
        // The casts make the message show numbers, because a uint8_t would be printed as a
        // character.
        EXPECT_NEAR(packed::red(p), c.expected, 1) << (int) c.grey << " / " << (int) c.bloom;
        // Grey has to stay neutral: the shift may change lightness but not tint.
        EXPECT_EQ(packed::red(p), packed::blue(p));
        EXPECT_EQ(packed::alpha(p), 77);
    }
}

TEST_F(WatercolorStyle, ResetKeepsTheFlipStates)
{
    Watercolor style;
    style.settings.washFlippedHorizontal = true;
    style.settings.bloomFlippedVerticle = true;
    style.settings.overallStrength = 0.2f;
    style.resetToDefaults();
    EXPECT_TRUE(style.settings.washFlippedHorizontal);
    EXPECT_TRUE(style.settings.bloomFlippedVerticle);
    EXPECT_FALSE(style.settings.washFlippedVerticle);
    // Shows that the reset really ran, since the flips alone would also survive a reset that did
    // nothing.
    EXPECT_EQ(style.settings.overallStrength, 1.0f);
}

TEST_F(WatercolorStyle, RenderingAgainAtOneSizeReusesTheCachesAndANewSizeRebuildsThem)
{
    auto input = makePicture(80, 60);
    Watercolor style;
    style.settings.textureStyle = 2;
    style.settings.washFile = "A05";
    style.settings.bloomFile = "bloom-03";
    renderCopy(style, *input);
    // Addresses are kept here because equal pixels wouldn't prove reuse: an image made again from
    // the same settings could look the same.
    const auto* paper = style.getPaperCache();
    const auto* wash = style.getWashCache();
    const auto* bloom = style.getBloomCache();
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(wash, nullptr);
    ASSERT_NE(bloom, nullptr);

    renderCopy(style, *input);
    EXPECT_EQ(style.getPaperCache(), paper);
    EXPECT_EQ(style.getWashCache(), wash);
    EXPECT_EQ(style.getBloomCache(), bloom);

    auto larger = makePicture(100, 70);
    // The three pointers above may be dangling after this render, so the sizes below are read
    // through the getters again.
    renderCopy(style, *larger);
    // renderCopy paints at the picture's own size, so each cached image must now measure 100 by
    // 70, with none left at 80 by 60.
    for (const auto& size : { std::make_pair(style.getPaperCache()->width, style.getPaperCache()->height),
                             std::make_pair(style.getWashCache()->width, style.getWashCache()->height),
                             std::make_pair(style.getBloomCache()->width, style.getBloomCache()->height) })
        EXPECT_EQ(size, std::make_pair(100, 70));
}

TEST_F(WatercolorStyle, AFullSizeRenderFreesItsCachesWhenItEnds)
{
    auto input = makePicture(80, 60);
    Watercolor style;
    style.settings.textureStyle = 2;
    style.settings.washFile = "A05";
    style.settings.bloomFile = "bloom-03";
    RenderRequest request = requestFor(*input);
    // Set together with fullSize so that this render and the preview below are both painted at 80
    // by 60 and can be compared byte for byte.
    request.presetThumbnail = 1;
    request.fullSize = 1;
    style.setNeedsRender(true);
    const SxHeldImage<SxImageRgbaBytes> fullSize(style.getResult(request)->clone());
    EXPECT_EQ(style.getPaperCache(), nullptr);
    EXPECT_EQ(style.getWashCache(), nullptr);
    EXPECT_EQ(style.getBloomCache(), nullptr);

    // The same look as a render that kept them.
    const auto preview = renderCopy(style, *input);
    EXPECT_NE(style.getPaperCache(), nullptr);
    EXPECT_TRUE(preview->isEqualTo(*fullSize));
}

TEST_F(WatercolorStyle, ChangesFromTheControlsOnlyMarkTheCachesUntilTheNextRender)
{
    auto input = makePicture(40, 30);
    Watercolor style;
    renderCopy(style, *input);
    const auto* paper = style.getPaperCache();
    ASSERT_NE(paper, nullptr);

    style.randomize(); // the message thread: the render may still be reading the paper
    // The old paper has to stay alive here. Freeing it at once would pull the image away from a
    // render still running on another thread, so the change leaves only a mark that the next
    // render acts on.
    EXPECT_EQ(style.getPaperCache(), paper);
    renderCopy(style, *input);
    // The address isn't compared with the old one, since a new image may be placed where the freed
    // one was.
    EXPECT_NE(style.getPaperCache(), nullptr);
}

TEST_F(WatercolorStyle, ACachedImageOfOtherSettingsIsNeverReused)
{
    // As when a render that began before a change used up the stale mark with the old look.
    auto input = makePicture(40, 30);
    Watercolor style;
    style.settings.washFile = "A05";
    style.settings.washFlippedHorizontal = false;
    renderCopy(style, *input);
    ASSERT_NE(style.getWashCache(), nullptr);
    // A copy, because the cached image itself may be replaced by the next render.
    const SxHeldImage<SxImageRgbaBytes> first(style.getWashCache()->clone());

    // Written straight to the field, so nothing marks the wash as stale. The render has to notice
    // by itself that the cached image was made from other settings.
    style.settings.washFlippedHorizontal = true;
    renderCopy(style, *input);
    SxHeldImage<SxImageRgbaBytes> flippedBack(style.getWashCache()->clone());
    // Mirroring twice restores an image, so the second wash must be the exact mirror of the first.
    // A wash reused without the flip would fail here.
    flippedBack->flip(true);
    EXPECT_TRUE(flippedBack->isEqualTo(*first));

    style.settings.washFile = "A06";
    renderCopy(style, *input);
    EXPECT_FALSE(style.getWashCache()->isEqualTo(*first));
}

TEST_F(WatercolorStyle, TheKeptTintedPaperFollowsEveryPaperAndWashSetting)
{
    // Each change is made without marking a cache stale, as when a render that began before
    // the change used up the mark: the render must still match a fresh style's.
    struct Change
    {
        const char* name;
        std::function<void(WatercolorSettings&)> apply;
    };
    const Change changes[] = {
        { "wash hue shift", [](WatercolorSettings& s) { s.washHueShift = 0.3f; } },
        { "wash strength", [](WatercolorSettings& s) { s.washStrength = 0.45f; } },
        { "wash file", [](WatercolorSettings& s) { s.washFile = "A06"; } },
        { "wash flipped", [](WatercolorSettings& s) { s.washFlippedVerticle = true; } },
        { "paper style", [](WatercolorSettings& s) { s.textureStyle = 4; } },
        { "no wash", [](WatercolorSettings& s) { s.washFile = {}; } },
    };
    auto input = makePicture(80, 60);
    // Values chosen to differ from those the changes apply, such as hue shift 0.1 against 0.3 and
    // paper 2 against 4, so paper kept by mistake would show in the picture.
    const auto startingLook = [](Watercolor& style) {
        style.settings.textureStyle = 2;
        style.settings.washFile = "A05";
        style.settings.washHueShift = 0.1f;
        style.settings.washStrength = 0.25f;
    };
    for (const auto& change : changes)
    {
        // A new layer for each change, so every change is tried alone against a paper made from
        // the starting look.
        Watercolor kept;
        startingLook(kept);
        renderCopy(kept, *input);
        change.apply(kept.settings);
        const auto afterChange = renderCopy(kept, *input);

        Watercolor fresh;
        // The whole look is copied, not only the four starting values, because a difference in any
        // other setting would also change the picture.
        fresh.settings = kept.settings;
        EXPECT_TRUE(renderCopy(fresh, *input)->isEqualTo(*afterChange)) << change.name;
    }
}

// A load (an undo, a preset, the layer's own controls) makes the tinted paper again only when
// it changes what the paper was made from; the render is a fresh style's either way.
TEST_F(WatercolorStyle, ALoadMakesTheTintedPaperAgainOnlyWhenItChangesThePaperOrWash)
{
    // The value is text, as in a stored preset. madeAgain says whether the key is one that the
    // tinted paper is made from.
    struct Case
    {
        const char *name, *key, *value;
        bool madeAgain;
    };
    const Case cases[] = {
        { "layer opacity", "layerOpacity", "0.5", false },
        { "bloom strength", "bloomStrength", "0.9", false },
        { "wet edge strength", "wetEdgeStrength", "0.2", false },
        { "wash strength", "washStrength", "0.45", true },
        { "paper style", "textureStyle", "4", true },
    };
    auto input = makePicture(80, 60);
    for (const auto& c : cases)
    {
        CountingWatercolor kept;
        kept.settings.textureStyle = 2;
        kept.settings.washFile = "A05";
        kept.settings.bloomFile = "bloom-03";
        renderCopy(kept, *input);
        // The first render has already built the paper, so only the builds after this point count
        // for the load.
        const int built = kept.texturesBuilt;

        SxPropertySet set;
        // Every setting is saved first and then a single key is changed. A set holding just that
        // key would load defaults for all the others, which would change the paper too and spoil
        // the count.
        kept.saveProperties(set, nullptr);
        set.setStringValue(c.key, c.value);
        kept.loadProperties(set, nullptr);
        const auto afterLoad = renderCopy(kept, *input);
        EXPECT_EQ(kept.texturesBuilt - built, c.madeAgain ? 1 : 0) << c.name;

        Watercolor fresh;
        // Loaded from the same text as the kept layer, so both hold the same rounded numbers and
        // an exact comparison is fair.
        fresh.loadProperties(set, nullptr);
        EXPECT_TRUE(renderCopy(fresh, *input)->isEqualTo(*afterLoad)) << c.name;
    }
}

TEST_F(WatercolorStyle, AFullSizeRenderKeepsNeitherPaperNorWashAndPaintsThePreviewsLook)
{
    auto input = makePicture(80, 60);
    Watercolor preview, save;
    preview.settings.textureStyle = 3;
    preview.settings.washFile = "A07";
    preview.settings.washHueShift = 0.2f;
    // Copied so that both layers paint one look, including the settings not named above.
    save.settings = preview.settings;
    const auto previewed = renderCopy(preview, *input);

    RenderRequest request = requestFor(*input);
    request.fullSize = 1;
    request.presetThumbnail = 1;
    // The begin and end calls bracket the render, as in a full-size save.
    save.beginFullSizeRender(input.get(), input.get());
    const SxImageRgbaBytes* saved = save.getResult(request);
    save.endFullSizeRender(input.get(), input.get());
    ASSERT_NE(saved, nullptr);
    // The result is read after endFullSizeRender, so it must outlive that call even though the
    // paper and wash don't.
    EXPECT_TRUE(saved->isEqualTo(*previewed));
    EXPECT_EQ(save.getPaperCache(), nullptr);
    EXPECT_EQ(save.getWashCache(), nullptr);
    EXPECT_NE(preview.getPaperCache(), nullptr);
    EXPECT_NE(preview.getWashCache(), nullptr);
}

TEST_F(WatercolorStyle, OutputAlphaIsTheInputAlpha)
{
    auto input = makePicture(48, 32, true);
    Watercolor style;
    // Passing false leaves the thumbnail flag off, so the alpha is checked on the ordinary path.
    // The output is still read at the input's own coordinates.
    const auto output = renderCopy(style, *input, false);
    for (int y = 0; y < input->height; ++y)
        for (int x = 0; x < input->width; ++x)
            ASSERT_EQ(packed::alpha(output->getPixel(x, y)), packed::alpha(input->getPixel(x, y))) << x << ", " << y;
}

TEST_F(WatercolorStyle, SavedKeysLoadBackIntoAnotherLayer)
{
    Watercolor original;
    original.settings.washFlippedVerticle = true;
    original.settings.bloomStyle = 1;
    original.settings.overallStrength = 0.4f;
    SxPropertySet set;
    original.saveProperties(set, nullptr);
    // Flags are stored as "1", under the key exactly as spelled here. The spelling is part of the
    // stored format: with another key, presets already saved would load the default.
    EXPECT_EQ(set.getValue("washFlippedVerticle"), juce::String("1"));

    Watercolor copy;
    copy.loadProperties(set, nullptr);
    expectSameSettings(copy.settings, original.settings);
}

TEST_F(WatercolorStyle, GlobalStrengthSliderEditsTheLayerAndAsksForARender)
{
    Watercolor style;
    style.createControls();
    const auto pages = style.getControlComponents();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages.front()->getName(), juce::String("Adjust"));
    // Controls are found by component name, so renaming one breaks this lookup.
    for (const char* name : { "paintAreaSizeSlider", "saturationSlider", "wetEdgeStrengthSlider", "wetEdgeDetailSlider",
                              "paperTextureSegmentController", "washStrengthSlider", "bloomStrengthSlider",
                              "bloomStyleSegmentController", "flipWashHorizontalButton", "flipBloomVerticleButton" })
        EXPECT_NE(findByName(*pages.front(), name), nullptr) << name;

    auto* row = dynamic_cast<SxSlider*>(findByName(*pages.front(), "overallStrengthSlider"));
    ASSERT_NE(row, nullptr);
    // Cleared first, so that the flag seen after the slider moves must come from that move.
    style.setNeedsRender(false);
    // The slider tells the layer itself, as a drag does.
    // Randomised settings may already sit where the slider goes, which would change nothing.
    row->getSlider().setValue(0.0, juce::dontSendNotification);
    // The synchronous notice reaches the layer before setValue returns, so the next line can check
    // the setting at once. The move from 0 to 0.3 is a real change, and an unchanged value would
    // send no notice.
    row->getSlider().setValue(0.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(style.settings.overallStrength, 0.3f);
    EXPECT_TRUE(style.needsRender());

    auto* flip = findByName(*pages.front(), "flipWashHorizontalButton");
    // The starting state is read instead of assumed, because the button toggles it and a new
    // layer's settings may be random.
    const bool before = style.settings.washFlippedHorizontal;
    style.controlChanged(flip);
    EXPECT_NE(style.settings.washFlippedHorizontal, before);
}
