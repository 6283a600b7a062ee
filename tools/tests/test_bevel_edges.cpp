// The edge profiles, the bevel and torn frames cut out of a shape, and the capsule scatter.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>
#include "SxBevelEdges.h"
#include "SxBevelProfiles.h"
#include "GeneratedPack.h"
#include "SxImageAlphaByte.h"
#include "SxImageFileReader.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "SxRowBands.h"
#include "SxShading.h"

namespace
{
    // An opaque, noisy picture: every pixel differs from the border colours the tests use.
    SxImageRgbaBytes picture(int w, int h)
    {
        // The three colour channels lie between 40 and 189, so none can equal the 250, 10, 20 of
        // the border colour or the 255 of white. The generator starts from the same seed on each
        // call, so two pictures of one size are identical and separate renders can be compared
        // byte by byte.
        SxImageRgbaBytes image(w, h);
        std::mt19937 random(11);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(packed::make(255, (uint8_t) (40 + random() % 150), (uint8_t) (40 + random() % 150),
                                            (uint8_t) (40 + random() % 150)),
                               x, y);
        return image;
    }

    // 255 inside the rectangle inset by `inset` pixels, 0 elsewhere.
    SxImageAlphaByte insetShape(int w, int h, int inset)
    {
        SxImageAlphaByte shape(w, h);
        // The right and bottom edges name the last covered pixel, hence the extra 1: with a width
        // of 120 and an inset of 10, columns 10 to 109 are filled. The pixels around them keep
        // what the mask was constructed with.
        shape.fillRect(SxRectF((float) inset, (float) inset, (float) (w - 1 - inset), (float) (h - 1 - inset)), 255);
        return shape;
    }

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        // Two pointers select the vector's range constructor, so this is a copy that stays as it
        // was while the picture is drawn on again.
        return { image.data, image.data + image.getNumBytes() };
    }
    std::vector<uint8_t> bytesOf(const SxImageAlphaByte& mask)
    {
        // Takes the rows as packed without padding, which is also what lets a test index the
        // result as y * width + x.
        return { mask.data, mask.data + (size_t) mask.width * (size_t) mask.height };
    }

    constexpr PackedColor borderColour = packed::make(255, 250, 10, 20);
    constexpr PackedColor white = packed::make(255, 255, 255, 255);

    // A noisy picture, an inset rectangle as the shape, a border mask and a target of one colour.
    struct Scene
    {
        // Shape and border have the picture's size. The background is opaque white unless a test
        // needs to recognise another colour.
        Scene(int w, int h, int inset, PackedColor background = white)
            : source(picture(w, h)), target(w, h), shape(insetShape(w, h, inset)), border(w, h)
        {
            target.fill(background);
        }

        // Passes no height plane. Drawing changes the target, the shape and the border in place,
        // so a second call on the same scene would start from the altered shape; the tests build a
        // new scene for each render.
        bool draw(const SxBevelEdgeOptions& options, SxShading* shading = nullptr, bool withBorder = true)
        {
            return drawBevelEdge(target, source, shape, nullptr, withBorder ? &border : nullptr, options, shading);
        }

        // The declaration order matters beyond construction: the tests unpack a scene with
        // structured bindings, which go by position. Source and target have the same type, so
        // swapping them here would still compile and quietly exchange the two names in each of
        // those tests.
        SxImageRgbaBytes source, target;
        SxImageAlphaByte shape, border;
    };
}

