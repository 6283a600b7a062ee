// The flat cubist styles, "Blokkan 3D" and "Tesslapping": their layout tables, the tiles kept at
// the border, clicks, the input's transparency, repeatable renders on any number of threads,
// stored shape styles outside their range, their tabs, their resets and their built-in presets.
#include "EmptyHome.h"
#include "OndelleTestSupport.h"
#include "TesserinTestSupport.h"

#include "app/EffectRegistration.h"
#include "app/LayerCallback.h"
#include "app/PresetFiles.h"
#include "effects/tesserin/TesserinStyles.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxLabelSliders.h"

#include <cmath>
#include <limits>

namespace
{
    using FlatStyleTest = OndelleTest;
    using tesserin::PlaneTile;

    // The fixed look, no tint, strong shadows.
    void fixFlatLook(Tesserin_Plane& style, int tileStyle, float tileSize, float gutter)
    {
        // The shared look comes first, since the values below overwrite some of the same settings.
        // The lock is held just for those writes and is released on return, before the caller lays
        // out or renders.
        tesserintest::fixLook(style, tileStyle, tileSize, gutter);
        const juce::ScopedLock lock(style.settingsLock);
        auto& s = style.settings;
        s.imageVariation = 0.4f;
        s.gradientStrength = 0.5f;
        s.sepiaStrength = 0.0f;
        s.dropShadowStrength = 1.0f;
        s.dropShadowHeight = 0.5f;
    }

    std::vector<PlaneTile> tilesAt(Tesserin_Plane& style, int width, int height)
    {
        // The picture is not filled with anything, so callers may rely on its size alone. The
        // returned vector is the caller's own, so a later layout of the same style leaves it
        // unchanged.
        SxImageRgbaBytes image(width, height);
        style.layoutTiles(image);
        return style.getTiles();
    }

    using tesserintest::render;

    // The first tile of each row (rows in layout order) and the row's second tile.
    struct Row
    {
        // In a row of one tile, second stays equal to first.
        PathPoint first, second;
    };
    // Tiles of one row must follow each other and share exactly the same y, because a new row
    // starts wherever y differs from the last row's. Centres (0, −48), (54, −48), (108, −48),
    // (−27, 0) give two rows: the first holds x 0 and 54, as the third tile finds second already
    // set, and the next starts at −27.
    std::vector<Row> rowsOf(const std::vector<PlaneTile>& tiles)
    {
        std::vector<Row> rows;
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            const PathPoint c = tiles[i].placement.center;
            if (rows.empty() || c.y != rows.back().first.y)
                rows.push_back({ c, c });
            else if (rows.back().second.x == rows.back().first.x)
                rows.back().second = c;
        }
        return rows;
    }

    // Every tile erased by a dense raster of clicks: the paper alone.
    void eraseEverything(Tesserin_Plane& style, int width, int height)
    {
        // A click on every second pixel both ways, 120 × 80 = 9600 points for a picture of 240 ×
        // 160. A shape that covers no pixel with even x and y would be missed, so shapes must be
        // wider than the step.
        Path raster;
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2)
                raster.add(PathPoint((float) x, (float) y));
        style.takePointList(raster, 1);
    }

    // A full set of the style's own settings with one key replaced, so a load differs from the
    // style in that key alone. The value is written as text, which is how NaN and 1e12 reach the
    // loader too.
    SxPropertySet storedWith(const Tesserin_Plane& style, const juce::String& key, double value)
    {
        SxPropertySet set;
        style.saveProperties(set, nullptr);
        set.setStringValue(key, juce::String(value));
        return set;
    }
}

