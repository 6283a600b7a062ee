/*
 * Tests how a Sprite, here called a dab, is placed, scaled, given a sheet cell and stored, and how
 * a LocationMap answers by key and by name. Placement tests run a dab's local corners through its
 * model matrix and compare them with a hand-written formula. Stream tests write one dab filled
 * with recognisable values, then cut or patch the bytes before reading them back. A record is a
 * row of four-byte values, so the word positions used here must match the order in which Sprite
 * writes its fields.
 */
#include "BrushTestSupport.h"
#include "LocationMap.h"
#include "Sprite.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    // Follows the path of a drawn corner: local x and y come in pairs from getCorners, then the
    // model matrix places them. Corner must be 0 to 3, as the array holds four pairs.
    Vec4 placedCorner(const Sprite& dab, int corner, PathPoint offset = PathPoint(0.0f, 0.0f))
    {
        float corners[8];
        dab.getCorners(corners);
        Matrix4 model;
        dab.getModelMatrix(&model, offset);
        const Vec4 local { corners[2 * corner], corners[2 * corner + 1], 0.0f, 1.0f };
        Vec4 placed;
        return *transformVec4(&placed, &local, &model);
    }

    // Neighbouring fields hold different numbers, so a swapped or shifted field in the stream
    // shows up as a mismatch.
    Sprite distinctiveDab()
    {
        Sprite dab;
        dab.setPivotOffset(1.5f, -2.0f);
        dab.setPosition(10.0f, 20.0f);
        dab.setRotation(0.75f);
        dab.setQuadOrigin(-3.0f, 4.0f);
        dab.setSize(30.0f, 40.0f);
        dab.color = packed::make(200, 1, 2, 3);
        dab.color2 = packed::make(100, 4, 5, 6);
        dab.color3 = packed::make(50, 7, 8, 9);
        dab.setOpacity(0.25f);
        dab.setValue(0.5f);
        dab.setExtra(PathPoint(7.0f, 8.0f, 9.0f));
        dab.setOptions(0.1f, 0.2f, 0.3f);
        dab.sheetIndex = 3;
        dab.cellIndex = 11;
        return dab;
    }

    // Compares one member of each pair or group as a sample. The second colour, sheet and cell are
    // left out because whether they are read depends on the stream version; callers check them
    // separately.
    void expectSameRecord(const Sprite& a, const Sprite& b, const char* name)
    {
        EXPECT_EQ(a.pivotOffset.x, b.pivotOffset.x) << name;
        EXPECT_EQ(a.position.y, b.position.y) << name;
        EXPECT_EQ(a.rotation, b.rotation) << name;
        EXPECT_EQ(a.quadOrigin.y, b.quadOrigin.y) << name;
        EXPECT_EQ(a.height, b.height) << name;
        EXPECT_EQ(a.color, b.color) << name;
        EXPECT_EQ(a.opacity, b.opacity) << name;
        EXPECT_EQ(a.value, b.value) << name;
        EXPECT_EQ(a.extra.y, b.extra.y) << name;
        EXPECT_EQ(a.options[2], b.options[2]) << name;
    }
}

TEST(Sprite, ANewDabIsOpaqueBlackInAllThreeColours)
{
    const Sprite dab;
    for (PackedColor c : { dab.color, dab.color2, dab.color3 })
    {
        float v[4];
        // Alpha comes last in the shader vector, so black and opaque means 0, 0, 0, 1.
        colorToShaderVector(c, v);
        EXPECT_EQ(0.0f, v[0]);
        EXPECT_EQ(0.0f, v[1]);
        EXPECT_EQ(0.0f, v[2]);
        EXPECT_EQ(1.0f, v[3]);
    }
    EXPECT_EQ(1.0f, dab.opacity);
    EXPECT_EQ(1.0f, dab.extra.z);
    EXPECT_EQ(juce::String("Sprite"), dab.getTypeName());
}