TEST(BevelProfiles, ShapesAgainstTheirThresholds)
{
    SxBevelStraight straight;
    SxBevelStraightSoft soft;
    struct Case
    {
        const char* name;
        // A reference to the common base, so each row reaches its own profile through the same
        // call. The profile objects have to outlive the table.
        SxBevelCallback& profile;
        float value, expected;
    };
    // The straight profile jumps to 1 for the smallest value above 0, while the soft one climbs in
    // proportion and is full from 0.2 on: 0.1 is half of 0.2 and gives 0.5. The rows at 0.7 and
    // 0.9 check that neither exceeds 1 further in.
    const Case cases[] = {
        { "straight at 0", straight, 0.0f, 0.0f },     { "straight just above 0", straight, 0.001f, 1.0f },
        { "straight at 0.7", straight, 0.7f, 1.0f },   { "soft at 0", soft, 0.0f, 0.0f },
        { "soft at 0.1", soft, 0.1f, 0.5f },           { "soft at 0.2", soft, 0.2f, 1.0f },
        { "soft at 0.9", soft, 0.9f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.profile.profile(c.value, 5.0f, 7.0f, 1.0f), c.expected) << c.name;
}

TEST(BevelProfiles, RipsCutAtTheNoiseOfTheirSeed)
{
    constexpr int seed = 9;
    constexpr float noiseScale = 0.8f;
    SxBevelRipInside inside(seed, noiseScale);
    SxBevelRipOutside outside(seed, noiseScale);
    // A second noise, set up independently, supplies the expected thresholds. The seed is set
    // after init, and both must match what the profiles do, since the values are compared as
    // doubles without leeway beyond rounding.
    FractalNoise noise;
    noise.init(200);
    noise.setSeed(seed);
    for (const auto& [x, y] : { std::pair<float, float> { 0, 0 }, { 13, 40 }, { 250, 3 }, { 77, 91 } })
    {
        // The wavelength here is 0.8 × 12 = 9.6 pixels and the sampling point is shifted by 100 on
        // both axes. For the point (13, 40) that gives about 101.35 and 104.17.
        const double n = noise.sample(x / (noiseScale * 12.0f) + 100.0f, y / (noiseScale * 12.0f) + 100.0f);
        ASSERT_DOUBLE_EQ(inside.thresholdAt(x, y, 1.0f), n);
        // These two bounds keep the probes below meaningful: n − 0.01 and n + 0.01 must both stay
        // strictly between 0 and 1, or they would merge with the rows for the end values.
        ASSERT_GT(n, 0.02);
        ASSERT_LT(n, 0.98);
        struct Case
        {
            float value, inside, outside;
        };
        // Both profiles are expected to cut at the same threshold, giving 0 just below the noise
        // and 1 just above it. Exactly n is not probed, because narrowing it to float may move it
        // to either side.
        const Case cases[] = {
            { 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f }, { (float) n - 0.01f, 0.0f, 0.0f }, { (float) n + 0.01f, 1.0f, 1.0f },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(inside.profile(c.value, x, y, 1.0f), c.inside) << x << "," << y << " value " << c.value;
            EXPECT_EQ(outside.profile(c.value, x, y, 1.0f), c.outside) << x << "," << y << " value " << c.value;
        }
    }
    // A zero scale samples one finite point rather than infinity.
    SxBevelRipInside flat(seed, 0.0f);
    // With a scale of 0 the position drops out, so (40, 50) must read the noise at the bare offset
    // of 100 on both axes.
    EXPECT_DOUBLE_EQ(flat.thresholdAt(40.0f, 50.0f, 1.0f), (double) noise.sample(100.0f, 100.0f));
}

TEST(BevelEdge, CutOutIsTheSourceThroughTheShape)
{
    const SxImageRgbaBytes source = picture(80, 60);
    SxImageAlphaByte shape = insetShape(80, 60, 10);
    shape.getLinePointer(30)[40] = 100; // a half-covered pixel keeps part of the source's alpha
    SxImageRgbaBytes target(80, 60);
    SxBevelEdgeOptions options;
    options.style = bevelCutOut;
    options.colour = borderColour;
    // Taken before the draw, because the call rewrites the shape it is given.
    const std::vector<uint8_t> expectedShape = bytesOf(shape);
    ASSERT_TRUE(drawBevelEdge(target, source, shape, nullptr, nullptr, options, nullptr));
    // The shape becomes the union of frame and window, both the shape here: a part value rises.
    EXPECT_EQ(shape.getLinePointer(30)[40], 100 + 155 * 100 / 255);
    // The union raised this pixel from 100 to 160, as 155 × 100 / 255 is cut to 60. Putting 100
    // back lets the comparison after the loop cover the whole mask, including every pixel that
    // should not have moved.
    shape.getLinePointer(30)[40] = 100;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
        {
            const PackedColor s = source.getPixel(x, y);
            // Repeats the round trip through float and the final truncation, since a product that
            // lands just under a whole number loses one. The source is opaque, so its own alpha
            // does not lower the result.
            const int a = (int) ((float) expectedShape[(size_t) y * 80 + (size_t) x] / 255.0f * 255.0f);
            // Alpha is the low byte of a packed colour. Outside the shape the expected pixel still
            // carries the source's red, green and blue with alpha 0, so the cut-out writes the
            // whole target and does not merely skip what lies outside.
            ASSERT_EQ(target.getPixel(x, y), (s & ~0xffu) | (PackedColor) a) << x << "," << y;
        }
    EXPECT_EQ(bytesOf(shape), expectedShape);
}

TEST(BevelEdge, StraightBandTakesTheBorderColour)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        // A new scene for each scale, as the previous draw has already painted the target and
        // rewritten the shape.
        Scene scene(120, 90, 10);
        SxBevelEdgeOptions options;
        options.style = bevelStraight;
        options.amount = 0.0f; // a band of 6 × scale
        options.scale = scale;
        options.colour = borderColour;
        ASSERT_TRUE(scene.draw(options));
        const auto& [source, target, shape, border] = scene;
        const int band = (int) (6 * scale);
        const int y = 45; // the middle row crosses the left edge at x = 10
        for (int x = 0; x < 60; ++x)
        {
            // The pixels around the inner end of the band are left unchecked, because the border
            // blends into the picture there. At scale 1 the band is 6 wide: 10 to 14 must be pure
            // border, 15 and 16 are skipped, and from 17 on the source must show. At scale 2 the
            // skipped pair is 21 and 22.
            const bool outside = x < 10, inBand = x >= 10 && x < 10 + band - 1, deep = x > 10 + band;
            if (outside)
            {
                EXPECT_EQ(target.getPixel(x, y), white) << "scale " << scale << " x " << x;
            }
            if (inBand)
            {
                EXPECT_EQ(target.getPixel(x, y), (borderColour & ~0xffu) | 255u) << "scale " << scale << " x " << x;
                EXPECT_EQ(border.getLinePointer(y)[x], 255) << "scale " << scale << " x " << x;
            }
            if (deep)
            {
                EXPECT_EQ(target.getPixel(x, y), source.getPixel(x, y)) << "scale " << scale << " x " << x;
                EXPECT_EQ(border.getLinePointer(y)[x], 0) << "scale " << scale << " x " << x;
            }
            // The band is cut out of the shape, and joining it to the window again must leave no
            // seam: 255 is expected even at the pixels skipped above.
            EXPECT_EQ(shape.getLinePointer(y)[x], outside ? 0 : 255) << "the union is the shape again, x " << x;
        }
    }
}