TEST_F(FlatStyleTest, BlokkanRowsFollowTheShapeTable)
{
    // At s = 1, tileSize 0.2 and no gutter the cell is c = ceil(175 · 0.2 + 20) = 55.
    struct Case
    {
        int tileStyle;
        // The top row starts at x 0, so secondX is also the distance between columns. oddRowX is
        // where the second row starts: half that distance to the left in whole pixels (54 gives
        // −27, 55 gives −27, 82 gives −41), or 0 for the triangles.
        float firstY, secondRowY, oddRowX, secondX, width, height;
    };
    const Case cases[] = {
        { 0, -48.0f, 0.0f, -27.0f, 54.0f, 55.0f, 55.0f },          // cubes: c − 1 apart
        { 1, -41.0f, 0.0f, -27.0f, 55.0f, 55.0f, 55.0f },          // square blocks
        { 2, 0.0f, 55.0f, 0.0f, 55.0f, 55.0f, 55.0f },             // triangles: no shifted row
        { 3, -23.0f, 0.0f, -41.0f, 82.0f, 82.5f, 0.578f * 82.5f }, // diamonds
    };
    for (const auto& c : cases)
    {
        Blokkan style;
        fixFlatLook(style, c.tileStyle, 0.2f, 0.0f);
        // The expected numbers hold for a width of 1024, where s is 1. Another width would scale
        // the cell and with it the whole table.
        const auto tiles = tilesAt(style, 1024, 700);
        const auto rows = rowsOf(tiles);
        // Guards the reads of rows[1] and rows[2] below. A failure here leaves the whole test, so
        // the shapes after this one go unchecked.
        ASSERT_GE(rows.size(), 3u) << c.tileStyle;
        EXPECT_EQ(rows[0].first.x, 0.0f) << c.tileStyle;
        EXPECT_EQ(rows[0].first.y, c.firstY) << c.tileStyle;
        EXPECT_EQ(rows[1].first.y, c.secondRowY) << c.tileStyle;
        EXPECT_EQ(rows[1].first.x, c.oddRowX) << c.tileStyle;
        // The third row is back at 0: the shift alternates and does not add up from row to row.
        EXPECT_EQ(rows[2].first.x, 0.0f) << c.tileStyle;
        EXPECT_EQ(rows[0].second.x, c.secondX) << c.tileStyle;
        EXPECT_NEAR(tiles[0].placement.scale.x, c.width, 1e-3) << c.tileStyle;
        EXPECT_NEAR(tiles[0].placement.scale.y, c.height, 1e-3) << c.tileStyle;
    }
}

TEST_F(FlatStyleTest, BlokkanCubesOverlapByAPixelAndBorderTilesAreKept)
{
    Blokkan style;
    fixFlatLook(style, 0, 0.2f, 0.0f);
    const auto tiles = tilesAt(style, 1024, 700);
    // One column of pixels lies in both of the first two cubes.
    int shared = 0;
    // The row's centre line, where the cubes are at their full width. It lies above the picture at
    // y −48, which does not matter, as coverage is asked of the placement and not of any pixels.
    // The cubes reach 27.5 px either side of x 0 and x 54, so the first ends at 27.5, the second
    // begins at 26.5, and x = 27 is the one whole pixel in both.
    const float y = tiles[0].placement.center.y;
    for (int x = 0; x < 120; ++x)
        shared += tiles[0].placement.getCoverage((float) x, y, false) > 0.0f
                          && tiles[1].placement.getCoverage((float) x, y, false) > 0.0f
                      ? 1
                      : 0;
    EXPECT_EQ(shared, 1);
    int outside = 0;
    for (const auto& tile : tiles)
    {
        const SxRectF box = tile.placement.getBoundingBox();
        // The last column is 1023 and the last row 699, hence >= on the right and bottom. The top
        // row, centred at y −48, must already give such tiles; a layout that dropped tiles
        // crossing the border would count none.
        outside += box.left < 0.0f || box.top < 0.0f || box.right >= 1024.0f || box.bottom >= 700.0f ? 1 : 0;
    }
    EXPECT_GT(outside, 0);

    // With a gutter a tile shrinks by two gutters; far beyond the last one it is not drawn.
    fixFlatLook(style, 0, 0.2f, 1.0f);
    // A gutter setting of 1 is 12 px at s = 1, so the cube is 31 px wide while its cell stays 55.
    EXPECT_FLOAT_EQ(tilesAt(style, 1024, 700)[0].placement.scale.x, 55.0f - 24.0f);
}

TEST_F(FlatStyleTest, TilesWithoutSizeAreNotDrawn)
{
    // tileSize 0 and the widest gutter at s = 1: cells of 20 px less two gutters of 12.
    auto input = makePicture(1024, 200);
    Blokkan style;
    fixFlatLook(style, 1, 0.0f, 1.0f);
    const auto drawn = render(style, *input);
    ASSERT_GT(style.getTileCount(), 0);
    // 20 − 24 = −4. Such a tile stays in the list with its negative size, so a tile count above 0
    // does not mean that something is drawn.
    EXPECT_LT(style.getTiles()[0].placement.scale.x, 0.0f);
    // Had any tile left a mark in the first render, erasing it would change the picture. Equal
    // pixels before and after therefore show that the first render was bare paper.
    eraseEverything(style, 1024, 200);
    EXPECT_TRUE(samePixels(*drawn, *render(style, *input)));
}

