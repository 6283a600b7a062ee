// The cast paper shadows, the bulge pass and how their rows are split.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "PaperPlanes.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxPaperThreads.h"
#include "SxShading.h"

namespace
{
    SxImageRgbaBytes filled(int w, int h, PackedColor colour)
    {
        SxImageRgbaBytes image(w, h);
        image.fill(colour);
        return image;
    }

    // The sizes are compared first, and && stops there on a difference, so std::equal never walks
    // past the end of b's bytes.
    bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height && std::equal(a.data, a.data + a.getNumBytes(), b.data);
    }

    // A shading with one light from the given azimuth at the given elevation.
    SxShading oneLight(float azimuth, float elevation)
    {
        // A default SxShading is relied on to hold a light already: lights[0] is written without a
        // check, and its other settings keep their defaults.
        SxShading shading;
        shading.lights[0]->lightDirection.azimuth = azimuth;
        shading.lights[0]->lightDirection.elevation = elevation;
        return shading;
    }

    // Mean x of the darkening in a grey picture: where the shadow lies.
    double shadowCentreX(const SxImageRgbaBytes& image, int grey)
    {
        // Each column is weighted by how much darker than grey its pixels are, so a deep shadow
        // pulls the mean more than a faint edge. Only red is read, which is enough while the
        // picture is grey.
        double sum = 0.0, weight = 0.0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                // Pixels brighter than the grey give a negative value and are held at 0 below;
                // otherwise they would push the mean away from the shadow.
                const int dark = grey - packed::red(image.getPixel(x, y));
                sum += x * std::max(dark, 0), weight += std::max(dark, 0);
            }
        // With nothing darkened there is no mean to divide out. The −1 lies left of the picture,
        // so a caller can tell it from a real column.
        return weight > 0.0 ? sum / weight : -1.0;
    }

    using Renderer = void (*)(const SxShading&, SxImageRgbaBytes&, const FloatPlane&, float);
    // The lambdas capture nothing and so convert to plain function pointers, which gives three
    // members with different parameter lists one signature to loop over. The row renderer takes
    // two planes and gets the same one twice; no mask is passed to any of them.
    const std::pair<const char*, Renderer> marchingRenderers[] = {
        { "blurred", [](const SxShading& s, SxImageRgbaBytes& t, const FloatPlane& p, float a) { s.castBlurredShadows(t, nullptr, p, a); } },
        { "marched", [](const SxShading& s, SxImageRgbaBytes& t, const FloatPlane& p, float a) { s.castMarchedShadows(t, nullptr, p, a); } },
        { "rows", [](const SxShading& s, SxImageRgbaBytes& t, const FloatPlane& p, float a) { s.renderShadowRows(t, nullptr, p, p, a, nullptr); } },
    };
}

TEST(PaperShadows, LengthFollowsTheElevationWithinItsCaps)
{
    struct Case
    {
        // expectedT is the shadow's length for a height of 1; the test scales it by its height of
        // 2.
        float elevation, lower, upper, expectedT;
    };
    // With an upper modifier of 1, elevation 0 gives the fraction 0.35, so t = tan(0.65 · π/2) ≈
    // 1.63 and the offset is about 3.26. A lower modifier of −4 must give the same length as 0,
    // which shows that the floor holds however low the modifier goes. An upper modifier of 0 would
    // send the tangent toward infinity, hence the cap of 10.
    const Case cases[] = {
        { 1.0f, 0.0f, 1.0f, 0.0f },                                         // straight above
        { 0.0f, 0.0f, 1.0f, std::tan(0.65f * 3.141592f / 2.0f) },            // lower held at 0.35
        { 0.0f, -4.0f, 1.0f, std::tan(0.65f * 3.141592f / 2.0f) },
        { 1.0f, 0.0f, 0.0f, 10.0f },                                         // on the horizon: capped
    };
    for (const auto& c : cases)
    {
        // A quarter turn puts the whole offset on the y axis, so offset[1] alone carries the
        // length.
        SxShading shading = oneLight(0.25f, c.elevation);
        shading.lights[0]->lightElevationLowerModifier = c.lower;
        shading.lights[0]->lightElevationUpperModifier = c.upper;
        float offset[2] = { 0.0f, 0.0f };
        shading.getShadowOffset(offset, 2.0f, 0);
        EXPECT_NEAR(offset[1], 2.0f * c.expectedT, 1e-4f) << c.elevation << " " << c.lower << " " << c.upper;
        float point[2] = { 5.0f, 5.0f };
        // The same height and light must give the same offset with its sign turned: in the second
        // case y goes from 5 to about 5 − 3.26 = 1.74.
        shading.moveAgainstShadow(point, 2.0f, 0);
        EXPECT_NEAR(point[1], 5.0f - offset[1], 1e-4f);
        EXPECT_NEAR(point[0], 5.0f - offset[0], 1e-4f);
    }
}