TEST(BevelEdge, NothingToDraw)
{
    useGeneratedPack();
    struct Case
    {
        const char* name;
        int style;
        bool emptyShape;
        bool expectedResult;
    };
    // Covers a style number on either side of the known ones, with a proper shape, and each of the
    // styles 0 to 3 with an empty shape. Both kinds must report false.
    const Case cases[] = {
        { "style 7", 7, false, false },          { "style -1", -1, false, false },
        { "empty shape, style 0", 0, true, false }, { "empty shape, style 1", 1, true, false },
        { "empty shape, style 2", 2, true, false }, { "empty shape, style 3", 3, true, false },
    };
    for (const auto& c : cases)
    {
        Scene scene(64, 48, 8, packed::make(255, 1, 2, 3));
        // Clearing comes before the copies below, so that the shape is compared with its emptied
        // state.
        if (c.emptyShape)
            scene.shape.fillRect(SxRectF::ofImage(64, 48), 0);
        const auto& [source, target, shape, border] = scene;
        const auto targetBefore = bytesOf(target);
        const auto shapeBefore = bytesOf(shape);
        SxShading shading; // lights every pixel when there is no border mask: must not run here
        SxBevelEdgeOptions options;
        options.style = c.style;
        // The border is left out on purpose. Without that mask the shading would reach the whole
        // target, so an early return placed after the lighting step would change the bytes
        // compared next.
        EXPECT_EQ(scene.draw(options, &shading, false), c.expectedResult) << c.name;
        EXPECT_EQ(bytesOf(target), targetBefore) << c.name;
        EXPECT_EQ(bytesOf(shape), shapeBefore) << c.name;
    }
}

