/*
 * Checks how a sprite sheet turns a property-list description and an atlas image into cells,
 * quads, texture coordinates, average colours and dab sizes. The tests build a description as
 * text, hand it with an atlas to loadAtlas, then read the sheet's public fields or call its
 * getters. Two tests put sheets in a list, which holds plain pointers, so the sheets are declared
 * before it and outlive it. The expected numbers rest on edges that are inclusive: right is left
 * plus width minus one.
 */
#include "BrushTestSupport.h"
#include "SxLabImages.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    // A sheet over an atlas of its own (the sheet owns it).
    struct LoadedSheet
    {
        SpriteSheet sheet;
        // The atlas is passed as a raw new pointer and not deleted here, since the sheet keeps its
        // default of owning what it loads. A test that needs a borrowed atlas has to call
        // setOwnsAtlas before loading and so cannot use this helper.
        LoadedSheet(SxImageRgbaBytes* atlas, const juce::String& description, float scale = 1.0f)
        {
            sheet.loadAtlas(atlas, description, scale);
        }
    };

    // The count is written apart from the cells, so a test can describe cells outside 1 to count.
    // Each tuple is number, x, y, width and height, and the number becomes the key prefix, as in
    // 2_width.
    juce::String cellDescription(int count, std::initializer_list<std::tuple<int, int, int, int, int>> cells)
    {
        SxPropertySet set;
        set.setIntValue("count", count);
        for (const auto& [n, x, y, w, h] : cells)
        {
            const juce::String p(n);
            set.setStringValue(p + "_name", "cell" + p);
            set.setIntValue(p + "_x", x);
            set.setIntValue(p + "_y", y);
            set.setIntValue(p + "_width", w);
            set.setIntValue(p + "_height", h);
        }
        return set.createPlistXml()->toString();
    }
}

TEST(SpriteSheet, CellsComeFromNumbersOneToCountInOrder)
{
    // Cells 0 and 4 lie outside 1 to 3 and must be ignored, and cell 2 is given before cell 1 to
    // show that the number decides the place, not the order of writing.
    LoadedSheet loaded(new SxImageRgbaBytes(200, 100),
                       cellDescription(3, { { 0, 1, 1, 5, 5 }, { 2, 20, 0, 10, 10 }, { 1, 0, 0, 10, 10 },
                                            { 3, 40, 0, 10, 20 }, { 4, 60, 0, 10, 10 } }));
    const auto& sheet = loaded.sheet;
    ASSERT_EQ(3, sheet.getNumCells());
    EXPECT_EQ(juce::String("cell1"), sheet.cells[0].name);
    EXPECT_EQ(juce::String("cell2"), sheet.cells[1].name);
    EXPECT_EQ(juce::String("cell3"), sheet.cells[2].name);
    // Inclusive edges: 40 + 10 - 1 = 49 and 0 + 20 - 1 = 19.
    EXPECT_EQ(49.0f, sheet.cells[2].right);
    EXPECT_EQ(19.0f, sheet.cells[2].bottom);
    // Six indices a cell, so the third cell starts at 2 * 6 = 12. The four vertices a cell give
    // the 12 vertices below.
    EXPECT_EQ(12, sheet.cells[2].firstIndex);
    EXPECT_EQ(1.0f, sheet.cells[2].strokeWidthScale);
    ASSERT_EQ(12u, sheet.vertices.size());
    EXPECT_EQ(10.0f, sheet.vertices[9].x); // cell 2's third corner: its width and height
    EXPECT_EQ(20.0f, sheet.vertices[10].y);
    // Two triangles share the diagonal from vertex 8 to vertex 10. The third cell's vertices start
    // at 2 * 4 = 8.
    EXPECT_EQ(std::vector<int32_t>({ 8, 9, 10, 10, 11, 8 }), std::vector<int32_t>(sheet.indices.begin() + 12, sheet.indices.end()));

    float uv[8];
    sheet.getCellTexCoords(1, uv);
    // Corners run left top, right top, right bottom, left bottom. The cell at index 1 spans x 20
    // to 29 of 200 and y 0 to 9 of 100, so the inclusive edge is what gets divided.
    const float expected[8] = { 0.1f, 0.0f, 29.0f / 200.0f, 0.0f, 29.0f / 200.0f, 0.09f, 0.1f, 0.09f };
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(expected[i], uv[i]) << i;
}

TEST(SpriteSheet, TheScaleMultipliesEveryRectangle)
{
    // Left and width are scaled before the one is taken off: 100 * 0.5 + 50 * 0.5 - 1 = 74.
    // Scaling the finished edge 149 would give 74.5 instead.
    LoadedSheet loaded(new SxImageRgbaBytes(300, 300), cellDescription(1, { { 1, 100, 40, 50, 30 } }), 0.5f);
    const auto& cell = loaded.sheet.cells.at(0);
    EXPECT_EQ(50.0f, cell.left);
    EXPECT_EQ(74.0f, cell.right);
    EXPECT_EQ(20.0f, cell.top);
    EXPECT_EQ(34.0f, cell.bottom);
}

