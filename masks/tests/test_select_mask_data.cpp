/*
 * Tests the data behind a selective mask: brush strokes and Bezier curves that are kept together,
 * stored and turned into pixels. Saving writes a nested property set under one key, and loading
 * replaces both lists from it, without relying on the counts or text found there being right.
 * Curves are filled in list order into a mask of 0 and 255, and inverting changes the curves, not
 * the pixels. Remapping scales the coordinates when the picture changes size. The list functions
 * store and remap several masks and average them when rendering.
 */
#include <gtest/gtest.h>
#include <random>
#include "MaskTestSupport.h"
#include "SxPropertySet.h"

using namespace masktest;

namespace
{
    // The second point lies 10 right and 5 below the first, which the remapping test counts on:
    // (100, 50) gives (110, 55).
    SxStroke strokeAt(float x, float y, float diameter, int style)
    {
        Path points;
        points.add(PathPoint(x, y));
        points.add(PathPoint(x + 10, y + 5));
        SxStroke stroke(points, packed::make(255, 1, 2, 3), 0.5f);
        stroke.diameter = diameter;
        stroke.softness = 0.25f;
        stroke.style = style;
        return stroke;
    }

    SelectMaskData sampleData()
    {
        SelectMaskData data;
        data.strokes.push_back(strokeAt(100, 50, 40, SxStroke::paint));
        data.strokes.push_back(strokeAt(300, 400, 20, SxStroke::erase));
        data.curves.push_back(rectangleCurve(10, 20, 600, 300));
        data.curves.push_back(rectangleCurve(50, 60, 90, 100, false));
        // A handle with a value of its own, so that one rebuilt from the corners on loading would
        // show.
        data.curves.back().anchors[1].mHandle2 = PathPoint(95, 70);
        return data;
    }

    void expectSameData(const SelectMaskData& a, const SelectMaskData& b)
    {
        // Equal sizes come first because the loops index both lists. Values are compared exactly,
        // so storing may not round them.
        ASSERT_EQ(a.strokes.size(), b.strokes.size());
        for (size_t i = 0; i < a.strokes.size(); ++i)
        {
            EXPECT_EQ(a.strokes[i].points, b.strokes[i].points);
            EXPECT_EQ(a.strokes[i].diameter, b.strokes[i].diameter);
            EXPECT_EQ(a.strokes[i].style, b.strokes[i].style);
            EXPECT_EQ(a.strokes[i].colour, b.strokes[i].colour);
        }
        ASSERT_EQ(a.curves.size(), b.curves.size());
        for (size_t i = 0; i < a.curves.size(); ++i)
        {
            EXPECT_EQ(a.curves[i].positivePath, b.curves[i].positivePath);
            EXPECT_EQ(a.curves[i].closed, b.curves[i].closed);
            ASSERT_EQ(a.curves[i].anchors.size(), b.curves[i].anchors.size());
            for (size_t k = 0; k < a.curves[i].anchors.size(); ++k)
                EXPECT_EQ(a.curves[i].anchors[k].mHandle2, b.curves[i].anchors[k].mHandle2);
        }
    }

    SelectMaskData loadedFrom(const SxPropertySet& set, const juce::String& key = "SelectiveMaskData")
    {
        SelectMaskData data;
        data.curves.push_back(rectangleCurve(0, 0, 1, 1)); // loading replaces what was there
        data.loadFromPropertySet(set, key);
        return data;
    }
}

TEST(SelectMaskData, SavedDataLoadsBackWhole)
{
    const SelectMaskData data = sampleData();
    SxPropertySet set;
    data.saveToPropertySet(set, "SelectiveMaskData");
    expectSameData(loadedFrom(set), data);

    const SelectMaskData copy(data);
    expectSameData(copy, data);
}

