/*
 * Drives BrushMaskGenerator from both ends: dabs added one by one paint an alpha mask and are
 * recorded as strokes, and a repaint from those records must give the same mask within one grey
 * level. Painter joins the generator to a two-cell sheet and a constant direction field, and
 * closes a stroke after its last point. The storage tests skip drawing, feed hand-built block text
 * to loadStrokes and look at the records alone. Tiling, the sprite render lock and a context kept
 * by another thread are imposed by scoped objects, so the block a dab is painted in decides what
 * it meets.
 */
#include "BrushMaskGenerator.h"
#include "GPUSpriteRenderLock.h"
#include "GPUTiles.h"
#include "RendererTestSupport.h"
#include "SpriteRenderer.h"
#include "SxStoredBlockText.h"
#include "SxImageAlphaByte.h"
#include "SxPropertySet.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

namespace
{
    using HeldMask = SxHeldImage<SxImageAlphaByte>;

    // Two soft round tips of different sizes side by side, so the cell drawn shows in the mask.
    SpriteSheet* twoTipSheet()
    {
        // The atlas starts fully transparent and white, and the tips are then written into the
        // alpha byte alone, so whatever lies outside them adds no coverage.
        auto* atlas = filledAtlas(48, 32, 0, 255, 255, 255);
        auto paintTip = [atlas](int left, int edge) {
            for (int y = 0; y < edge; ++y)
                for (int x = 0; x < edge; ++x)
                {
                    const float d = std::hypot(x + 0.5f - edge / 2.0f, y + 0.5f - edge / 2.0f) / (edge / 2.0f);
                    // The factor 300 gives the tip a solid core: the alpha stays at 255 up to d =
                    // 0.15 and falls to 0 at d = 1. Corners lie beyond 1 and come out negative,
                    // and converting a negative float to uint8_t is undefined, hence the clamp
                    // before the cast.
                    atlas->getLinePointer(y)[(left + x) * 4] = (uint8_t) std::clamp(300.0f * (1.0f - d), 0.0f, 255.0f);
                }
        };
        paintTip(0, 32);
        paintTip(32, 16);
        auto* sheet = new SpriteSheet;
        sheet->loadAtlas(atlas,
                         atlasDescription({ { "count", "2" }, { "1_name", "big" }, { "1_x", "0" }, { "1_y", "0" },
                                            { "1_width", "32" }, { "1_height", "32" }, { "2_name", "small" },
                                            { "2_x", "32" }, { "2_y", "0" }, { "2_width", "16" }, { "2_height", "8" } }),
                         1.0f);
        return sheet;
    }

    // A nonzero value marks bytes that a later repaint has to overwrite, as the 99 in the repaint
    // test does.
    HeldMask blankMask(int w, int h, uint8_t value = 0)
    {
        HeldMask mask(new SxImageAlphaByte(w, h));
        mask->fillRect(SxRectF::ofImage(w, h), value);
        return mask;
    }

    // Takes the pixels as one run of width × height bytes, so it relies on rows that follow each
    // other without padding.
    std::vector<uint8_t> maskBytes(const SxImageAlphaByte& mask)
    {
        return std::vector<uint8_t>(mask.data, mask.data + (size_t) mask.width * (size_t) mask.height);
    }

    int maskDifference(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return largestDifference(maskBytes(a), maskBytes(b));
    }

    // A generator over the two tips, every field cell turned by the same angle.
    struct Painter
    {
        // Must stay declared before generator: members are initialised in declaration order, and
        // the field is built from this vector's data pointer. The 16 angles fill the 4 × 4 field,
        // and as they are equal a dab gets 0.3 wherever it lands.
        std::vector<float> angles = std::vector<float>(16, 0.3f);
        BrushMaskGenerator generator { DirectionField { angles.data(), 4, 4 } };
        Painter() { generator.setSpriteSheet(twoTipSheet()); }

        void stroke(SxImageAlphaByte& mask, std::initializer_list<PathPoint> points, float size, bool erase = false)
        {
            SxRectF changed;
            for (const PathPoint& p : points)
                generator.addDab(p, mask, size, 1.0f, erase, changed);
            // Closes the stroke, so that three calls leave three records, which the repaint test
            // counts after loading.
            generator.endStroke();
        }
    };

    // Adds nothing of its own; it gives these tests their own suite name and keeps the inherited
    // skip and context detach.
    class BrushMaskGeneratorTest : public SpriteRendererTest
    {
    };
}