TEST(SpriteSheet, AverageColourWeighsPixelsByAlphaAndCountsTransparentOnesForAlphaOnly)
{
    // Cell 1: one opaque (200, 100, 50) pixel, one of alpha 51 (0, 0, 250), two transparent
    // red ones. Cell 2: all transparent.
    auto* atlas = new SxImageRgbaBytes(4, 2);
    // Bytes are in the order alpha, red, green, blue. Only row 0 is filled, so cell 2 relies on a
    // new image starting as zeros.
    const uint8_t pixels[4][4] = { { 255, 200, 100, 50 }, { 51, 0, 0, 250 }, { 0, 255, 0, 0 }, { 0, 255, 0, 0 } };
    for (int i = 0; i < 4; ++i)
        std::copy(pixels[i], pixels[i] + 4, atlas->getLinePointer(0) + i * 4);
    LoadedSheet loaded(atlas, cellDescription(2, { { 1, 0, 0, 4, 1 }, { 2, 0, 1, 4, 1 } }));

    const auto& cell = loaded.sheet.cells.at(0);
    // a = 1 and 0.2: red trunc(200 / 1.2) = 166, blue trunc(trunc(50 + 250·0.2) / 1.2) = 83.
    EXPECT_EQ(packed::make(76, 166, 83, 83), cell.averageColor);
    LabColor lab;
    pixelToLab(cell.averageColor, lab);
    EXPECT_FLOAT_EQ(lab.l, cell.averageColorModel[1]);
    EXPECT_FLOAT_EQ(lab.b, cell.averageColorModel[3]);
    EXPECT_EQ(0.0f, cell.averageColorModel[0]);

    // With a summed alpha of zero there is nothing to divide by, so the average is the zero pixel
    // and the model values are those of that pixel.
    const auto& clear = loaded.sheet.cells.at(1);
    EXPECT_EQ(0u, clear.averageColor);
    pixelToLab(0, lab);
    EXPECT_FLOAT_EQ(lab.l, clear.averageColorModel[1]);
    EXPECT_FLOAT_EQ(lab.a, clear.averageColorModel[2]);

    // Read from A,R,G,B, then reordered for upload.
    EXPECT_EQ(200, atlas->data[0]);
    EXPECT_EQ(255, atlas->data[3]);
}

TEST(SpriteSheet, DabSizesFollowTheTipsAspectAndWidthScale)
{
    SxPropertySet set;
    set.setIntValue("count", 3);
    // These cells have no name and no position, so the test also depends on a cell loading without
    // those keys.
    for (const auto& [n, w, h] : { std::tuple<int, int, int> { 1, 100, 50 }, { 2, 50, 100 }, { 3, 0, 40 } })
    {
        const juce::String p(n);
        set.setIntValue(p + "_width", w);
        set.setIntValue(p + "_height", h);
        set.setFloatValue(p + "_strokeWidthScale", 1.2f);
    }
    LoadedSheet loaded(new SxImageRgbaBytes(128, 128), set.createPlistXml()->toString());
    const auto& sheet = loaded.sheet;
    const PathPoint requested(60.0f, 60.0f);

    // The longer side takes the requested 60 and the other follows the aspect, then the width
    // scale acts on x alone: 60 * 1.2 = 72 by 30, and 30 * 1.2 = 36 by 60.
    const PathPoint wide = sheet.getDabSize(0, requested), tall = sheet.getDabSize(1, requested);
    EXPECT_FLOAT_EQ(72.0f, wide.x);
    EXPECT_FLOAT_EQ(30.0f, wide.y);
    EXPECT_FLOAT_EQ(36.0f, tall.x);
    EXPECT_FLOAT_EQ(60.0f, tall.y);
    EXPECT_EQ(1.0f, tall.z);

    // The cell without width keeps its place, gives no dab and does not set the extent.
    const PathPoint none = sheet.getDabSize(2, requested);
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
    EXPECT_FALSE(sheet.isDrawableCell(2));
    EXPECT_FLOAT_EQ(30.0f, sheet.getSmallestDabExtent(requested));

    // With no cell to measure, the result is a large fixed extent rather than zero.
    SpriteSheet empty;
    EXPECT_EQ(50000.0f, empty.getSmallestDabExtent(requested));
}

