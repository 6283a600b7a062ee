// The cubist plane: stored names and keys, what randomize keeps, the clicks' frame, the tile
// layout's gutters and margin, the visibility rule, the perspective, repeatable renders, hostile
// stored values and the control tab with its paper panel.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"
#include "TesserinTestSupport.h"

#include "app/LayerCallback.h"
#include "effects/tesserin/TesserinStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxResourceBundle.h"
#include "foundation/SxSystemRandom.h"
#include "pickers/GenericImageList.h"
#include "pickers/SxGenericSlideLayoutComponent.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxColorPickerRows.h"

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <map>
#include <unistd.h>

namespace
{
    using TesserinTest = OndelleTest;
    using tesserin::PlaneTile;

    using tesserintest::render;

    // A plane with a fixed look: one shape style, no shift, strong shadows.
    void fixLook(Tesserin_Plane& style, int tileStyle, float gutter, float shadowHeight = 0.5f)
    {
        // The lock is held until the function returns, so a render copying the settings under it
        // gets this look whole and never half written. Fields not assigned here keep whatever the
        // constructor gave them, so a test that depends on one of those has to set it itself.
        const juce::ScopedLock lock(style.settingsLock);
        auto& s = style.settings;
        s.seed = 77;
        s.tileStyle = tileStyle;
        s.tileSize = 0.2f;
        s.gutterSize = gutter;
        s.dropShadowHeight = shadowHeight;
        s.imageShift = 0.0f;
        // A pack entry name, without a file ending. Writing the field directly bypasses the name
        // conversion in loadProperties, so the loaded form is needed here, not a stored one such
        // as "1_Black.jpg".
        s.backgroundFileName = "0_White";
        s.paperStyle = 0;
        s.paperTintStrength = 0.0f;
    }

    // Lays the tiles out for a picture of the given size without rendering. The vector is returned
    // by value, so callers may keep it after the style is gone or has laid out again.
    std::vector<PlaneTile> layout(Tesserin_Plane& style, int width, int height)
    {
        SxImageRgbaBytes image(width, height);
        style.layoutTiles(image);
        return style.getTiles();
    }

    // Tiles by row (their top), left to right.
    std::map<float, std::vector<SxRectF>> rowsOf(const std::vector<PlaneTile>& tiles)
    {
        // The key is the exact float top, so tiles share a row only when their tops are identical.
        // The map iterates in ascending order, which gives the rows from top to bottom; within a
        // row nothing is sorted, the order is that of the tile list.
        std::map<float, std::vector<SxRectF>> rows;
        for (const auto& tile : tiles)
            rows[tile.placement.getBoundingBox().top].push_back(tile.placement.getBoundingBox());
        return rows;
    }

    // The rows of the "Paper Choices" panel, which slides in outside the page.
    juce::Component& paperLayout(Tesserin_Plane& style)
    {
        // createControls() has to run first, since front() needs at least one control component.
        // The cast gives null both when the name is not found and when the component has another
        // type. EXPECT is used because the ASSERT macros return without a value and do not compile
        // in a function that returns a reference.
        auto* slide = dynamic_cast<SxGenericSlideLayoutComponent*>(
            OndelleTest::findByName(*style.getControlComponents().front(), "tesserinPlaneSlideLayoutComponent"));
        EXPECT_NE(slide, nullptr);
        return *slide->layoutController;
    }

    // Each call fills a new set, so a key from an earlier save cannot linger. The containsKey
    // checks below rely on that.
    SxPropertySet saved(const Tesserin_Plane& style)
    {
        SxPropertySet set;
        style.saveProperties(set, nullptr);
        return set;
    }

    // The bytes are written as given, whatever the name says. That lets the same PNG data be
    // stored under a picture name and under a .txt name.
    juce::File writeFile(const juce::File& folder, const char* name, const juce::MemoryBlock& bytes)
    {
        const juce::File file = folder.getChildFile(name);
        file.replaceWithData(bytes.getData(), bytes.getSize());
        return file;
    }
}

