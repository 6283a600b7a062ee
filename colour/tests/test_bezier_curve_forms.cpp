/*
 * Checks that a curve survives being saved to a property set and loaded back. Input comes from
 * saveToPropertySet or from blocks and nested sets built by hand, and is read back through
 * loaded(). A hand-built block holds four header words, the fourth being the anchor count, then
 * six floats per anchor: point, first handle, second handle. Later tests feed wrong counts,
 * non-finite numbers and damaged bytes, where the anchors returned must be covered by the data
 * present.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>
#include "SxBezierCurve.h"
#include "SxPropertySet.h"
#include "SxStoredBlock.h"

namespace
{
    // The two flags differ, so a load that swapped them would fail the round trip.
    SxBezierCurve sampleCurve()
    {
        SxBezierCurve curve;
        curve.closed = true;
        curve.positivePath = false;
        curve.anchors.push_back(BezierAnchor(PathPoint(1.5f, 2.5f), PathPoint(-3, 4), PathPoint(5, 6.25f)));
        curve.anchors.push_back(BezierAnchor(PathPoint(100, 200)));
        return curve;
    }

    // Words and floats as a block's base-64 text.
    struct BlockText
    {
        juce::MemoryOutputStream out;
        BlockText& i(int32_t v) { out.writeInt(v); return *this; }
        BlockText& f(float v) { out.writeFloat(v); return *this; }
        juce::String text() { return out.getMemoryBlock().toBase64Encoding(); }
    };

    SxBezierCurve loaded(const SxPropertySet& set, const juce::String& key = "c")
    {
        SxBezierCurve curve;
        curve.loadFromPropertySet(set, key);
        return curve;
    }

    void expectSameAnchors(const SxBezierCurve& a, const SxBezierCurve& b)
    {
        // ASSERT_EQ leaves just this helper, not the calling test; it keeps the loop from indexing
        // past the end of b.
        ASSERT_EQ(a.anchors.size(), b.anchors.size());
        for (size_t i = 0; i < a.anchors.size(); ++i)
        {
            EXPECT_EQ(a.anchors[i].mAnchor, b.anchors[i].mAnchor) << i;
            EXPECT_EQ(a.anchors[i].mHandle1, b.anchors[i].mHandle1) << i;
            EXPECT_EQ(a.anchors[i].mHandle2, b.anchors[i].mHandle2) << i;
        }
    }
}

TEST(BezierCurveForms, BlockRoundTripsAnchorsAndFlags)
{
    const SxBezierCurve curve = sampleCurve();
    SxPropertySet set;
    curve.saveToPropertySet(set, "c");
    const SxBezierCurve back = loaded(set);
    EXPECT_TRUE(back.closed);
    EXPECT_FALSE(back.positivePath);
    expectSameAnchors(back, curve);
}

TEST(BezierCurveForms, OnlyXAndYAreStored)
{
    SxBezierCurve curve;
    PathPoint deep(3, 4, 0.5f);
    deep.extra2 = 9.0f;
    curve.anchors.push_back(BezierAnchor(deep));
    SxPropertySet set;
    curve.saveToPropertySet(set, "c");
    EXPECT_EQ(loaded(set).anchors.at(0).mHandle2, PathPoint(3, 4));
}

TEST(BezierCurveForms, BlockWithoutTheMarkerStillReads)
{
    SxPropertySet set;
    // The first word is 7 where the other blocks here have 258. The header is still four words
    // long: six floats follow, and the second handle is the fifth and sixth, 5 and 6.
    set.setStringValue("c", BlockText().i(7).i(1).i(1).i(1).f(1).f(2).f(3).f(4).f(5).f(6).text());
    const SxBezierCurve curve = loaded(set);
    EXPECT_TRUE(curve.closed);
    ASSERT_EQ(curve.anchors.size(), 1u);
    EXPECT_EQ(curve.anchors[0].mHandle2, PathPoint(5, 6));
}

TEST(BezierCurveForms, OlderNestedFormReads)
{
    SxPropertySet nested;
    nested.setIntValue("Closed", 1);
    nested.setIntValue("PositivePath", 1);
    nested.setIntValue("PointCount", 2);
    const char* names[] = { "mAnchor.x", "mAnchor.y", "mHandle1.x", "mHandle1.y", "mHandle2.x", "mHandle2.y" };
    // A key is the anchor index directly followed by the field name, as in 1mHandle1.y, whose
    // value is 10 · 1 + 3 = 13. No two values agree, so a mixed-up key shows.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 6; ++k)
            nested.setFloatValue(juce::String(i) + names[k], (float) (10 * i + k));
    SxPropertySet set;
    set.setPropertySetValue("c", nested);

    const SxBezierCurve curve = loaded(set);
    EXPECT_TRUE(curve.closed);
    EXPECT_TRUE(curve.positivePath);
    ASSERT_EQ(curve.anchors.size(), 2u);
    EXPECT_EQ(curve.anchors[1].mAnchor, PathPoint(10, 11));
    EXPECT_EQ(curve.anchors[1].mHandle1, PathPoint(12, 13));
    EXPECT_EQ(curve.anchors[1].mHandle2, PathPoint(14, 15));
}

TEST(BezierCurveForms, MissingKeyEmptiesAnchorsAndKeepsFlags)
{
    // The curve is filled beforehand, since a new one could not show that old anchors are dropped
    // while both flags stay as they were.
    SxBezierCurve curve = sampleCurve();
    curve.loadFromPropertySet(SxPropertySet(), "c");
    EXPECT_TRUE(curve.anchors.empty());
    EXPECT_TRUE(curve.closed);
    EXPECT_FALSE(curve.positivePath);
}

TEST(BezierCurveForms, StoredCountsAreBoundedByTheData)
{
    struct Case
    {
        const char* name;
        int32_t count;
        int anchorsPresent;
        size_t expected;
    };
    const Case cases[] = {
        { "huge count, one anchor", std::numeric_limits<int32_t>::max(), 1, 1 },
        { "count past the bytes", 5, 2, 2 },
        { "negative count", -3, 2, 0 },
        { "zero count", 0, 2, 0 },
        { "count under the bytes", 1, 2, 1 },
    };
    for (const Case& c : cases)
    {
        // In the first case 24 + 20 = 44 bytes follow the header, room for one whole anchor of 24,
        // so even the largest count gives 1. Negative and zero counts give none although two
        // anchors are present.
        BlockText block;
        block.i(258).i(0).i(1).i(c.count);
        for (int i = 0; i < c.anchorsPresent * 6; ++i)
            block.f((float) i);
        // Five words of one more anchor: a block cut inside it. The count is read before the
        // bytes after it are measured, whatever the order of evaluation.
        for (int i = 0; i < 5; ++i)
            block.f(1.0f);
        SxPropertySet set;
        set.setStringValue("c", block.text());
        EXPECT_EQ(loaded(set).anchors.size(), c.expected) << c.name;
    }

    // A nested set's count is bounded by its keys.
    SxPropertySet nested;
    nested.setIntValue("PointCount", 2000000000);
    nested.setFloatValue("0mAnchor.x", 1.0f);
    SxPropertySet set;
    set.setPropertySetValue("c", nested);
    EXPECT_TRUE(loaded(set).anchors.empty());
}

TEST(BezierCurveForms, NonFiniteValuesLoadAnEmptyCurve)
{
    for (const float bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
    {
        SxPropertySet set;
        // The first anchor is all zeros and valid; the bad value is the second one's mAnchor.y.
        // The load must drop both, not just the damaged anchor.
        set.setStringValue("c", BlockText().i(258).i(1).i(1).i(2).f(0).f(0).f(0).f(0).f(0).f(0).f(1).f(bad).f(1).f(1).f(1).f(1).text());
        EXPECT_TRUE(loaded(set).anchors.empty()) << bad;
    }

    SxPropertySet nested;
    nested.setIntValue("PointCount", 1);
    nested.setStringValue("0mHandle2.y", "1e300"); // beyond the float range
    for (const char* k : { "0mAnchor.x", "0mAnchor.y", "0mHandle1.x", "0mHandle1.y", "0mHandle2.x" })
        nested.setFloatValue(k, 1.0f);
    SxPropertySet set;
    set.setPropertySetValue("c", nested);
    EXPECT_TRUE(loaded(set).anchors.empty());
}

TEST(BezierCurveForms, TruncatedAndBitFlippedBlocksLoadWithinTheirBytes)
{
    SxBezierCurve curve = sampleCurve();
    for (int i = 0; i < 40; ++i)
        curve.anchors.push_back(BezierAnchor(PathPoint((float) i, (float) -i)));
    SxPropertySet saved;
    curve.saveToPropertySet(saved, "c");
    juce::MemoryBlock original;
    original.fromBase64Encoding(saved.getValue("c"));

    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial)
    {
        juce::MemoryBlock damaged(original);
        if (trial % 2 == 0)
            damaged.setSize(random() % original.getSize());
        else
            for (int flips = 0; flips < 4; ++flips)
            {
                // Bit 13, for example, is byte 1 with mask 1 << 5. The same bit may be drawn twice
                // and flip back, which does not matter to a check that is an upper bound.
                const size_t bit = random() % (damaged.getSize() * 8);
                static_cast<uint8_t*>(damaged.getData())[bit / 8] ^= (uint8_t) (1u << (bit % 8));
            }
        SxPropertySet set;
        set.setStringValue("c", damaged.toBase64Encoding());
        const SxBezierCurve back = loaded(set);
        // Six floats take 24 bytes, so the anchors returned may not need more than the block
        // holds. Fewer is fine: a flip can spoil the count or make a number non-finite.
        EXPECT_LE(back.anchors.size() * 24, damaged.getSize()) << trial;
    }

    // Text that is not base-64 at all decodes to whatever the decoder yields.
    SxPropertySet set;
    set.setStringValue("c", "12.#$%^&*");
    EXPECT_LE(loaded(set).anchors.size(), 1u);
}

TEST(BezierCurveForms, AByteCountBeyondItsTextIsNotAllocated)
{
    SxPropertySet saved;
    sampleCurve().saveToPropertySet(saved, "c");
    const juce::String honest = saved.getValue("c");
    juce::MemoryBlock expected;
    ASSERT_TRUE(expected.fromBase64Encoding(honest));

    // A file may claim gigabytes before the dot; the bytes after it are all there is.
    SxPropertySet hostile;
    // JUCE writes the byte count in decimal, a dot, then the encoded bytes. Passing true keeps the
    // dot, so just the number in front changes.
    hostile.setStringValue("c", "2000000000" + honest.fromFirstOccurrenceOf(".", true, false));
    juce::MemoryBlock block;
    ASSERT_TRUE(sxblock::decode(hostile, "c", block));
    // A character carries six bits, so the text's length does not give the byte count exactly; two
    // bytes of slack cover the rounding and are too few to add an anchor.
    EXPECT_LE(block.getSize(), expected.getSize() + 2);
    expectSameAnchors(loaded(hostile), sampleCurve());
}