TEST(SpriteSheet, MatchingSizesScalesEveryAtlasAndItsCellsToTheLargestSides)
{
    LoadedSheet square(new SxImageRgbaBytes(512, 512), cellDescription(1, { { 1, 10, 20, 100, 50 } }));
    LoadedSheet wide(new SxImageRgbaBytes(1024, 256), cellDescription(1, { { 1, 10, 20, 100, 50 } }));
    SpriteSheetList list;
    list.push_back(&square.sheet);
    list.push_back(&wide.sheet);
    // The common size takes the largest width and the largest height separately, here 1024 from
    // one atlas and 512 from the other, so neither atlas had that size before.
    list.matchSheetSizes();

    EXPECT_TRUE(list.prepared);
    for (const auto* sheet : list)
    {
        EXPECT_EQ(1024, sheet->atlas->width);
        EXPECT_EQ(512, sheet->atlas->height);
    }
    EXPECT_EQ(20.0f, square.sheet.cells[0].left);
    // Here the inclusive edge itself is scaled: (10 + 100 - 1) * 2 = 218, not 20 + 200 - 1 = 219.
    // This differs from the scale given at loading.
    EXPECT_EQ(218.0f, square.sheet.cells[0].right);
    EXPECT_EQ(20.0f, square.sheet.cells[0].top);
    EXPECT_EQ(10.0f, wide.sheet.cells[0].left);
    EXPECT_EQ(40.0f, wide.sheet.cells[0].top);
    EXPECT_EQ(138.0f, wide.sheet.cells[0].bottom);

    // An empty list has no largest side, yet it still counts as prepared.
    SpriteSheetList none;
    none.matchSheetSizes();
    EXPECT_TRUE(none.prepared);
}

TEST(SpriteSheet, AnAtlasItDoesNotOwnGetsItsByteOrderBackAndAnOwnedOneIsReleased)
{
    HeldRgbaImage borrowed(filledAtlas(8, 8, 255, 10, 20, 30));
    {
        SpriteSheet sheet;
        // Ownership is set before loading, so that the sheet treats this image as borrowed from
        // the start.
        sheet.setOwnsAtlas(false);
        sheet.loadAtlas(borrowed.get(), wholeAtlasDescription(8, 8), 1.0f);
        EXPECT_EQ(10, borrowed->data[0]) << "R,G,B,A for upload";
        EXPECT_EQ(255, borrowed->data[3]);
    }
    EXPECT_EQ(255, borrowed->data[0]);
    EXPECT_EQ(10, borrowed->data[1]);
    EXPECT_EQ(1, borrowed->getReferenceCount());

    // An atlas never reordered by the sheet is not "turned back" either.
    {
        SpriteSheet sheet;
        sheet.setOwnsAtlas(false);
        sheet.setAtlasImage(borrowed.get(), false);
    }
    EXPECT_EQ(255, borrowed->data[0]);

    // The holder keeps one reference and the owning sheet releases another when it ends. Without
    // this retain the holder would be left with a freed image.
    borrowed->retain();
    {
        SpriteSheet sheet; // owns what it loads: it takes the caller's extra reference
        sheet.loadAtlas(borrowed.get(), wholeAtlasDescription(8, 8), 1.0f);
        EXPECT_EQ(2, borrowed->getReferenceCount());
    }
    EXPECT_EQ(1, borrowed->getReferenceCount());
}

TEST(SpriteSheet, ACopiedListSharesTheSheetsButNotTheTextures)
{
    SpriteSheet a, b;
    SpriteSheetList list;
    list.push_back(&a);
    list.push_back(&b);
    list.prepared = true;
    list.textures = { 5, 6 };
    list.boundIndex = 1;

    // The list is prepared and has textures before it is copied, so the checks show which state
    // follows the sheets and which starts afresh.
    SpriteSheetList copy(list);
    EXPECT_EQ(2u, copy.size());
    EXPECT_EQ(&b, copy[1]);
    EXPECT_TRUE(copy.prepared);
    EXPECT_TRUE(copy.textures.empty());
    EXPECT_EQ(-1, copy.boundIndex);
    EXPECT_FALSE(copy.bindTexture(0)) << "no texture of its own yet";

    SpriteSheetList assigned;
    assigned.textures = { 9 };
    assigned = list;
    EXPECT_TRUE(assigned.textures.empty());
}