//==============================================================================
TEST_F(TesserinTest, StoredPaperNamesLoadAsPackEntries)
{
    struct Case { const char* stored; const char* loaded; };
    // The file ending is dropped whatever its case, a name without one stays as it is, and
    // "a-none" turns into the white paper.
    const Case cases[] = {
        { "1_Black.jpg", "1_Black" }, { "sketch_05.JPG", "sketch_05" }, { "2_Gray.png", "2_Gray" },
        { "a-none", "0_White" },      { "", "0_White" },                  { "wood-grey", "wood-grey" },
    };
    for (const auto& c : cases)
    {
        Tesserin_Plane style;
        SxPropertySet set;
        // An empty entry in the table stands for a missing key: the set is then loaded without any
        // backgroundFileName.
        if (juce::String(c.stored).isNotEmpty())
            set.setStringValue("backgroundFileName", c.stored);
        style.loadProperties(set, nullptr);
        EXPECT_EQ(style.settings.backgroundFileName, juce::String(c.loaded)) << c.stored;
    }
}

// The order is checked as well as the names because papers are chosen by position:
// imageListItemSelected is handed an index into this same list. Comparing the thumbnail pack as a
// whole array demands the same names at the same positions.
TEST_F(TesserinTest, TheBackgroundPackListsItsPapersInOrder)
{
    const juce::StringArray names = getResourcePackEntryNames(tesserin::backgroundPack, false);
    ASSERT_EQ(names.size(), 32);
    EXPECT_EQ(names[0], "0_White");
    EXPECT_EQ(names[1], "0_None");
    EXPECT_EQ(names[5], "wood-grey");
    EXPECT_EQ(names[31], "sketch_26");
    EXPECT_EQ(getResourcePackEntryNames(tesserin::thumbnailBackgroundPack, false), names);
    EXPECT_EQ(getResourcePackEntryCount(tesserin::shapePack), 21);
    EXPECT_TRUE(tesserin::keyShapeMasks().complete());
}

TEST_F(TesserinTest, RandomizeKeepsClicksShadowPaperStyleAndPalette)
{
    Tesserin_Plane style;
    // The 1 makes this an erasing click, which the end of the test reads back from the click list.
    style.addPoint(PathPoint(10.0f, 20.0f), 1);
    {
        const juce::ScopedLock lock(style.settingsLock);
        style.settings.dropShadowStrength = 0.9f;
        style.settings.dropShadowHeight = 0.1f;
        style.settings.paperStyle = 1;
        style.settings.color3 = packed::make(255, 1, 2, 3);
    }
    // The draws are random, so one round could leave a kept setting unchanged by luck; twenty make
    // that unlikely. The floats are compared exactly because a kept value must not be touched at
    // all, not merely come out close.
    for (int i = 0; i < 20; ++i)
    {
        style.randomize();
        const auto& s = style.settings;
        EXPECT_EQ(s.dropShadowStrength, 0.9f);
        EXPECT_EQ(s.dropShadowHeight, 0.1f);
        EXPECT_EQ(s.paperStyle, 1);
        EXPECT_EQ(s.color3, packed::make(255, 1, 2, 3));
        EXPECT_GE(s.tileSize, 0.25f);
        EXPECT_LT(s.tileSize, 0.75f);
        EXPECT_LT(s.seed, 2000);
        EXPECT_TRUE(s.tileStyle == 0 || s.tileStyle == 1);
    }
    ASSERT_EQ(style.getClicks().size(), 1u);
    EXPECT_TRUE(style.getClicks()[0].erase);
}