TEST_F(FlatStyleTest, TilesAtTheBorderAreDrawnClipped)
{
    auto input = makePicture(240, 160);
    for (bool fullSize : { false, true })
    {
        // A new style for each pass, because the erasing clicks stay with the style and would
        // leave nothing to draw the second time.
        Blokkan style;
        fixFlatLook(style, 2, 0.3f, 0.0f); // rows of triangles centred on the left edge
        const auto drawn = render(style, *input, fullSize);
        eraseEverything(style, 240, 160);
        const auto paper = render(style, *input, fullSize);
        int differing = 0;
        // Only the leftmost column is compared, which the triangles centred at x 0 cross with
        // their right halves. A tile skipped for reaching past the border would leave it as plain
        // paper. The gaps between triangles may match the paper, so more than 10 of the 160 rows
        // is enough.
        for (int y = 0; y < 160; ++y)
            differing += drawn->getPixel(0, y) != paper->getPixel(0, y) ? 1 : 0;
        EXPECT_GT(differing, 10) << fullSize;
    }
}

TEST_F(FlatStyleTest, AClickOnThePaperBetweenShapesChangesNothing)
{
    auto input = makePicture(1024, 300);
    Blokkan style;
    fixFlatLook(style, 2, 0.2f, 1.0f); // triangles 31 px wide in 55 px cells
    const auto before = render(style, *input);
    // The first triangle ends near x 15.5 and the second begins near 39.5, so x 27 hits neither.
    // The click is still stored, as the next line checks, yet must not pick the nearest tile.
    style.addPoint(PathPoint(27.0f, 0.0f), 1); // half way between the first two tiles
    ASSERT_EQ(style.getClicks().size(), 1u);
    EXPECT_TRUE(samePixels(*before, *render(style, *input)));
    // The counterpart to the click above: it shows that clicks do take effect here, so the
    // unchanged picture was not due to clicks being ignored.
    style.addPoint(PathPoint(55.0f, 0.0f), 1); // on the second tile
    EXPECT_FALSE(samePixels(*before, *render(style, *input)));
}

TEST_F(FlatStyleTest, TransparentInputPixelsStayTransparent)
{
    auto input = makePicture(200, 150, true);
    std::vector<std::unique_ptr<Tesserin_Plane>> styles;
    styles.push_back(std::make_unique<Blokkan>());
    styles.push_back(std::make_unique<Tesslapping>());
    for (auto& style : styles)
        for (bool fullSize : { false, true })
        {
            fixFlatLook(*style, 1, 0.3f, 0.5f);
            const auto result = render(*style, *input, fullSize);
            int checked = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x)
                    if (packed::alpha(input->getPixel(x, y)) == 0)
                    {
                        ++checked;
                        EXPECT_EQ(packed::alpha(result->getPixel(x, y)), 0) << style->getClassName() << " " << x << "," << y;
                    }
            // Without this a picture with no transparent pixels would pass, having compared
            // nothing.
            EXPECT_GT(checked, 50);
        }
}

TEST_F(FlatStyleTest, TheSameLookRepeatsOnAnyNumberOfThreadsAndAfterALoad)
{
    auto input = makePicture(400, 300);
    std::vector<std::unique_ptr<Tesserin_Plane>> styles;
    styles.push_back(std::make_unique<Blokkan>());
    styles.push_back(std::make_unique<Tesslapping>());
    for (auto& style : styles)
        for (bool fullSize : { false, true })
        {
            // Seeded inside the loop, since the reset draws random values: each style, at preview
            // and at full size, then starts from the same point of the random sequence.
            setSystemRandomSeed(5);
            style->resetToDefaults();
            {
                // The braces release the lock before the render, which would otherwise run with
                // the settings locked against its other threads.
                const juce::ScopedLock lock(style->settingsLock);
                style->settings.imageVariation = 0.8f; // every tile levelled
            }
            const auto all = render(*style, *input, fullSize);
            SxHeldImage<SxImageRgbaBytes> one;
            // The limit applies to the work run inside the lambda, so the result is handed out
            // through a variable declared outside. A tile whose look depended on which thread drew
            // it, or in what order, would differ here.
            sx::runWithThreadLimit(1, [&] { one = render(*style, *input, fullSize); });
            EXPECT_TRUE(samePixels(*all, *one)) << style->getClassName() << " " << fullSize;

            std::unique_ptr<Layer> copy(style->createInstance());
            auto& loaded = static_cast<Tesserin_Plane&>(*copy);
            SxPropertySet set;
            style->saveProperties(set, nullptr);
            loaded.loadProperties(set, nullptr);
            SxPropertySet again;
            loaded.saveProperties(again, nullptr);
            std::unique_ptr<Layer> second(style->createInstance());
            static_cast<Tesserin_Plane&>(*second).loadProperties(again, nullptr);
            // The two loaded styles are compared with each other, not with the style they came
            // from: what is checked is that saving a loaded style and loading it again changes
            // nothing more.
            EXPECT_TRUE(samePixels(*render(loaded, *input, fullSize),
                                   *render(static_cast<Tesserin_Plane&>(*second), *input, fullSize)))
                << style->getClassName();
        }
}