TEST(PaperShadows, ProjectedShadowFallsAwayFromTheLight)
{
    // An opaque square on a transparent picture, raised above a flat paper.
    const auto cast = [](float azimuth, float elevation) {
        SxImageRgbaBytes image(80, 60);
        // The rectangle's edges are inclusive: columns 30 to 49 are 20 wide with their middle at
        // 39.5, which is why a centre of 40 ± 1 is expected when the light stands straight above.
        SxRectF square(30.0f, 20.0f, 49.0f, 39.0f);
        image.fillRect(square, packed::make(255, 200, 200, 200));
        OwnedPlane flat(80, 60, 0.0f);
        SxShading shading = oneLight(azimuth, elevation);
        shading.lights[0]->shadowRadius = 2.0f;
        shading.lights[0]->shadowHeight = 1.0f;
        shading.castImageShadows(image, flat.plane, nullptr, 1.0f, 0.0f);
        return image;
    };
    // The mean column of the shadow alone, weighted by alpha. Pixels whose red is still 200 belong
    // to the square and are left out, or their full alpha would hold the mean near the square's
    // middle. Transparent pixels weigh nothing.
    const auto alphaCentreX = [](const SxImageRgbaBytes& image) {
        double sum = 0.0, weight = 0.0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (packed::red(image.getPixel(x, y)) != 200)
                    sum += x * packed::alpha(image.getPixel(x, y)), weight += packed::alpha(image.getPixel(x, y));
        return weight > 0.0 ? sum / weight : -1.0;
    };

    // Straight above: no displacement, the shadow lies under the shape and only its soft edge shows around it.
    const SxImageRgbaBytes above = cast(0.0f, 1.0f);
    EXPECT_NEAR(alphaCentreX(above), 40.0, 1.0);
    EXPECT_EQ(above.getPixel(40, 30), packed::make(255, 200, 200, 200)); // the shape's own pixels stay
    // A light from the right (azimuth 0), low: the shadow moves to the left.
    const SxImageRgbaBytes low = cast(0.0f, 0.0f);
    EXPECT_LT(alphaCentreX(low), 38.0);
    // Both columns lie two pixels outside the square, 30 − 28 and 51 − 49, so without displacement
    // their alphas would be about equal. Comparing them shows the direction apart from the mean.
    EXPECT_GT(packed::alpha(low.getPixel(28, 30)), packed::alpha(low.getPixel(51, 30)));
}

TEST(PaperShadows, SeveralLightsCollectTheirShadowsBehindTheShape)
{
    SxImageRgbaBytes image(60, 40);
    SxRectF square(25.0f, 15.0f, 34.0f, 24.0f);
    image.fillRect(square, packed::make(255, 200, 200, 200));
    OwnedPlane flat(60, 40, 0.0f);
    SxShading shading = oneLight(0.0f, 0.0f);
    // Half a turn from the first light and equally low, so the two shadows fall on opposite sides.
    // The pixels read at columns 22 and 37 are each three columns outside the square.
    shading.lights.push_back(std::make_unique<SxLight>(0.5f, 0.0f, packed::make(255, 255, 255, 255)));
    shading.castShapeShadows(image, nullptr, flat.plane, nullptr, 1.0f, 0.0f, false);
    // One light from each side: shadows on both sides, the shape itself untouched.
    EXPECT_GT(packed::alpha(image.getPixel(22, 20)), 0);
    EXPECT_GT(packed::alpha(image.getPixel(37, 20)), 0);
    EXPECT_EQ(image.getPixel(30, 20), packed::make(255, 200, 200, 200));
}