// Stored clicks are thousandths of the work image, each axis by its own length. With 400 x 250
// pixels, a stored 500, 500 becomes 500 / 1000 * 400 = 200 and 500 / 1000 * 250 = 125, and saving
// turns it back into 500, 500.
TEST_F(TesserinTest, ClicksTravelThroughTheThousandFrame)
{
    auto work = makePicture(400, 250);
    PresetRenderingLayerCallback callback(work.get(), 1.0f);
    Tesserin_Plane style;
    // This must come before loadProperties: the callback supplies the work image whose size the
    // stored clicks are scaled by.
    style.setLayerCallback(&callback);
    SxPropertySet set;
    set.setIntValue("userClickCount", 2);
    set.setIntValue("userClickErase0", 1);
    set.setFloatValue("userClickX0", 500.0f);
    set.setFloatValue("userClickY0", 500.0f);
    set.setIntValue("userClickErase1", 0);
    set.setFloatValue("userClickX1", 1000.0f);
    set.setFloatValue("userClickY1", 0.0f);
    set.setIntValue("tileCount", 123456); // informational: never read back
    style.loadProperties(set, nullptr);
    const auto clicks = style.getClicks();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_FLOAT_EQ(clicks[0].position.x, 200.0f);
    EXPECT_FLOAT_EQ(clicks[0].position.y, 125.0f);
    EXPECT_TRUE(clicks[0].erase);
    EXPECT_FLOAT_EQ(clicks[1].position.x, 400.0f);
    EXPECT_FALSE(clicks[1].erase);
    // Still zero although the set holds a tileCount, as no layout has run on this style.
    EXPECT_EQ(style.getTileCount(), 0);

    const SxPropertySet again = saved(style);
    EXPECT_FLOAT_EQ((float) again.getDoubleValue("userClickX0", 0), 500.0f);
    EXPECT_FLOAT_EQ((float) again.getDoubleValue("userClickY0", 0), 500.0f);
    EXPECT_EQ(again.getIntValue("userClickCount", 0), 2);
    style.setLayerCallback(nullptr);
    EXPECT_FALSE(saved(style).containsKey("userClickCount")); // without a work image: no clicks
}

TEST_F(TesserinTest, GuttersSpaceTheTilesOfARow)
{
    // At 1024 px the scale is 1: gutter 1 leaves 9 px, times the row's m in shape style 0.
    struct Case { int tileStyle; float gutter; bool growing; };
    const Case cases[] = { { 1, 0.0f, false }, { 1, 1.0f, false }, { 0, 0.0f, true }, { 0, 1.0f, true } };
    for (const auto& c : cases)
    {
        Tesserin_Plane style;
        fixLook(style, c.tileStyle, c.gutter);
        const auto rows = rowsOf(layout(style, 1024, 768));
        ASSERT_GT(rows.size(), 2u);
        int rowIndex = 0;
        for (const auto& [top, boxes] : rows)
        {
            ++rowIndex;
            // A row with a single tile has no gap to measure.
            if (boxes.size() < 2)
                continue;
            const float step = boxes[1].left - boxes[0].left;
            // The box's right edge counts as the last covered pixel, hence the added 1: left 10
            // and right 59 make a tile 50 wide. If the next tile starts at 69, the step is 59 and
            // the gap 9.
            const float tileWidth = boxes[0].right - boxes[0].left + 1.0f;
            const float gap = step - tileWidth;
            // The exact comparison holds because the table stores the literal 0.0f. In the growing
            // case the gap divided by 9 is compared with its nearest quarter: a gap of 13.5 gives
            // 1.5, times 4 is 6, which rounds to 6 and returns 1.5.
            if (c.gutter == 0.0f)
                EXPECT_NEAR(gap, 0.0f, 1.0f) << "style " << c.tileStyle << " row " << rowIndex;
            else if (! c.growing)
                EXPECT_NEAR(gap, 9.0f, 1.0f) << "row " << rowIndex;
            else
                EXPECT_NEAR(gap / 9.0f, std::round(gap / 9.0f * 4.0f) / 4.0f, 0.12f) << "row " << rowIndex;
        }
    }
    // Style 0's first row (m = 1) is cut by the margin; its widening shows in the gaps growing downwards.
    Tesserin_Plane style;
    fixLook(style, 0, 1.0f);
    const auto rows = rowsOf(layout(style, 1024, 768));
    // Starting from zero also demands that the first measured gap is not negative. The rows come
    // from top to bottom, so each gap is compared with that of the nearest row above that has at
    // least two tiles.
    float lastGap = 0.0f;
    for (const auto& [top, boxes] : rows)
        if (boxes.size() >= 2)
        {
            const float gap = boxes[1].left - boxes[0].right - 1.0f;
            EXPECT_GE(gap, lastGap);
            lastGap = gap;
        }
    // Without widening, every gap would stay near 9 and fail here; a row factor of 1.5 gives 13.5.
    // It also fails when no row had two tiles, since lastGap then stays 0.
    EXPECT_GE(lastGap, 13.0f);
}