TEST_F(FlatStyleTest, TesslappingLaysAHoneycombThatOnlyTheOverlapGrows)
{
    // At s = 1 and tileSize 0.2: c = ceil(195 · 0.2 + 20) = 59, h = 29.5.
    Tesslapping style;
    fixFlatLook(style, 0, 0.2f, 0.0f);
    const auto tiles = tilesAt(style, 1024, 500);
    const auto rows = rowsOf(tiles);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_FLOAT_EQ(tiles[0].placement.scale.x, 59.0f);
    EXPECT_EQ(rows[0].first.y, -29.0f);
    EXPECT_EQ(rows[1].first.y, 0.0f);
    EXPECT_EQ(rows[2].first.y, 29.0f);
    EXPECT_EQ(rows[0].first.x, 0.0f);
    // Positions are cut to whole pixels: 0.75 · 59 = 44.25 gives 44, 1.5 · 59 − 1 = 87.5 gives 87,
    // and h = 29.5 gives rows 29 apart. The second tile of the odd row is then at −44 + 87 = 43.
    EXPECT_EQ(rows[1].first.x, -44.0f); // odd rows 0.75 · c to the left
    EXPECT_EQ(rows[0].second.x, 87.0f); // 1.5 · c − 1 apart
    EXPECT_EQ(rows[1].second.x, 43.0f);

    struct Case
    {
        float tileSize, gutter, width;
    };
    // Here the gutter setting widens the tile, by 20 px at 1, where Blokkan's narrows it: 59 + 20
    // = 79, 20 + 0 = 20 and 20 + 10 = 30.
    const Case sizes[] = { { 0.2f, 1.0f, 79.0f }, { 0.0f, 0.0f, 20.0f }, { 0.0f, 0.5f, 30.0f } };
    for (const auto& c : sizes)
    {
        fixFlatLook(style, 0, c.tileSize, c.gutter);
        EXPECT_FLOAT_EQ(tilesAt(style, 1024, 500)[0].placement.scale.x, c.width) << c.tileSize << " " << c.gutter;
    }

    // The shape is only the outline: the tiles stay where they are.
    fixFlatLook(style, 0, 0.3f, 0.4f);
    const auto circles = tilesAt(style, 800, 600);
    for (int tileStyle : { 1, 2 })
    {
        fixFlatLook(style, tileStyle, 0.3f, 0.4f);
        const auto others = tilesAt(style, 800, 600);
        // The loop below indexes both lists with one counter, so their lengths must match first.
        ASSERT_EQ(others.size(), circles.size());
        for (size_t i = 0; i < others.size(); ++i)
            ASSERT_EQ(others[i].placement.center, circles[i].placement.center) << tileStyle << " " << i;
    }
}

// The rounded squares and hexagons of the honeycomb cover the picture: the full drop shadow,
// laid under them, shows only as a rim at the picture's edge, not as dark slabs between rows.
TEST_F(FlatStyleTest, TesslappingsClosedShapesLeaveNoDarkGapsBetweenTheirRows)
{
    SxHeldImage<SxImageRgbaBytes> grey(new SxImageRgbaBytes(400, 300));
    grey->fill(packed::make(255, 200, 200, 200));
    for (int tileStyle : { 1, 2 })
    {
        Tesslapping style;
        fixFlatLook(style, tileStyle, 0.3f, 0.0f);
        {
            const juce::ScopedLock lock(style.settingsLock);
            // With no variation and no gradient the tiles keep close to the input's grey of 200,
            // so a green value under 100 points to shadow showing through and not to a dark tile.
            style.settings.imageVariation = 0.0f;
            style.settings.gradientStrength = 0.0f;
        }
        const auto result = render(style, *grey);
        int dark = 0, inside = 0;
        // The 20 px margin leaves out the rim. The inner loop also counts the pixels looked at,
        // 360 × 260 = 93600, so fewer than 936 may be dark.
        for (int y = 20; y < result->height - 20; ++y)
            for (int x = 20; x < result->width - 20; ++x, ++inside)
                dark += packed::green(result->getPixel(x, y)) < 100 ? 1 : 0;
        EXPECT_LT((double) dark / inside, 0.01) << "shape style " << tileStyle;
    }
}

