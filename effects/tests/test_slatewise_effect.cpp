// The chalk board style: its settings, stored items, board and item compositing.
#include "SlatewiseItemTestSupport.h"

#include "app/PresetFiles.h"
#include "app/RenderRequest.h"
#include "effects/slatewise/SlatewiseEffect.h"
#include "effects/slatewise/SlatewiseStyles.h"
#include "effects/slatewise/SxSlatewiseFunItem.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxResourceBundle.h"
#include "effects/slatewise/SxSlatewiseBubbleItem.h"
#include "effects/slatewise/SxSlatewiseImageItem.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"

#include <algorithm>
#include <vector>

namespace
{
    using slatewisetest::ItemTest;
    using slatewisetest::makePicture;
    using slatewisetest::sameImage;

    // Gives each test one effect and a 160 x 120 photograph. The helpers render the way a preview
    // does and return copies, so results of successive renders can be compared.
    class SlatewiseEffectTest : public ItemTest
    {
    protected:
        void SetUp() override
        {
            ItemTest::SetUp();
            // A fixed seed makes the random choices in resetToDefaults repeat from run to run. The
            // effect is a member and is constructed before SetUp, so the seed does not reach its
            // constructor.
            setSystemRandomSeed(7);
            photo.reset(makePicture(160, 120));
            effect.setLayerCallback(&callback);
        }
        void TearDown() override
        {
            // Detaches the callback before the base fixture is torn down, so the effect no longer
            // points at it while that happens.
            effect.setLayerCallback(nullptr);
            ItemTest::TearDown();
        }

        RenderRequest requestFor(SxImageRgbaBytes& image) const
        {
            RenderRequest r;
            r.input = r.base = &image;
            // The scale is the longer side relative to 1024 pixels: 160 / 1024 = 0.15625 for the
            // fixture's photograph.
            r.scale = (float) std::max(image.width, image.height) / 1024.0f;
            return r;
        }

        // The result of a whole render as an owned copy.
        // A region render is a composite over the kept board, as a drag step asks for it.
        SxHeldImage<SxImageRgbaBytes> render(SlatewiseEffect& style, SxImageRgbaBytes& image, SxRectF region = {})
        {
            auto r = requestFor(image);
            r.region = region;
            // Only a whole render raises the flag. A region render must leave it alone, or the
            // effect would not be asked to composite over what it kept.
            if (region.isEmpty())
                style.setNeedsRender(true);
            auto* result = style.getResult(r);
            // A missing result stays null instead of being dereferenced, so callers can assert on
            // it.
            return SxHeldImage<SxImageRgbaBytes>(result != nullptr ? new SxImageRgbaBytes(*result) : nullptr);
        }

        SlatewiseEffect effect;
        SxHeldImage<SxImageRgbaBytes> photo;
    };

    // Compares each pixel with the top left one and stops at the first difference.
    bool uniform(const SxImageRgbaBytes& image)
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.getPixel(x, y) != image.getPixel(0, 0))
                    return false;
        return true;
    }
}

TEST_F(SlatewiseEffectTest, ResetFollowsTheRandomRulesAndKeepsOnlyTheAlphas)
{
    // The values are drawn at random, so a single reset could fall inside the limits by luck;
    // twenty rounds try the ranges more widely.
    for (int round = 0; round < 20; ++round)
    {
        effect.resetToDefaults();
        const auto& s = effect.settings;
        EXPECT_EQ(packed::alpha(s.borderColor), 255);
        EXPECT_EQ(packed::alpha(s.slatewiseColor), 255);
        // This strength takes one of two values rather than lying in a range: no border at all, or
        // 0.75.
        EXPECT_TRUE(s.borderColorStrength == 0.0f || s.borderColorStrength == 0.75f);
        EXPECT_GE(s.borderWidth, 0.15f);
        EXPECT_LE(s.borderWidth, 0.40f);
        EXPECT_GE(s.borderInset, 0.15f);
        EXPECT_LE(s.borderInset, 0.30f);
        EXPECT_LE(s.borderRadius, 0.15f);
        EXPECT_GE(s.slatewiseColorStrength, 0.15f);
        EXPECT_LE(s.slatewiseColorStrength, 0.45f);
        EXPECT_GE(s.smudgeStrength, 0.15f);
        EXPECT_LE(s.smudgeStrength, 0.30f);
        const PackedColor boards[] = { packed::make(255, 115, 140, 125), packed::make(255, 60, 175, 66),
                                       packed::make(255, 42, 97, 43), packed::make(255, 37, 107, 88) };
        // The board colour must equal one of these four exactly, alpha included.
        EXPECT_NE(std::find(std::begin(boards), std::end(boards), s.slatewiseColor), std::end(boards));
        EXPECT_TRUE(effect.placedItems.empty());
    }
}