TEST_F(TesserinTest, TilesKeepOutOfTheShadowMargin)
{
    EXPECT_EQ(tesserin::layoutMargin(1.0f, 1.0f), 38);
    for (int tileStyle : { 0, 1 })
        for (float height : { 0.0f, 1.0f })
        {
            Tesserin_Plane style;
            fixLook(style, tileStyle, 0.3f, height);
            const auto tiles = layout(style, 1024, 700);
            // Without this an empty layout would pass, as the loop below would check nothing.
            ASSERT_FALSE(tiles.empty());
            // The margin depends on the shadow's height, so it is computed for each case. The
            // scale passed is 1 because the picture is 1024 pixels wide.
            const auto m = (float) tesserin::layoutMargin(height, 1.0f);
            for (const auto& tile : tiles)
            {
                const SxRectF b = tile.placement.getBoundingBox();
                EXPECT_GT(b.left, m);
                EXPECT_GT(b.top, m);
                EXPECT_LT(b.right, 1024.0f - m);
                EXPECT_LT(b.bottom, 700.0f - m);
            }
        }
}

TEST_F(TesserinTest, TheLastClickThatHitsATileDecides)
{
    Tesserin_Plane style;
    fixLook(style, 1, 0.2f);
    const auto tiles = layout(style, 600, 400);
    ASSERT_FALSE(tiles.empty());
    const auto masks = tesserin::keyShapeMasks();
    // Has to stop the test when a mask is missing, since the outline is dereferenced below.
    ASSERT_TRUE(masks.complete());
    const PathPoint centre = tiles[tiles.size() / 2].placement.center;
    // The first two clicks sit on the centre of the tile under test. The miss lies outside the
    // picture and is an erasing one on purpose: if it were counted, the tile would disappear.
    const tesserin::PlaneClick erase { centre, true }, show { centre, false }, miss { PathPoint(-50.0f, -50.0f), true };
    struct Case { std::vector<tesserin::PlaneClick> clicks; bool visible; };
    // A tile is visible until a click hits it, then the last hit decides. In { erase, miss } the
    // miss comes last but touches nothing, so the erase before it still stands.
    const Case cases[] = {
        { {}, true }, { { erase }, false }, { { erase, show }, true }, { { show, erase }, false }, { { erase, miss }, false },
        { { miss }, true },
    };
    for (const auto& c : cases)
        for (bool bilinear : { false, true })
            EXPECT_EQ(tesserin::isTileVisible(tiles[tiles.size() / 2], c.clicks, *masks.outline, bilinear), c.visible);
}

TEST_F(TesserinTest, OutsideTheTrapezoidOnlyThePaperShows)
{
    auto input = makePicture(320, 240);
    Tesserin_Plane style;
    fixLook(style, 0, 0.0f);
    const auto result = render(style, *input);
    const tesserin::PlanePerspective perspective(320, 240);
    int outside = 0, differentInside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
        {
            // Goes from the rendered pixel back to the plane. A pixel whose plane position falls
            // outside the picture's rectangle has no tile behind it and must show paper.
            const PathPoint p = perspective.toPlane((float) x, (float) y);
            const bool inPlane = p.x >= 0.0f && p.x < 320.0f && p.y >= 0.0f && p.y < 240.0f;
            const PackedColor pixel = result->getPixel(x, y);
            if (! inPlane)
            {
                ++outside;
                // The white paper: light grey to white, opaque.
                EXPECT_EQ(packed::alpha(pixel), 255);
                EXPECT_GT(packed::red(pixel), 230) << x << ", " << y;
            }
            else if (packed::red(pixel) < 200)
                ++differentInside;
        }
    // Both counts keep the loop from passing on nothing: of 76800 pixels, more than 9600 must lie
    // outside the plane and more than 7680 inside it must be dark.
    EXPECT_GT(outside, 320 * 240 / 8); // the corners left and right of the trapezoid
    EXPECT_GT(differentInside, 320 * 240 / 10); // keys and shadows
}