TEST_F(FlatStyleTest, StoredShapeStylesOutsideTheirRangeShowTheFirstShape)
{
    struct Case
    {
        bool blokkan;
        double stored;
        int loaded;
    };
    // NaN compares false with everything, so a range check written as "below 0 or above the last"
    // lets it pass, and converting it or 1e12 to an int is undefined in C++. The range must be
    // tested before the conversion.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A value past the end goes to shape 0 and is not clamped to the last one: 4 loads as 0 for
    // Blokkan, not 3. The same stored 3 is valid for Blokkan with its four shapes and becomes 0
    // for Tesslapping with three.
    const Case cases[] = {
        { true, 3.0, 3 },   { true, 2.0, 2 },  { true, 4.0, 0 },        { true, -1.0, 0 },  { true, nan, 0 },
        { false, 2.0, 2 },  { false, 3.0, 0 }, { false, 1e12, 0 },      { false, -0.5, 0 },
    };
    auto input = makePicture(160, 120);
    for (const auto& c : cases)
    {
        std::unique_ptr<Tesserin_Plane> style;
        if (c.blokkan)
            style = std::make_unique<Blokkan>();
        else
            style = std::make_unique<Tesslapping>();
        style->loadProperties(storedWith(*style, "tileStyle", c.stored), nullptr);
        EXPECT_EQ(style->settings.tileStyle, c.loaded) << c.blokkan << " " << c.stored;
        const auto result = render(*style, *input);
        EXPECT_GT(style->getTileCount(), 0) << c.blokkan << " " << c.stored;
        EXPECT_EQ(result->width, 160);
    }
}

TEST_F(FlatStyleTest, TheirTabsOfferTheirShapesAndTesslappingItsOverlap)
{
    Blokkan blokkan;
    // The controls must be created before the first page is taken, as front() on an empty list is
    // undefined.
    blokkan.createControls();
    auto* blocks = dynamic_cast<SxLabelSegmentController*>(
        findByName(*blokkan.getControlComponents().front(), "tileStyleSegment"));
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(blocks->getSegments().getSegmentNames().size(), 4);

    Tesslapping overlapping;
    overlapping.createControls();
    auto& page = *overlapping.getControlComponents().front();
    auto* shapes = dynamic_cast<SxLabelSegmentController*>(findByName(page, "tileStyleSegment"));
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->getSegments().getSegmentNames().size(), 3);
    auto* sizes = findByName(page, "shapeSizeandGutterSliders");
    ASSERT_NE(sizes, nullptr);
    // Searched for inside the slider pair and not on the whole page, so a caption of the same name
    // in another control cannot be found instead.
    auto* caption = dynamic_cast<juce::Label*>(findByName(*sizes, "SxLabelTwoSlidersLabelSecondary"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getText(), "Shape Overlap");
    EXPECT_EQ(dynamic_cast<SxLabelTwoSliders*>(sizes)->getSecondSlider().getTooltip(),
              "Change how far the shapes overlap each other.");
}

TEST_F(FlatStyleTest, ResetsDrawTheirShapesAndTesslappingRestoresItsPalette)
{
    // The shape is random, so one round proves little. If a fourth shape were drawn as often as
    // the three valid ones, 40 rounds would miss it about once in 100,000 runs.
    for (int round = 0; round < 40; ++round)
    {
        Blokkan blokkan;
        Tesslapping overlapping;
        ASSERT_GE(blokkan.settings.tileStyle, 0);
        ASSERT_LT(blokkan.settings.tileStyle, 4);
        ASSERT_LT(overlapping.settings.tileStyle, 3);
    }
    Tesslapping style;
    {
        const juce::ScopedLock lock(style.settingsLock);
        style.settings.color1 = packed::make(255, 1, 2, 3);
        style.settings.paperTintColor = packed::make(255, 9, 9, 9);
        style.settings.paperStyle = 1;
    }
    style.resetToDefaults();
    const TesserinPlaneSettings defaults;
    EXPECT_EQ(style.settings.color1, defaults.color1);
    EXPECT_EQ(style.settings.paperStyle, 0);
    // The tint is checked only for having left the old value, while color1 must equal the default
    // exactly.
    EXPECT_NE(style.settings.paperTintColor, packed::make(255, 9, 9, 9));
}