TEST(SelectMaskData, MissingStrokeEntriesAreDefaultStrokes)
{
    SxPropertySet nested;
    nested.setIntValue("StrokeCount", 2);
    SxPropertySet strokeSet;
    strokeSet.setFloatValue("mOpacity", 0.5f); // no "mDiameter"
    nested.setPropertySetValue("Stroke0", strokeSet);
    SxPropertySet set;
    set.setPropertySetValue("m", nested);

    const SelectMaskData data = loadedFrom(set, "m");
    ASSERT_EQ(data.strokes.size(), 2u);
    // Stroke0 exists without a diameter, so the loader falls back to 50; Stroke1 does not exist at
    // all and is a default stroke, whose diameter is 10. The two values are separate and must stay
    // so.
    EXPECT_EQ(data.strokes[0].diameter, 50.0f);
    EXPECT_EQ(data.strokes[1].diameter, 10.0f);
    EXPECT_TRUE(data.curves.empty());
}

TEST(SelectMaskData, KeyWithoutANestedSetGivesEmptyData)
{
    SxPropertySet set;
    // Text that is no set counts as no data: the curve that loadedFrom() put in goes away, and
    // nothing takes its place.
    set.setStringValue("m", "not a set");
    const SelectMaskData data = loadedFrom(set, "m");
    EXPECT_TRUE(data.strokes.empty());
    EXPECT_TRUE(data.curves.empty());
}

TEST(SelectMaskData, HugeCountsAreBoundedByTheKeysPresent)
{
    for (const char* countKey : { "StrokeCount", "CurveCount" })
    {
        SxPropertySet nested;
        nested.setIntValue(countKey, 2000000000);
        SxPropertySet set;
        set.setPropertySetValue("m", nested);
        const SelectMaskData data = loadedFrom(set, "m");
        // Reserving two billion entries would exhaust the memory. The nested set holds a single
        // key, so at most one entry may come of it.
        EXPECT_LE(data.strokes.size() + data.curves.size(), 1u) << countKey;
    }

    SxPropertySet nested;
    // Negative counts mean none. Turned into size_t, −5 would be a number near the top of its
    // range.
    nested.setIntValue("StrokeCount", -5);
    nested.setIntValue("CurveCount", -1);
    SxPropertySet set;
    set.setPropertySetValue("m", nested);
    EXPECT_TRUE(loadedFrom(set, "m").strokes.empty());
}

TEST(SelectMaskData, DamagedStoredTextLoadsWithoutCrashing)
{
    SxPropertySet saved;
    sampleData().saveToPropertySet(saved, "m");
    const juce::String text = saved.getValue("m");

    std::mt19937 random(11);
    for (int trial = 0; trial < 200; ++trial)
    {
        // Even trials cut the text at a random length from 0 up to one short of the whole; odd
        // trials keep it and flip bits.
        juce::String damaged = trial % 2 == 0 ? text.substring(0, (int) (random() % (unsigned) text.length())) : text;
        if (trial % 2 == 1)
            for (int flips = 0; flips < 6; ++flips)
            {
                const int at = (int) (random() % (unsigned) damaged.length());
                // Flips one of the low seven bits, so ASCII stays ASCII. A zero character would
                // end the string, so it becomes x and the length stays the same.
                const juce::juce_wchar c = (juce::juce_wchar) (damaged[at] ^ (1 << (random() % 7)));
                damaged = damaged.substring(0, at) + juce::String::charToString(c == 0 ? 'x' : c) + damaged.substring(at + 1);
            }
        SxPropertySet set;
        set.setStringValue("m", damaged);
        const SelectMaskData data = loadedFrom(set, "m");
        EXPECT_LE(data.strokes.size() + data.curves.size(), (size_t) damaged.length()) << trial;
    }
}

TEST(SelectMaskData, FillRuleLetsLaterCurvesOverwriteEarlierOnes)
{
    // The second rectangle is negative and clears what the first has set; in the reverse order the
    // hole would be filled again. The default curve at the end must change nothing.
    const std::vector<SxBezierCurve> curves = { rectangleCurve(2, 2, 30, 20), rectangleCurve(10, 5, 20, 15, false), SxBezierCurve() };
    const SxImageAlphaByte mask = filled(curves, 40, 30);
    EXPECT_EQ(mask.data[8 * 40 + 5], 255);  // inside the outline
    EXPECT_EQ(mask.data[10 * 40 + 15], 0);  // inside the hole
    EXPECT_EQ(mask.data[25 * 40 + 35], 0);  // outside
    // Every pixel is either set or clear.
    EXPECT_EQ(countValue(mask, 255) + countValue(mask, 0), 40 * 30);
}