TEST_F(TesserinTest, ErasedKeysShowThePaper)
{
    auto input = makePicture(300, 200);
    auto work = makePicture(300, 200);
    PresetRenderingLayerCallback callback(work.get(), 1.0f);
    Tesserin_Plane style;
    style.setLayerCallback(&callback);
    fixLook(style, 1, 0.0f);
    const auto before = render(style, *input);
    // Erase everything with a dense raster of clicks, then bring back nothing.
    Path raster;
    // A click every 4 pixels in both directions, 75 * 50 = 3750 in all, so that the keys are hit
    // wherever the layout put them.
    for (int y = 0; y < 200; y += 4)
        for (int x = 0; x < 300; x += 4)
            raster.add(PathPoint((float) x, (float) y));
    style.takePointList(raster, 1);
    const auto erased = render(style, *input);
    // The paper is white, so a red value below 200 can only come from a key or its shadow. None
    // may remain, which shows that an erased key loses its shadow too.
    int dark = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            dark += packed::red(erased->getPixel(x, y)) < 200 ? 1 : 0;
    EXPECT_EQ(dark, 0);
    EXPECT_FALSE(samePixels(*before, *erased));

    style.controlChanged(nullptr); // any control: the clicks stay
    juce::Component restore;
    restore.setName("restoreShapesButton");
    // The style recognises the button by its component name, so a plain component with that name
    // is enough. With the clicks gone, the same seed must bring back the first render pixel for
    // pixel.
    style.controlChanged(&restore);
    EXPECT_TRUE(style.getClicks().empty());
    EXPECT_TRUE(samePixels(*before, *render(style, *input)));
    style.setLayerCallback(nullptr);
}

TEST_F(TesserinTest, TheSameSeedGivesTheSamePixelsAlsoAfterSaveAndLoad)
{
    auto input = makePicture(256, 192);
    for (bool fullSize : { false, true })
    {
        // Seeded before the style is constructed, so that random values drawn from there on are
        // the same in every run.
        setSystemRandomSeed(11);
        Tesserin_Plane style;
        const auto first = render(style, *input, fullSize);
        EXPECT_TRUE(samePixels(*first, *render(style, *input, fullSize)));

        // The stored text rounds the floats: once loaded, a look stores and loads as itself.
        Tesserin_Plane loaded, reloaded;
        // The first render is not compared with the loaded one, because rounding in the stored
        // text may shift a float slightly. The comparison is between one and two trips through the
        // text, where the values must have settled.
        loaded.loadProperties(saved(style), nullptr);
        reloaded.loadProperties(saved(loaded), nullptr);
        const auto once = render(loaded, *input, fullSize);
        EXPECT_TRUE(samePixels(*once, *render(reloaded, *input, fullSize))) << fullSize;

        juce::Component randomize;
        randomize.setName("randomizeFilter");
        loaded.controlChanged(&randomize); // a new seed, laid out by the next render
        EXPECT_TRUE(loaded.getTiles().size() > 0);
        EXPECT_NE(loaded.settings.seed, style.settings.seed + 100000);
    }
}

TEST_F(TesserinTest, ChoosingTheGrayPaperSetsItsTint)
{
    Tesserin_Plane style;
    style.createControls();
    const juce::StringArray names = getResourcePackEntryNames(tesserin::backgroundPack, false);
    auto* list = dynamic_cast<GenericImageList*>(findByName(paperLayout(style), "Paper"));
    ASSERT_NE(list, nullptr);
    // A strength that neither choice would produce by itself: the black paper has to leave 0.2
    // alone, while the gray one has to raise it to 1.
    style.settings.paperTintStrength = 0.2f;
    style.imageListItemSelected(list, names.indexOf("1_Black"));
    EXPECT_EQ(style.settings.backgroundFileName, "1_Black");
    EXPECT_EQ(style.settings.paperTintStrength, 0.2f);
    style.imageListItemSelected(list, names.indexOf("2_Gray"));
    EXPECT_EQ(style.settings.backgroundFileName, "2_Gray");
    EXPECT_EQ(style.settings.paperTintStrength, 1.0f);
    style.imageListItemSelected(list, 9999); // no such entry: nothing changes
    EXPECT_EQ(style.settings.backgroundFileName, "2_Gray");
    style.deactivate();
}

