/*
 * Saves placements to property sets, loads them into images of the same or another size, and
 * checks centre, size, angle, selection and corners. In normalised mode each axis is stored in
 * thousandths of the image; in pixel mode the values are stored as they are and fitted on loading
 * with the help of the stored image size. Some tests write the child set's text by hand, to reach
 * missing and damaged values that saving a sound placement would not give. The rest cover moving a
 * placement from one frame to another and storing into a plain JUCE property set.
 */
#include <gtest/gtest.h>
#include "SxPlacement.h"
#include "SxPropertySet.h"

namespace
{
    constexpr int pixelMode = 0;

    // The corners derive from centre, angle and size, so they are updated once these are set.
    SxPlacement makePlacement(PathPoint centre, double angle, PathPoint size, bool selected = false)
    {
        SxPlacement p(centre, angle, size);
        p.isSelected = selected;
        p.updateCorners();
        return p;
    }

    // A thousandth of a pixel leaves room for float rounding and for the trip through text.
    void expectNear(const PathPoint& actual, float x, float y, const std::string& what)
    {
        EXPECT_NEAR(actual.x, x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, y, 1e-3f) << what;
    }

    // Writes the text directly, without saveToPropertySet, so a test can leave out keys or store
    // values that are not numbers.
    SxPropertySet storedChild(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        SxPropertySet child;
        for (const auto& [key, text] : values)
            child.setStringValue(key, text);
        return child;
    }
}