TEST(PaperShadows, BoundsReachAwayFromTheLight)
{
    OwnedPlane flat(100, 100, 0.0f);
    SxShading shading = oneLight(0.0f, 0.0f);
    // The right edge lies far past the plane's last column, 99, to make the clipping visible. The
    // call changes this rectangle, so a caller who needs the unclipped area must keep a copy.
    SxRectF area(40.0f, 40.0f, 500.0f, 59.0f);
    SxRectF out;
    shading.getShadowBounds(out, area, flat.plane, 1.0f, 1.0f);
    EXPECT_EQ(area, SxRectF(40.0f, 40.0f, 99.0f, 59.0f)); // clipped in place
    // The light stands to the right, so the bounds must grow to the left of the area's edge at 40,
    // yet not past column 0.
    EXPECT_LT(out.left, 40.0f);
    EXPECT_LE(out.right, 99.0f);
    EXPECT_GE(out.left, 0.0f);
}

TEST(PaperShadows, FlatOrUnlitPlanesMarkNothing)
{
    // A constant plane (range 0) and an amount of 0 give no step: nothing is marked and the
    // march must end at once instead of standing still.
    OwnedPlane constant(40, 30, 0.5f);
    const Hill bump(40, 30, 40.0f);
    const SxShading shading = oneLight(0.0f, 0.3f);
    for (const auto& [name, render] : marchingRenderers)
    {
        const SxImageRgbaBytes grey = filled(40, 30, packed::make(255, 128, 128, 128));
        // One image serves both calls: the first check has proved it still grey, so the second
        // starts from a known picture.
        SxImageRgbaBytes image(grey);
        render(shading, image, constant.plane, 1.0f);
        EXPECT_TRUE(samePixels(image, grey)) << name;
        render(shading, image, bump.plane, 0.0f);
        EXPECT_TRUE(samePixels(image, grey)) << name;
    }
}

TEST(PaperShadows, MarchedShadowsLieBehindTheHill)
{
    const Hill bump(120, 80, 40.0f);
    const SxShading shading = oneLight(0.0f, 0.3f); // from the right
    for (const auto& [name, render] : marchingRenderers)
    {
        SxImageRgbaBytes image = filled(120, 80, packed::make(255, 128, 128, 128));
        render(shading, image, bump.plane, 1.0f);
        const double centre = shadowCentreX(image, 128);
        // This check is needed beside the next one: a picture without any shadow gives −1, which
        // would pass as being left of the middle.
        EXPECT_GT(centre, 0.0) << name << ": nothing shadowed";
        EXPECT_LT(centre, 60.0) << name; // the side away from the light
    }
}

TEST(PaperShadows, MaskOfTheTargetsSizeWeightsTheShadow)
{
    const Hill bump(60, 40, 40.0f);
    const SxShading shading = oneLight(0.0f, 0.3f);
    SxImageRgbaBytes image = filled(60, 40, packed::make(255, 128, 128, 128));
    const SxImageRgbaBytes grey(image);
    // A new mask is taken to hold 0 throughout, and 0 lets no shadow through, so the picture must
    // come out as it went in.
    SxImageAlphaByte none(60, 40);
    shading.castBlurredShadows(image, &none, bump.plane, 1.0f);
    EXPECT_TRUE(samePixels(image, grey));
    SxImageAlphaByte wrongSize(5, 5); // ignored, not read out of bounds
    // The image is still plain grey here, as the check above has shown, so a difference can only
    // come from this call. It must shade as if no mask had been given.
    shading.renderShadowRows(image, &wrongSize, bump.plane, bump.plane, 1.0f, nullptr);
    EXPECT_FALSE(samePixels(image, grey));
}

