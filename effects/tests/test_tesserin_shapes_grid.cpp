// The packed shapes and the photo grid of the cubist app: the packing's sizes and spacing, the
// full-size render's reuse of the preview packing, the click rules, the grid layouts, the
// border band and its colour, stored shape styles outside a style's range, the border keys and
// the rows the two pages change, and the built-in presets.
#include "OndelleTestSupport.h"
#include "TesserinTestSupport.h"

#include "EmptyHome.h"
#include "app/EffectRegistration.h"
#include "app/LayerCallback.h"
#include "app/PresetFiles.h"
#include "effects/tesserin/TesserinStyles.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLayoutController.h"

#include <cmath>
#include <thread>

namespace
{
    using ShapesGridTest = OndelleTest;
    using tesserin::PlaneTile;

    using tesserintest::fixLook;
    using tesserintest::render;

    // Sets the three values the tests vary and leaves the other layout parameters at their
    // defaults. Tests that need another shape set tileStyle on the returned look before they use
    // it.
    tesserin::LayoutParameters packing(int seed, float tileSize, float gutter)
    {
        tesserin::LayoutParameters look;
        look.seed = seed;
        look.tileSize = tileSize;
        look.gutterSize = gutter;
        return look;
    }
}

//==============================================================================
TEST_F(ShapesGridTest, PackedShapesStartWithTheLargestAndNeverCrowdEachOther)
{
    // The cases mix landscape, portrait and square pictures, and include gutter 0 and both sliders
    // at 1, so the formulas below are met at the ends of the gutter's range as well as in between.
    struct Case { int width, height, seed; float tileSize, gutter; };
    const Case cases[] = { { 1024, 640, 1712, 0.717f, 0.478f }, { 640, 900, 83, 0.66f, 0.063f },
                           { 300, 200, 2877, 0.252f, 0.0f }, { 1500, 1500, 1269, 1.0f, 1.0f } };
    for (const auto& c : cases)
    {
        const auto tiles = tesserin::packShapes(c.width, c.height, packing(c.seed, c.tileSize, c.gutter));
        // This assertion must come before front() is read, and it keeps the pair checks below from
        // passing on a nearly empty list.
        ASSERT_GT(tiles.size(), 10u) << c.seed;
        // Sizes are given for a picture whose longer side is 1024 px and scaled from there, so a
        // preview and a larger render keep the same proportions. The 300 x 200 case gives s =
        // 0.293, and the 640 x 900 one takes its scale from the height.
        const double s = (double) std::max(c.width, c.height) / 1024.0;
        // The largest diameter the packing may use. For the first case s is 1, so m = 275 · 0.717
        // + 50 = 247.2 px; for the 300 x 200 case it is (69.3 + 50) · 0.293 = 35 px.
        const float m = (float) ((275.0 * c.tileSize + 50.0) * s);
        // The gap is rounded up and is at least 1 px. The first case gives ceil(5 · 0.478 + 2) =
        // 5; gutter 0 in the 300 x 200 picture gives ceil(2 · 0.293) = 1, so shapes stay apart
        // even with the gutter closed.
        const int gap = std::max((int) std::ceil((5.0 * c.gutter + 2.0) * s), 1);
        // The first shape takes the full size m, and its bounding box must lie wholly inside the
        // picture. The later shapes are held to the size limits and the spacing, but not to the
        // picture's edges.
        EXPECT_FLOAT_EQ(tiles.front().placement.scale.x, m);
        const SxRectF first = tiles.front().placement.getBoundingBox();
        EXPECT_GE(first.left, 0.0f);
        EXPECT_GE(first.top, 0.0f);
        EXPECT_LE(first.right, (float) c.width);
        EXPECT_LE(first.bottom, (float) c.height);
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            EXPECT_LE(tiles[i].placement.scale.x, m);
            EXPECT_GT(tiles[i].placement.scale.x, 4.0f);
            // As circles: apart by at least their half widths and half the gap; so no candidate
            // inside a shape placed one either.
            for (size_t j = 0; j < i; ++j)
            {
                const auto& a = tiles[i].placement;
                const auto& b = tiles[j].placement;
                const float d = std::hypot(a.center.x - b.center.x, a.center.y - b.center.y);
                // The small slack absorbs float rounding. With a gap of 5, shapes 247 and 100 px
                // wide must have their centres at least 123.5 + 50 + 2.5 = 176 px apart.
                ASSERT_GE(d + 1e-3f, 0.5f * (a.scale.x + b.scale.x) + 0.5f * (float) gap) << c.seed << " " << i << " " << j;
            }
        }
        // The same parameters must give the same packing again, in the same order. The tests that
        // compare a render's tiles with a direct call to packShapes rest on this.
        const auto again = tesserin::packShapes(c.width, c.height, packing(c.seed, c.tileSize, c.gutter));
        ASSERT_EQ(again.size(), tiles.size());
        for (size_t i = 0; i < tiles.size(); ++i)
            EXPECT_EQ(again[i].placement.center, tiles[i].placement.center);
    }
    EXPECT_TRUE(tesserin::packShapes(6, 6, packing(1, 0.5f, 0.5f)).size() <= 1u); // no spot 4 px inside
}