TEST(BevelEdge, BorderMaskIsFrameLessWindowClampedAtZero)
{
    for (const int style : { bevelRippedPaperFrame, bevelRippedBorder })
    {
        Scene scene(160, 120, 20);
        // Outside the shape the union is 0, so a border byte the draw failed to write would still
        // hold 77 there and break the comparison with the union.
        scene.border.fillRect(SxRectF(0, 0, 159, 119), 77); // every byte is written
        SxBevelEdgeOptions options;
        options.style = style;
        options.roughness = 1.0f;
        options.seed = 5;
        options.scale = 3.0f; // enough steps across the torn band for the two tears to part
        ASSERT_TRUE(scene.draw(options));
        const auto& [source, target, shape, border] = scene;
        int bandPixels = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
            {
                // The union holds the frame, so a wrapped negative difference would exceed it.
                const int b = border.getLinePointer(y)[x], u = shape.getLinePointer(y)[x];
                // For example, a frame of 40 and a window of 90 have a union of 115, by the sum
                // used in the cut-out test. Their difference of −50 stored in a byte without
                // clamping would read 206 and be caught here.
                ASSERT_LE(b, u) << "style " << style << " at " << x << "," << y;
                bandPixels += b > 0;
            }
        // An all-zero border would satisfy the comparison above at every pixel, so a real band has
        // to be shown as well.
        EXPECT_GT(bandPixels, 100) << "style " << style;
        EXPECT_EQ(border.getLinePointer(60)[80], 0) << "the window's middle is no border";
    }
}

TEST(BevelEdge, LitFrameWithAndWithoutTheNewsprint)
{
    const auto render = [](bool withPack) {
        // The pack is chosen through a call and not handed to the draw, so it has to be in place
        // before the scene is rendered. It also outlasts the lambda, which is why tests that
        // depend on the pack select it themselves.
        withPack ? useGeneratedPack() : useEmptyPack();
        Scene scene(160, 120, 20);
        SxShading shading;
        SxBevelEdgeOptions options;
        options.reliefDepth = 3.0f;
        options.heightScale = 20.0f;
        EXPECT_TRUE(scene.draw(options, &shading));
        return bytesOf(scene.target);
    };
    // The reference has neither shading nor a border mask. The lambda is called on the spot, so
    // the constant holds the bytes.
    const auto plain = [] {
        Scene scene(160, 120, 20);
        scene.draw(SxBevelEdgeOptions(), nullptr, false);
        return bytesOf(scene.target);
    }();
    const auto withoutTexture = render(false);
    const auto withTexture = render(true);
    EXPECT_NE(withoutTexture, plain) << "the frame is lit even without the fine relief";
    // The two renders differ in nothing but the pack, so a difference can come only from the
    // texture it supplies.
    EXPECT_NE(withTexture, withoutTexture) << "the newsprint adds a fine relief";
}