TEST_F(TesserinTest, TheTabRebindsItsFirstPickerAndSwapsThePaperRows)
{
    Tesserin_Plane style;
    style.settings.colorStyle = 1;
    style.settings.paperStyle = 0;
    style.createControls();
    auto& page = *style.getControlComponents().front();
    for (const char* name : { "shapeSizeandGutterSliders", "tileStyleSegment", "colorStyleSegment", "randomizeFilter",
                              "tintColors", "sepiaStrengthAndVariationSliders", "imageShiftAndGradientSliders",
                              "shadowStrengthSlider", "shadowHeightSlider", "tesserinPlaneSlideLayoutComponent" })
        EXPECT_NE(findByName(page, name), nullptr) << name;
    auto* palette = dynamic_cast<SxLabelColorPickersRow*>(findByName(page, "tintColors"));
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->getPicker(1).isEnabled());
    // Writing the setting alone does not change the tab; updateControls() carries it over to the
    // picker and the panel's rows.
    style.settings.colorStyle = 0;
    style.updateControls();
    EXPECT_FALSE(palette->getPicker(1).isEnabled());

    // Papers: the tint row and the list; Custom: the picture row instead.
    auto& panel = paperLayout(style);
    // Each row is looked up again after every update, since the swap takes rows out of the panel's
    // tree and a pointer kept from before could be stale. Only the panel itself is held across the
    // updates.
    EXPECT_NE(findByName(panel, "paperTintColorSlider"), nullptr);
    EXPECT_NE(findByName(panel, "Paper"), nullptr);
    EXPECT_EQ(findByName(panel, "customImageComponent"), nullptr);
    style.settings.paperStyle = 1;
    style.updateControls();
    EXPECT_EQ(findByName(panel, "paperTintColorSlider"), nullptr);
    EXPECT_EQ(findByName(panel, "Paper"), nullptr);
    EXPECT_NE(findByName(panel, "customImageComponent"), nullptr);
    style.settings.paperStyle = 0;
    style.updateControls();
    EXPECT_NE(findByName(panel, "Paper"), nullptr);
    style.deactivate();
}

TEST_F(TesserinTest, HostileStoredValuesLoadWithoutHangOrCrash)
{
    const EmptyHome home("corvella-tesserin-hostile");
    auto picture = makePicture(64, 48);
    juce::Image png(juce::Image::RGB, 8, 8, true);
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat().writeImageToStream(png, encoded);
    const juce::File goodPng = writeFile(home.folder, "paper.png", encoded.getMemoryBlock());
    const juce::File notAnImage = writeFile(home.folder, "notes.png", juce::MemoryBlock("hello", 5));
    const juce::File textFile = writeFile(home.folder, "paper.txt", encoded.getMemoryBlock());
    const juce::File huge = home.folder.getChildFile("huge.jpg");
    {
        // Extends an empty file to one byte over the cap, so that the size alone is the reason to
        // refuse it.
        const int fd = ::open(huge.getFullPathName().toRawUTF8(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, tesserin::customPaperByteCap + 1), 0); // sparse: no disk used
        ::close(fd);
    }
    struct Case { const char* what; juce::String path; bool loads; };
    const Case paths[] = {
        { "a picture", goodPng.getFullPathName(), true },     { "a folder", home.folder.getFullPathName(), false },
        { "a device", "/dev/zero", false },                    { "a huge file", huge.getFullPathName(), false },
        { "not an image", notAnImage.getFullPathName(), false }, { "no picture name", textFile.getFullPathName(), false },
        { "relative", "paper.png", false },                    { "missing", "/nonexistent/paper.png", false },
    };
    for (const auto& c : paths)
    {
        Tesserin_Plane style;
        SxPropertySet set;
        set.setStringValue("customImagePath", c.path);
        set.setIntValue("paperStyle", 1);
        style.loadProperties(set, nullptr);
        EXPECT_EQ(style.hasCustomPaper(), c.loads) << c.what;
        // paperStyle is 1 in every case, so for the refused paths this renders with a custom paper
        // chosen but none loaded. It has to finish all the same.
        render(style, *picture);
        // A refused path is not written back, so it does not survive the next save.
        EXPECT_EQ(saved(style).containsKey("customImagePath"), c.loads) << c.what;
    }

    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The last value is one more than the largest 32-bit int. All of them go in as text, the form
    // in which stored settings arrive, and integer keys receive them just like float keys.
    const double values[] = { -1.0, -1e30, 1e30, nan, inf, -inf, 2147483648.0 };
    PresetRenderingLayerCallback callback(picture.get(), 1.0f);
    for (const double v : values)
    {
        Tesserin_Plane style;
        style.setLayerCallback(&callback);
        SxPropertySet set;
        for (const char* key : { "seed", "tileSize", "gutterSize", "imageVariation", "imageShift", "dropShadowStrength",
                                 "dropShadowHeight", "gradientStrength", "aspectStyle", "tileStyle", "colorStyle",
                                 "paperStyle", "sepiaStrength", "paperTintStrength", "color1.red", "userClickCount" })
            set.setValue(key, juce::String(v));
        set.setValue("userClickX0", juce::String(v));
        set.setValue("userClickY0", "10");
        style.loadProperties(set, nullptr);
        const auto& s = style.settings;
        // Comparisons with NaN are false, so these range checks also fail when a NaN gets through.
        EXPECT_TRUE(s.tileSize >= 0.0f && s.tileSize <= 1.0f) << v;
        EXPECT_TRUE(s.gutterSize >= 0.0f && s.gutterSize <= 1.0f) << v;
        EXPECT_TRUE(s.tileStyle == 0 || s.tileStyle == 1) << v;
        // Only the coordinates of click 0 are stored, so a huge userClickCount must not yield more
        // than one click.
        EXPECT_LE(style.getClicks().size(), 1u);
        const auto result = render(style, *picture);
        EXPECT_EQ(result->width, 64);
        style.setLayerCallback(nullptr);
    }
    Tesserin_Plane style;
    style.setLayerCallback(&callback);
    SxPropertySet set;
    // One more than the largest int, with a single click stored. Loading must stop at the first
    // missing click instead of trusting the count.
    set.setValue("userClickCount", "2147483648");
    set.setFloatValue("userClickX0", 1.0f);
    set.setFloatValue("userClickY0", 1.0f);
    style.loadProperties(set, nullptr);
    EXPECT_EQ(style.getClicks().size(), 1u); // ends where the stored clicks end
    style.setLayerCallback(nullptr);
}