// A packing depends on the size of the picture it was made for, so laying it out anew at full size
// could give other shapes than the user saw. The render must therefore pack for the callback's
// work image and scale the result up, whether or not a preview ran first.
TEST_F(ShapesGridTest, AFullSizeShapesRenderDrawsThePreviewPackingAlsoWithoutAPreview)
{
    auto work = makePicture(320, 200);
    auto large = makePicture(640, 400);
    // The second argument is the work image's longer side over 1024, here 0.3125, the same scale
    // the packing formulas use.
    PresetRenderingLayerCallback callback(work.get(), 320.0f / 1024.0f);

    TessrinShapes fresh; // as after a load or in a batch render: no preview has laid anything out
    fresh.setLayerCallback(&callback);
    fixLook(fresh, 0);
    // Tiles appear with the first render. Were they there already, the render below would not show
    // that it can pack for itself.
    EXPECT_TRUE(fresh.getTiles().empty());
    const auto batch = render(fresh, *large, true);
    // This local does not get in the way of the packed namespace used further down: name lookup
    // before a :: ignores variables.
    const auto packed = fresh.getTiles();
    ASSERT_FALSE(packed.empty());
    // The shapes were packed for the work image: the same as a preview of it packs.
    const auto preview = tesserin::packShapes(320, 200, tesserin::layoutParametersOf(fresh.settings));
    // Comparing the count and the last centre covers the whole run cheaply, since a packing that
    // took another turn on the way would hardly end on the same shape.
    ASSERT_EQ(packed.size(), preview.size());
    EXPECT_EQ(packed.back().placement.center, preview.back().placement.center);

    TessrinShapes previewed;
    previewed.setLayerCallback(&callback);
    // Copying the settings gives both styles the same seed and look, so what remains different is
    // whether a preview was rendered before the full-size picture.
    previewed.settings = fresh.settings;
    render(previewed, *work);
    EXPECT_TRUE(samePixels(*batch, *render(previewed, *large, true)));
    // The kept packing stays at the work image's size.
    EXPECT_EQ(previewed.getTiles().front().placement.center, preview.front().placement.center);
    // A shape shows at twice its preview position.
    const PathPoint centre = preview.front().placement.center;
    // The coordinates are cut to whole pixels before they are doubled: a centre at x = 100.7 is
    // looked up at 200 instead of 201.4. That is less than 2 px off on each axis, which still
    // falls well within the largest shape.
    EXPECT_NE(batch->getPixel((int) centre.x * 2, (int) centre.y * 2), packed::make(255, 255, 255, 255));
    // The callback is a local of this test, so the styles are detached from it while it is still
    // alive.
    fresh.setLayerCallback(nullptr);
    previewed.setLayerCallback(nullptr);
}