TEST_F(SlatewiseEffectTest, StoredSettingsRoundTripAndMissingKeysLoadZero)
{
    effect.settings.smudgeFileName.clear();
    SxPropertySet set;
    effect.saveProperties(set, nullptr);
    // An empty file name is not written at all, so the key must be absent rather than present with
    // an empty value.
    EXPECT_FALSE(set.containsKey("smudgeFileName"));
    // Colours are stored one channel per key, which is what allows a single channel to be removed
    // below.
    EXPECT_TRUE(set.containsKey("borderColor.alpha"));
    EXPECT_TRUE(set.containsKey("slatewiseColor.red"));

    set.removeValue("borderColor.alpha");
    SlatewiseEffect loaded;
    loaded.loadProperties(set, nullptr);
    // A missing channel loads as 0, not as the default of a fresh effect, and the other channels
    // of the same colour are still read.
    EXPECT_EQ(packed::alpha(loaded.settings.borderColor), 0);
    EXPECT_EQ(packed::red(loaded.settings.borderColor), packed::red(effect.settings.borderColor));
    EXPECT_NEAR(loaded.settings.borderWidth, effect.settings.borderWidth, 1e-5);
    EXPECT_EQ(loaded.settings.slatewiseColor, effect.settings.slatewiseColor);
}

TEST_F(SlatewiseEffectTest, ItemsSaveAndLoadInOrderWithTheirTypesAndThePhotographRebuilt)
{
    effect.setSourceImage(photo.get(), false);
    // Setting the source image has already added the photograph as item 0, so the two items pushed
    // below become 1 and 2.
    ASSERT_EQ(effect.placedItems.size(), 1u);
    auto fun = std::make_unique<SxSlatewiseFunItem>();
    fun->setImage(makePicture(40, 20), true);
    fun->center = { 50.0f, 40.0f };
    fun->scale = { 40.0f, 20.0f };
    effect.placedItems.push_back(std::move(fun));
    effect.placedItems.push_back(std::make_unique<SxSlatewiseBubbleItem>());

    SxPropertySet set;
    effect.saveProperties(set, nullptr);
    // The count includes the photograph's entry, although its picture is not stored.
    EXPECT_EQ(set.getIntValue("placementPointsSize"), 3);

    SlatewiseEffect loaded;
    // The source image has to be set before loading, because the photograph item gets its picture
    // from there.
    loaded.setSourceImage(photo.get(), false);
    loaded.loadProperties(set, nullptr);
    ASSERT_EQ(loaded.placedItems.size(), 3u);
    const char* types[] = { "SlatewiseImageItem", "SlatewiseFunItem", "SlatewiseBubbleItem" };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.placedItems[(size_t) i]->getTypeName(), types[i]);
    const auto* photograph = loaded.placedItems[0]->getImage();
    ASSERT_NE(photograph, nullptr);
    // The source is 160 wide and the item's picture 1501, so the item holds an enlarged picture
    // rather than the source at its own size.
    EXPECT_EQ(photograph->width, 1501); // rebuilt from the photograph, never stored
    EXPECT_FALSE(loaded.placedItems[0]->isCurrentlyLocked);

    // A count without entries, an unknown class and a zero count add nothing.
    SxPropertySet damaged;
    // Two billion entries are announced and one exists, with a class nobody knows. The stored
    // count therefore cannot be taken as the number of items to create.
    damaged.setIntValue("placementPointsSize", 2000000000);
    SxPropertySet stranger;
    stranger.setStringValue("className", "Unknown");
    // The XML object is a temporary that lives until the end of this statement.
    damaged.setValue("FunItemPreset_0", stranger.createPlistXml().get());
    loaded.loadProperties(damaged, nullptr);
    EXPECT_TRUE(loaded.placedItems.empty());
    // Copies the good set, so all three entries are still there; the zero count alone has to keep
    // them from loading.
    SxPropertySet none = set;
    none.setIntValue("placementPointsSize", 0);
    loaded.loadProperties(none, nullptr);
    EXPECT_TRUE(loaded.placedItems.empty()); // not even the photograph
}