TEST(BevelEdge, HeightPlaneOfAnotherSizeTakesTheCommonPart)
{
    useEmptyPack();
    const SxImageRgbaBytes source = picture(96, 72);
    const auto planeOf = [&](int w, int h) {
        // Starts below any valid height. Values that were added to, or left alone, would show as
        // negatives in the minimum check further down.
        std::vector<float> values((size_t) w * (size_t) h, -3.0f);
        // The plane works directly on the vector's memory, so the drawn heights are in the vector
        // when it is returned. The vector must not be resized while the plane is in use.
        FloatPlane plane(values.data(), w, h);
        SxImageAlphaByte shape = insetShape(96, 72, 12);
        SxImageRgbaBytes target(96, 72);
        SxBevelEdgeOptions options;
        options.heightScale = 4.0f;
        drawBevelEdge(target, source, shape, &plane, nullptr, options, nullptr);
        return values;
    };
    const auto full = planeOf(96, 72);
    EXPECT_GT(*std::max_element(full.begin(), full.end()), 1.0f) << "heights are scaled";
    EXPECT_GE(*std::min_element(full.begin(), full.end()), 0.0f) << "the plane is cleared first";
    // One plane is smaller both ways, one is wider but shorter, and one is larger both ways, so
    // the clipping of each axis is tried separately from the other.
    for (const auto& [w, h] : { std::pair<int, int> { 40, 30 }, { 130, 20 }, { 100, 80 } })
    {
        const auto part = planeOf(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // The two buffers have different row lengths, 96 and w, so each needs its own
                // index. In the plane of 130 × 20, x = 100 lies beyond the picture and must be the
                // cleared 0, not a value from the next row.
                const float expected = x < 96 && y < 72 ? full[(size_t) y * 96 + (size_t) x] : 0.0f;
                ASSERT_EQ(part[(size_t) y * (size_t) w + (size_t) x], expected) << w << "x" << h << " at " << x << "," << y;
            }
    }
    // Without values the plane is given its own, of the picture's size.
    FloatPlane made;
    // A new shape is needed because each earlier call rewrote the one it was given; the source can
    // be shared.
    SxImageAlphaByte shape = insetShape(96, 72, 12);
    SxImageRgbaBytes target(96, 72);
    SxBevelEdgeOptions options;
    options.heightScale = 4.0f;
    drawBevelEdge(target, source, shape, &made, nullptr, options, nullptr);
    // Ownership and width are asserted, not merely expected, so that the comparison below does not
    // read through a plane that was never given values.
    ASSERT_TRUE(made.ownsValues);
    ASSERT_EQ(made.width, 96);
    EXPECT_TRUE(std::equal(full.begin(), full.end(), made.values));
}

TEST(BevelEdge, SameOnOneThreadAsInBands)
{
    useGeneratedPack();
    const auto render = [] {
        // The picture is tall so that there are many rows to divide among the threads.
        Scene scene(300, 700, 30);
        SxShading shading;
        SxBevelEdgeOptions options;
        options.heightScale = 10.0f;
        scene.draw(options, &shading);
        SxCapsuleScatterOptions scatter;
        scatter.length = 30.0f;
        scatter.spacing = 4.0f;
        scatter.sampleColour = true;
        // Must follow the draw, which fills the border mask that decides where capsules are
        // seeded. The source is passed for their colours.
        scatterCapsules(scene.target, &scene.source, scene.border, scatter);
        return bytesOf(scene.target);
    };
    std::vector<uint8_t> single;
    sx::runWithThreadLimit(1, [&] { single = render(); });
    // The second render runs without the limit and must agree in every byte. Random numbers or
    // rounding that depended on where a band of rows begins would show up here.
    EXPECT_EQ(render(), single);
}