// A click with value 1 takes away the shape it hits and a click with value 0 brings it back. The
// clicks are kept in order, and for a shape hit more than once the latest decides.
TEST_F(ShapesGridTest, ShapeClicksHitNearTheCentreAndTheLastOneDecides)
{
    auto input = makePicture(400, 300);
    PresetRenderingLayerCallback callback(input.get(), 400.0f / 1024.0f);
    TessrinShapes style;
    style.setLayerCallback(&callback);
    fixLook(style, 0, 0.6f, 1.0f);
    const auto before = render(style, *input);
    const auto tiles = style.getTiles();
    ASSERT_GE(tiles.size(), 2u);

    // A spot on the paper away from every shape (and from their 5 px reach) changes nothing.
    PathPoint paper;
    // The scan stops at the first grid point that misses all the shapes. The flag is set to true
    // for each candidate and cleared by the first tile that is hit, so paper holds a usable point
    // only if the flag is still true after the loops; the assertion below checks that before paper
    // is used.
    bool found = false;
    for (int y = 10; y < 290 && ! found; y += 3)
        for (int x = 10; x < 390 && ! found; x += 3)
        {
            found = true;
            for (const auto& tile : tiles)
                found = found && ! tesserin::isShapeHitBy(tile, PathPoint((float) x, (float) y));
            paper = PathPoint((float) x, (float) y);
        }
    ASSERT_TRUE(found);
    // A click that hits nothing must leave the picture as it was, down to the pixel. It stays
    // among the clicks for the rest of the test and must not disturb the later renders either.
    style.addPoint(paper, 1);
    EXPECT_TRUE(samePixels(*before, *render(style, *input)));

    const PathPoint centre = tiles.front().placement.center;
    EXPECT_TRUE(tesserin::isShapeHitBy(tiles.front(), centre));
    // The reach is a circle of half the shape's width plus 5 px, not a square. For a shape 100 px
    // wide it is 55 px; the tested point lies 41.25 px off on each axis, inside a square of that
    // size, but 58.3 px away in a straight line, so it must miss.
    const float reach = 0.5f * tiles.front().placement.scale.x + 5.0f;
    EXPECT_FALSE(tesserin::isShapeHitBy(tiles.front(), PathPoint(centre.x + reach * 0.75f, centre.y + reach * 0.75f)));
    style.addPoint(centre, 1);
    const auto erased = render(style, *input);
    EXPECT_FALSE(samePixels(*before, *erased));
    // The restoring click goes to the same spot as the erasing one, so the two differ in value and
    // order alone. Getting the first picture back also shows that clicks never change the packing
    // itself.
    style.addPoint(centre, 0);
    EXPECT_TRUE(samePixels(*before, *render(style, *input)));
    style.setLayerCallback(nullptr);
}

//==============================================================================
TEST_F(ShapesGridTest, GridTrianglesTurnByTurnsAndNarrowPicturesKeepOnlyTrianglesAndHexagons)
{
    auto look = packing(5, 0.3f, 0.25f);
    // Style 3 is the triangles. The same look is used again further down with other styles, so
    // size, gutter and seed stay equal throughout the test.
    look.tileStyle = 3;
    const auto triangles = tesserin::layoutGridTiles(800, 600, look);
    ASSERT_GT(triangles.size(), 4u);
    // The column step, rounded up to whole pixels: (195 · 0.3 + 25) · 800 / 1024 = 65.2 becomes
    // 66. The first tile is therefore expected at y = −66, above the picture, so that the grid
    // also covers the top edge.
    const double c = std::ceil((195.0 * 0.3 + 25.0) * 800.0 / 1024.0);
    // Row 0 starts at y = −c, x = 0; its first is turned half a turn, its right neighbour not.
    EXPECT_EQ(triangles[0].placement.center, PathPoint(0.0f, (float) (int) -c));
    // The sign is part of the check: +π would draw the same half turn but fail here.
    EXPECT_DOUBLE_EQ(triangles[0].placement.orientation, -juce::MathConstants<double>::pi);
    EXPECT_DOUBLE_EQ(triangles[1].placement.orientation, 0.0);
    EXPECT_DOUBLE_EQ(triangles[2].placement.orientation, -juce::MathConstants<double>::pi);
    // The next row starts unturned.
    size_t second = 0;
    // Tiles are listed row by row and those of one row share exactly the same y, so the first tile
    // with another y opens the next row. The bounds test has to come first in the condition, and
    // the assertion after the loop guards the access that follows.
    while (second < triangles.size() && triangles[second].placement.center.y == triangles[0].placement.center.y)
        ++second;
    ASSERT_LT(second, triangles.size());
    EXPECT_DOUBLE_EQ(triangles[second].placement.orientation, 0.0);

    // The second field tells whether a picture too narrow for one column still gets tiles. Styles
    // 0 to 2 give an empty list there, which callers must expect; 3 and 4 do not.
    struct Case { int tileStyle; bool tiles; };
    for (const Case k : { Case { 0, false }, Case { 1, false }, Case { 2, false }, Case { 3, true }, Case { 4, true } })
    {
        look.tileStyle = k.tileStyle;
        // c at this size is about 70 px: a picture 60 px wide has no room for one column.
        EXPECT_EQ(! tesserin::layoutGridTiles(60, 900, look).empty(), k.tiles) << k.tileStyle;
        // The same look in a wide picture gives tiles for all five styles, so an empty list above
        // comes from the width and not from the look.
        EXPECT_FALSE(tesserin::layoutGridTiles(900, 900, look).empty()) << k.tileStyle;
    }
}