namespace
{
    // Uneven ground: a few hills and a ripple, over odd sizes so that rays cross tile edges anywhere.
    struct Ground : OwnedPlane
    {
        Ground(int w, int h) : OwnedPlane(w, h)
        {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    // Two peaks of 30 and 45 that fall off with plain distance, not its square, so
                    // their tips are sharp. The ripple of at most ±3 gives the rays small
                    // obstacles between them.
                    const float hills = 30.0f * std::exp(-std::hypot(x - 30.0f, y - 20.0f) / 9.0f)
                                      + 45.0f * std::exp(-std::hypot(x - 70.0f, y - 50.0f) / 14.0f);
                    values[(size_t) y * (size_t) w + (size_t) x] = hills + 3.0f * std::sin(x * 0.7f) * std::cos(y * 0.4f);
                }
        }

        // There is no range check, so a caller with a computed position has to ask inside() first.
        float at(int x, int y) const { return values[(size_t) y * (size_t) plane.width + (size_t) x]; }
        // The test is made on the floats, before they are cut to whole pixels: −0.5 would truncate
        // to 0 and pass for column 0. The upper bound is exclusive, so 96.9 in a width of 97 still
        // reads column 96.
        bool inside(float x, float y) const { return x >= 0.0f && y >= 0.0f && x < plane.width && y < plane.height; }
    };

    // Heights are compared as whole numbers in steps of 1/255, cut toward zero: 0.5 becomes 127.
    // The references must truncate at the same places as the renderers, because one unit more or
    // less can flip a mark.
    int s255(float v) { return (int) (v * 255.0f); }

    // Every pixel is marked (black under an opaque black shadow) exactly where the reference says.
    template <typename Marked>
    void expectMarks(const SxImageRgbaBytes& image, Marked marked)
    {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                // The pictures start at 128 and the shadow is black, opaque and at full strength,
                // so a red of 0 means marked.
                const bool black = packed::red(image.getPixel(x, y)) == 0;
                count += black ? 1 : 0;
                // A failed ASSERT leaves only this helper, at the first wrong pixel; the calling
                // test goes on with its next renderer.
                ASSERT_EQ(black, marked(x, y)) << x << ", " << y;
            }
        // Without a minimum of marks, a renderer and a reference that both mark nothing would
        // agree and pass.
        EXPECT_GT(count, 20);
    }
}