TEST(Capsules, ShapeOfOneCapsule)
{
    const PackedColor blue = packed::make(255, 0, 0, 255);
    SxImageRgbaBytes image(40, 40);
    SxCapsule dot;
    dot.x1 = dot.x2 = 20.0f, dot.y1 = dot.y2 = 20.0f;
    dot.width1 = dot.width2 = 6.0f;
    drawCapsule(image, blue, dot);
    EXPECT_EQ(image.getPixel(20, 20), blue) << "a zero-length capsule is a round dot";
    // Goes on past the radius to 7, so the symmetry is checked on the solid part, on the soft rim
    // and on the empty pixels outside.
    for (int d = 1; d < 8; ++d)
    {
        const PackedColor right = image.getPixel(20 + d, 20);
        EXPECT_EQ(right, image.getPixel(20 - d, 20)) << d;
        EXPECT_EQ(right, image.getPixel(20, 20 + d)) << d;
        EXPECT_EQ(right, image.getPixel(20, 20 - d)) << d;
    }
    // The pixel at 26 is 6 away from the centre at 20, so the width acts as a radius and not as a
    // diameter.
    EXPECT_EQ(image.getPixel(26, 20), 0u) << "nothing at the radius";
    EXPECT_GT(packed::alpha(image.getPixel(23, 20)), 0);

    SxImageRgbaBytes line(40, 40);
    SxCapsule c;
    c.x1 = 5, c.y1 = 20, c.x2 = 35, c.y2 = 20;
    c.width1 = 4, c.width2 = 4, c.opacity1 = 1, c.opacity2 = 0;
    drawCapsule(line, blue, c);
    // At x = 10 the point is a sixth of the way from 5 to 35, at x = 30 five sixths, while the
    // opacity runs from 1 to 0.
    EXPECT_GT(packed::alpha(line.getPixel(10, 20)), packed::alpha(line.getPixel(30, 20))) << "the opacity fades along";
    // This pixel is 5 below the axis and the next one 5 to the left of the starting point, both
    // further than the width of 4.
    EXPECT_EQ(line.getPixel(20, 25), 0u) << "beyond the width";
    EXPECT_EQ(line.getPixel(0, 20), 0u) << "beyond the rounded end";
}

