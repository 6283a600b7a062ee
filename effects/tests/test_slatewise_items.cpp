// The chalk decoration and photograph items: the chalk images they prepare, flips and turns,
// the erase and paint stamps, and their stored keys and pictures, damaged ones too.
#include "SlatewiseItemTestSupport.h"

#include "effects/slatewise/SlatewiseStoredPictures.h"
#include "effects/slatewise/SxSlatewiseImageItem.h"

#include "app/RenderRequest.h"
#include "colour/strokes/SxBrush.h"
#include "foundation/SxPropertySet.h"

#include <cmath>

using namespace slatewisetest;

namespace
{
    // A brush whose tip is a given image, so a test sets each tip value.
    struct FixedTipBrush : SxBrush
    {
        // The tip is one flat value across a square of side × side pixels, so the result at a
        // dab's centre depends on that value alone and not on a soft edge.
        explicit FixedTipBrush(int side, uint8_t value) : fixed(side, side)
        {
            // The fill takes the rows as packed without padding, side × side bytes in one run. The
            // size_t casts keep the product out of int arithmetic.
            std::fill_n(fixed.data, (size_t) side * (size_t) side, value);
        }
        // Both arguments are ignored, so a stroke gets the same tip whatever it asks for. The
        // reference points into the brush, which therefore has to outlive the stroke.
        const SxImageAlphaByte& getBrushImage(float, float) override { return fixed; }
        SxImageAlphaByte fixed;
    };

    // An item covering (0, 0) … (w, h) of the image, unturned, with its picture.
    template <typename Item>
    void place(Item& item, int width, int height)
    {
        item.setImage(makePicture(width, height), true);
        // Half the size as centre and the full size as scale make item and image coordinates
        // agree: 200 x 100 gives centre (100, 50) and corners (0, 0) and (200, 100). The stroke
        // tests rely on this when they read back the pixel they stamped.
        item.center = { width / 2.0f, height / 2.0f, 1.0f };
        item.scale = { (float) width, (float) height, 1.0f };
        item.orientation = 0.0;
        // Has to come last, because the corners follow from centre, scale and orientation. A test
        // that moves the item afterwards calls it again before asking for the bounding box.
        item.updateCorners();
    }

    // Only the scale is set; everything else in the request keeps its default.
    RenderRequest atScale(float scale)
    {
        RenderRequest request;
        request.scale = scale;
        return request;
    }

    // Right and bottom are exclusive, so (0, 0, 610, 5) reads rows 0 to 4. Nothing is checked
    // against the mask's size, which is why callers assert width and height first.
    bool zeroInside(const SxImageAlphaByte& mask, int left, int top, int right, int bottom)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (mask.data[(size_t) y * (size_t) mask.width + (size_t) x] != 0)
                    return false;
        return true;
    }

    // Gives these tests their own suite name; the owner and callback that record renders, regions
    // and undo states come from ItemTest.
    class ChalkItem : public ItemTest
    {
    };
}

TEST_F(ChalkItem, DecorationChalkAlphaHasClearMargins)
{
    SxSlatewiseFunItem item;
    place(item, 200, 100);
    item.renderChalk(atScale(1.0f));
    const SxImageAlphaByte* alpha = item.getChalkAlpha();
    ASSERT_NE(alpha, nullptr);
    // At scale 1 the chalk has three pixels per image unit plus 10 for the margins: 3 · 200 + 10 =
    // 610 and 3 · 100 + 10 = 310. These are assertions because the rectangles below index the mask
    // with the same numbers.
    ASSERT_EQ(alpha->width, 610);
    ASSERT_EQ(alpha->height, 310);
    EXPECT_TRUE(zeroInside(*alpha, 0, 0, 610, 5)) << "top";
    EXPECT_TRUE(zeroInside(*alpha, 0, 0, 5, 310)) << "left";
    // The clear border is uneven: 5 pixels at the left and top, 10 at the right and bottom. The
    // next-to-last rectangle, (5, 5) to (600, 300), is what remains and must hold some chalk, or
    // an empty mask would pass.
    EXPECT_TRUE(zeroInside(*alpha, 600, 0, 610, 310)) << "right";
    EXPECT_TRUE(zeroInside(*alpha, 0, 300, 610, 310)) << "bottom";
    EXPECT_FALSE(zeroInside(*alpha, 5, 5, 600, 300)) << "the picture's chalk";
    // The fade: the white disc (grey about 222) lies at most 65 % strong.
    EXPECT_LE(*std::max_element(alpha->data, alpha->data + 610 * 310), (uint8_t) 166);
    // One renderChalk call makes the outline as well as the alpha, at the same width.
    ASSERT_NE(item.getOutlineImage(), nullptr);
    EXPECT_EQ(item.getOutlineImage()->width, 610);

    // The chalk follows the item's size in screen terms: half the scale, twice the pixels.
    item.renderChalk(atScale(2.0f));
    // The factor is 3 / scale while the margin stays at 10 pixels: 1.5 · 200 + 10 = 310 and 1.5 ·
    // 100 + 10 = 160. The second call also shows that images already made are replaced when the
    // size changes.
    EXPECT_EQ(item.getChalkAlpha()->width, 310);
    EXPECT_EQ(item.getChalkAlpha()->height, 160);
}