TEST(Sprite, CornersLandAtPositionPlusPivotPlusTheTurnedOffsetFromThePivot)
{
    Sprite dab = distinctiveDab();
    const PathPoint offset(-100.0f, 50.0f);
    // The pivot is half the size plus the pivot offset, (16.5, 18), and does not include the quad
    // origin.
    const float px = 15.0f + 1.5f, py = 20.0f - 2.0f, c = std::cos(0.75f), s = std::sin(0.75f);
    // The quad runs from its origin (−3, 4) to origin plus size, (27, 44), starting at the origin
    // and going along x first.
    const float local[4][2] = { { -3, 4 }, { 27, 4 }, { 27, 44 }, { -3, 44 } };
    for (int k = 0; k < 4; ++k)
    {
        const float dx = local[k][0] - px, dy = local[k][1] - py;
        const Vec4 placed = placedCorner(dab, k, offset);
        // For corner 0 the offset from the pivot is (−19.5, −14), which places it near (−78.2,
        // 64.5).
        EXPECT_NEAR(10.0f - 100.0f + px + c * dx - s * dy, placed.x, 1e-3f) << k;
        EXPECT_NEAR(20.0f + 50.0f + py + s * dx + c * dy, placed.y, 1e-3f) << k;
    }
}

TEST(Sprite, TinyRotationsAreLeftOut)
{
    struct Case
    {
        float rotation;
        bool turned;
    };
    // The values lie on both sides of a threshold somewhere between 0.000005 and 0.00002. The
    // negative ones make sure that the size of the angle is tested and not its signed value.
    for (const Case& c : { Case { 0.0f, false }, Case { 0.000005f, false }, Case { -0.000005f, false },
                           Case { 0.00002f, true }, Case { -0.00002f, true } })
    {
        Sprite dab;
        dab.setPosition(100.0f, 50.0f);
        // A large quad puts the pivot 1000 away from the corner, so even a turn of 0.000005 would
        // move it by about 0.005 and break the exact comparison below.
        dab.setSize(2000.0f, 2000.0f);
        dab.setRotation(c.rotation);
        Matrix4 model;
        dab.getModelMatrix(&model, PathPoint(0.0f, 0.0f));
        EXPECT_EQ(! c.turned, model.m[1] == 0.0f && model.m[4] == 0.0f) << c.rotation;
        // Unturned, the first corner is the position itself.
        if (! c.turned)
        {
            EXPECT_EQ(100.0f, placedCorner(dab, 0).x) << c.rotation;
        }
    }
}

TEST(Sprite, ScalingMovesAndSizesButKeepsPivotAndOrigin)
{
    Sprite dab;
    dab.setPosition(10.0f, 20.0f);
    dab.setSize(30.0f, 40.0f);
    dab.setPivotOffset(1.0f, 2.0f);
    dab.setQuadOrigin(3.0f, 4.0f);
    // Position and size double, while the pivot offset and quad origin stay in their old units.
    dab.scale(2.0f);
    EXPECT_EQ(20.0f, dab.position.x);
    EXPECT_EQ(40.0f, dab.position.y);
    EXPECT_EQ(60.0f, dab.width);
    EXPECT_EQ(80.0f, dab.height);
    EXPECT_EQ(1.0f, dab.pivotOffset.x);
    EXPECT_EQ(4.0f, dab.quadOrigin.y);
}