TEST(SelectMaskData, InvertingNoCurvesFillsTheWholeImage)
{
    SelectMaskData data;
    data.invertCurves(40, 30);
    ASSERT_EQ(data.curves.size(), 1u);
    EXPECT_EQ(countValue(filled(data.curves, 40, 30), 255), 40 * 30);
}

TEST(SelectMaskData, InvertingTwiceRestoresTheMask)
{
    SelectMaskData data;
    data.curves = { rectangleCurve(5, 4, 30, 25), rectangleCurve(10, 8, 18, 16, false) };
    const SxImageAlphaByte before = filled(data.curves, 40, 30);

    data.invertCurves(40, 30);
    const SxImageAlphaByte inverted = filled(data.curves, 40, 30);
    for (int i = 0; i < 40 * 30; ++i)
        ASSERT_EQ(inverted.data[i], 255 - before.data[i]) << i;

    data.invertCurves(40, 30);
    // Two rectangles and the frame that the first inversion added make three.
    EXPECT_EQ(data.curves.size(), 3u); // the frame is found again, not added twice
    EXPECT_TRUE(sameBytes(filled(data.curves, 40, 30), before));
}

TEST(SelectMaskData, RemapHalvesXAndDiametersAndIgnoresAZeroOldSize)
{
    SelectMaskData data = sampleData();
    const SelectMaskData original = data;
    // The new size comes first. x is scaled by 500 / 1000 = 0.5 and y by 500 / 500 = 1, so (110,
    // 55) becomes (55, 55) and the handle (95, 70) becomes (47.5, 70). Diameters follow x, 40 to
    // 20, although the height is unchanged.
    data.remapCoordinates(PathPoint(500, 500), PathPoint(1000, 500));
    EXPECT_EQ(data.strokes[0].points[1], PathPoint(55, 55));
    EXPECT_EQ(data.strokes[0].diameter, 20.0f);
    EXPECT_EQ(data.strokes[1].diameter, 10.0f);
    EXPECT_EQ(data.curves[1].anchors[1].mHandle2, PathPoint(47.5f, 70));
    EXPECT_EQ(data.curves[0].anchors[2].mAnchor, PathPoint(300, 300));

    // A zero in either direction would mean dividing by zero, so the call leaves even the other
    // direction as it was.
    for (const PathPoint& oldSize : { PathPoint(0, 500), PathPoint(1000, 0) })
    {
        SelectMaskData copy = original;
        copy.remapCoordinates(PathPoint(500, 500), oldSize);
        expectSameData(copy, original);
        EXPECT_EQ(copy.strokes[0].points[0], original.strokes[0].points[0]);
    }
}

TEST(SelectMaskData, ClearEmptiesBothLists)
{
    SelectMaskData data = sampleData();
    data.clear();
    EXPECT_TRUE(data.strokes.empty());
    EXPECT_TRUE(data.curves.empty());
}

TEST(SelectiveMaskDelegate, DefaultsDoNothing)
{
    SelectiveMaskDelegate delegate;
    delegate.maskApplied(sampleData());
    // The base class ignores its arguments, so null is accepted here; a subclass can override only
    // the calls it wants.
    delegate.maskParamsApplied(nullptr);
    delegate.maskCancelled();
    delegate.maskControlChanged(nullptr);
}