TEST_F(ChalkItem, TwoFlipsRestoreThePictureAndEveryChalkImage)
{
    for (const char* button : { "flipHorizontalButton", "flipVerticleButton" })
    {
        SCOPED_TRACE(button);
        SxSlatewiseFunItem item;
        item.owner = &owner;
        place(item, 60, 40);
        item.renderChalk(atScale(1.0f));
        FixedTipBrush brush(9, 200);
        // Both dabs lie off the centre (30, 20) of the 60 x 40 picture. A centred dab would mirror
        // onto itself, and the check that one flip changes the erase mask would fail.
        item.paintColorStroke({ 10.0f, 10.0f, 1.0f }, brush, packed::make(255, 200, 10, 30), false);
        item.eraseChalkStroke({ 12.0f, 30.0f, 1.0f }, brush, 255, false);

        // Clones, because the flips change the item's own images; comparing with the item's
        // pointers would compare an image with itself.
        SxHeldImage<SxImageRgbaBytes> picture(item.image->clone());
        SxHeldImage<SxImageAlphaByte> alpha(item.getChalkAlpha()->clone()),
            outline(item.getOutlineImage()->clone()), erase(item.getChalkEraseImage()->clone());
        SxHeldImage<SxImageRgbaBytes> paint(item.getColorBrushImage()->clone());

        juce::TextButton flip(button);
        item.editButtonClicked(&flip);
        // Without this check a flip that did nothing would pass the whole round trip.
        EXPECT_FALSE(sameImage(item.image, picture.get())) << "one flip mirrors";
        EXPECT_FALSE(sameMask(item.getChalkEraseImage(), erase.get()));
        EXPECT_TRUE(std::string(button) == "flipHorizontalButton" ? item.flippedH : item.flippedV);
        // Mirroring twice has to give back every byte, so a flip may only move pixels and never
        // resample them. The flag toggles back to false as well.
        item.editButtonClicked(&flip);
        EXPECT_FALSE(item.flippedH || item.flippedV);
        EXPECT_TRUE(sameImage(item.image, picture.get()));
        EXPECT_TRUE(sameMask(item.getChalkAlpha(), alpha.get()));
        EXPECT_TRUE(sameMask(item.getOutlineImage(), outline.get()));
        EXPECT_TRUE(sameMask(item.getChalkEraseImage(), erase.get()));
        EXPECT_TRUE(sameImage(item.getColorBrushImage(), paint.get()));
        // One undo state for each click. The count is cleared afterwards because the callback is
        // shared by both passes of the loop.
        EXPECT_EQ(callback.undoStates, 2);
        callback.undoStates = 0;
    }
}