TEST(Sprite, SetCellCopiesTheCellsCornersAndLeavesSheetAndSize)
{
    SpriteSheet sheet;
    // Keys in the description count cells from 1, while setCell counts from 0, so cell 1 is
    // described by the keys starting with 2. No y is given for it, and its top edge comes out at
    // 0.
    sheet.loadAtlas(new SxImageRgbaBytes(100, 50),
                    atlasDescription({ { "count", "2" }, { "2_x", "50" }, { "2_width", "50" }, { "2_height", "25" } }), 1.0f);
    Sprite dab;
    // Values that the cell itself would not give, so an overwritten sheet index or width is
    // noticed.
    dab.sheetIndex = 4;
    dab.setSize(7.0f, 9.0f);
    dab.setCell(sheet, 1);
    EXPECT_EQ(1, dab.cellIndex);
    EXPECT_EQ(4, dab.sheetIndex);
    EXPECT_EQ(7.0f, dab.width);
    // The far edges stop one pixel short of the cell: (50 + 50 − 1) / 100 = 0.99 and (25 − 1) / 50
    // = 0.48.
    const float expected[8] = { 0.5f, 0.0f, 0.99f, 0.0f, 0.99f, 0.48f, 0.5f, 0.48f };
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(expected[i], dab.texCoords[i]) << i;
}

TEST(Sprite, StreamVersionsReadTheirOwnValuesAndLeaveTheRest)
{
    struct Case
    {
        int version;
        size_t valuesRead;
        bool readsColour2, readsSheet, readsCell;
    };
    // Version 255 holds 13 values up to the first colour and 7 after the colours. Version 256 adds
    // four channels of a second colour, 257 the sheet and 258 the cell.
    const Case cases[] = {
        { 255, 20, false, false, false },
        { 256, 24, true, false, false },
        { 257, 25, true, true, false },
        { 258, 26, true, true, true },
    };
    const Sprite written = distinctiveDab();
    juce::MemoryOutputStream out;
    written.writeToStream(out, 255); // every version writes the whole current form
    ASSERT_EQ(26u * 4u, out.getDataSize());

    for (const auto& c : cases)
    {
        // Read as this version from a record of exactly the values it holds, laid out as a
        // writer of that version would (the rows it lacks removed).
        const auto* words = static_cast<const uint32_t*>(out.getData());
        // The first 13 values end with the first colour. The second colour sits in the middle of
        // the record, at 13 to 16, so an older record is not just a shortened new one.
        std::vector<uint32_t> record(words, words + 13);
        if (c.readsColour2)
            record.insert(record.end(), words + 13, words + 17);
        record.insert(record.end(), words + 17, words + 24);
        if (c.readsSheet)
            record.push_back(words[24]);
        if (c.readsCell)
            record.push_back(words[25]);
        ASSERT_EQ(c.valuesRead, record.size());
        record.push_back(0xdeadbeef); // the next record's first value must stay unread

        // Passing false makes the stream read the vector's memory without copying it, so the
        // record must not change or go away while it is read.
        juce::MemoryInputStream in(record.data(), record.size() * 4, false);
        Sprite read;
        // Marks two fields with values the record does not hold, to show whether reading touched
        // them.
        read.cellIndex = 77;
        read.texCoords[5] = 0.625f;
        ASSERT_TRUE(read.readFromStream(in, c.version)) << c.version;
        // Ties the bytes consumed to the version, for example 80 for 255. Reading too much or too
        // little would misalign any record that follows.
        EXPECT_EQ((juce::int64) c.valuesRead * 4, in.getPosition()) << c.version;
        expectSameRecord(written, read, "round trip");
        EXPECT_EQ(c.readsColour2 ? written.color2 : Sprite().color2, read.color2) << c.version;
        EXPECT_EQ(c.readsSheet ? 3 : 0, read.sheetIndex) << c.version;
        EXPECT_EQ(c.readsCell ? 11 : 77, read.cellIndex) << c.version;
        EXPECT_EQ(0.625f, read.texCoords[5]) << "texture coordinates are not part of the form";
        // The third colour is not stored, so the reader keeps its default although the written dab
        // had another.
        EXPECT_EQ(Sprite().color3, read.color3);
    }
}

