/*
 * Tests how a stroke is stored and loaded, and how a brush builds and scales its tip. A stroke
 * saves itself as a nested property set under a key, and most loading tests save a default stroke,
 * alter one entry as raw text and load the result, which shows how missing, cut or absurd values
 * are handled. The brush tests set the fields, build the image and only then ask for a stamp.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "SxBrush.h"
#include "SxPropertySet.h"
#include "SxStroke.h"
#include "foundation/tests/HostileStoredValues.h"

namespace
{
    // Returns the brush it was given, so a stamp can be asked for in the same expression; the
    // stamp belongs to the caller's brush.
    SxBrush& built(SxBrush& brush, float size, float softness, float opacity = 1.0f)
    {
        brush.size = size;
        brush.softness = softness;
        brush.opacity = opacity;
        brush.updateBrushImage();
        return brush;
    }

    // A stroke's nested set with one entry replaced by raw text.
    SxPropertySet storedWith(const SxStroke& stroke, const juce::String& key, const juce::String& text)
    {
        SxPropertySet parent;
        stroke.saveToPropertySet(parent, "s");
        // The nested set is taken out, edited and put back under the same key, so the parent
        // handed to the loader holds the edit. Empty text removes the entry, which stands for a
        // value that was not stored.
        SxPropertySet nested = parent.getPropertySetValue("s");
        if (text.isEmpty())
            nested.removeValue(key);
        else
            nested.setStringValue(key, text);
        parent.setPropertySetValue("s", nested);
        return parent;
    }

    juce::String blockOfInts(std::initializer_list<int32_t> words)
    {
        juce::MemoryOutputStream out;
        for (const int32_t w : words)
            out.writeInt(w);
        // JUCE's own text form, which begins with the block's size, so the text has to come from
        // this call and not from a general Base64 encoder.
        return out.getMemoryBlock().toBase64Encoding();
    }
}

TEST(SxStroke, NewStrokeIsOpaqueWhitePaint)
{
    const SxStroke stroke;
    EXPECT_EQ(stroke.getColor(), packed::make(255, 255, 255, 255));
    EXPECT_EQ(stroke.getOpacity(), 1.0f);
    EXPECT_EQ(stroke.getDiameter(), 10.0f);
    EXPECT_EQ(stroke.getSoftness(), 1.0f);
    EXPECT_EQ(stroke.style, SxStroke::paint);
    EXPECT_TRUE(stroke.points.isEmpty());
}

TEST(SxStroke, SavedStrokeLoadsBackWhole)
{
    Path points;
    points.add(PathPoint(1.5f, 2.5f));
    PathPoint deep(7.0f, 8.0f, 0.25f);
    deep.extra1 = 3.0f;
    points.add(deep);
    // Every value saved here differs from a new stroke's default, so a field that was not stored
    // or not loaded would show up in the comparison.
    SxStroke stroke(points, packed::make(10, 20, 30, 40), 0.75f);
    stroke.setDiameter(33.0f);
    stroke.setSoftness(0.5f);
    stroke.style = SxStroke::erase;

    SxPropertySet set;
    stroke.saveToPropertySet(set, "stroke");
    SxStroke loaded;
    loaded.loadFromPropertySet(set, "stroke");

    EXPECT_EQ(loaded.points, stroke.points);
    EXPECT_EQ(loaded.getColor(), stroke.getColor());
    EXPECT_EQ(loaded.getOpacity(), 0.75f);
    EXPECT_EQ(loaded.getDiameter(), 33.0f);
    EXPECT_EQ(loaded.getSoftness(), 0.5f);
    EXPECT_EQ(loaded.style, SxStroke::erase);
}

TEST(SxStroke, LoadingKeepsTheStrokeWithoutANestedSetAndDefaultsAMissingDiameter)
{
    SxStroke stroke;
    stroke.setDiameter(12.0f);
    SxPropertySet empty;
    // No nested set under the key: the stroke keeps what it had, here 12.
    stroke.loadFromPropertySet(empty, "s");
    EXPECT_EQ(stroke.getDiameter(), 12.0f);

    // The nested set exists but lacks its diameter. The result is 50, neither the 12 the stroke
    // had nor the 10 of a new stroke.
    stroke.loadFromPropertySet(storedWith(SxStroke(), "mDiameter", {}), "s");
    EXPECT_EQ(stroke.getDiameter(), 50.0f);
}

TEST(SxStroke, PointBlocksAreBoundedByTheirBytes)
{
    // After marker 258 and the count a point takes six words; in the older form it takes two. The
    // number loaded is the smaller of the count and the whole points present: the cut block has 17
    // words, and 17 / 6 gives 2, while the older one has 5, and 5 / 2 gives 2. Only the number of
    // points is checked, so the words need not be sensible floats.
    struct Case { const char* what; juce::String block; int points; };
    const Case cases[] = {
        // Marker 258, a count of a billion and one point's floats.
        { "forged count", blockOfInts({ 258, 1000000000, 0, 0, 0, 0, 0, 0 }), 1 },
        { "negative count", blockOfInts({ 258, -5 }), 0 },
        // No marker: a count, then x and y pairs.
        { "older form", blockOfInts({ 2, 0, 0, 0, 0 }), 2 },
        // Cut inside the third point: two whole points and five words of the third. The count
        // is read before the bytes after it are measured, whatever the order of evaluation.
        { "cut block", blockOfInts({ 258, 3, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5 }), 2 },
        { "older form cut", blockOfInts({ 3, 1, 2, 3, 4, 5 }), 2 },
    };
    for (const Case& c : cases)
    {
        SxStroke stroke;
        stroke.loadFromPropertySet(storedWith(SxStroke(), "mLine", c.block), "s");
        EXPECT_EQ(stroke.points.size(), c.points) << c.what;
    }
}

TEST(SxStroke, RemapScalesPointsPerAxisAndDiameterByWidth)
{
    Path points;
    points.add(PathPoint(100.0f, 40.0f));
    SxStroke stroke(points, 0, 1.0f);
    stroke.setDiameter(20.0f);
    // The new size comes first and the old one second. Width goes from 1000 to 500, so x is halved
    // from 100 to 50 and the diameter from 20 to 10, which is also the return value. Height is
    // unchanged, so y stays 40.
    EXPECT_EQ(stroke.remapCoordinates(PathPoint(500.0f, 500.0f), PathPoint(1000.0f, 500.0f)), 10.0f);
    EXPECT_EQ(stroke.points[0].x, 50.0f);
    EXPECT_EQ(stroke.points[0].y, 40.0f);
}

//==============================================================================
TEST(SxBrush, TipSizeFollowsTheDiameter)
{
    struct Case { float size; int width; };
    // The side is the size rounded up: 10.2 needs 11 pixels, 10.0 exactly 10, and 0.3 still gets
    // one.
    for (const Case c : { Case { 0.3f, 1 }, Case { 10.2f, 11 }, Case { 10.0f, 10 } })
    {
        SxBrush brush;
        const SxImageAlphaByte& tip = built(brush, c.size, 0.5f).getBrushImage(1.0f, 0.0f);
        EXPECT_EQ(tip.width, c.width) << c.size;
        EXPECT_EQ(tip.height, c.width) << c.size;
    }
}

TEST(SxBrush, HardTipIsADiscOfTheOpacity)
{
    SxBrush brush;
    const SxImageAlphaByte& tip = built(brush, 20.0f, 0.0f, 0.5f).getBrushImage(1.0f, 0.0f);
    // Opacity is built into the tip: 0.5 · 255 = 127.5, cut to 127. With softness 0 the value is
    // the same at distance 9 of radius 10 as at the centre, and the corner lies outside the disc.
    EXPECT_EQ(tip.getLinePointer(10)[10], 127);
    EXPECT_EQ(tip.getLinePointer(10)[1], 127); // distance 9
    EXPECT_EQ(tip.getLinePointer(0)[0], 0);
}

TEST(SxBrush, ScaledStampIsCachedAndScaleOneIsTheTip)
{
    SxBrush brush;
    built(brush, 20.0f, 0.5f);
    const SxImageAlphaByte* tip = &brush.getBrushImage(1.0f, 0.0f);
    // 20 · 0.01 is 0.2 pixels, and a stamp is at least one pixel each way.
    const SxImageAlphaByte& tiny = brush.getBrushImage(0.01f, 0.0f);
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);
    // Equal addresses show that the second call reused the stamp. The next check shows that making
    // scaled stamps did not replace the full-size tip.
    EXPECT_EQ(&brush.getBrushImage(0.5f, 0.0f), &brush.getBrushImage(0.5f, 0.0f));
    EXPECT_EQ(&brush.getBrushImage(1.0f, 0.0f), tip);
}

TEST(SxBrush, TextureSetsTheTipShape)
{
    auto* texture = new SxImageAlphaByte(100, 50);
    std::fill(texture->data, texture->data + 5000, 255);
    SxBrush brush;
    brush.setTipTexture(texture);
    // The test gives up its own hold once the brush has been given the texture, and before the tip
    // is built from it.
    texture->release();
    const SxImageAlphaByte& tip = built(brush, 20.0f, 0.0f).getBrushImage(1.0f, 0.0f);
    // The longer side takes the brush size and the other keeps the texture's proportions: 20 · 50
    // / 100 = 10.
    EXPECT_EQ(tip.width, 20);
    EXPECT_EQ(tip.height, 10);
}

// Every stored number of a stroke at each hostile value, and points that are not numbers or
// lie far off any picture: what loads is finite and inside what the brushes take.
TEST(SxStroke, HostileStoredValuesLoadInsideWhatTheBrushesTake)
{
    const char* const keys[] = { "mColor.red", "mColor.alpha", "mOpacity", "mDiameter", "mSoftness", "strokeStyle" };
    for (const char* key : keys)
        for (const auto& value : hostile::storedValues)
        {
            SxStroke stroke;
            stroke.loadFromPropertySet(storedWith(SxStroke(), key, value.text), "s");
            const std::string what = std::string(key) + " = " + value.name;
            // The three ranges are checked whichever key was altered. They are written as two
            // comparisons inside EXPECT_TRUE so that a NaN, for which both are false, fails.
            EXPECT_TRUE(stroke.getOpacity() >= 0.0f && stroke.getOpacity() <= 1.0f) << what;
            EXPECT_TRUE(stroke.getSoftness() >= 0.0f && stroke.getSoftness() <= 1.0f) << what;
            EXPECT_TRUE(stroke.diameter >= -5.0f && stroke.diameter <= 65535.0f) << what;
        }

    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    juce::MemoryOutputStream out;
    out.writeInt(258);
    out.writeInt(3);
    // Eighteen floats make three points of six. The first has NaN and infinity as its position,
    // the second lies far off, and the third is ordinary.
    for (const float v : { nan, inf, 1.0f, 0.0f, 0.0f, 0.0f, -1.0e30f, 1.0e30f, 1.0f, 0.0f, 0.0f, 0.0f, 5.0f, 6.0f, 1.0f, 0.0f, 0.0f, 0.0f })
        out.writeFloat(v);
    SxStroke stroke;
    stroke.loadFromPropertySet(storedWith(SxStroke(), "mLine", out.getMemoryBlock().toBase64Encoding()), "s");
    // Bad points are repaired, not dropped, so the count stays 3. NaN and infinity become 0, and
    // finite but huge coordinates are held at ±16777216.
    ASSERT_EQ(stroke.points.size(), 3);
    EXPECT_EQ(stroke.points[0].x, 0.0f);
    EXPECT_EQ(stroke.points[0].y, 0.0f);
    EXPECT_EQ(stroke.points[1].x, -16777216.0f);
    EXPECT_EQ(stroke.points[1].y, 16777216.0f);
    // The ordinary point after the two bad ones comes through unchanged, so the repair does not
    // disturb its neighbours.
    EXPECT_EQ(stroke.points[2].x, 5.0f);
}