TEST_F(ShapesGridTest, TheBorderBandLiesInsideTheShapeAndNeedsAPixel)
{
    // The mask is borrowed from the library of shapes and is not freed here, while the band made
    // from it belongs to the caller.
    const SxImageAlphaByte* square = tesserin::shapeMask("square");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(tesserin::makeBorderImage(*square, 0.0f, 100.0f), nullptr);
    // A band narrower than one pixel of the outline draws nothing either.
    EXPECT_EQ(tesserin::makeBorderImage(*square, 1.0f, (float) square->width * 2.0f), nullptr);
    // A tile of width 0 must be turned away as well, because the conversion to outline pixels has
    // no meaning for it.
    EXPECT_EQ(tesserin::makeBorderImage(*square, 5.0f, 0.0f), nullptr);

    // Drawn at the outline's own width, the size carries over unchanged: 10 px of border are 10 px
    // of the outline.
    const auto band = tesserin::makeBorderImage(*square, 10.0f, (float) square->width);
    ASSERT_NE(band, nullptr);
    // The band's image is larger than the mask, by 2 columns and 3 rows. Code that reads its
    // pixels directly cannot use the mask's coordinates or size.
    EXPECT_EQ(band->width, square->width + 2);
    EXPECT_EQ(band->height, square->height + 3);
    // Positions are fractions of the tile, from 0 to 1 on both axes. Positions outside it give 0,
    // and so does a null band, so a caller can pass on the null that makeBorderImage returns for a
    // missing border.
    EXPECT_EQ(tesserin::sampleBorder(band.get(), 0.5f, 0.5f, false), 0.0f);   // the middle shows the photo
    EXPECT_EQ(tesserin::sampleBorder(band.get(), -0.1f, 0.5f, false), 0.0f);  // outside the tile
    EXPECT_EQ(tesserin::sampleBorder(nullptr, 0.05f, 0.5f, false), 0.0f);
    float edge = 0.0f;
    // The strongest value of a short walk in from the left edge is taken, because the outermost
    // samples may be softened. Somewhere within the first tenth of the tile the band must be fully
    // opaque.
    for (float u = 0.0f; u < 0.1f; u += 0.005f)
        edge = std::max(edge, tesserin::sampleBorder(band.get(), u, 0.5f, false));
    EXPECT_EQ(edge, 1.0f);
}