TEST(PaperShadows, MarchesMarkWhatStepByStepMarchesMark)
{
    // The renderers cross tiles that lie below the ray in one jump: the marks must be those of a
    // ray that samples every single step.
    const Ground ground(97, 73);
    SxShading shading = oneLight(0.3f, 0.2f);
    shading.lights[0]->shadowColor = packed::make(255, 0, 0, 0);
    shading.lights[0]->shadowStrength = 1.0f;
    float low = 1e9f, high = -1e9f;
    for (const float v : ground.values)
        low = std::min(low, v), high = std::max(high, v);
    // The step lengths below depend on the plane's width relative to 1024, here 97 / 1024 ≈ 0.095,
    // and on the range of heights.
    const float range = high - low, planeScale = 97.0f / 1024.0f;

    {
        // The radius stays 0 for the two blocks after this one too, as they share the shading.
        shading.lights[0]->shadowRadius = 0.0f; // unblurred, so the marks show as they are
        SxImageRgbaBytes image = filled(97, 73, packed::make(255, 128, 128, 128));
        shading.castBlurredShadows(image, nullptr, ground.plane, 1.0f);
        float d[2] = { 0.0f, 0.0f };
        shading.getShadowOffset(d, range * 0.15f * planeScale, 0);
        // The ray climbs a fiftieth of the range per step while d moves it toward the light. Even
        // from the lowest point it passes the highest after about 50 steps, which bounds the loop
        // below.
        const float s = range / 50.0f;
        expectMarks(image, [&](int x, int y) {
            // The sample starts below any ground, so a ray that leaves the plane on its first step
            // compares as unblocked.
            float h = ground.at(x, y), sample = -65535.0f;
            for (int step = 1; h <= high; ++step)
            {
                const float px = x + step * d[0], py = y + step * d[1];
                // The height is worked out from the step number instead of being summed up, so
                // rounding errors do not pile up along the ray.
                h = ground.at(x, y) + step * s;
                // The ray has already risen for this step while the sample is still that of the
                // step before, which lay below the ray. So leaving the plane ends in no mark.
                if (!ground.inside(px, py))
                    break;
                sample = ground.at((int) px, (int) py);
                if (h <= sample)
                    break;
            }
            return sample >= h;
        });
    }
    {
        SxImageRgbaBytes image = filled(97, 73, packed::make(255, 128, 128, 128));
        shading.castMarchedShadows(image, nullptr, ground.plane, 1.0f);
        float d[2] = { 0.0f, 0.0f };
        shading.getShadowOffset(d, range * (6.5f / 255.0f) * planeScale, 0);
        // w scales the offset to a length of half a pixel, whatever the light. The rise is scaled
        // by it too, which keeps the slope of the ray.
        const float h = range / 255.0f, w = 0.5f / std::hypot(d[0], d[1]);
        // Two tolerances in 1/255 units: near is the rise of two steps, own that of ten. A ray has
        // to climb more than own above its starting height before a touch counts.
        const int near = (int) (h * w * 2.0f * 255.0f), own = (int) (h * w * 2.0f * 5.0f * 255.0f);
        expectMarks(image, [&](int x, int y) {
            const float k = ground.at(x, y);
            float ray = k, sample = -65535.0f;
            for (int step = 1;; ++step)
            {
                const float px = x + step * (d[0] * w), py = y + step * (d[1] * w);
                ray = k + step * (h * w);
                if (!ground.inside(px, py))
                    break;
                sample = ground.at((int) px, (int) py);
                // Without the second condition, flat ground would stop the ray at once: after one
                // step it is one rise above its start, well within near. Reaching the highest
                // ground also ends the march, as nothing can block it from there.
                if ((std::abs(s255(ray) - s255(sample)) <= near && std::abs(s255(ray) - s255(k)) > own) || ray >= high)
                    break;
            }
            // The conditions are tested again because the loop has several exits. A ray that left
            // the plane is compared with its last sample inside and may still be marked. Rays
            // close to the lowest height are never marked.
            return std::abs(s255(ray) - s255(sample)) <= near && std::abs(s255(ray) - s255(low)) > near
                && std::abs(s255(ray) - s255(k)) > own;
        });
    }
    {
        SxImageRgbaBytes image = filled(97, 73, packed::make(255, 128, 128, 128));
        shading.renderShadowRows(image, nullptr, ground.plane, ground.plane, 1.0f, nullptr);
        float d[2] = { 0.0f, 0.0f };
        shading.getShadowOffset(d, range * (5.5f / 255.0f) * planeScale, 0);
        // A step shorter than a pixel is lengthened to one: an offset of 0.25 gets a stretch of 4.
        // The rise below is multiplied by the same factor, so the ray keeps its slope.
        const float length = std::hypot(d[0], d[1]), stretch = length < 1.0f ? 1.0f / length : 1.0f;
        const float rise = range / 255.0f * stretch, tol = 2.0f * rise;
        // Here near is again the rise of two steps, but own is only that of six, unlike the ten of
        // the march above.
        const int near = (int) (tol * 255.0f), own = (int) (3.0f * tol * 255.0f);
        expectMarks(image, [&](int x, int y) {
            const float h0 = ground.at(x, y);
            float hgt = h0, k = -65535.0f;
            bool touching = false, itself = true;
            for (int step = 0;; )
            {
                const float px = x + step * (d[0] * stretch), py = y + step * (d[1] * stretch);
                // The contact tests come before the move, so step 0 is tested too; k still holds
                // its low start value then and cannot touch.
                touching = std::abs(s255(hgt) - s255(k)) <= near;
                itself = std::abs(s255(hgt) - s255(h0)) <= own;
                if ((touching && !itself) || hgt >= high || !ground.inside(px, py))
                    break;
                ++step;
                const float nx = x + step * (d[0] * stretch), ny = y + step * (d[1] * stretch);
                hgt = h0 + step * rise;
                // Outside the plane k keeps the last ground read while the height has already
                // risen. The next turn compares the two once more and then stops, so this last
                // comparison decides the mark.
                if (ground.inside(nx, ny))
                    k = ground.at((int) nx, (int) ny);
            }
            return touching && std::abs(s255(hgt) - s255(low)) > near && !itself;
        });
    }
}

