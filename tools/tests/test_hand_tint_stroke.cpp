// The hand-tint stroke record: its nested set with the diameter block, the defaults of older
// and damaged sets, and the rescale for full-size renders.
#include "SxHandTintStroke.h"

#include "foundation/SxPropertySet.h"
#include "colour/strokes/SxStoredBlock.h"
#include "foundation/SxStoredBlockText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace
{
    // Three points at (0, 5), (10, 6) and (20, 7), with one brush diameter each. The first two
    // diameters differ from the stroke's own 14, so a test can tell stored diameters from the
    // fallback that repeats the stroke diameter.
    SxHandTintStroke threePointStroke()
    {
        SxHandTintStroke stroke;
        for (int i = 0; i < 3; ++i)
            stroke.points.add(PathPoint(10.0f * (float) i, 5.0f + (float) i, 1.0f));
        stroke.colour = packed::make(200, 10, 20, 30);
        stroke.opacity = 0.75f;
        stroke.diameter = 14.0f;
        stroke.softness = 0.5f;
        stroke.style = 6;
        stroke.colorMaskColors = { packed::make(255, 1, 2, 3), packed::make(128, 250, 251, 252) };
        stroke.hueVariance = 0.3f;
        stroke.brushDiameters = { 10.0f, 12.0f, 14.0f };
        return stroke;
    }

    // The nested set that a stroke saved under "stroke" holds.
    SxPropertySet nestedOf(const SxHandTintStroke& stroke)
    {
        SxPropertySet set;
        stroke.save(set, "stroke");
        return set.getPropertySetValue("stroke");
    }

    // The reverse of nestedOf: wraps a nested set, usually after a test has edited it, under the
    // key that the tests load from.
    SxPropertySet holding(const SxPropertySet& nested)
    {
        SxPropertySet set;
        set.setPropertySetValue("stroke", nested);
        return set;
    }

    // Packs 32-bit words into the text form of a stored block. For a diameter list the first word
    // is the count and the floats follow as raw bits.
    juce::String blockText(const std::vector<int32_t>& words)
    {
        juce::MemoryBlock block(words.data(), words.size() * 4);
        return encodeBlockText(block);
    }

    // Copies the bits rather than converting the number: 9.0f becomes 0x41100000, not 9.
    int32_t wordOf(float f)
    {
        int32_t w;
        std::memcpy(&w, &f, 4);
        return w;
    }
}

// Checks the stored layout first and the round trip second, because a save and a load that shared
// the same layout mistake would still agree with each other.
TEST(SxHandTintStroke, SavesEveryFieldAndReadsItBack)
{
    const SxHandTintStroke saved = threePointStroke();
    const SxPropertySet nested = nestedOf(saved);

    juce::MemoryBlock block;
    ASSERT_TRUE(decodeBlockText(nested.getValue("brushDiameterList"), block, 1000));
    ASSERT_EQ(block.getSize(), 28u) << "8 × 3 + 4 bytes";
    // The reader moves forward with each call, so the reads must follow the block's order: one
    // count, three floats, then three zero words. That is 4 + 12 + 12 = 28 bytes.
    sxblock::Reader reader { block };
    EXPECT_EQ(reader.readInt(), 3);
    for (float d : { 10.0f, 12.0f, 14.0f })
        EXPECT_EQ(reader.readFloat(), d);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reader.readInt(), 0) << "padding word " << i;
    // This count belongs to the mask colours, two here, and not to the three points. The colour
    // keys are numbered from 0, so colorMaskColor1 is the second colour.
    EXPECT_EQ(nested.getIntValue("count"), 2);
    EXPECT_EQ(nested.getIntValue("colorMaskColor1.blue"), 252);

    SxPropertySet set;
    saved.save(set, "stroke");
    SxHandTintStroke loaded;
    loaded.load(set, "stroke");
    ASSERT_EQ(loaded.points.size(), 3);
    EXPECT_EQ(loaded.points[2].x, 20.0f);
    EXPECT_EQ(loaded.points[2].y, 7.0f);
    EXPECT_EQ(loaded.colour, saved.colour);
    EXPECT_EQ(loaded.opacity, 0.75f);
    EXPECT_EQ(loaded.diameter, 14.0f);
    EXPECT_EQ(loaded.softness, 0.5f);
    EXPECT_EQ(loaded.style, 6);
    EXPECT_EQ(loaded.colorMaskColors, saved.colorMaskColors);
    // Compared with a tolerance, unlike 0.75, 14 and 0.5, which binary floats hold exactly.
    EXPECT_FLOAT_EQ(loaded.hueVariance, 0.3f);
    EXPECT_EQ(loaded.brushDiameters, saved.brushDiameters);
}