TEST_F(ShapesGridTest, AClearBorderShowsWhatLiesUnderItNotThePhoto)
{
    auto light = makePicture(512, 384);
    // The second picture is overwritten with one dark opaque colour. Where two renders of the
    // pictures agree, the photo had no part in that pixel.
    auto dark = makePicture(512, 384);
    for (int y = 0; y < dark->height; ++y)
        for (int x = 0; x < dark->width; ++x)
            dark->setPixel(packed::make(255, 10, 20, 30), x, y);
    // Renders one grid with the given border and hands back its tiles too. They are read after the
    // render, which lays them out, and make_pair copies them, so they outlive the local style.
    const auto renderWith = [](SxImageRgbaBytes& input, PackedColor colour, float size) {
        RozevGrid style;
        fixLook(style, 2, 0.6f, 0.5f);
        // Unlevelled: a random variation would level the band's colour a step off pure red.
        style.settings.imageVariation = 0.0f;
        style.border.borderColor = colour;
        style.border.borderSize = size;
        auto picture = render(style, input);
        return std::make_pair(std::move(picture), style.getTiles());
    };
    // The clear colour has alpha 0 but keeps its red channel at 255. A render that ignored the
    // alpha would paint the band red, which the comparison with the opaque red render below would
    // catch.
    const auto [clearOnLight, tiles] = renderWith(*light, packed::make(0, 255, 0, 0), 1.0f);
    const auto clearOnDark = renderWith(*dark, packed::make(0, 255, 0, 0), 1.0f).first;
    const auto red = renderWith(*light, packed::make(255, 255, 0, 0), 1.0f).first;
    const auto none = renderWith(*light, packed::make(255, 255, 0, 0), 0.0f).first;
    ASSERT_FALSE(tiles.empty());
    const SxRectF box = tiles.front().placement.getBoundingBox();
    // The first probe lies 3 px inside the left edge of the tile at half its height, where a band
    // of size 1 must cover; the other lies at the tile's middle, beyond the band.
    const int bandX = (int) box.left + 3, bandY = (int) ((box.top + box.bottom) * 0.5f);
    const int middleX = (int) ((box.left + box.right) * 0.5f);
    // In the band the photo does not show, and the clear colour leaves what lies beneath.
    EXPECT_EQ(clearOnLight->getPixel(bandX, bandY), clearOnDark->getPixel(bandX, bandY));
    // The counterpart to the band check: in the middle the photo must show, so the two inputs have
    // to differ there. Without it, a render that never drew the photo would pass.
    EXPECT_NE(clearOnLight->getPixel(middleX, bandY), clearOnDark->getPixel(middleX, bandY));
    EXPECT_EQ(red->getPixel(bandX, bandY), packed::make(255, 255, 0, 0));
    EXPECT_NE(clearOnLight->getPixel(bandX, bandY), red->getPixel(bandX, bandY));
    // Border size 0: no band at all, the photo reaches the edge.
    EXPECT_NE(none->getPixel(bandX, bandY), red->getPixel(bandX, bandY));
}

// Both styles use the same shape and differ in border size, so a band kept in storage shared by
// the renders would show up as the wrong width in one of the pictures.
TEST_F(ShapesGridTest, EachRozevRenderKeepsItsOwnBorder)
{
    // A preset thumbnail and the main render at once must not draw with each other's band.
    auto input = makePicture(400, 300);
    RozevGrid thin, thick;
    fixLook(thin, 1);
    fixLook(thick, 1);
    thin.border.borderSize = 0.1f;
    thick.border.borderSize = 1.0f;
    const auto thinAlone = render(thin, *input), thickAlone = render(thick, *input);
    // Were the two borders to look alike, the comparisons below could not tell a mixed-up band
    // from the right one.
    ASSERT_FALSE(samePixels(*thinAlone, *thickAlone));
    for (int round = 0; round < 3; ++round)
    {
        SxHeldImage<SxImageRgbaBytes> thinTogether, thickTogether;
        // Each thread renders its own style into its own result, and the input is the one object
        // they share. The join must come before the results are compared.
        std::thread other([&] { thickTogether = render(thick, *input); });
        thinTogether = render(thin, *input);
        other.join();
        EXPECT_TRUE(samePixels(*thinAlone, *thinTogether));
        EXPECT_TRUE(samePixels(*thickAlone, *thickTogether));
    }
}