TEST(PaperBands, RowsSplitIntoDisjointBandsInsideTheImage)
{
    const auto rows = [](const std::vector<SxRowSpan>& bands) {
        std::vector<std::pair<int, int>> out;
        for (const auto& b : bands)
            out.emplace_back(b.first, b.last);
        return out;
    };
    using Bands = std::vector<std::pair<int, int>>;
    // Both ends of a band are inclusive. For 9 rows and 3 CPUs the upper half, rows 0 to 3, is
    // shared out as 2 + 1 + 1 and the lower half stays one band, which makes four bands. With 3
    // rows for 8 CPUs there is no split.
    EXPECT_EQ(rows(perspectiveBands(9, 3)), (Bands { { 0, 1 }, { 2, 2 }, { 3, 3 }, { 4, 8 } }));
    EXPECT_EQ(rows(perspectiveBands(9, 1)), (Bands { { 0, 8 } }));
    EXPECT_EQ(rows(perspectiveBands(9, 2)), (Bands { { 0, 3 }, { 4, 8 } }));
    EXPECT_EQ(rows(perspectiveBands(3, 8)), (Bands { { 0, 2 } }));
    // The shadows split into two halves here even with 4 CPUs.
    EXPECT_EQ(rows(shadowBands(9, 4)), (Bands { { 0, 3 }, { 4, 8 } }));

    // Every row exactly once, never outside the image, whatever the size and CPU count.
    for (int h = 0; h <= 40; ++h)
        for (int cpus = 1; cpus <= 16; ++cpus)
            for (const auto& bands : { perspectiveBands(h, cpus), shadowBands(h, cpus) })
            {
                std::vector<int> seen((size_t) h, 0);
                for (const auto& b : bands)
                    for (int y = b.first; y <= b.last; ++y)
                    {
                        // This has to stop the test before the count below, which would otherwise
                        // write outside the vector. With h = 0 any row at all fails here.
                        ASSERT_TRUE(y >= 0 && y < h) << h << " " << cpus;
                        ++seen[(size_t) y];
                    }
                // Counting the ones catches both errors: a row left out stays 0 and a shared row
                // becomes 2, and either lowers the count below h.
                EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), h) << h << " " << cpus;
            }
}

TEST(PaperBands, ResultsDoNotDependOnTheCpuCount)
{
    const Hill bump(90, 61, 40.0f);
    SxImageRgbaBytes picture(90, 61);
    // The colours change along both axes, so a row computed from the wrong place would show in the
    // bytes.
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 90; ++x)
            picture.setPixel(packed::make(255, (uint8_t) (x * 2), (uint8_t) (y * 4), (uint8_t) ((x + y) % 256)), x, y);
    SxMaterial material;
    material.bulge = 4.0f;
    SxPerspectiveCentre centre;
    centre.x = 45.0f, centre.y = 30.0f;
    const SxShading shading = oneLight(0.125f, 0.2f);

    // The results for one CPU serve as the reference. The renderers write in place, so each run
    // needs its own copy of the picture.
    SxImageRgbaBytes shadowsOne(picture), bulgeOne(picture);
    shading.renderShadows(shadowsOne, nullptr, bump.plane, bump.plane, 1.0f, 1);
    renderPerspective(bulgeOne, bump.plane, material, centre, 1);
    // Passes that changed nothing would agree for any CPU count, so an effect is required first.
    EXPECT_FALSE(samePixels(shadowsOne, picture));
    EXPECT_FALSE(samePixels(bulgeOne, picture));
    for (const int cpus : { 2, 3, 16 })
    {
        SxImageRgbaBytes shadows(picture), bulge(picture);
        shading.renderShadows(shadows, nullptr, bump.plane, bump.plane, 1.0f, cpus);
        renderPerspective(bulge, bump.plane, material, centre, cpus);
        EXPECT_TRUE(samePixels(shadows, shadowsOne)) << cpus;
        EXPECT_TRUE(samePixels(bulge, bulgeOne)) << cpus;
    }

    // Fewer rows than bands: one band, nothing written outside the picture.
    SxImageRgbaBytes thin(picture.width, 3);
    renderPerspective(thin, bump.plane, material, centre, 8);
}