TEST_F(SlatewiseEffectTest, ANewDocumentHasOnePhotographItemCoveringIt)
{
    effect.setSourceImage(photo.get(), false);
    ASSERT_EQ(effect.placedItems.size(), 1u);
    const auto& item = *effect.placedItems[0];
    EXPECT_EQ(item.getTypeName(), "SlatewiseImageItem");
    // This flag marks the document's own photograph. The preset test below uses it to tell that
    // item from image items that bring their own picture.
    EXPECT_FALSE(item.savePlacementImageToPreset);
    // An item is placed by its centre and its scale is its size in pixels: a 160 x 120 document
    // gives centre (80, 60) and scale (160, 120).
    EXPECT_FLOAT_EQ(item.center.x, 80.0f);
    EXPECT_FLOAT_EQ(item.center.y, 60.0f);
    EXPECT_FLOAT_EQ(item.scale.x, 160.0f);
    EXPECT_FLOAT_EQ(item.scale.y, 120.0f);
    EXPECT_TRUE(item.showsCloneHandle && item.showsResetHandle && ! item.showsLockHandle);
}

TEST_F(SlatewiseEffectTest, SmallFullSizePhotographsAreEnlargedLargeOnesKept)
{
    struct Case { int width, height, expectedWidth, expectedHeight; };
    for (const Case c : { Case { 2000, 1000, 3001, 1500 }, Case { 4000, 3000, 4000, 3000 } })
    {
        SxImageRgbaBytes image(c.width, c.height);
        SxImageRgbaBytes* prepared = effect.prepareFullSizeSource(&image);
        EXPECT_EQ(prepared->width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(prepared->height, c.expectedHeight) << c.width << " x " << c.height;
        // The result may be the input itself, which lives on the stack and must not be released
        // here. Only a separate, newly made image is given back.
        if (prepared != &image)
            prepared->release();
    }
}

TEST_F(SlatewiseEffectTest, BorderStrengthZeroDrawsNoRingAndTheCornerFollowsTheRadius)
{
    SxImageRgbaBytes board(300, 200);
    SlatewiseSettings look;
    // With no border strength and no smudge texture nothing is left to vary the board, so a single
    // differing pixel means that something was drawn.
    look.borderColorStrength = 0.0f;
    look.smudgeFileName.clear();
    slatewise::renderBoard(board, look, nullptr, nullptr, 1.0f);
    EXPECT_TRUE(uniform(board));

    // Square: the mask's outer corner is ring; at 45 % of the shorter side it is far outside.
    look.borderInset = 0.25f;
    look.borderWidth = 0.5f;
    for (const float radius : { 0.0f, 1.0f })
    {
        look.borderRadius = radius;
        SxImageAlphaByte mask(300, 200);
        // The ring goes into the mask even though the look still has a border strength of 0; the
        // strength plays no part in the mask's shape.
        slatewise::addBorderRing(mask, look, 1.0f);
        // The inset comes to 0.25 * 60 = 15 pixels, which puts the corner probe at (17, 17) and
        // the side probe at (18, 100).
        const int inset = (int) (0.25f * 60.0f);
        // With radius 0 the ring fills its corner and the probe is bright. With radius 1 the
        // corner is rounded away and the same pixel stays dark.
        EXPECT_EQ(mask.getLinePointer(inset + 2)[inset + 2] > 128, radius == 0.0f) << radius;
        EXPECT_GT(mask.getLinePointer(100)[inset + 3], 128) << radius; // the side is ring either way
        // The middle stays empty, so the shape is a ring and not a filled plate.
        EXPECT_EQ(mask.getLinePointer(100)[150], 0) << radius;
    }
}

TEST_F(SlatewiseEffectTest, CompositingDrawsTheItemsOnlyInsideTheRegion)
{
    effect.settings.borderColorStrength = 0.0f;
    // Serves as the render's input and sets its size; the photograph seen in the result comes from
    // the placed item.
    SxImageRgbaBytes input(160, 120);
    effect.setSourceImage(photo.get(), false);
    const auto whole = render(effect, input);
    ASSERT_NE(whole, nullptr);

    SlatewiseEffect bare;
    // Same settings but no source image, so the two renders differ in the photograph alone.
    bare.settings = effect.settings;
    bare.setLayerCallback(&callback);
    const auto board = render(bare, input);
    bare.setLayerCallback(nullptr);
    EXPECT_FALSE(sameImage(whole.get(), board.get())); // the photograph lies on the board

    // The photograph moves; only the region is composited again, the rest keeps the old result.
    effect.placedItems[0]->center.x += 37.0f;
    // The four numbers are left, top, right and bottom, with the far edges included: 60 x 50
    // pixels, matching the inside test below.
    const SxRectF region(40.0f, 30.0f, 99.0f, 79.0f);
    // The region render has to come before the whole one. It is laid over the kept result, which
    // must still show the old position outside the region; a whole render first would replace
    // that.
    const auto part = render(effect, input, region);
    const auto moved = render(effect, input);
    int changedInside = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const bool inside = x >= 40 && x <= 99 && y >= 30 && y <= 79;
            ASSERT_EQ(part->getPixel(x, y), inside ? moved->getPixel(x, y) : whole->getPixel(x, y)) << x << ", " << y;
            changedInside += inside && part->getPixel(x, y) != whole->getPixel(x, y);
        }
    // Without this count the loop could pass although the move made no visible difference inside
    // the region.
    EXPECT_GT(changedInside, 0);
}