//==============================================================================
TEST_F(ShapesGridTest, TransparentInputStaysTransparentAndStylesOutOfRangeShowTheFirst)
{
    auto input = makePicture(300, 200, true);
    auto work = makePicture(300, 200);
    PresetRenderingLayerCallback callback(work.get(), 300.0f / 1024.0f);
    // The number is the count of the style's shapes and so the first index out of range: 6 for one
    // style, whose shapes are 0 to 5, and 5 for the other, with 0 to 4. The factory returns a bare
    // pointer that the loop puts into a unique_ptr at once.
    struct Case { std::function<Tesserin_Plane*()> make; int outOfRange; };
    const Case cases[] = { { [] { return new TessrinShapes(); }, 6 }, { [] { return new RozevGrid(); }, 5 } };
    for (const auto& c : cases)
    {
        std::unique_ptr<Tesserin_Plane> style(c.make());
        style->setLayerCallback(&callback);
        fixLook(*style, 0);
        {
            // Drawn values in their stored form: a value that loses digits in the file may move
            // a shadow by a pixel.
            SxPropertySet stored;
            style->saveProperties(stored, nullptr);
            style->loadProperties(stored, nullptr);
        }
        const auto first = render(*style, *input);
        for (int y = 0; y < input->height; ++y)
            for (int x = 0; x < input->width; ++x)
            {
                if (packed::alpha(input->getPixel(x, y)) == 0)
                {
                    // An assertion rather than an expectation: it stops at the first wrong pixel
                    // instead of reporting up to 60,000 of them.
                    ASSERT_EQ(packed::alpha(first->getPixel(x, y)), 0) << x << "," << y;
                }
            }
        for (const int stored : { c.outOfRange, -1, 99 })
        {
            SxPropertySet set;
            style->saveProperties(set, nullptr);
            // The set is saved from the style first and then changed in this one key, so a
            // difference in the picture can come from the shape index alone.
            set.setIntValue("tileStyle", stored);
            style->loadProperties(set, nullptr);
            // A bad index falls back to the first shape and is not clamped to the nearest one: 99
            // gives 0, not the last shape.
            EXPECT_EQ(style->settings.tileStyle, 0) << stored;
            EXPECT_TRUE(samePixels(*first, *render(*style, *input))) << style->getDisplayName() << " " << stored;
        }
        // Every shape of the style is kept on load.
        SxPropertySet set;
        style->saveProperties(set, nullptr);
        set.setIntValue("tileStyle", c.outOfRange - 1);
        style->loadProperties(set, nullptr);
        EXPECT_EQ(style->settings.tileStyle, c.outOfRange - 1);
        style->setLayerCallback(nullptr);
    }
}