// The opacities bracket the cutoff: 0.01 leaves no record, 0.02 leaves one and paints about 255 ×
// 0.02 = 5 levels. The fractional position shows that records hold whole pixels, 30.7 becoming 30
// and 20.2 becoming 20.
TEST_F(BrushMaskGeneratorTest, DabsAboveTheSmallestOpacityAreRecordedAndDrawnEvenBeforeAnyRepaint)
{
    struct Case
    {
        const char* name;
        float opacity;
        bool recorded;
    };
    for (const Case& c : { Case { "0.01", 0.01f, false }, Case { "0.02", 0.02f, true }, Case { "opaque", 1.0f, true } })
    {
        Painter painter;
        auto mask = blankMask(64, 48);
        SxRectF changed;
        painter.generator.addDab(PathPoint(30.7f, 20.2f), *mask, 40.0f, c.opacity, false, changed);
        const auto& dabs = painter.generator.getCurrentStroke().dabs;
        // Fatal on purpose, since dabs[0] is read below and must exist.
        ASSERT_EQ(c.recorded ? 1u : 0u, dabs.size()) << c.name;
        EXPECT_NEAR(c.recorded ? 255 * c.opacity : 0.0f, (float) mask->getLinePointer(20)[30], 1.0f) << c.name;
        // A 30 pixel dab around (30, 20) reaches at most 21.2 pixels along its diagonal, so the
        // corner stays outside at any angle.
        EXPECT_EQ(0, mask->getLinePointer(47)[63]) << c.name << ": outside the dab";
        if (! c.recorded)
        {
            EXPECT_EQ(SxRectF::ofImage(64, 48), changed) << c.name << ": nothing drawn, the whole mask copied";
            continue;
        }
        EXPECT_EQ(30.0f, dabs[0].x) << c.name;
        EXPECT_EQ(20.0f, dabs[0].y) << c.name;
        EXPECT_EQ(30.0f, dabs[0].size) << c.name << ": three quarters of the size asked for";
        EXPECT_FLOAT_EQ(0.3f, dabs[0].angle) << c.name;
        EXPECT_LT(changed.right, 63.0f) << c.name << ": only the dab's pixels copied";
    }
}

// The mask is filled with 7 where it has pixels, and the probe at (5, 5) is where the dab would
// have landed. A mask without pixels cannot be probed, so there a repaint is run as well and the
// empty record is the result checked.
TEST_F(BrushMaskGeneratorTest, NoPixelsNoFieldOrNoPointPaintsAndRecordsNothing)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool withField;
        float x = 5.0f;
    };
    for (const Case& c : { Case { "no columns", 0, 10, true }, Case { "no rows", 10, 0, true },
                           Case { "no field", 16, 16, false }, Case { "point not a number", 16, 16, true, NAN } })
    {
        std::vector<float> angle(1, 0.0f);
        BrushMaskGenerator generator(c.withField ? DirectionField { angle.data(), 1, 1 } : DirectionField {});
        generator.setSpriteSheet(twoTipSheet());
        SxImageAlphaByte mask(c.width, c.height);
        if (! mask.isEmpty())
            mask.fillRect(SxRectF::ofImage(c.width, c.height), 7);
        SxRectF changed;
        generator.addDab(PathPoint(c.x, 5.0f), mask, 8.0f, 1.0f, false, changed);
        if (mask.isEmpty())
            generator.renderAll(mask, true);
        EXPECT_TRUE(generator.getCurrentStroke().dabs.empty()) << c.name;
        if (! mask.isEmpty())
        {
            EXPECT_EQ(7, mask.getLinePointer(5)[5]) << c.name;
        }
    }
}

TEST_F(BrushMaskGeneratorTest, ARepaintOfSavedStrokesGivesTheMaskThePaintingGave)
{
    Painter painter;
    auto painted = blankMask(96, 64);
    painter.stroke(*painted, { { 20, 20 }, { 30, 24 }, { 40, 30 }, { 52, 34 } }, 36.0f);
    painter.stroke(*painted, { { 70, 40 }, { 80, 44 } }, 24.0f);
    painter.stroke(*painted, { { 35, 26 }, { 45, 30 } }, 16.0f, true);
    EXPECT_LT(painted->getLinePointer(30)[45], 200) << "the erasing stroke took coverage away";

    SxPropertySet set;
    painter.generator.saveStrokes(set);
    Painter reloaded;
    reloaded.generator.loadStrokes(set);
    ASSERT_EQ(3u, reloaded.generator.getStrokes().size());
    EXPECT_TRUE(reloaded.generator.getStrokes()[2].erase);
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& a = painter.generator.getStrokes()[i].dabs;
        const auto& b = reloaded.generator.getStrokes()[i].dabs;
        ASSERT_EQ(a.size(), b.size());
        // Compared exactly, without a tolerance: a record has to come back from the property set
        // with the same floats it went in with.
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(a[k].x == b[k].x && a[k].y == b[k].y && a[k].size == b[k].size && a[k].angle == b[k].angle
                        && a[k].opacity == b[k].opacity);
    }

    // Starts from 99 instead of 0, so coverage left over from before the repaint would show in the
    // comparison.
    auto repainted = blankMask(96, 64, 99);
    reloaded.generator.renderAll(*repainted, false);
    EXPECT_LE(maskDifference(*painted, *repainted), 1);
    // This is the centre of the second stroke's last dab, well to the right of the erasing stroke,
    // which ends at x = 45.
    EXPECT_GT(repainted->getLinePointer(44)[80], 200) << "the second stroke is there";

    // The painter's own repaint chooses the same tips and sizes again.
    auto again = blankMask(96, 64);
    painter.generator.renderAll(*again, false);
    EXPECT_LE(maskDifference(*painted, *again), 1);
}