TEST(SpriteSheet, DamagedDescriptionsGiveFiniteCellsOrNone)
{
    struct Case
    {
        const char* name;
        juce::String description;
        int expectedCells;
        int atlasWidth = 64, atlasHeight = 64;
    };
    // Values are stored as text, which lets numeric keys carry input such as nan, inf or 1e30. The
    // count is 1 throughout, so the damage lies in the cell's own keys.
    const auto one = [](std::initializer_list<std::pair<const char*, juce::String>> keys) {
        std::vector<std::pair<const char*, juce::String>> all { { "count", "1" } };
        all.insert(all.end(), keys.begin(), keys.end());
        SxPropertySet set;
        for (const auto& [k, v] : all)
            set.setStringValue(k, v);
        return set.createPlistXml()->toString();
    };
    // A huge count is held at the maximum, a negative or unreadable one gives no cells, and 2.9 is
    // cut to 2. Damaged rectangles still keep their cell, so later numbers do not move.
    const Case cases[] = {
        { "not XML", "count = 3", 0 },
        { "empty", "", 0 },
        { "XML of no plist", "<plist/>", 0 },
        { "count far too large", atlasDescription({ { "count", "1e12" } }), SpriteSheet::maximumCellCount },
        { "count negative", atlasDescription({ { "count", "-7" } }), 0 },
        { "count not a number", atlasDescription({ { "count", "many" } }), 0 },
        { "count NaN", atlasDescription({ { "count", "nan" } }), 0 },
        { "count fractional", atlasDescription({ { "count", "2.9" } }), 2 },
        { "no width or height", one({ { "1_x", "5" } }), 1 },
        { "negative width", one({ { "1_width", "-30" }, { "1_height", "10" } }), 1 },
        { "infinite x", one({ { "1_x", "inf" }, { "1_width", "10" }, { "1_height", "10" } }), 1 },
        { "huge width", one({ { "1_width", "1e30" }, { "1_height", "10" } }), 1 },
        { "far outside", one({ { "1_x", "-1e9" }, { "1_y", "9e8" }, { "1_width", "20" }, { "1_height", "20" } }), 1 },
        { "reaching past the atlas", one({ { "1_x", "50" }, { "1_y", "50" }, { "1_width", "40" }, { "1_height", "40" } }), 1 },
        { "width scale NaN", one({ { "1_width", "10" }, { "1_height", "10" }, { "1_strokeWidthScale", "nan" } }), 1 },
        { "atlas of no pixels", wholeAtlasDescription(8, 8), 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SpriteSheet sheet;
        sheet.loadAtlas(filledAtlas(c.atlasWidth, c.atlasHeight, 255, 1, 2, 3), c.description, 1.0f);
        ASSERT_EQ(c.expectedCells, sheet.getNumCells()) << c.name;
        if (c.atlasWidth == 0)
        {
            EXPECT_EQ(nullptr, sheet.atlas) << c.name;
        }
        const PathPoint requested(40.0f, 40.0f);
        EXPECT_TRUE(std::isfinite(sheet.getSmallestDabExtent(requested))) << c.name;
        // Four cells are enough to look at, as the case with the huge count yields the maximum
        // number of them.
        for (int i = 0; i < std::min(sheet.getNumCells(), 4); ++i)
        {
            const PathPoint size = sheet.getDabSize(i, requested);
            EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y)) << c.name;
            float uv[8];
            sheet.getCellTexCoords(i, uv);
            for (float u : uv)
                EXPECT_TRUE(std::isfinite(u)) << c.name;
            for (float l : sheet.cells[(size_t) i].averageColorModel)
                EXPECT_TRUE(std::isfinite(l)) << c.name;
        }
    }
}

TEST(SpriteSheet, ACellImageIsACopyOfTheCellsPixelsInsideTheAtlas)
{
    auto* atlas = new SxImageRgbaBytes(16, 8);
    // The value x + 16 * y names each pixel uniquely and peaks at 15 + 16 * 7 = 127, so it fits a
    // byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            atlas->getLinePointer(y)[x * 4 + 1] = (uint8_t) (x + 16 * y);
    SpriteSheet sheet;
    // Reordering for upload would move the marked byte from offset 1, where the checks below read
    // it.
    sheet.convertAtlas = false;
    sheet.loadAtlas(atlas, cellDescription(2, { { 1, 4, 2, 3, 5 }, { 2, 12, 4, 100, 100 } }), 1.0f);

    HeldRgbaImage cell(sheet.extractCellImage(0));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(3, cell->width);
    EXPECT_EQ(5, cell->height);
    EXPECT_EQ(4 + 16 * 2, cell->getLinePointer(0)[1]);
    // The cell's last pixel (2, 4) is atlas pixel (4 + 2, 2 + 4) = (6, 6), so both offsets and the
    // row stride are tested.
    EXPECT_EQ(6 + 16 * 6, cell->getLinePointer(4)[2 * 4 + 1]);

    HeldRgbaImage clipped(sheet.extractCellImage(1));
    ASSERT_NE(nullptr, clipped);
    EXPECT_EQ(4, clipped->width) << "only the atlas columns 12 to 15";
    EXPECT_EQ(4, clipped->height);
    EXPECT_EQ(nullptr, sheet.extractCellImage(2));
}