// The border's five values lead the stored keys, colour channels before size, and the order is
// checked as well as the names. Randomizing draws a new look but leaves the border the user has
// set.
TEST_F(ShapesGridTest, RozevStoresItsBorderFirstAndRandomizeKeepsIt)
{
    RozevGrid style;
    style.border.borderSize = 0.6f;
    style.border.borderColor = packed::make(128, 10, 20, 30);
    SxPropertySet set;
    style.saveProperties(set, nullptr);
    const juce::StringArray keys = set.getAllProperties().getAllKeys();
    ASSERT_GE(keys.size(), 5);
    const char* const first[] = { "borderColor.red", "borderColor.green", "borderColor.blue", "borderColor.alpha", "borderSize" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(keys[i], first[i]);
    // This comes after the set was saved, so the loading checks below still work with the original
    // values.
    style.randomize();
    EXPECT_FLOAT_EQ(style.border.borderSize, 0.6f);
    RozevGrid loaded;
    loaded.loadProperties(set, nullptr);
    EXPECT_FLOAT_EQ(loaded.border.borderSize, 0.6f);
    EXPECT_EQ(loaded.border.borderColor, packed::make(128, 10, 20, 30));
    SxPropertySet empty;
    loaded.loadProperties(empty, nullptr); // missing keys read 0
    // Loading an empty set therefore differs from resetting: it leaves a border of size 0, whereas
    // resetToDefaults gives 0.25 and opaque white.
    EXPECT_FLOAT_EQ(loaded.border.borderSize, 0.0f);
    loaded.resetToDefaults();
    EXPECT_FLOAT_EQ(loaded.border.borderSize, 0.25f);
    EXPECT_EQ(loaded.border.borderColor, packed::make(255, 255, 255, 255));
    // One draw could land in range by luck, so many are made. A shape count that changes without
    // the random range following it shows up here.
    for (int i = 0; i < 50; ++i)
    {
        loaded.randomize();
        ASSERT_GE(loaded.settings.tileStyle, 0);
        ASSERT_LT(loaded.settings.tileStyle, tesserin::gridShapeCount);
    }
}

TEST_F(ShapesGridTest, ThePagesSwapTheirRows)
{
    TessrinShapes shapes;
    shapes.createControls();
    auto& shapesPage = *shapes.getControlComponents().front();
    // This page has the image shift in a row of its own, so the combined row must be gone;
    // otherwise two rows would set the same value.
    EXPECT_EQ(findByName(shapesPage, "imageShiftAndGradientSliders"), nullptr);
    EXPECT_NE(findByName(shapesPage, "imageShiftSlider"), nullptr);
    auto* controller = dynamic_cast<SxMainTabComponent*>(&shapesPage);
    ASSERT_NE(controller, nullptr);
    auto& rows = controller->getController();
    auto* colours = rows.findControl("sepiaStrengthAndVariationSliders");
    auto* shift = rows.findControl("imageShiftSlider");
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(shift, nullptr);
    // Rows are laid out from top to bottom, so comparing their y positions checks their order: the
    // shift row comes below the colour row and above the shadow row.
    EXPECT_GT(shift->getY(), colours->getY());
    // If the page has no shadow row, the bound becomes 1 << 20 = 1,048,576, far below the end of a
    // page, and the check passes.
    EXPECT_LT(shift->getY(), rows.findControl("shadowStrengthSlider") != nullptr
                                 ? rows.findControl("shadowStrengthSlider")->getY() : 1 << 20);
    shapes.deactivate();

    RozevGrid grid;
    grid.createControls();
    auto& gridPage = *grid.getControlComponents().front();
    auto* border = findByName(gridPage, "borderSlider");
    // The lower-case "and" belongs to the row's name; the lookup needs it spelled the same way.
    auto* size = findByName(gridPage, "shapeSizeandGutterSliders");
    ASSERT_NE(border, nullptr);
    ASSERT_NE(size, nullptr);
    EXPECT_GT(border->getY(), size->getY());
    EXPECT_LT(border->getY(), findByName(gridPage, "tileStyleSegment")->getY());
    grid.deactivate();
}

//==============================================================================
TEST_F(ShapesGridTest, BuiltInPresetsInstallIntoAnEmptyHomeAndLoadBack)
{
    struct Case { const char* className; const char* folder; int presets; const char* name; const char* paper;
                  int seed, tileStyle, clicks; float tileSize; };
    // Two presets are checked for each style. Their shape indices include 5 and 4, the last valid
    // ones of the two styles, and the grid's presets also bring hundreds of stored clicks.
    const Case cases[] = {
        { "TessrinShapes", "Tessrin Shapes", 12, "Shape-10", "1_White", 1269, 5, 0, 0.488f },
        { "TessrinShapes", "Tessrin Shapes", 12, "Shape-02", "sketch_21", 551, 3, 0, 0.469f },
        { "RozevGrid", "Tesserin Rozev", 14, "Tesserin-05", "2_Gray", 232, 2, 277, 0.351f },
        { "RozevGrid", "Tesserin Rozev", 14, "Tesserin-14", "sketch_15", 602, 4, 302, 0.524f },
    };
    // Must exist before the first preset is installed, so that the files go into an empty home and
    // the expected counts hold.
    const EmptyHome home("corvella-tesserin-shapes-home");
    auto work = makePicture(300, 200);
    PresetRenderingLayerCallback callback(work.get(), 300.0f / 1024.0f);
    for (const auto& c : cases)
    {
        const juce::File folder = tesserintest::installedPresetFolder(c.className, c.folder, c.presets);
        const PresetContent content = PresetFiles::readPresetFile(folder.getChildFile(juce::String(c.name) + ".pre"));
        ASSERT_TRUE(content.hasSettings()) << c.name;
        std::unique_ptr<Layer> layer(EffectRegistration::createLayerOfClass(c.className));
        // A second view of the same object; the unique_ptr keeps the ownership.
        auto* style = dynamic_cast<Tesserin_Plane*>(layer.get());
        ASSERT_NE(style, nullptr);
        style->setLayerCallback(&callback);
        ASSERT_TRUE(PresetFiles::applyToLayer(content, *style));
        EXPECT_EQ(style->settings.backgroundFileName, c.paper) << c.name;
        EXPECT_EQ(style->settings.seed, c.seed) << c.name;
        EXPECT_EQ(style->settings.tileStyle, c.tileStyle) << c.name;
        // The size is compared with a tolerance because it passes through decimal text in the
        // preset file, while the whole numbers must match exactly.
        EXPECT_NEAR(style->settings.tileSize, c.tileSize, 1e-5f) << c.name;
        EXPECT_EQ((int) style->getClicks().size(), c.clicks) << c.name;
        if (auto* grid = dynamic_cast<RozevGrid*>(style))
        {
            EXPECT_FLOAT_EQ(grid->border.borderSize, 1.0f) << c.name;
        }
        style->setLayerCallback(nullptr);
    }
}