TEST(PaperBands, BandsOfASmallerPlaneLeaveNoTargetRowOut)
{
    // A plane of half the target's size: each band of plane rows maps to target rows edge to
    // edge, so the rows at the seam between the two bands are shadowed like their neighbours.
    const Hill bump(60, 41, 40.0f);
    const SxShading shading = oneLight(0.0f, 0.3f);
    const SxImageRgbaBytes grey = filled(120, 82, packed::make(255, 128, 128, 128));
    SxImageRgbaBytes image(grey);
    shading.renderShadows(image, nullptr, bump.plane, bump.plane, 1.0f, 2);
    const auto darkened = [&](int y) {
        int count = 0;
        for (int x = 0; x < image.width; ++x)
            count += image.getPixel(x, y) != grey.getPixel(x, y) ? 1 : 0;
        return count;
    };
    // Plane rows 0 to 19 go to one band and 20 to 40 to the other. At two target rows per plane
    // row, the second band starts at target row 40.
    const int seam = 2 * (41 / 2); // first target row of the caller's band
    // The rows just outside the tested ones, 37 and 42, must be in shadow first; otherwise an
    // unshadowed seam would be no sign of a missing row.
    ASSERT_GT(darkened(seam - 3), 0);
    ASSERT_GT(darkened(seam + 2), 0);
    for (int y = seam - 2; y <= seam + 1; ++y)
        EXPECT_GT(darkened(y), 0) << y;
}

TEST(PaperBulge, HighGroundPushesThePictureOutward)
{
    // A vertical stripe at x = 50; a raised plane on its right half pulls the stripe's picture
    // outward (the pixel reads nearer the centre), a flat plane leaves the picture.
    OwnedPlane plane(100, 40, 0.0f);
    SxImageRgbaBytes picture = filled(100, 40, packed::make(255, 0, 0, 0));
    // The white stripe is one column at x = 70, right of the middle at 50, so outward means to the
    // right.
    for (int y = 0; y < 40; ++y)
        picture.setPixel(packed::make(255, 255, 255, 255), 70, y);
    SxMaterial material;
    material.bulge = 10.0f;
    material.setup(&plane.plane, false);
    SxImageRgbaBytes flat(picture);
    bulgeImage(flat, plane.plane, material);
    EXPECT_TRUE(samePixels(flat, picture));

    plane.values.assign(plane.values.size(), 1.0f);
    SxImageRgbaBytes bulged(picture), perspective(picture);
    bulgeImage(bulged, plane.plane, material);
    // The old place of the stripe now shows the black that lay nearer the centre.
    EXPECT_EQ(packed::red(bulged.getPixel(70, 20)), 0);
    // The last bright column wins, and −1 remains if the stripe has vanished, which fails the
    // check as well.
    int stripe = -1;
    for (int x = 0; x < 100; ++x)
        if (packed::red(bulged.getPixel(x, 20)) > 128)
            stripe = x;
    EXPECT_GT(stripe, 70);

    SxPerspectiveCentre centre;
    centre.x = 50.0f, centre.y = 20.0f;
    renderPerspective(perspective, plane.plane, material, centre, 4);
    EXPECT_FALSE(samePixels(perspective, picture));
}