// Without a diameter list each point gets the stroke diameter, and without that as well the
// default of 50. The list is as long as the stroke has points, three here.
TEST(SxHandTintStroke, OlderSetsGiveEveryPointTheStrokeDiameter)
{
    SxPropertySet nested = nestedOf(threePointStroke());
    nested.removeValue("brushDiameterList");
    SxHandTintStroke withDiameter;
    withDiameter.load(holding(nested), "stroke");
    EXPECT_EQ(withDiameter.brushDiameters, (std::vector<float> { 14.0f, 14.0f, 14.0f }));

    // The colour keys themselves stay in the set. Without their count none of them is read.
    nested.removeValue("mDiameter");
    nested.removeValue("count");
    nested.removeValue("hueVariance");
    // Starts from a filled stroke, so the defaults below must come from load overwriting the old
    // values, not from a new object's initial state.
    SxHandTintStroke bare = threePointStroke();
    bare.load(holding(nested), "stroke");
    EXPECT_EQ(bare.diameter, 50.0f);
    EXPECT_EQ(bare.brushDiameters, (std::vector<float> { 50.0f, 50.0f, 50.0f }));
    EXPECT_TRUE(bare.colorMaskColors.empty()) << "the list is emptied before reading";
    EXPECT_EQ(bare.hueVariance, 0.0f);
}

// A key that is absent and a key that holds plain text are treated alike: load returns with the
// stroke as it was. This differs from a nested set that lacks some values, where defaults replace
// the old ones.
TEST(SxHandTintStroke, AKeyWithoutANestedSetLeavesTheStroke)
{
    SxPropertySet set;
    set.setStringValue("text", "3.AAAA");
    for (const char* key : { "missing", "text" })
    {
        SCOPED_TRACE(key);
        SxHandTintStroke stroke = threePointStroke();
        stroke.load(set, key);
        EXPECT_EQ(stroke.points.size(), 3);
        EXPECT_EQ(stroke.brushDiameters, threePointStroke().brushDiameters);
        EXPECT_EQ(stroke.colorMaskColors.size(), 2u);
        EXPECT_EQ(stroke.style, 6);
    }
}

// The new size comes first and the old one second: 4000 / 1000 = 4, so the diameter 14 becomes 56
// and the point (10, 6) becomes (40, 24).
TEST(SxHandTintStroke, RescaleFollowsTheWidth)
{
    SxHandTintStroke stroke = threePointStroke();
    stroke.rescale({ 4000.0f, 3200.0f, 1.0f }, { 1000.0f, 800.0f, 1.0f });
    EXPECT_EQ(stroke.diameter, 56.0f);
    EXPECT_EQ(stroke.brushDiameters, (std::vector<float> { 40.0f, 48.0f, 56.0f }));
    EXPECT_EQ(stroke.points[1].x, 40.0f);
    EXPECT_EQ(stroke.points[1].y, 24.0f);

    // Through the stroke's own virtual, as a list of strokes rescales.
    SxStroke& base = stroke;
    // The sizes are swapped, so the factor is 1 / 4. Both factors are powers of two, which is why
    // the diameters return exactly and can be compared with ==.
    base.remapCoordinates({ 1000.0f, 800.0f, 1.0f }, { 4000.0f, 3200.0f, 1.0f });
    EXPECT_EQ(stroke.brushDiameters, threePointStroke().brushDiameters);
}