TEST_F(BrushMaskGeneratorTest, RemappingMovesAndSizesEveryRecord)
{
    struct Case
    {
        const char* name;
        int mode;
        MaskDab expected;
    };
    // One dab at (100, 200), size 40, painted on 1000 × 1000.
    const Case cases[] = {
        { "4: centred at the smaller ratio", 4, { 600, 200, 40, 0.5f, 1 } },
        { "1: each side's ratio, size by the larger", 1, { 200, 200, 80, 0.5f, 1 } },
        { "2: size by the larger only", 2, { 100, 200, 80, 0.5f, 1 } },
        { "3: size by the smaller only", 3, { 100, 200, 40, 0.5f, 1 } },
        { "other modes change nothing", 5, { 100, 200, 40, 0.5f, 1 } },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        juce::MemoryOutputStream out;
        // A stored stroke is three ints, the third being its dab count, and then five floats per
        // dab that begin with x, y, size and angle.
        for (int v : { 256, 0, 1 })
            out.writeInt(v);
        for (float v : { 100.0f, 200.0f, 40.0f, 0.5f, 1.0f })
            out.writeFloat(v);
        set.setIntValue("StrokeCount", 1);
        set.setStringValue("Stroke_0", encodeBlockText(out.getMemoryBlock()));
        BrushMaskGenerator generator(DirectionField {});
        generator.loadStrokes(set);
        // The width ratio is 2 and the height ratio 1. Mode 4 keeps the scale at 1 and centres the
        // old 1000 columns in 2000, so x = 100 + 500 = 600. Mode 1 gives x = 100 × 2 and size = 40
        // × 2, while y stays at 200.
        generator.remapStrokes(PathPoint(2000, 1000), PathPoint(1000, 1000), c.mode);
        const MaskDab& d = generator.getStrokes().at(0).dabs.at(0);
        EXPECT_EQ(c.expected.x, d.x) << c.name;
        EXPECT_EQ(c.expected.y, d.y) << c.name;
        EXPECT_EQ(c.expected.size, d.size) << c.name;
        EXPECT_EQ(0.5f, d.angle) << c.name;
    }
}