TEST_F(SlatewiseEffectTest, TextureOffsetsWrapWhateverTheirSign)
{
    effect.settings.borderColorStrength = 0.0f;
    SxImageRgbaBytes input(160, 120);
    effect.setSourceImage(photo.get(), false);
    auto& item = *effect.placedItems[0];
    // Without rotation the offset runs along the texture's own axes, where shifts by whole widths
    // and heights must land on the same grain.
    item.textureRotation = 0.0f;
    item.textureOffset = { 0.0f, 0.0f };
    const auto plain = render(effect, input);
    // Fetches the texture at the scale requestFor computes for this image, so its width and height
    // are the periods the render works with.
    const auto texture = slatewise::chalkTexture(item.shadingTextureFileName, 160.0f / 1024.0f);
    ASSERT_NE(texture, nullptr);
    for (const float k : { -3.0f, 5.0f, -1000.0f })
    {
        // For a texture 256 wide, say, the horizontal offsets would be -768, 1280 and -256000.
        // Each is a whole number of repeats, so every render must match the plain one.
        item.textureOffset = { k * (float) texture->width, k * (float) texture->height };
        const auto shifted = render(effect, input);
        EXPECT_TRUE(sameImage(plain.get(), shifted.get())) << k;
    }
}

TEST_F(SlatewiseEffectTest, BuiltInPresetsComeInOrderAndLoadTheirItemsAroundThePhotograph)
{
    installSlatewisePresetBundles();
    const ResourceBundle* bundle = findResourceBundle("SlatewiseEffect");
    ASSERT_NE(bundle, nullptr);
    juce::StringArray expected;
    for (const char* family : { "Chalk %02d", "Flourish %02d", "Template %02d" })
        for (int i = 1; i <= (juce::String(family).startsWith("Flourish") ? 5 : 10); ++i)
            expected.add(juce::String::formatted(family, i));
    expected.add("Template Embed Art");
    expected.add("Template No Bkgnd");
    ASSERT_EQ(bundle->count, 54);
    // Entries come in pairs, the thumbnail at the even index and the preset after it. Entry 20,
    // for example, belongs to expected[10] and must be "Flourish 01.jpg".
    for (int i = 0; i < bundle->count; i += 2)
    {
        EXPECT_EQ(juce::String(bundle->names[i]), expected[i / 2] + ".jpg");
        EXPECT_EQ(juce::String(bundle->names[i + 1]), expected[i / 2] + ".pre");
    }

    // Starts at 1 to visit the preset files and skip the thumbnails.
    for (int i = 1; i < bundle->count; i += 2)
    {
        const juce::String name = bundle->names[i];
        SCOPED_TRACE(name.toStdString());
        EXPECT_LT(bundle->sizes[i], 1 << 20);
        // The length is passed explicitly, so the text does not depend on a terminating zero in
        // the bundle data.
        const auto xml = juce::parseXML(juce::String((const char*) bundle->data[i], (size_t) bundle->sizes[i]));
        ASSERT_NE(xml, nullptr);
        SxPropertySet stored;
        stored.restoreFromPlist(*xml);
        const bool chalk = name.startsWith("Chalk");
        if (chalk)
        {
            // The fallback of -1 is neither accepted value, so a preset that lacks the key fails
            // instead of passing as "no border".
            const float border = (float) stored.getDoubleValue("borderColorStrength", -1.0);
            EXPECT_TRUE(border == 0.0f || border == 0.75f);
        }

        SlatewiseEffect style;
        style.setSourceImage(photo.get(), false);
        style.loadProperties(stored, nullptr);
        // A chalk preset consists of the photograph alone; the other families must add at least
        // one item to it.
        if (chalk)
            ASSERT_EQ(style.placedItems.size(), 1u);
        else
            ASSERT_GE(style.placedItems.size(), 2u);
        int photographs = 0;
        for (const auto& item : style.placedItems)
        {
            // The type name is not enough, since an image item may also carry a picture stored in
            // the preset. The flag separates the two, and exactly one item may be the photograph.
            const bool photograph = item->getTypeName() == "SlatewiseImageItem" && ! item->savePlacementImageToPreset;
            photographs += photograph ? 1 : 0;
            // The photograph is rebuilt from this one, the others bring their pictures; text
            // draws its own when chalked.
            if (item->getTypeName() != "SlatewiseBubbleItem")
            {
                EXPECT_NE(item->getImage(), nullptr) << item->getTypeName();
            }
            // Laid out on a frame of its own and fitted to this picture: on it, not off its edge.
            EXPECT_TRUE(item->center.x >= 0.0f && item->center.x <= (float) photo->width) << item->center.x;
            EXPECT_TRUE(item->center.y >= 0.0f && item->center.y <= (float) photo->height) << item->center.y;
        }
        EXPECT_EQ(photographs, 1);
    }
}