// Stored counts and numbers are limited by what the set really contains. A count of two billion
// must not turn into an allocation of that size.
TEST(SxHandTintStroke, DamagedSetsAreHeldToWhatTheyCanDescribe)
{
    struct Case
    {
        const char* what;
        // Edits a valid nested set before it is loaded, and check then looks at the loaded stroke.
        std::function<void(SxPropertySet&)> damage;
        std::function<void(const SxHandTintStroke&)> check;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // In the first row the claimed count is cut to three, the number of points; the one stored
    // value is used and the rest are 0. A smaller count is respected, so the second row yields two
    // diameters although the stroke has three points.
    const Case cases[] = {
        { "a block claiming two billion diameters",
          [](SxPropertySet& s) { s.setStringValue("brushDiameterList", blockText({ 2000000000, wordOf(9.0f) })); },
          [](const SxHandTintStroke& t) { EXPECT_EQ(t.brushDiameters, (std::vector<float> { 9.0f, 0.0f, 0.0f })); } },
        { "a short block reads the missing values as 0",
          [](SxPropertySet& s) { s.setStringValue("brushDiameterList", blockText({ 2, wordOf(7.0f) })); },
          [](const SxHandTintStroke& t) { EXPECT_EQ(t.brushDiameters, (std::vector<float> { 7.0f, 0.0f })); } },
        { "a negative count reads none",
          [](SxPropertySet& s) { s.setStringValue("brushDiameterList", blockText({ -5, wordOf(7.0f) })); },
          [](const SxHandTintStroke& t) { EXPECT_TRUE(t.brushDiameters.empty()); } },
        { "diameters beyond any tip are held at the largest",
          [inf](SxPropertySet& s) {
              s.setStringValue("brushDiameterList", blockText({ 3, wordOf(inf), wordOf(-3.0f), wordOf(1e30f) }));
              s.setValue("mDiameter", 1e30);
          },
          [](const SxHandTintStroke& t) {
              // Infinity and 1e30 are held at 8192, and the negative value at 0. Only the stroke
              // diameter that is not a number, in the next row, falls to 0.
              EXPECT_EQ(t.brushDiameters, (std::vector<float> { 8192.0f, 0.0f, 8192.0f }));
              EXPECT_EQ(t.diameter, 8192.0f);
          } },
        { "a non-finite diameter",
          [](SxPropertySet& s) { s.setValue("mDiameter", "nan"); },
          [](const SxHandTintStroke& t) { EXPECT_EQ(t.diameter, 0.0f); } },
        { "a count beyond the colours the set holds",
          [](SxPropertySet& s) { s.setIntValue("count", 2000000000); },
          [](const SxHandTintStroke& t) {
              // A colour takes four channel keys, so 28 keys can describe 7 colours at most. The
              // two real colours must still be read correctly ahead of any extras.
              EXPECT_LE(t.colorMaskColors.size(), 7u) << "the set holds about 28 keys";
              ASSERT_GE(t.colorMaskColors.size(), 2u);
              EXPECT_EQ(t.colorMaskColors[1], packed::make(128, 250, 251, 252));
          } },
        { "channels beyond a byte are held at its ends",
          [](SxPropertySet& s) {
              // A plain cast to a byte would wrap, turning 300 into 44 and −4 into 252, so the
              // values have to be clamped before they are narrowed.
              s.setIntValue("colorMaskColor0.red", 300);
              s.setIntValue("colorMaskColor0.green", -4);
              s.setIntValue("mColor.blue", 511);
          },
          [](const SxHandTintStroke& t) {
              EXPECT_EQ(packed::red(t.colorMaskColors[0]), 255);
              EXPECT_EQ(packed::green(t.colorMaskColors[0]), 0);
              EXPECT_EQ(packed::blue(t.colour), 255);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case damages a newly saved set, so the damage of one case never carries over to
        // another.
        SxPropertySet nested = nestedOf(threePointStroke());
        c.damage(nested);
        SxHandTintStroke loaded;
        loaded.load(holding(nested), "stroke");
        c.check(loaded);
    }
}