TEST(Sprite, DamagedStreamsNeitherChangeTheDabHalfwayNorGiveNaN)
{
    const Sprite written = distinctiveDab();
    juce::MemoryOutputStream out;
    written.writeToStream(out, Sprite::currentStreamVersion);
    const auto* bytes = static_cast<const uint8_t*>(out.getData());
    const std::vector<uint8_t> whole(bytes, bytes + out.getDataSize());

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        // True when the record has its full length. Reading must then succeed even if a value is
        // bad; a short record must fail.
        bool whole;
    };
    // Patches a copy, so the intact record stays available for the next case.
    auto withWord = [&whole](size_t index, uint32_t word) {
        auto b = whole;
        std::memcpy(b.data() + index * 4, &word, 4);
        return b;
    };
    // The checks after the loop pick cases 3 and 5 by position, so new entries belong at the end.
    // The cuts fall inside the first colour, at byte 46, and one byte before the end, where 25
    // values have already been readable. The last word is −100 as a signed number.
    const Case cases[] = {
        { "empty", {}, false },
        { "cut in the colours", std::vector<uint8_t>(whole.begin(), whole.begin() + 11 * 4 + 2), false },
        { "cut before the cell", std::vector<uint8_t>(whole.begin(), whole.end() - 1), false },
        { "NaN width", withWord(7, 0x7fc00000u), true },
        { "infinite position", withWord(2, 0x7f800000u), true },
        { "channel beyond a byte", withWord(9, 0x12345u), true },
        { "negative cell", withWord(25, 0xffffff9cu), true },
    };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in(c.bytes.data(), c.bytes.size(), false);
        Sprite read;
        // Kept for comparison: a failed read must leave the fields as they were, so values cannot
        // be stored one by one before the whole record is known to be there.
        const Sprite before = read;
        EXPECT_EQ(c.whole, read.readFromStream(in, Sprite::currentStreamVersion)) << c.name;
        if (! c.whole)
        {
            expectSameRecord(before, read, c.name);
            continue;
        }
        for (float v : { read.position.x, read.width, read.height, read.rotation, read.opacity })
            EXPECT_TRUE(std::isfinite(v)) << c.name;
    }
    juce::MemoryInputStream nanWidth(cases[3].bytes.data(), cases[3].bytes.size(), false);
    Sprite keeps;
    // Starts from a size unlike the stream's, to tell a kept width from a read one. The height,
    // 40, still arrives, so one bad value does not stop the others.
    keeps.setSize(5.0f, 6.0f);
    keeps.readFromStream(nanWidth, Sprite::currentStreamVersion);
    EXPECT_EQ(5.0f, keeps.width) << "a value that is no number leaves the field";
    EXPECT_EQ(40.0f, keeps.height);
    juce::MemoryInputStream wideChannel(cases[5].bytes.data(), cases[5].bytes.size(), false);
    keeps.readFromStream(wideChannel, Sprite::currentStreamVersion);
    // The patched word 9 is the red channel: 0x12345 keeps 0x45 and does not spill into the
    // neighbouring channels.
    EXPECT_EQ(0x45, packed::red(keeps.color)) << "cut to its low byte";
}

TEST(Sprite, HooksFindTheStandardLocationsByTheirKeysAndTheirOwnBesideThem)
{
    LocationMap map;
    // A location that has not been set reads as −1, so 0 remains usable as a real location.
    EXPECT_EQ(-1, map.get("u_pos"));
    // Sets by key and reads by name; the model matrix below goes the other way. Both routes must
    // reach the same entry, or a hook asking by name would miss a standard location.
    map.set(LocationMap::uPos, 7);
    EXPECT_EQ(7, map.get("u_pos"));
    map.set("u_model_matrix", 3);
    EXPECT_EQ(3, map[LocationMap::uModelMatrix]);
    EXPECT_EQ(-1, map.get("u_canvasTexture"));
    // A name without a standard key gets its own entry when it is set.
    map.set("u_canvasTexture", 12);
    EXPECT_EQ(12, map.get("u_canvasTexture"));
    EXPECT_EQ(-1, map[LocationMap::aTc]);
}