TEST_F(ChalkItem, RotateTurnsAQuarterAndRendersOldAndNewOutlines)
{
    SxSlatewiseFunItem item;
    item.owner = &owner;
    place(item, 200, 60);
    // Moved away from the origin with a long, flat shape, so the boxes before and after the turn
    // differ clearly and neither contains the other.
    item.center = { 300.0f, 200.0f, 1.0f };
    item.updateCorners();
    const SxRectF before = item.getBoundingBox();

    juce::TextButton rotate("rotateRightButton");
    item.editButtonClicked(&rotate);
    // A turn to the right lowers the orientation, so a quarter turn from 0 gives -pi/2.
    EXPECT_NEAR(item.orientation, -juce::MathConstants<double>::halfPi, 1.0e-9);
    const SxRectF after = item.getBoundingBox();
    EXPECT_NEAR(after.right - after.left, before.bottom - before.top, 2.0f) << "width and height swap";

    // Exactly one render has to cover both outlines. The 200 x 60 item around (300, 200) spans
    // about (200, 170) to (400, 230) before and (270, 100) to (330, 300) after, so with 30 to
    // spare the region reaches at least from (170, 70) to (430, 330). Leaving out the old box
    // would leave its chalk on the board.
    ASSERT_EQ(callback.regions.size(), 1u);
    const SxRectF region = callback.regions.front();
    for (const SxRectF& box : { before, after })
    {
        EXPECT_LE(region.left, box.left - 30.0f);
        EXPECT_LE(region.top, box.top - 30.0f);
        EXPECT_GE(region.right, box.right + 30.0f);
        EXPECT_GE(region.bottom, box.bottom + 30.0f);
    }
    EXPECT_EQ(callback.undoStates, 1);
}