TEST(Capsules, ScatterReadsTheColourUnderItsPixel)
{
    // A wide target and a source of another size: a swapped read would land on another pixel.
    SxImageRgbaBytes target(64, 16);
    SxImageRgbaBytes source(128, 32);
    // Neither product wraps, with 254 and 248 as the largest, so each source pixel has a colour of
    // its own and the result tells exactly which one was read.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x)
            source.setPixel(packed::make(255, (uint8_t) (x * 2), (uint8_t) (y * 8), 7), x, y);
    SxImageAlphaByte mask(64, 16);
    mask.getLinePointer(5)[30] = 255;
    SxCapsuleScatterOptions options;
    // The density is 1 / spacing², here 4 capsules a pixel, so the one pixel set in the mask
    // cannot be missed by chance.
    options.spacing = 0.5f; // certain to seed where the mask is full
    options.length = 0.0f;
    options.width = 1.5f;
    options.sampleColour = true;
    ASSERT_TRUE(scatterCapsules(target, &source, mask, options));
    // The source is twice the target's size both ways, so target pixel (30, 5) maps to (60, 10),
    // whose colour is 120, 80, 7.
    EXPECT_EQ(target.getPixel(30, 5), source.getPixel(60, 10));
    EXPECT_EQ(target.getPixel(10, 10), 0u);

    const auto before = bytesOf(target);
    // Zero would divide by zero in the density, and squaring would make −2 look like a valid 2.
    // NaN is tried too because it fails every ordered comparison, so a plain "spacing <= 0" would
    // let it through.
    for (const float spacing : { 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        options.spacing = spacing;
        EXPECT_FALSE(scatterCapsules(target, &source, mask, options)) << spacing;
    }
    EXPECT_EQ(bytesOf(target), before);
}

TEST(Capsules, DensityFollowsTheSpacing)
{
    SxImageAlphaByte mask(200, 100);
    mask.fillRect(SxRectF(0, 0, 199, 99), 255);
    const auto coverage = [&](float spacing) {
        SxImageRgbaBytes target(200, 100);
        SxCapsuleScatterOptions options;
        options.spacing = spacing;
        options.length = 0.0f;
        options.width = 0.5f;
        scatterCapsules(target, nullptr, mask, options);
        int painted = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                painted += packed::alpha(target.getPixel(x, y)) != 0;
        return painted;
    };
    // 1 / spacing² capsules a pixel: 1 in 25 of 20 000 pixels at spacing 5, each a dot of one pixel.
    EXPECT_NEAR(coverage(5.0f), 800, 120);
    // The expected count is 20 000 / 100 = 200. If pixels are seeded independently at that rate,
    // the standard deviation is about 14, so the margin of 60 leaves over four of them.
    EXPECT_NEAR(coverage(10.0f), 200, 60);
}

TEST(BevelEdgeOnPhotograph, EachStyleKeptAsArtefact)
{
    useGeneratedPack();
    SxOpenedImageFile opened = openImageFileForDocument(juce::File("/usr/share/backgrounds/mate/nature/LadyBird.jpg"));
    // Stops the test when the picture cannot be opened, before the image pointer is dereferenced
    // in the next statement.
    ASSERT_TRUE(opened.isOk()) << opened.message;
    opened.image->resizeToFit(SxRectF(0.0f, 0.0f, 1199.0f, 1199.0f));
    const SxImageRgbaBytes& photo = *opened.image;
    const int w = photo.width, h = photo.height;
    // Sizes follow the longer side, with 1024 pixels as scale 1; a picture 1200 pixels long gets
    // about 1.17. The fibres below use the same factor, so they stay in proportion to the frame.
    const float scale = (float) std::max(w, h) / 1024.0f;
    const auto folder = juce::File(CORVELLA_TEST_ARTEFACTS).getChildFile("bevel");
    folder.createDirectory();
    struct Case
    {
        const char* name;
        int style;
        bool lit;
    };
    const Case cases[] = {
        { "ripped-frame-lit.png", bevelRippedPaperFrame, true }, { "ripped-frame.png", bevelRippedPaperFrame, false },
        { "straight.png", bevelStraight, false },                { "ripped-border.png", bevelRippedBorder, false },
        { "cut-out.png", bevelCutOut, false },
    };
    for (const auto& c : cases)
    {
        // Shape, border and target are made anew for each style, because the draw modifies all
        // three.
        SxImageAlphaByte shape = insetShape(w, h, h / 8);
        SxImageAlphaByte border(w, h);
        SxImageRgbaBytes target(w, h);
        target.fill(packed::make(255, 60, 70, 90));
        SxShading shading;
        SxBevelEdgeOptions options;
        options.style = c.style;
        options.scale = scale;
        options.colour = packed::make(255, 245, 240, 228);
        options.heightScale = 30.0f;
        options.reliefDepth = 2.0f;
        options.seed = 3;
        ASSERT_TRUE(drawBevelEdge(target, photo, shape, nullptr, &border, options, c.lit ? &shading : nullptr)) << c.name;
        if (c.style == bevelRippedPaperFrame)
        {
            SxCapsuleScatterOptions scatter;
            scatter.scale = scale;
            scatter.spacing = 6.0f;
            scatter.length = 8.0f;
            scatter.width = 0.6f;
            scatter.colour = packed::make(90, 120, 110, 90);
            scatterCapsules(target, &photo, border, scatter); // fibres over the torn paper
        }
        EXPECT_TRUE(SxImageWriter::saveImageFile(target, folder.getChildFile(c.name), {}).ok) << c.name;
        // Checks the centre, which the inset of an eighth of the height leaves well inside the
        // window.
        EXPECT_NE(target.getPixel(w / 2, h / 2), packed::make(255, 60, 70, 90)) << c.name << ": the window shows the photo";
        // The cut-out keeps the photo's colours, transparent outside the shape.
        const PackedColor outside = c.style == bevelCutOut ? photo.getPixel(2, 2) & ~0xffu : packed::make(255, 60, 70, 90);
        EXPECT_EQ(target.getPixel(2, 2), outside) << c.name << ": outside the shape";
    }
}
