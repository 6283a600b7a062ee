// The selective mask as a damaged or hostile file stores it: every number of its strokes and
// counts at each hostile value, points that are not numbers, and a curve of more anchors than
// any outline has. The data loads inside what the wizard's render takes, and the render (marks,
// refinement, fill) runs on it within the address and undefined-behaviour checks.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "MaskTestSupport.h"
#include "SelectiveMaskWizard.h"
#include "SxPropertySet.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/tests/HostileStoredValues.h"

using namespace masktest;

namespace
{
    SelectMaskData oneStrokeAndOneOutline(float diameter)
    {
        SelectMaskData data;
        Path points;
        for (float x = 10.0f; x <= 50.0f; x += 4.0f)
            points.add(PathPoint(x, 30.0f));
        SxStroke stroke(points, packed::make(255, 255, 255, 255), 1.0f);
        stroke.diameter = diameter;
        data.strokes.push_back(stroke);
        data.curves.push_back(rectangleCurve(20, 10, 60, 50));
        return data;
    }

    SxPropertySet storedMask(const SelectMaskData& data)
    {
        SxPropertySet set;
        data.saveToPropertySet(set, "mask");
        return set;
    }

    // The stored mask with one key of its own set, or of its first stroke's, replaced.
    SxPropertySet withValue(const SelectMaskData& data, bool inStroke, const char* key, const juce::String& text)
    {
        SxPropertySet set = storedMask(data);
        SxPropertySet mask = set.getPropertySetValue("mask");
        if (inStroke)
        {
            SxPropertySet stroke = mask.getPropertySetValue("Stroke0");
            stroke.setStringValue(key, text);
            mask.setPropertySetValue("Stroke0", stroke);
        }
        else
            mask.setStringValue(key, text);
        set.setPropertySetValue("mask", mask);
        return set;
    }

    // A mask's size and bytes.
    struct MaskBytes
    {
        int width = 0, height = 0;
        std::vector<uint8_t> bytes;

        static MaskBytes of(const SxImageAlphaByte* mask)
        {
            MaskBytes out;
            if (mask == nullptr)
                return out;
            out.width = mask->width;
            out.height = mask->height;
            out.bytes.assign(mask->data, mask->data + (size_t) mask->width * (size_t) mask->height);
            return out;
        }
        bool operator==(const MaskBytes& other) const
        {
            return width == other.width && height == other.height && bytes == other.bytes;
        }
    };

    struct Rendered
    {
        MaskBytes marks, result;
    };

    // The wizard opened on the data (without its window), rendered once.
    Rendered renderInWizard(const SelectMaskData& data)
    {
        SxImageRgbaBytes source(80, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                source.setPixel(packed::make(255, (uint8_t) (x * 3), (uint8_t) (y * 4), (uint8_t) ((x + y) % 256)), x, y);
        SelectiveMaskWizard wizard(nullptr);
        wizard.loadMask(&source, data, nullptr);
        wizard.renderMask();
        return { MaskBytes::of(wizard.getMarks()), MaskBytes::of(wizard.getResultMask()) };
    }
}

TEST(HostileMaskData, EveryStoredNumberLoadsInsideWhatTheWizardRenders)
{
    struct Key { bool inStroke; const char* key; };
    const Key keys[] = { { true, "mDiameter" }, { true, "mOpacity" }, { true, "mSoftness" }, { true, "strokeStyle" },
                         { true, "mColor.alpha" }, { false, "StrokeCount" }, { false, "CurveCount" } };
    const SelectMaskData data = oneStrokeAndOneOutline(30.0f);
    for (const Key& k : keys)
        for (const auto& value : hostile::storedValues)
        {
            SCOPED_TRACE(std::string(k.key) + " = " + value.name);
            SelectMaskData loaded;
            loaded.loadFromPropertySet(withValue(data, k.inStroke, k.key, value.text), "mask");
            // A count is bounded by the keys the mask holds (two counts, a stroke and an
            // outline): a missing entry stands for a default one, which paints nothing.
            EXPECT_LE(loaded.strokes.size(), 4u);
            EXPECT_LE(loaded.curves.size(), 4u);
            for (const auto& stroke : loaded.strokes)
                EXPECT_TRUE(std::isfinite(stroke.diameter) && std::abs(stroke.diameter) <= 65535.0f);
            const Rendered rendered = renderInWizard(loaded);
            EXPECT_EQ(rendered.result.width, 80);
        }
}

// A stored stroke far wider than the brush slider goes paints as the widest brush: the wizard
// never makes a tip of the stored size (a diameter of 10⁷ once asked for 10¹⁴ bytes).
TEST(HostileMaskData, StrokesWiderThanTheBrushPaintAsTheWidestBrush)
{
    const Rendered widest = renderInWizard(oneStrokeAndOneOutline(SelectiveMaskWizard::largestBrushSize));
    for (const float diameter : { 20000.0f, 1.0e7f })
    {
        const Rendered wide = renderInWizard(oneStrokeAndOneOutline(diameter));
        EXPECT_TRUE(wide.marks == widest.marks) << diameter;
        EXPECT_TRUE(wide.result == widest.result) << diameter;
    }
}

TEST(HostileMaskData, PointsThatAreNotNumbersOrFarOffThePictureStampNothingAmiss)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    SelectMaskData data = oneStrokeAndOneOutline(30.0f);
    for (const PathPoint& p : { PathPoint(nan, 20.0f), PathPoint(20.0f, inf), PathPoint(-1.0e30f, 1.0e30f) })
        data.strokes[0].points.add(p);
    SelectMaskData loaded;
    loaded.loadFromPropertySet(storedMask(data), "mask");
    ASSERT_EQ(loaded.strokes.size(), 1u);
    for (const PathPoint& p : loaded.strokes[0].points)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= 16777216.0f);
    EXPECT_EQ(renderInWizard(loaded).result.width, 80);
}

// An outline of more anchors than any traced one: the stored count is capped, and the fill
// samples it more coarsely, so filling costs what a traced outline costs.
TEST(HostileMaskData, AnOutlineOfVeryManyAnchorsIsCappedAndFillsItsShape)
{
    SxBezierCurve circle;
    circle.closed = true;
    constexpr int anchors = 200000;
    for (int i = 0; i < anchors; ++i)
    {
        const double a = 2.0 * juce::MathConstants<double>::pi * i / anchors;
        circle.anchors.push_back(BezierAnchor(PathPoint((float) (40.0 + 25.0 * std::cos(a)), (float) (30.0 + 25.0 * std::sin(a)))));
    }
    SxPropertySet set;
    circle.saveToPropertySet(set, "c");
    SxBezierCurve loaded;
    loaded.loadFromPropertySet(set, "c");
    EXPECT_EQ(loaded.anchors.size(), 65536u);

    // The capped outline is the first third of the circle, closed by its chord: the fill
    // covers the segment between them and nothing outside the circle.
    const SxImageAlphaByte mask = filled({ loaded }, 80, 60);
    EXPECT_EQ(mask.data[(size_t) 48 * 80 + 51], 255);
    EXPECT_EQ(mask.data[(size_t) 30 * 80 + 5], 0);
}