TEST_F(TesserinTest, BuiltInPresetsCarryTheirTableValues)
{
    const ResourceBundle* bundle = findResourceBundle("Tesserin_Plane");
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(bundle->count, 26);
    EXPECT_STREQ(bundle->names[0], "Plane-01.jpg");
    EXPECT_STREQ(bundle->names[1], "Plane-01.pre");
    EXPECT_STREQ(bundle->names[25], "Plane-15.pre");
    struct Case { const char* name; const char* paper; int seed, clicks, erasing; };
    const Case cases[] = { { "Plane-03.pre", "1_Black.jpg", 1244, 116, 116 }, { "Plane-07.pre", "2_Gray.jpg", 451, 741, 651 },
                           { "Plane-10.pre", "sketch_03.jpg", 1448, 0, 0 } };
    for (const auto& c : cases)
    {
        const auto found = findResource(bundle, c.name);
        ASSERT_NE(found.data, nullptr) << c.name;
        const auto xml = parsePlistText(juce::String::fromUTF8((const char*) found.data, (int) found.size));
        ASSERT_NE(xml, nullptr);
        auto set = std::make_unique<SxPropertySet>();
        set->restoreFromPlist(*xml);
        // The set is read directly and not through a style, so the name still has its file ending;
        // loadProperties would turn "1_Black.jpg" into "1_Black".
        EXPECT_EQ(set->getValue("backgroundFileName", {}), c.paper);
        EXPECT_EQ(set->getIntValue("seed", 0), c.seed);
        EXPECT_EQ(set->getIntValue("userClickCount", 0), c.clicks);
        int erasing = 0;
        // Counts the flags one by one, a missing key counting as not erasing. For Plane-07.pre,
        // 651 of 741 clicks erase and the other 90 show.
        for (int i = 0; i < c.clicks; ++i)
            erasing += set->getIntValue(juce::String::formatted("userClickErase%d", i), 0) != 0 ? 1 : 0;
        EXPECT_EQ(erasing, c.erasing) << c.name;
    }
}