// Each axis is divided by its own side: the centre 1000 of 2000 gives 500 and 500 of 1000 gives
// 500, while the width 400 of 2000 gives 200 and the height 100 of 1000 gives 100.
TEST(Placement, SavesNormalisedToA1000Frame)
{
    SxPropertySet set;
    makePlacement({ 1000, 500 }, 0.25, { 400, 100 }, true).saveToPropertySet(set, "placement", { 2000, 1000 }, SxPlacement::normalisedMode);

    SxPropertySet child = set.getPropertySetValue("placement");
    struct Case { const char* key; const char* text; };
    const Case cases[] = {
        { "origImageSize.x", "2000" }, { "origImageSize.y", "1000" },
        { "transform.center.x", "500" }, { "transform.center.y", "500" },
        { "transform.scale.x", "200" }, { "transform.scale.y", "100" },
        { "transform.orientation", "0.25" }, { "isSelected", "1" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(child.getValue(c.key), c.text) << c.key;
    EXPECT_EQ(child.getAllProperties().getAllKeys()[0], "origImageSize.x") << "keys in their stated order";
}

TEST(Placement, RoundTripsThroughPropertySets)
{
    struct Case
    {
        const char* what;
        int mode;
        PathPoint savedImage, savedCentre, savedScale;
        PathPoint loadImage, centre, scale;
    };
    // Normalised values stretch each axis on its own: 200 × 50 from a 2000 × 1000 image becomes 50
    // × 25 in 500 × 500, by factors of 0.25 and 0.5. Pixel values share one factor, so their
    // proportions survive: 200 × 50 becomes 100 × 25.
    const Case cases[] = {
        { "normalised, same image", SxPlacement::normalisedMode, { 2000, 1000 }, { 1234, 321 }, { 300, 150 },
          { 2000, 1000 }, { 1234, 321 }, { 300, 150 } },
        { "normalised into 500 x 500", SxPlacement::normalisedMode, { 2000, 1000 }, { 1000, 500 }, { 200, 50 },
          { 500, 500 }, { 250, 250 }, { 50, 25 } },
        { "pixels, same image", pixelMode, { 800, 600 }, { 123.5f, 456.25f }, { 70, 20 },
          { 800, 600 }, { 123.5f, 456.25f }, { 70, 20 } },
        // Stored 1000 x 500 into 500 x 500: x 0.5, centred vertically (+125).
        { "pixels fitted", pixelMode, { 1000, 500 }, { 500, 250 }, { 200, 50 },
          { 500, 500 }, { 250, 250 }, { 100, 25 } },
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        makePlacement(c.savedCentre, -0.5, c.savedScale, true).saveToPropertySet(set, "item", c.savedImage, c.mode);
        SxPlacement loaded;
        loaded.loadFromPropertySet(set, "item", c.loadImage, c.mode);

        expectNear(loaded.center, c.centre.x, c.centre.y, std::string(c.what) + ": centre");
        expectNear(loaded.scale, c.scale.x, c.scale.y, std::string(c.what) + ": size");
        EXPECT_NEAR(loaded.orientation, -0.5, 1e-6) << c.what;
        EXPECT_TRUE(loaded.isSelected) << c.what;
        // Rebuilt from the loaded values themselves, so these checks concern only whether the
        // corners match them. Both sides go through the same calculation, which is why exact
        // equality is demanded.
        SxTransform expected(loaded.center, loaded.orientation, loaded.scale);
        expected.updateCorners();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(loaded.corners[i], expected.corners[i]) << c.what << ": corners updated";
    }
}

// Without a stored image size there is no factor to fit by, so the 500 × 500 target has no
// influence.
TEST(Placement, LoadingPixelsWithoutAStoredImageSizeKeepsTheValues)
{
    SxPropertySet set;
    set.setPropertySetValue("item", storedChild({ { "transform.center.x", "40" }, { "transform.center.y", "30" },
                                                  { "transform.scale.x", "20" }, { "transform.scale.y", "10" } }));
    SxPlacement loaded;
    loaded.loadFromPropertySet(set, "item", { 500, 500 }, pixelMode);
    expectNear(loaded.center, 40, 30, "centre as stored");
    expectNear(loaded.scale, 20, 10, "size as stored");
    EXPECT_FALSE(loaded.isSelected);
}

TEST(Placement, MissingOrDamagedEntriesGiveAnEmptyTransform)
{
    SxPropertySet set;
    set.setValue("garbage", "<plist><dict><key>");
    // Covers non-numbers, infinities, plain letters, a number too large for a float, and image
    // sides that are negative or too large.
    set.setPropertySetValue("damaged", storedChild({ { "transform.center.x", "nan" }, { "transform.center.y", "inf" },
                                                     { "transform.scale.x", "abc" }, { "transform.scale.y", "1e300" },
                                                     { "transform.orientation", "-inf" }, { "isSelected", "x" },
                                                     { "origImageSize.x", "-5" }, { "origImageSize.y", "1e9" } }));
    for (const char* key : { "missing", "garbage", "damaged" })
    {
        for (int mode : { SxPlacement::normalisedMode, pixelMode })
        {
            // Starts with nonzero values and selected, so the load must overwrite every field
            // checked below; leaving the object alone would not pass.
            SxPlacement loaded = makePlacement({ 5, 5 }, 1.0, { 10, 10 }, true);
            loaded.loadFromPropertySet(set, key, { 640, 480 }, mode);
            EXPECT_EQ(loaded.center.x, 0.0f) << key;
            EXPECT_EQ(loaded.center.y, 0.0f) << key;
            EXPECT_EQ(loaded.scale.x, 0.0f) << key;
            EXPECT_EQ(loaded.scale.y, 0.0f) << key;
            EXPECT_EQ(loaded.orientation, 0.0) << key;
            EXPECT_FALSE(loaded.isSelected) << key;
            // The origin is the centre of the emptied transform, the one point that a size of zero
            // might still seem to cover.
            EXPECT_FALSE(loaded.containsPoint({ 0, 0 })) << key << ": covers nothing";
        }
    }
}

// One unusable side discards the stored size as a whole, although the height of 1000 is valid.
// Fitting by that height alone would double the centre from 500 to 1000 in the 2000 × 2000 image.
TEST(Placement, StoredImageSizesOutside16BitsCountAsMissing)
{
    // Centre 500 of a 1000 frame; a bogus stored size must not flip or shrink it.
    for (const char* side : { "-1000", "0", "100000" })
    {
        SxPropertySet set;
        set.setPropertySetValue("item", storedChild({ { "origImageSize.x", side }, { "origImageSize.y", "1000" },
                                                      { "transform.center.x", "500" }, { "transform.center.y", "500" },
                                                      { "transform.scale.x", "100" }, { "transform.scale.y", "100" } }));
        SxPlacement loaded;
        loaded.loadFromPropertySet(set, "item", { 2000, 2000 }, 0);
        expectNear(loaded.center, 500, 500, std::string("stored side ") + side);
        expectNear(loaded.scale, 100, 100, std::string("stored side ") + side);
    }
}

TEST(Placement, RemapBetweenFrames)
{
    SxTransform from({ 100, 100 }, 0.0, { 200, 200 });
    SxTransform to({ 400, 200 }, 0.5, { 400, 100 });
    from.updateCorners();
    to.updateCorners();

    SxPlacement item = makePlacement({ 150, 50 }, 0.25, { 20, 40 });
    // The destination frame comes first, the source second. Width 20 grows by 400/200 to 40,
    // height 40 shrinks by 100/200 to 20, and the angle gains the frames' difference of 0.5.
    item.remapBetween(to, from);
    expectNear(item.scale, 40, 20, "size by the frames' ratio");
    EXPECT_NEAR(item.orientation, 0.75, 1e-9);

    // (150, 50) is (0.75, 0.25) of `from`.
    float x = 0.75f, y = 0.25f;
    // Replaces x and y in place with the point in the destination frame.
    to.mapFromUnitSquare(x, y);
    expectNear(item.center, x, y, "centre through the unit squares");
    SxTransform expected(item.center, item.orientation, item.scale);
    expected.updateCorners();
    EXPECT_EQ(item.corners[0], expected.corners[0]) << "corners updated";
}

TEST(Placement, PersistsIntoAPlainToolkitPropertySet)
{
    const SxPlacement saved = makePlacement({ 1000, 500 }, 0.25, { 400, 100 }, true);
    juce::PropertySet plain;
    SxPropertySet own;
    saved.saveToPropertySet(plain, "placement", { 2000, 1000 }, SxPlacement::normalisedMode);
    saved.saveToPropertySet(own, "placement", { 2000, 1000 }, SxPlacement::normalisedMode);
    // Comparing the stored text shows that either kind of set can read what the other has written.
    EXPECT_EQ(plain.getValue("placement"), own.getValue("placement")) << "the same plist text";

    SxPlacement loaded;
    loaded.loadFromPropertySet(plain, "placement", { 500, 500 }, SxPlacement::normalisedMode);
    // Stored as centre 500, 500 and size 200 × 100 in thousandths, the values halve in a 500 × 500
    // image.
    expectNear(loaded.center, 250, 250, "centre");
    expectNear(loaded.scale, 100, 50, "size");
    EXPECT_TRUE(loaded.isSelected);

    plain.setValue("garbage", "<plist><dict><key>");
    SxPlacement fromGarbage = makePlacement({ 5, 5 }, 1.0, { 10, 10 }, true);
    fromGarbage.loadFromPropertySet(plain, "garbage", { 500, 500 }, SxPlacement::normalisedMode);
    expectNear(fromGarbage.scale, 0, 0, "damaged text reads as 0");
}