// In the erase mask 0 means nothing rubbed and 255 fully rubbed. Rubbing moves a value towards 255
// in proportion to what is left, while restoring subtracts the tip and stops at 0, so 255 with a
// tip of 200 becomes 55.
TEST_F(ChalkItem, EraseStrokeRubsAndRestores)
{
    struct Case
    {
        const char* name;
        uint8_t start;
        uint8_t tip;
        bool restore;
        int opacity;
        int expected;
    };
    const Case cases[] = {
        { "restore on nothing rubbed stays 0", 0, 255, true, 255, 0 },
        { "full tip at opacity 255 rubs all", 0, 255, false, 255, 255 },
        { "restore takes back the tip value", 255, 200, true, 255, 55 },
        // round(200 · 128 / 255) = 100, then 128 + round(100 · 127 / 255) = 178.
        { "half opacity over half rubbed", 128, 200, false, 128, 178 },
        { "opacity 0 rubs nothing", 30, 200, false, 0, 30 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxSlatewiseFunItem item;
        place(item, 300, 300); // one erase pixel per image pixel
        // The erase image exists only after this call, so the reference is taken after it, and the
        // fill then overwrites the whole mask with the start value.
        item.ensureChalkImages();
        SxImageAlphaByte& erase = *item.getChalkEraseImage();
        std::fill_n(erase.data, 300 * 300, c.start);
        FixedTipBrush brush(11, c.tip);
        item.eraseChalkStroke({ 150.0f, 150.0f, 1.0f }, brush, c.opacity, c.restore);
        EXPECT_EQ(erase.data[150 * 300 + 150], c.expected);
        // The tip is 11 pixels wide, so a dab at (150, 150) stays far away from (100, 100).
        EXPECT_EQ(erase.data[100 * 300 + 100], c.start) << "outside the dab";
    }
}

// For a stamp of alpha J over a pixel that keeps alpha L, the colour is the average weighted by J
// and L, and the alpha is their sum. Over a clear pixel L is 0, so 200 comes back as 128 · 200 /
// 128 = 200 and the hue does not darken towards the empty pixel's black.
TEST_F(ChalkItem, StampWritesOrBlendsTheColour)
{
    struct Case
    {
        const char* name;
        uint8_t tip;
        PackedColor colour;
        PackedColor before;
        PackedColor expected;
    };
    // Three different channel values, so swapped channels would show. In the mixed case green
    // gives (127 · 20 + 128 · 100) / 255 = 60 and blue (127 · 30 + 128 · 50) / 255 = 40.
    const PackedColor under = packed::make(255, 10, 20, 30);
    const Case cases[] = {
        { "opaque colour, full tip: exact", 255, packed::make(255, 200, 100, 50), under, packed::make(255, 200, 100, 50) },
        { "tip 0 leaves the pixel", 0, packed::make(255, 200, 100, 50), under, under },
        { "half over clear keeps the hue", 255, packed::make(128, 200, 100, 50), packed::make(0, 0, 0, 0),
          packed::make(128, 200, 100, 50) },
        // J = 128, L = round(127 · 255 / 255) = 127: (127 · 10 + 128 · 200) / 255 = 105.
        { "half over opaque mixes", 255, packed::make(128, 200, 100, 50), under, packed::make(255, 105, 60, 40) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxSlatewiseFunItem item;
        place(item, 500, 500);
        // Makes the paint layer, which is filled here with the case's starting colour before the
        // stamp is laid on it.
        item.ensureChalkImages();
        SxImageRgbaBytes& paint = *item.getColorBrushImage();
        paint.fill(c.before);
        FixedTipBrush brush(5, c.tip);
        item.paintColorStroke({ 250.0f, 250.0f, 1.0f }, brush, c.colour, false);
        EXPECT_EQ(paint.getPixel(250, 250), c.expected);
        EXPECT_EQ(paint.getPixel(200, 200), c.before);
    }

    SxSlatewiseFunItem item;
    place(item, 500, 500);
    item.ensureChalkImages();
    item.getColorBrushImage()->fill(under);
    FixedTipBrush brush(5, 100);
    // With the last argument true the stroke erases: alpha goes from 255 to 255 - 100 = 155. The
    // colour passed is 0, and just the alpha is checked.
    item.paintColorStroke({ 250.0f, 250.0f, 1.0f }, brush, 0, true);
    EXPECT_EQ(packed::alpha(item.getColorBrushImage()->getPixel(250, 250)), 155) << "erase lowers alpha by the tip";
}

TEST_F(ChalkItem, PictureIsStoredOnlyWhenAskedAndCopiesAlwaysAsk)
{
    SxSlatewiseFunItem item;
    place(item, 40, 30);
    // With the flag off the set holds no picture, and an item loaded from it has neither a picture
    // nor chalk. That suits an item whose picture need not travel with a preset.
    item.savePlacementImageToPreset = false;
    SxPropertySet set;
    item.saveProperties(set);
    EXPECT_FALSE(set.containsKey("placementImage"));
    SxSlatewiseFunItem loaded;
    loaded.loadProperties(set, 0);
    EXPECT_EQ(loaded.getImage(), nullptr);
    EXPECT_EQ(loaded.getChalkAlpha(), nullptr);

    SxSlatewiseFunItem copy;
    copy.copyFrom(item);
    // The copy turns the flag on although its source has it off, so the copy's picture is written
    // to the set and survives a save.
    EXPECT_TRUE(copy.savePlacementImageToPreset);
    SxPropertySet copied;
    copy.saveProperties(copied);
    EXPECT_TRUE(copied.containsKey("placementImage"));
}

TEST_F(ChalkItem, KeysAndPicturesRoundTrip)
{
    SxSlatewiseImageItem item;
    place(item, 64, 48);
    // The paint and erase layers must exist before the rectangles below are filled into them.
    item.ensureChalkImages();
    // An alpha below 255 and odd strengths and offsets, so a value that fell back to a default or
    // lost a channel would show. Just one of the two flip flags is set, to catch a pair stored
    // under one key.
    item.chalkColor = packed::make(200, 12, 34, 56);
    item.chalkColorStrength = 0.625f;
    item.textureOffset = { 12.5f, 99.0f, 1.0f };
    item.textureRotation = 0.785f;
    item.shadingTextureFileName = "chalk-03";
    item.flippedV = true;
    item.outlineDetail = 0.3f;
    item.outlineAccuracy = 0.4f;
    item.shadeStrength = 0.7f;
    item.edgeStyle = 2;
    item.shadingStyle = 1;
    SxRectF square(10.0f, 10.0f, 20.0f, 20.0f);
    item.getColorBrushImage()->fillRect(square, packed::make(255, 9, 99, 199));
    // 177 is neither 0 nor 255, so a mask stored with just on and off would not compare equal.
    item.getChalkEraseImage()->fillRect({ 5.0f, 5.0f, 50.0f, 8.0f }, 177);

    SxPropertySet set;
    item.saveProperties(set);
    SxSlatewiseImageItem loaded;
    loaded.loadProperties(set, 0);
    EXPECT_EQ(loaded.chalkColor, item.chalkColor);
    EXPECT_FLOAT_EQ(loaded.chalkColorStrength, 0.625f);
    EXPECT_FLOAT_EQ(loaded.textureOffset.x, 12.5f);
    EXPECT_FLOAT_EQ(loaded.textureOffset.y, 99.0f);
    EXPECT_FLOAT_EQ(loaded.textureRotation, 0.785f);
    EXPECT_EQ(loaded.shadingTextureFileName, "chalk-03");
    EXPECT_TRUE(loaded.flippedV);
    EXPECT_FALSE(loaded.flippedH);
    EXPECT_FLOAT_EQ(loaded.outlineDetail, 0.3f);
    EXPECT_FLOAT_EQ(loaded.outlineAccuracy, 0.4f);
    EXPECT_FLOAT_EQ(loaded.shadeStrength, 0.7f);
    EXPECT_EQ(loaded.edgeStyle, 2);
    EXPECT_EQ(loaded.shadingStyle, 1);
    // Loading leaves the item waiting for its chalk to be rendered from the restored picture and
    // settings.
    EXPECT_TRUE(loaded.needsChalkRender);
    // Lossless paint and erase, a JPEG picture of the same size close to the original.
    ASSERT_NE(loaded.getColorBrushImage(), nullptr);
    EXPECT_TRUE(sameImage(loaded.getColorBrushImage(), item.getColorBrushImage()));
    EXPECT_TRUE(sameMask(loaded.getChalkEraseImage(), item.getChalkEraseImage()));
    ASSERT_NE(loaded.getImage(), nullptr);
    EXPECT_EQ(loaded.getImage()->width, 64);
    EXPECT_EQ(loaded.getImage()->height, 48);
    // JPEG changes pixel values slightly, hence a tolerance of 24 on one channel; the two layers
    // above have to match exactly.
    EXPECT_NEAR(packed::red(loaded.getImage()->getPixel(40, 30)), packed::red(item.getImage()->getPixel(40, 30)), 24);
}

TEST_F(ChalkItem, BadStoredValuesLoadSafely)
{
    struct Case
    {
        const char* name;
        juce::String picture;
    };
    // A PNG signature and header that claims 20000 × 20000, and nothing after it.
    const uint8_t hugeHeader[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20, 8, 6, 0, 0, 0, 0, 0, 0, 0 };
    // At four bytes a pixel the claimed size would need 1.6 GB, so the loader has to turn the
    // picture down by its header, before it allocates.
    juce::MemoryBlock huge(hugeHeader, sizeof(hugeHeader));
    SxImageRgbaBytes small(30, 20);
    small.fill(packed::make(255, 100, 100, 100));
    const juce::String good = slatewise::pictureAsJpegText(small, 0.8f);
    juce::MemoryBlock cut;
    cut.fromBase64Encoding(good);
    // Half of a real JPEG keeps a valid start but loses its end. It must count as no picture, not
    // as a partly decoded one.
    cut.setSize(cut.getSize() / 2);
    const Case cases[] = {
        { "truncated", cut.toBase64Encoding() },
        { "not an image", juce::MemoryBlock("hello there, no picture", 23).toBase64Encoding() },
        { "header claiming 20000 x 20000", huge.toBase64Encoding() },
        { "not memory-block text", "@@@not base64" },
        { "empty", "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxPropertySet set;
        // The same damaged text goes under all three picture keys, so the placed picture, the
        // paint and the erase mask each meet every kind of damage.
        set.setStringValue("placementImage", c.picture);
        set.setStringValue("colorBrushImage", c.picture);
        set.setStringValue("chalkEraseImage", c.picture);
        SxSlatewiseFunItem loaded;
        loaded.loadProperties(set, 0);
        EXPECT_EQ(loaded.getImage(), nullptr);
        EXPECT_EQ(loaded.getColorBrushImage(), nullptr);
        EXPECT_EQ(loaded.getChalkEraseImage(), nullptr);
        // Rendering without a picture has to return quietly and leave the chalk alpha null.
        loaded.renderChalk(atScale(1.0f)); // nothing to chalk, nothing breaks
        EXPECT_EQ(loaded.getChalkAlpha(), nullptr);
    }

    // Sizes from a damaged set: huge ones chalk at a bounded size, broken ones not at all.
    const struct
    {
        float width, height;
        bool chalked;
    } sizes[] = { { 1.0e9f, 3.0e8f, true }, { 200.0f, 1.0e12f, true }, { NAN, 100.0f, false },
                  { 100.0f, INFINITY, false }, { -50.0f, 100.0f, false }, { 0.0f, 0.0f, false } };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        SxSlatewiseFunItem item;
        place(item, 40, 30);
        // The picture stays a good 40 x 30, so the size alone decides. For a width of 1e9 the
        // usual 3 · width + 10 would be about 3e9, more than an int holds, so the limit has to
        // apply before the conversion.
        item.scale = { size.width, size.height, 1.0f };
        item.renderChalk(atScale(1.0f));
        // The outline image starts out null, so having one shows that chalk was made. The
        // assertion also guards the pointer read below it.
        ASSERT_EQ(item.getOutlineImage() != nullptr, size.chalked);
        if (size.chalked)
        {
            EXPECT_LE(item.getOutlineImage()->width, SxSlatewiseFunItem::maximumChalkSide);
            EXPECT_LE(item.getOutlineImage()->height, SxSlatewiseFunItem::maximumChalkSide);
        }
    }

    SxPropertySet numbers;
    numbers.setIntValue("chalkColor.red", 999);
    numbers.setIntValue("chalkColor.green", -4);
    numbers.setIntValue("chalkColor.blue", 128);
    numbers.setIntValue("chalkColor.alpha", 300);
    numbers.setIntValue("edgeStyle", 7);
    numbers.setIntValue("shadingStyle", -1);
    numbers.setStringValue("chalkColorStrength", "nan");
    SxSlatewiseImageItem photo;
    photo.loadProperties(numbers, 0);
    // Each colour channel is clamped to 0 … 255: 999 and 300 become 255, -4 becomes 0 and 128
    // stays. The arguments of make run alpha, red, green, blue.
    EXPECT_EQ(photo.chalkColor, packed::make(255, 255, 0, 128));
    // Styles out of range are not clamped but fall back to 0, so 7 does not turn into the highest
    // style.
    EXPECT_EQ(photo.edgeStyle, 0);
    EXPECT_EQ(photo.shadingStyle, 0);
    EXPECT_TRUE(std::isfinite(photo.chalkColorStrength));
}

TEST_F(ChalkItem, DeclaredSizesAreReadFromHeaders)
{
    // Width and height differ, so a reader that swapped them would fail in either format.
    SxImageRgbaBytes picture(321, 123);
    for (const juce::String& text : { slatewise::pictureAsJpegText(picture, 0.8f), slatewise::pictureAsPngText(picture) })
    {
        juce::MemoryBlock block;
        ASSERT_TRUE(block.fromBase64Encoding(text));
        int width = 0, height = 0;
        ASSERT_TRUE(slatewise::readDeclaredImageSize(block.getData(), block.getSize(), width, height));
        EXPECT_EQ(width, 321);
        EXPECT_EQ(height, 123);
        // Ten bytes end before the size fields of both PNG and JPEG, so the reader has to respect
        // the length it is given and report failure.
        EXPECT_FALSE(slatewise::readDeclaredImageSize(block.getData(), 10, width, height)) << "cut header";
    }
}

// The edge is a mask multiplied into the finished images. Both items get the same picture and
// settings and differ in edgeStyle alone, so the plain item's images serve as the base for each
// pixel.
TEST_F(ChalkItem, SquareEdgeMultipliesOutlineAndChalk)
{
    SxSlatewiseImageItem plain, edged;
    for (auto* item : { &plain, &edged })
    {
        place(*item, 160, 120);
        item->outlineDetail = 0.4f;
        item->outlineAccuracy = 0.4f;
        item->shadeStrength = 0.5f;
        item->shadingStyle = 0;
    }
    edged.edgeStyle = SxSlatewiseImageItem::squareEdge;
    plain.renderChalk(atScale(1.0f));
    edged.renderChalk(atScale(1.0f));

    SxHeldImage<SxImageAlphaByte> mask(loadResourceAlphaImage("Slatewise_Edges", "edge-01b"));
    ASSERT_NE(mask, nullptr) << "the edge pack entry";
    // The mask has to be resized just as the item does it, because the comparison below is exact.
    // This item's chalk is 160 x 120 for a 160 x 120 picture at scale 1, without added margins.
    mask->resize(160, 120, 4);
    for (const auto& [mine, base] : { std::pair{ edged.getChalkAlpha(), plain.getChalkAlpha() },
                                      std::pair{ edged.getOutlineImage(), plain.getOutlineImage() } })
        for (int i = 0; i < 160 * 120; ++i)
            ASSERT_EQ(mine->data[i], (uint8_t) ((float) mask->data[i] / 255.0f * (float) base->data[i])) << "pixel " << i;
    // The mask is 0 in the corner, which makes the product 0 whatever the plain chalk holds there.
    EXPECT_EQ(edged.getChalkAlpha()->data[0], 0) << "outside the frame";
}

TEST_F(ChalkItem, ControlsAskTheOwnerForWhatTheyChange)
{
    struct Case
    {
        const char* name;
        const char* control;
        bool rechalks;      // needsChalkRender set and the owner's render requested
        bool rendersRegion; // the main component renders the item's box again
    };
    const Case cases[] = {
        { "strength slider", "chalkStrengthSlider", true, false },
        { "shading row", "shadeStyleSegmentController", true, false },
        { "colour chip", "chalkColorPickerColor", false, true },
        { "close button", "sxSlatewiseFunCloseButton", true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxSlatewiseImageItem item;
        item.owner = &owner;
        place(item, 80, 60);
        // Cleared after placing, so a true value at the end can only come from the control. The
        // counters are reset for the same reason.
        item.needsChalkRender = false;
        owner.renders = 0;
        callback.regions.clear();
        callback.undoStates = 0;
        // A bare component with just a name is enough, since the item picks its reaction by the
        // control's name. The colour chip does not touch the chalk images, so the box is
        // composited again and nothing is chalked anew.
        juce::Component control(c.control);
        item.controlChanged(&control);
        EXPECT_EQ(item.needsChalkRender, c.rechalks);
        EXPECT_EQ(owner.renders, c.rechalks ? 1 : 0);
        EXPECT_EQ(callback.regions.size(), c.rendersRegion ? 1u : 0u);
        EXPECT_EQ(callback.undoStates, 1);
    }

    // A picked grain is laid on while compositing: the box is rendered, the chalk stays.
    SxSlatewiseFunItem item;
    item.owner = &owner;
    place(item, 80, 60);
    item.needsChalkRender = false;
    callback.regions.clear();
    // Rows count from 0 and the grain names from 01, so row 2 is chalk-03. The list pointer may be
    // null here because the row alone decides.
    item.imageListItemSelected(nullptr, 2);
    EXPECT_EQ(item.shadingTextureFileName, "chalk-03");
    EXPECT_FALSE(item.needsChalkRender);
    EXPECT_EQ(callback.regions.size(), 1u);
}

TEST_F(ChalkItem, RandomChalkPicksAGrainOfThePack)
{
    // The picks are random, so twenty draws check ranges instead of fixed values. The item has
    // neither owner nor picture, and the call must manage without them.
    for (int i = 0; i < 20; ++i)
    {
        SxSlatewiseImageItem item;
        item.needsChalkRender = false;
        item.randomizeChalk();
        EXPECT_TRUE(item.needsChalkRender);
        EXPECT_TRUE(item.shadingTextureFileName.startsWith("chalk-")) << item.shadingTextureFileName;
        EXPECT_GE(item.chalkColorStrength, 0.2f);
        EXPECT_LT(item.chalkColorStrength, 0.7f);
        EXPECT_TRUE(item.edgeStyle >= 0 && item.edgeStyle <= 2);
        // Turns of -pi/4 plus whole quarter turns map to integers: -pi/4 gives -0.5 + 0.5 = 0 and
        // pi/4 gives 0.5 + 0.5 = 1. The tolerance covers float rounding.
        const float r = item.textureRotation / juce::MathConstants<float>::halfPi + 0.5f;
        EXPECT_NEAR(r, std::round(r), 1.0e-5f) << "a quarter turn from -pi/4";
    }
}