TEST_F(SlatewiseEffectTest, AnotherInstanceLoadingAPresetLeavesThisOnesItemsAlone)
{
    effect.setSourceImage(photo.get(), false);
    // Keeps the raw address, because a list rebuilt with an equal item would still have size 1.
    // Only the same pointer proves that the other instance did not touch this list.
    auto* mine = effect.placedItems[0].get();
    SxPropertySet empty;
    std::unique_ptr<Layer> copy(effect.createInstance());
    copy->setSourceImage(photo.get(), false);
    copy->loadProperties(empty, nullptr);
    ASSERT_EQ(effect.placedItems.size(), 1u);
    EXPECT_EQ(effect.placedItems[0].get(), mine);
}

TEST_F(SlatewiseEffectTest, TheSameDocumentAtAnotherSizeKeepsItsItemsInPlace)
{
    effect.setSourceImage(photo.get(), false);
    auto fun = std::make_unique<SxSlatewiseFunItem>();
    fun->setImage(makePicture(40, 20), true);
    fun->center = { 40.0f, 30.0f };
    fun->scale = { 40.0f, 20.0f };
    // Taken before the move empties the unique_ptr; it later shows that the resize kept this very
    // object instead of making a new one.
    auto* decoration = fun.get();
    effect.placedItems.push_back(std::move(fun));

    SxHeldImage<SxImageRgbaBytes> larger(makePicture(320, 240));
    // True means the same document at another size, so items are kept and scaled. The width goes
    // from 160 to 320, a factor of 2: centre (40, 30) becomes (80, 60) and width 40 becomes 80.
    effect.setSourceImage(larger.get(), true);
    ASSERT_EQ(effect.placedItems.size(), 2u);
    EXPECT_EQ(effect.placedItems[1].get(), decoration);
    EXPECT_FLOAT_EQ(decoration->center.x, 80.0f);
    EXPECT_FLOAT_EQ(decoration->center.y, 60.0f);
    EXPECT_FLOAT_EQ(decoration->scale.x, 80.0f);
    const auto& photograph = *effect.placedItems[0];
    EXPECT_FLOAT_EQ(photograph.center.x, 160.0f);
    EXPECT_FLOAT_EQ(photograph.scale.x, 320.0f);
    EXPECT_NEAR(photograph.scale.y, 240.0f, 0.5f);
}