TEST_F(FlatStyleTest, BuiltInPresetsInstallIntoAnEmptyHomeWithTheirTableValues)
{
    struct Row
    {
        const char* name;
        const char* paper;
        int seed, tileStyle, colorStyle;
        float tileSize, gutterSize;
        int clicks, erasing;
    };
    struct Case
    {
        const char* className;
        const char* folder;
        int count;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        { "Blokkan", "Blokkan 3D", 10,
          { { "Cube-01", "sketch_26.jpg", 1441, 0, 0, 0.637f, 0.244f, 0, 0 },
            { "Cube-05", "sketch_17.jpg", 1618, 3, 0, 0.442f, 0.0f, 0, 0 },
            { "Cube-07", "1_Black.jpg", 4249, 2, 0, 0.536f, 0.693f, 427, 427 } } },
        { "Tesslapping", "Tesslapping", 14,
          { { "Tesslapping-02", "2_Gray.jpg", 1207, 2, 1, 0.345f, 0.114f, 307, 259 },
            { "Tesslapping-14", "wood-grey.jpg", 910, 1, 0, 0.622f, 0.418f, 1674, 467 } } },
    };
    // Declared before any preset folder is asked for, and kept to the end of the test, as the
    // presets are read from it throughout.
    const EmptyHome home("corvella-flat-cubist-home");
    auto work = makePicture(300, 200);
    // The scale belongs to the 300 px width, against 1024 for a scale of 1. The frame is declared
    // before the layers that point to it, so it outlives them even when a failed ASSERT leaves the
    // test early.
    PresetRenderingLayerCallback frame(work.get(), 300.0f / 1024.0f);
    for (const auto& c : cases)
    {
        const juce::File folder = tesserintest::installedPresetFolder(c.className, c.folder, c.count);
        for (const auto& row : c.rows)
        {
            const PresetContent content = PresetFiles::readPresetFile(folder.getChildFile(juce::String(row.name) + ".pre"));
            ASSERT_TRUE(content.hasSettings()) << row.name;
            const SxPropertySet& stored = content.settings;
            EXPECT_EQ(stored.getValue("backgroundFileName", {}), row.paper) << row.name;
            EXPECT_EQ(stored.getIntValue("userClickCount", 0), row.clicks) << row.name;
            int erasing = 0;
            // Each click has its own numbered key, from 0 to clicks − 1, and a missing one counts
            // as not erasing. Tesslapping-02 has 307 clicks of which 259 erase, leaving 48 of the
            // other kind.
            for (int i = 0; i < row.clicks; ++i)
                erasing += stored.getIntValue(juce::String::formatted("userClickErase%d", i), 0) != 0 ? 1 : 0;
            EXPECT_EQ(erasing, row.erasing) << row.name;
            // Both keys must be there for Tesslapping, and a Blokkan preset must not hold the
            // pair. The class name is wrapped in a juce::String so that the text is compared and
            // not two pointers.
            const bool holdsBorder = stored.containsKey("borderSize") && stored.containsKey("borderColor.alpha");
            EXPECT_EQ(holdsBorder, juce::String(c.className) == "Tesslapping") << row.name;

            std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
            // The cast is unchecked, so each class name in the table must be that of a
            // Tesserin_Plane.
            auto& style = static_cast<Tesserin_Plane&>(*layer);
            style.setLayerCallback(&frame);
            ASSERT_TRUE(PresetFiles::applyToLayer(content, style));
            EXPECT_EQ(style.settings.seed, row.seed) << row.name;
            EXPECT_EQ(style.settings.tileStyle, row.tileStyle) << row.name;
            EXPECT_EQ(style.settings.colorStyle, row.colorStyle) << row.name;
            EXPECT_NEAR(style.settings.tileSize, row.tileSize, 1e-5) << row.name;
            EXPECT_NEAR(style.settings.gutterSize, row.gutterSize, 1e-5) << row.name;
            // The preset stores the paper with its extension and the loaded setting is without it,
            // so it is added back for the comparison.
            EXPECT_EQ(style.settings.backgroundFileName + ".jpg", row.paper) << row.name;
            EXPECT_EQ((int) style.getClicks().size(), row.clicks) << row.name;
            style.setLayerCallback(nullptr);
        }
    }
}