//==============================================================================
TEST(MaskDataList, RenderIsTheMeanOfTheEntries)
{
    std::vector<SelectMaskData> list(2);
    list[0].curves = { rectangleCurve(0, 0, 40, 30) };
    list[0].invertCurves(40, 30); // hole over everything but the frame: an empty mask
    list[0].invertCurves(40, 30); // and back: the whole image
    list[1].curves = { rectangleCurve(-5, -5, 20, 35) };

    SxImageAlphaByte mask(40, 30);
    mask.data[0] = 9;
    renderMaskDataList(list, mask);
    // Each entry is divided by the count before it is added: 255 / 2 = 127 in whole numbers. Two
    // full entries therefore give 254, not 255.
    EXPECT_EQ(mask.data[10 * 40 + 30], 127); // only the first entry
    EXPECT_EQ(mask.data[10 * 40 + 5], 254);  // both: 127 + 127

    // Nothing to average and no division by zero: the mask is cleared and keeps nothing of the
    // last rendering.
    renderMaskDataList({}, mask);
    EXPECT_EQ(countValue(mask, 0), 40 * 30);
}

TEST(MaskDataList, SavesLoadsAndRemapsEveryEntry)
{
    // The empty entry in the middle must keep its place, or the third would load into the second.
    std::vector<SelectMaskData> list = { sampleData(), SelectMaskData(), sampleData() };
    list[2].curves.pop_back();
    SxPropertySet set;
    saveMaskDataList(list, set, "Masks");
    EXPECT_EQ(set.getIntValue("MasksCount"), 3);

    // Starts longer than the stored list, so loading has to shrink it.
    std::vector<SelectMaskData> back(5);
    loadMaskDataList(back, set, "Masks");
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < list.size(); ++i)
        expectSameData(back[i], list[i]);

    remapMaskDataList(back, PathPoint(500, 500), PathPoint(1000, 500));
    EXPECT_EQ(back[2].strokes[0].diameter, 20.0f);

    SxPropertySet forged;
    forged.setIntValue("MasksCount", 2000000000);
    loadMaskDataList(back, forged, "Masks");
    EXPECT_LE(back.size(), 1u);
}

TEST(SelectMaskData, StrokePointListsReadEveryStoredForm)
{
    struct Case
    {
        const char* name;
        juce::String stored;
        std::vector<PathPoint> expected;
    };
    // The older form is a count followed by x and y floats in turn, little-endian as juce writes
    // them. toBase64Encoding() is juce's own variant, not interchangeable with standard Base64.
    juce::MemoryOutputStream older;
    older.writeInt(2);
    for (const float v : { 1.5f, 2.5f, -3.0f, 4.0f })
        older.writeFloat(v);

    SxPropertySet nestedPoints;
    nestedPoints.setIntValue("Count", 2);
    nestedPoints.setFloatValue("Item=0ValueX", 7);
    nestedPoints.setFloatValue("Item=0ValueY", 8);
    nestedPoints.setFloatValue("Item=1ValueX", 9);
    SxPropertySet nestedHolder;
    nestedHolder.setPropertySetValue("p", nestedPoints);

    SxPropertySet forged;
    // Two billion points are claimed and no item key exists, so the list must come out empty.
    forged.setIntValue("Count", 2000000000);
    SxPropertySet forgedHolder;
    forgedHolder.setPropertySetValue("p", forged);

    const Case cases[] = {
        { "older block", older.getMemoryBlock().toBase64Encoding(), { PathPoint(1.5f, 2.5f), PathPoint(-3, 4) } },
        { "nested set", nestedHolder.getValue("p"), { PathPoint(7, 8), PathPoint(9, 0) } },
        { "nested set with a forged count", forgedHolder.getValue("p"), {} },
    };
    for (const Case& c : cases)
    {
        SxPropertySet strokeSet;
        // All three forms arrive as text under the same key, so the loader has to tell them apart
        // by content.
        strokeSet.setStringValue("mLine", c.stored);
        SxPropertySet nested;
        nested.setIntValue("StrokeCount", 1);
        nested.setPropertySetValue("Stroke0", strokeSet);
        SxPropertySet set;
        set.setPropertySetValue("m", nested);

        const SelectMaskData data = loadedFrom(set, "m");
        ASSERT_EQ(data.strokes.size(), 1u) << c.name;
        const Path& points = data.strokes[0].points;
        ASSERT_EQ(points.size(), (int) c.expected.size()) << c.name;
        for (int i = 0; i < points.size(); ++i)
            EXPECT_EQ(points[i], c.expected[(size_t) i]) << c.name << " point " << i;
    }
}