// Chalk is near white where it lies and the board shows through its pits: every grain, at the
// size a preview of a 1024-pixel picture draws it, stays light over most of its area and keeps
// pits dark enough to see.
TEST_F(SlatewiseEffectTest, ChalkGrainsStayLightWithVisiblePitsAtThePreviewsScale)
{
    const juce::StringArray names = getResourcePackEntryNames(SxSlatewiseFunItem::texturePack, false);
    // At least one texture must be found, or the loop below would pass without checking anything.
    ASSERT_GE(names.size(), 1);
    for (const auto& name : names)
    {
        const auto grain = slatewise::chalkTexture(name, 1.0f);
        ASSERT_NE(grain, nullptr) << name;
        // Sorts a copy of the bytes, leaving the texture itself in its original order.
        std::vector<uint8_t> levels(grain->data, grain->data + (size_t) grain->width * (size_t) grain->height);
        std::sort(levels.begin(), levels.end());
        // Picks the level at a rank in the sorted list: of 65536 levels, p = 5 reads index 3276.
        // The multiplication comes before the division, and p has to stay below 100 to remain
        // inside the vector.
        const auto percentile = [&](int p) { return (int) levels[levels.size() * (size_t) p / 100]; };
        // A median of 190 or more keeps at least half of the grain light, while a 5th percentile
        // of 170 or less guarantees that some of it is darker pits.
        EXPECT_GE(percentile(50), 190) << name;
        EXPECT_LE(percentile(5), 170) << name;
    }
}

// The chalk presets' thumbnails show a drawing in chalk, not a bare dark board.
TEST_F(SlatewiseEffectTest, ChalkPresetThumbnailsShowADrawing)
{
    installSlatewisePresetBundles();
    const ResourceBundle* bundle = findResourceBundle("SlatewiseEffect");
    ASSERT_NE(bundle, nullptr);
    int thumbnails = 0;
    for (int i = 0; i < bundle->count; ++i)
    {
        const juce::String name(bundle->names[i]);
        // The space after "Chalk" and the extension together leave out preset files and the other
        // families.
        if (! (name.startsWith("Chalk ") && name.endsWith(".jpg")))
            continue;
        const auto image = juce::ImageFileFormat::loadFrom(bundle->data[i], (size_t) bundle->sizes[i]);
        ASSERT_TRUE(image.isValid()) << name;
        // Chalk lines: pixels well above the board's own brightness.
        std::vector<float> levels;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                levels.push_back(image.getPixelAt(x, y).getBrightness());
        std::sort(levels.begin(), levels.end());
        // The median stands for the board, which works as long as the board covers more than half
        // of the thumbnail.
        const float board = levels[levels.size() / 2];
        // Brightness runs from 0 to 1. On a board of 0.30 a pixel counts as chalk above 0.45, and
        // more than 1.5 % of all pixels have to.
        const auto chalked = std::count_if(levels.begin(), levels.end(), [board](float v) { return v > board + 0.15f; });
        EXPECT_GT((double) chalked / (double) levels.size(), 0.015) << name << ": chalk covers too little of the board";
        ++thumbnails;
    }
    // Makes sure that the name filter let all ten thumbnails through, so none went unchecked.
    EXPECT_EQ(thumbnails, 10);
}