TEST_F(BrushMaskGeneratorTest, StoredStrokesAreReadAsFarAsTheirBytesGo)
{
    // The count written and the number of records are separate arguments, so a text can promise
    // more dabs than it carries.
    auto strokeText = [](int storedCount, int records) {
        juce::MemoryOutputStream out;
        for (int v : { 256, 1, storedCount })
            out.writeInt(v);
        for (int i = 0; i < records * 5; ++i)
            out.writeFloat((float) i);
        return encodeBlockText(out.getMemoryBlock());
    };
    struct Case
    {
        const char* name;
        juce::String strokeCount, stroke0;
        size_t strokes, dabsOfFirst;
    };
    const juce::String whole = strokeText(3, 3);
    // The bytes present set the limit, not the counts: two records under a count of 2,000,000,000
    // load as two dabs, and a third record cut short is dropped whole. Text that cannot be decoded
    // still yields its stroke, without dabs. The stroke count is held to between 0 and 100,000.
    const Case cases[] = {
        { "whole", "1", whole, 1, 3 },
        { "count beyond the records", "1", strokeText(2'000'000'000, 2), 1, 2 },
        { "negative count", "1", strokeText(-4, 2), 1, 0 },
        { "a record cut short", "1", whole.substring(0, whole.length() - 4), 1, 2 },
        { "byte count beyond the text", "1", "900000000000." + whole.fromFirstOccurrenceOf(".", false, false), 1, 3 },
        { "not block text", "1", "hello", 1, 0 },
        { "missing strokes are empty ones", "3", whole, 3, 3 },
        { "stroke count beyond any mask", "2000000000", whole, 100'000, 3 },
        { "negative stroke count", "-3", whole, 0, 0 },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        set.setStringValue("StrokeCount", c.strokeCount);
        set.setStringValue("Stroke_0", c.stroke0);
        BrushMaskGenerator generator(DirectionField {});
        generator.loadStrokes(set);
        ASSERT_EQ(c.strokes, generator.getStrokes().size()) << c.name;
        if (c.strokes > 0)
        {
            EXPECT_EQ(c.dabsOfFirst, generator.getStrokes()[0].dabs.size()) << c.name;
        }
        if (c.strokes > 1)
        {
            EXPECT_TRUE(generator.getStrokes()[1].dabs.empty()) << c.name;
        }
    }
}

TEST_F(BrushMaskGeneratorTest, AMaskAboveTheTileEdgePaintsLikeAnUntiledOne)
{
    const std::initializer_list<PathPoint> points { { 1930, 30 }, { 1945, 34 }, { 1958, 38 }, { 1975, 40 } };
    Painter untiled;
    // The reference has to be painted before the texture limit below takes effect, which then
    // lasts to the end of the test.
    auto reference = blankMask(2000, 64);
    untiled.stroke(*reference, points, 40.0f);
    auto referenceRepaint = blankMask(2000, 64);
    untiled.generator.renderAll(*referenceRepaint, false);

    const ScopedReportedTextureLimit limit(2048);
    // Without a tile edge below the mask's width the second painter would not tile, and the
    // comparison would prove nothing.
    ASSERT_LT(SpriteRenderer::getTileEdge(), 2000);
    Painter tiled;
    auto mask = blankMask(2000, 64);
    tiled.stroke(*mask, points, 40.0f);
    EXPECT_LE(maskDifference(*reference, *mask), 1);
    EXPECT_GT(mask->getLinePointer(38)[1958], 200) << "the dab across the tile border";
    auto repaint = blankMask(2000, 64);
    tiled.generator.renderAll(*repaint, false);
    EXPECT_LE(maskDifference(*referenceRepaint, *repaint), 1);
}

TEST_F(BrushMaskGeneratorTest, ADabOnASecondThreadWaitsWhileTheSpriteRenderLockIsHeld)
{
    Painter painter;
    auto mask = blankMask(32, 32);
    std::atomic<bool> painted { false };
    std::thread other;
    {
        const ScopedSpriteRenderLock held(spriteRenderLock());
        other = std::thread([&] {
            SxRectF changed;
            painter.generator.addDab(PathPoint(16, 16), *mask, 20.0f, 1.0f, false, changed);
            // The fixture detaches the context only from the test's own thread, so this thread
            // gives it up itself before it ends.
            GPUImageOpenGLESContext::detachFromThread();
            painted = true;
        });
        // A thread that starts late leaves painted false too, so a slow machine cannot make this
        // check fail wrongly.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(painted) << "the dab went ahead under another holder of the lock";
    }
    // Joined after the block has dropped the lock; joined inside it, the test would wait for a dab
    // that waits for the lock.
    other.join();
    EXPECT_TRUE(painted);
    EXPECT_GT(mask->getLinePointer(16)[16], 200);
}

// Without the context (kept by another thread) the dab cannot be drawn: the mask keeps every
// byte it had, nothing is reported changed, and the dab stays recorded for the next repaint.
TEST_F(BrushMaskGeneratorTest, ADabThatCannotBeDrawnLeavesTheMaskAndIsKeptForTheRepaint)
{
    Painter painter;
    auto mask = blankMask(32, 32);
    std::fill(mask->data, mask->data + 32 * 32, (uint8_t) 90);
    const auto before = maskBytes(*mask);
    SxRectF changed;
    {
        const ContextHeldByAnotherThread holder;
        ASSERT_TRUE(holder.isHeld());
        EXPECT_FALSE(painter.generator.addDab(PathPoint(16, 16), *mask, 20.0f, 1.0f, false, changed));
    }
    painter.generator.endStroke();
    EXPECT_EQ(maskBytes(*mask), before);
    // A rectangle that nothing was added to is inverted, so it takes a right below the left or a
    // bottom below the top to pass.
    EXPECT_TRUE(changed.right < changed.left || changed.bottom < changed.top);

    painter.generator.renderAll(*mask, false);
    EXPECT_GT(mask->getLinePointer(16)[16], 200) << "the kept dab is drawn by the repaint";
    GPUImageOpenGLESContext::detachFromThread();
}