// The built-in presets store the frame they were laid out on, so the photograph of "Chalk 01"
// lands centred and fitted on any photograph, as the window opens it: work image first, then
// the preset file.
TEST_F(SlatewiseEffectTest, ChalkPresetsPlaceThePhotographCentredAndFittedOnAnyShape)
{
    installSlatewisePresetBundles();
    const ResourceBundle* bundle = findResourceBundle("SlatewiseEffect");
    ASSERT_NE(bundle, nullptr);
    const juce::TemporaryFile preset(".pre");
    for (int i = 0; i < bundle->count; ++i)
    {
        if (juce::String(bundle->names[i]) == "Chalk 01.pre")
        {
            // The preset is written to disk because the reader under test takes a file. The
            // temporary file is deleted when the object goes out of scope.
            ASSERT_TRUE(preset.getFile().replaceWithData(bundle->data[i], (size_t) bundle->sizes[i]));
        }
    }
    // TemporaryFile merely chooses a name and creates nothing, so the file exists only if the
    // bundle had the entry and the write succeeded.
    ASSERT_TRUE(preset.getFile().existsAsFile());

    // Offers one picture as both the work image and the full size image. It does not own the
    // picture, which has to outlive the window's use.
    struct Window : LayerCallback
    {
        SxImageRgbaBytes* getWorkImage() override { return work; }
        SxImageRgbaBytes* getFullSizeImage() override { return work; }
        SxImageRgbaBytes* work = nullptr;
    };
    struct Shape { const char* name; int width, height; };
    // The work images of a 2:3 portrait and of a 4:3 landscape.
    for (const Shape shape : { Shape { "portrait", 950, 1425 }, Shape { "4:3", 1425, 1069 } })
    {
        SCOPED_TRACE(shape.name);
        SxHeldImage<SxImageRgbaBytes> picture(makePicture(shape.width, shape.height));
        Window window;
        window.work = picture.get();
        SlatewiseEffect style;
        style.setLayerCallback(&window);
        // The picture comes first, so the preset has a document to be fitted to.
        style.setSourceImage(picture.get(), false);
        ASSERT_TRUE(PresetFiles::applyToLayer(PresetFiles::readPresetFile(preset.getFile()), style));
        ASSERT_EQ(style.placedItems.size(), 1u);
        const auto& photograph = *style.placedItems.front();
        // For the 950 x 1425 portrait the centre must be (475, 712.5) and the scale the full 950 x
        // 1425, whatever frame the preset was laid out on.
        EXPECT_NEAR(photograph.center.x, shape.width * 0.5f, 0.5f);
        EXPECT_NEAR(photograph.center.y, shape.height * 0.5f, 0.5f);
        EXPECT_NEAR(photograph.scale.x, (float) shape.width, 1.0f);
        EXPECT_NEAR(photograph.scale.y, (float) shape.height, 1.0f);
        style.setLayerCallback(nullptr);
    }
}

// A save renders the board at the picture's full size; it is not kept for the previews after.
TEST_F(SlatewiseEffectTest, TheFullSizeBoardIsFreedWhenTheSaveEnds)
{
    effect.setSourceImage(photo.get(), false);
    // Renders a preview first, so the save starts from an effect that has already drawn a board at
    // 160 x 120.
    render(effect, *photo);
    SxHeldImage<SxImageRgbaBytes> full(makePicture(480, 360));
    // Opens the save with the same two pictures that endFullSizeRender receives below.
    effect.beginFullSizeRender(photo.get(), full.get());
    RenderRequest request = requestFor(*full);
    request.fullSize = 1;
    // getResult is called directly here, without the render helper, so the flag has to be raised
    // by hand.
    effect.setNeedsRender(true);
    ASSERT_NE(effect.getResult(request), nullptr);
    ASSERT_NE(effect.getBoardImage(), nullptr);
    // The board now has the width of the full picture, 480, and not the 160 of the earlier
    // preview.
    EXPECT_EQ(effect.getBoardImage()->width, 480);
    effect.endFullSizeRender(photo.get(), full.get());
    EXPECT_EQ(effect.getBoardImage(), nullptr);
    // With the board gone, the next preview has to draw a new one and come out at its own size
    // again.
    const auto preview = render(effect, *photo);
    ASSERT_NE(preview.get(), nullptr);
    EXPECT_EQ(preview->width, photo->width);
}
