// The paper shading model: lights, normals, the pixel shader, storing and copying.
#include <gtest/gtest.h>
#include <cmath>
#include "PaperPlanes.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxLight.h"
#include "SxMaterial.h"
#include "SxPropertySet.h"
#include "SxShading.h"

namespace
{
    SxImageRgbaBytes filled(int w, int h, PackedColor colour)
    {
        SxImageRgbaBytes image(w, h);
        image.fill(colour);
        return image;
    }

    // Without specular light and texture, a flat plane's result depends only on the lights and the
    // pixel's colour, which keeps the expected values simple. The two fields are set before setup,
    // which derives further values from the material.
    SxMaterial matteMaterial(const FloatPlane& plane)
    {
        SxMaterial material;
        material.specular = 0.0f;
        material.textureMix = 0.0f;
        material.setup(&plane, false);
        return material;
    }

    // Prepares the shading on every call, so a test may change lights or settings between calls.
    // It renders the picture in place, without a separate source, and reads an inner pixel clear
    // of the borders.
    PackedColor shadeFlat(SxShading& shading, const SxMaterial& material, PackedColor colour)
    {
        OwnedPlane flat(6, 6);
        SxImageRgbaBytes image = filled(6, 6, colour);
        shading.prepare(image, &material, true);
        shading.render(nullptr, image, nullptr, flat.plane, material, 1.0f, nullptr);
        return image.getPixel(3, 3);
    }
}

TEST(PaperMaterial, SetupDerivesTheSpecularShapeAndScale)
{
    OwnedPlane plane(2048, 512);
    SxMaterial material;
    material.setup(&plane.plane, true);
    EXPECT_FLOAT_EQ(material.specularExponent, 17.015625f);
    EXPECT_FLOAT_EQ(material.specularGain, 1.875f);
    EXPECT_FLOAT_EQ(material.scale, 2.0f);
    // Follows the second argument of setup, which is true here.
    EXPECT_TRUE(material.plainRelief);
    // Without a plane the scale returns to 1, even on a material that was already set up for a
    // large one.
    material.setup(nullptr, false);
    EXPECT_FLOAT_EQ(material.scale, 1.0f);
}

TEST(PaperMaterial, ReliefSampleStaysInsideTheTexture)
{
    // The last column and row hold 200, the rest 0: the far edges must read the last texel.
    SxImageAlphaByte relief(4, 4);
    for (int i = 0; i < 4; ++i)
        relief.getLinePointer(i)[3] = relief.getLinePointer(3)[i] = 200;
    SxMaterial material;
    EXPECT_EQ(material.sampleRelief(5.0f, 5.0f, 10.0f, 10.0f), 0.0f); // no texture
    material.reliefTexture = &relief;
    // Works out to 0.243 for a texel of 200. The plain relief leaves out the factor 1.35 and gives
    // 0.18.
    const float full = 1.35f * 0.03f * 200.0f * 0.3f * 0.1f;
    // Position 10 of 10 would map to texel 4 of a texture 4 wide, one past the end, so it has to
    // be held at 3.
    EXPECT_NEAR(material.sampleRelief(10.0f, 10.0f, 10.0f, 10.0f), full, 1e-5f);
    EXPECT_NEAR(material.sampleRelief(1e9f, -3.0f, 10.0f, 10.0f), full, 1e-5f); // texel (3, 0)
    EXPECT_NEAR(material.sampleRelief(0.0f, 0.0f, 10.0f, 10.0f), 0.0f, 1e-5f);
    material.plainRelief = true;
    EXPECT_NEAR(material.sampleRelief(10.0f, 10.0f, 10.0f, 10.0f), full / 1.35f, 1e-5f);
}

TEST(PaperMaterial, BulgePushesAwayFromTheCentreByTheHeight)
{
    OwnedPlane plane(100, 50, 0.0f);
    float x = 80.0f, y = 10.0f;
    bulgePoint(x, y, plane.plane, 1.0f);
    EXPECT_EQ(x, 80.0f); // height 0 moves nothing
    EXPECT_EQ(y, 10.0f);

    // The centre of this plane is (50, 25). The coordinates themselves move towards it: x goes
    // from 80 to 79.835 and y from 10 to 10.165, each in proportion to its distance from the
    // centre.
    plane.values.assign(plane.values.size(), 0.1f);
    bulgePoint(x, y, plane.plane, 1.0f);
    EXPECT_NEAR(x, 80.0f - 30.0f / 50.0f * 0.275f, 1e-4f);
    EXPECT_NEAR(y, 10.0f + 15.0f / 25.0f * 0.275f, 1e-4f);

    float fx = 99.0f, fy = 0.0f; // a strong bulge is held inside the plane
    // The negative strength drives the point outwards from (0, 49), but (99, 0) is already the
    // corner of the plane, so it has to stay there.
    bulgePointAbout(fx, fy, 0.0f, 49.0f, plane.plane, -100.0f);
    EXPECT_EQ(fx, 99.0f);
    EXPECT_EQ(fy, 0.0f);
}

TEST(PaperShading, NewShadingHoldsTheSelectedStandardLight)
{
    SxShading shading;
    ASSERT_EQ(shading.lights.size(), 1u);
    const SxLight& light = *shading.lights[0];
    EXPECT_TRUE(light.selected);
    EXPECT_EQ(light.lightDirection.azimuth, -0.375f);
    EXPECT_EQ(light.lightDirection.elevation, 0.5f);
    EXPECT_EQ(light.lightColor, packed::make(127, 255, 255, 255));
    // Azimuth counts in whole turns and elevation in quarter turns: -0.375 is -135 degrees and 0.5
    // is 45 degrees. That gives x and y of -0.7071 * 0.7071 = -0.5 and a height of sin 45 =
    // 0.7071.
    EXPECT_NEAR(light.direction[0], -0.5f, 1e-4f);
    EXPECT_NEAR(light.direction[1], -0.5f, 1e-4f);
    EXPECT_NEAR(light.direction[2], 0.7071f, 1e-4f);
}

TEST(PaperShading, FlatPlaneKeepsANormalisedMidGrey)
{
    OwnedPlane flat(6, 6);
    SxShading shading;
    const SxMaterial matte = matteMaterial(flat.plane);
    // This grey comes back unchanged because shadeFlat asks prepare to normalise the light.
    // Prepared without that, the same grey changes, as the test of the bad mask shows.
    EXPECT_EQ(shadeFlat(shading, matte, packed::make(255, 64, 64, 64)), packed::make(255, 64, 64, 64));

    // The render's normal on a flat plane is (0, 0, 1): the same as shading the pixel by hand.
    PackedColor byHand = packed::make(255, 90, 120, 30);
    // Works on byHand in place and relies on the shadeFlat call above having prepared the shading.
    // The position is that of the pixel shadeFlat returns.
    shading.shadePixel(nullptr, byHand, { 0.0f, 0.0f, 1.0f }, matte, 1.0f, 0.0f, 3.0f, 3.0f);
    EXPECT_EQ(shadeFlat(shading, matte, packed::make(255, 90, 120, 30)), byHand);

    // Specular light comes on top of the kept grey (strongest with the light straight above).
    SxMaterial glossy = matte;
    glossy.specular = 0.15f;
    shading.lights[0]->lightDirection.elevation = 1.0f;
    EXPECT_GT(packed::red(shadeFlat(shading, glossy, packed::make(255, 64, 64, 64))), 64);
}

TEST(PaperShading, MaskAndCoverageDecideWhatIsWritten)
{
    OwnedPlane flat(4, 1);
    const PackedColor pixel = packed::make(255, 10, 200, 90);
    const PackedColor paper = packed::make(200, 250, 240, 230);
    struct Case
    {
        uint8_t mask;
        // The share of the shading that reaches the pixel. At 0 no light shows, so the expected
        // colours need no lighting sums.
        float coverage;
        bool paper;
        PackedColor expected;
    };
    const Case cases[] = {
        { 0, 1.0f, false, pixel },  // mask 0: untouched
        { 0, 1.0f, true, pixel },   // even with the paper colour
        { 255, 0.0f, false, pixel }, // coverage 0 writes back the pixel itself
        { 255, 0.0f, true, packed::make(255, 250, 240, 230) }, // or the paper colour at the mask's share of its alpha
        { 128, 0.0f, true, packed::make(255, 250, 240, 230) },
    };
    for (const auto& c : cases)
    {
        // Built anew for each case so that no paper setting carries over.
        SxShading shading;
        shading.usePaperColour = c.paper;
        shading.paperColour = paper;
        shading.illuminateAsTranslucent = true; // show the colour's own alpha as well
        SxImageRgbaBytes image = filled(4, 1, pixel);
        SxImageAlphaByte mask(4, 1);
        std::fill(mask.data, mask.data + 4, c.mask);
        const SxMaterial material = matteMaterial(flat.plane);
        shading.prepare(image, &material, false);
        shading.render(nullptr, image, &mask, flat.plane, material, c.coverage, nullptr);
        // Alpha sits in the lowest byte of a packed colour. Where the paper colour is written,
        // that byte becomes the paper's 200 scaled by the mask: 200 for mask 255, and 200 * 128 /
        // 255 = 100 for mask 128.
        const PackedColor expected = c.mask != 0 && c.paper
                                         ? ((c.expected & ~0xffu) | (PackedColor) (200 * c.mask / 255))
                                         : c.expected;
        EXPECT_EQ(image.getPixel(1, 0), expected) << int(c.mask) << " " << c.coverage << " " << c.paper;
    }
}

TEST(PaperShading, BadMaskAndAreaAreHeldToTheImages)
{
    // Covers only a quarter of the picture, so pixels from column or row 5 onwards have no height
    // to be lit by.
    OwnedPlane small(5, 5, 0.0f);
    SxShading shading;
    SxImageRgbaBytes image = filled(10, 10, packed::make(255, 64, 64, 64));
    SxImageAlphaByte wrongMask(3, 3); // all zero: were it read, nothing would change
    const SxMaterial material = matteMaterial(small.plane);
    shading.prepare(image, &material, false);
    SxRectF area(-20.0f, -20.0f, 500.0f, 500.0f);
    shading.render(nullptr, image, &wrongMask, small.plane, material, 1.0f, &area);
    // Right and bottom name the last pixel, not one past it, hence 9 for a picture 10 wide.
    EXPECT_EQ(area, SxRectF(0.0f, 0.0f, 9.0f, 9.0f)); // clipped to the picture and written back
    EXPECT_NE(image.getPixel(4, 4), packed::make(255, 64, 64, 64)); // the mask was ignored
    EXPECT_EQ(image.getPixel(5, 5), packed::make(255, 64, 64, 64)); // beyond the plane: untouched
}

TEST(PaperShading, BlackLightsAndZeroDepthStayFinite)
{
    SxShading shading;
    shading.ambientLight = packed::make(0, 0, 0, 0);
    shading.lights[0]->lightColor = packed::make(0, 0, 0, 0);
    shading.depth = 0.0f;
    const SxImageRgbaBytes image(64, 64);
    // The material may be null here. With no light at all there is nothing to normalise against,
    // and the exposure has to settle at 1.
    shading.prepare(image, nullptr, true);
    EXPECT_EQ(shading.exposure, 1.0f);
    EXPECT_TRUE(std::isfinite(shading.normalZ));
    // Depth 0 must give a finite normalZ large enough that a height step of 0.2 still leaves the
    // normal within 1e-4 of upright.
    const auto n = normalFromHeights(0.2f, 0.0f, 0.0f, 0.0f, shading.normalZ * 0.5f);
    EXPECT_NEAR(n[2], 1.0f, 1e-4f); // the flattest relief
}

TEST(PaperShading, GlowLightWithoutReachAddsNothing)
{
    OwnedPlane flat(6, 6);
    const SxMaterial material = matteMaterial(flat.plane);
    SxShading plain;
    SxShading glowing;
    auto glow = std::make_unique<SxLight>(0.0f, 0.0f, packed::make(255, 255, 0, 0));
    glow->lightType = 1;
    // A reach of 0 must count as no light, not as a division by zero. As shadeFlat normalises, the
    // equal results also show that such a light does not darken the picture through the exposure.
    glow->featherDistance = 0.0f;
    glowing.lights.push_back(std::move(glow));
    EXPECT_EQ(shadeFlat(plain, material, packed::make(255, 64, 64, 64)), shadeFlat(glowing, material, packed::make(255, 64, 64, 64)));

    // Index 1, because the standard light made by the constructor holds index 0.
    glowing.lights[1]->featherDistance = 2.0f; // reaching everywhere it reddens
    const PackedColor lit = shadeFlat(glowing, material, packed::make(255, 64, 64, 64));
    EXPECT_GT(packed::red(lit), packed::green(lit));
}

TEST(PaperShading, StoredSettingsComeBack)
{
    SxShading shading;
    shading.ambientLight = packed::make(10, 20, 30, 40);
    shading.caustic = 0.25f;
    shading.highlightWidth = 0.75f;
    shading.edgeIlliminate = true;
    shading.illuminateAsTranslucent = true;
    auto second = std::make_unique<SxLight>(0.125f, 0.8f, packed::make(200, 100, 50, 25));
    second->lightType = 1;
    second->shadowRadius = 4.5f;
    second->lightElevationLowerModifier = 0.2f;
    shading.lights.push_back(std::move(second));

    SxPropertySet set;
    shading.saveToPropertySet(set, "paper");
    SxShading restored;
    // Set to a value that was not stored, so a field that loading skipped would show up below.
    restored.caustic = 9.0f;
    restored.loadFromPropertySet(set, "paper");
    EXPECT_EQ(restored.ambientLight, shading.ambientLight);
    EXPECT_EQ(restored.caustic, 0.25f);
    EXPECT_EQ(restored.highlightWidth, 0.75f);
    EXPECT_TRUE(restored.edgeIlliminate);
    EXPECT_TRUE(restored.illuminateAsTranslucent);
    // A new shading already has one light. Loading has to replace it, since appending would give
    // three.
    ASSERT_EQ(restored.lights.size(), 2u);
    const SxLight& light = *restored.lights[1];
    EXPECT_EQ(light.lightType, 1);
    EXPECT_EQ(light.lightColor, packed::make(200, 100, 50, 25));
    EXPECT_EQ(light.shadowRadius, 4.5f);
    EXPECT_EQ(light.lightElevationLowerModifier, 0.2f);
    // Loading must leave the direction in step with the stored angles, without a further call by
    // the user of the light.
    EXPECT_EQ(light.direction, light.getLightDirection());
    EXPECT_TRUE(restored.lights[0]->selected);

    // Restoring again leaves exactly the stored lights; a key not held changes nothing.
    restored.loadFromPropertySet(set, "paper");
    EXPECT_EQ(restored.lights.size(), 2u);
    restored.loadFromPropertySet(set, "elsewhere");
    EXPECT_EQ(restored.lights.size(), 2u);
}

TEST(PaperShading, StoredLightCountIsBoundedByTheEntries)
{
    SxShading shading;
    SxPropertySet set;
    shading.saveToPropertySet(set, "paper");
    // Unpacks the stored settings, overwrites only the light count and packs them into a new set.
    // The original set is not touched, so every call starts from the same single stored light.
    const auto rewrite = [&](int count) {
        SxPropertySet inner;
        inner.restoreFromPlist(*set.getXmlValue("paper"));
        inner.setIntValue("lightCount", count);
        SxPropertySet outer;
        outer.setValue("paper", inner.createPlistXml().get());
        SxShading restored;
        restored.loadFromPropertySet(outer, "paper");
        return restored.lights.size();
    };
    // A count of 0 also removes the light that a new shading starts with.
    EXPECT_EQ(rewrite(0), 0u);
    EXPECT_EQ(rewrite(2000000000), 1u); // only light0 is there
    // A negative count reads as no lights.
    EXPECT_EQ(rewrite(-5), 0u);

    // No lights: ambient light alone, half of a 64 grey.
    SxShading dark;
    dark.clearLights();
    OwnedPlane flat(6, 6);
    SxImageRgbaBytes image = filled(6, 6, packed::make(255, 64, 64, 64));
    // Not normalised, as that would scale the dim ambient light back up. The material may be null
    // here, while render still gets one.
    dark.prepare(image, nullptr, false);
    dark.render(nullptr, image, nullptr, flat.plane, matteMaterial(flat.plane), 1.0f, nullptr);
    // 64 * 127 / 255 is 31.87, and the cast cuts it to 31 just as the stored byte does.
    EXPECT_EQ(packed::red(image.getPixel(2, 2)), (int) (64.0f / 255.0f * (127.0f / 255.0f) * 255.0f));
}

TEST(PaperLight, SaveAndLoadKeepTheStoredFields)
{
    SxLight light(0.3f, 0.6f, packed::make(1, 2, 3, 4));
    light.lightStrength = 0.9f;
    light.shadowColor = packed::make(5, 6, 7, 8);
    light.selected = true;
    // Filled with values other than zero, so that the zeros found after loading prove it was left
    // out.
    light.preparedColour = { 1.0f, 2.0f, 3.0f, 4.0f };
    SxPropertySet set;
    light.saveToPropertySet(set, "light");
    SxLight loaded(0.0f, 0.0f, 0);
    loaded.loadFromPropertySet(set, "light");
    EXPECT_EQ(loaded.lightDirection.azimuth, 0.3f);
    EXPECT_EQ(loaded.lightColor, light.lightColor);
    EXPECT_EQ(loaded.shadowColor, light.shadowColor);
    EXPECT_EQ(loaded.lightStrength, 0.9f);
    EXPECT_TRUE(loaded.selected);
    EXPECT_EQ(loaded.direction, light.getLightDirection());
    EXPECT_EQ(loaded.preparedColour, (std::array<float, 4> {})); // never stored

    // Missing keys read 0, the upper modifier 1; a key not held leaves the light as it was.
    SxPropertySet sparse;
    SxPropertySet inner;
    // The only key in this set. The light loaded above still holds a strength of 0.9, so the 0
    // read below shows that a missing key overwrites the old value.
    inner.setFloatValue("lightDirection.elevation", 1.0f);
    sparse.setValue("light", inner.createPlistXml().get());
    loaded.loadFromPropertySet(sparse, "light");
    EXPECT_EQ(loaded.lightStrength, 0.0f);
    EXPECT_EQ(loaded.lightElevationUpperModifier, 1.0f);
    // Elevation 1 points straight up, whatever the azimuth.
    EXPECT_NEAR(loaded.direction[2], 1.0f, 1e-6f);
    loaded.loadFromPropertySet(sparse, "other");
    EXPECT_EQ(loaded.lightDirection.elevation, 1.0f);
}

TEST(PaperShading, CopiesDuplicateTheLightsUnselected)
{
    SxShading original;
    original.caustic = 0.5f;
    // Run before copying so that the original's working values are filled in and the copy can be
    // checked for which of them it takes over.
    original.prepare(SxImageRgbaBytes(32, 32), nullptr, true);
    const SxShading copy(original);
    EXPECT_EQ(copy.caustic, 0.5f);
    // The copy starts with its ambient working value at zero, although its lights bring their
    // prepared colours along. It has to go through prepare before it renders.
    EXPECT_EQ(copy.ambient, (std::array<float, 4> {}));
    ASSERT_EQ(copy.lights.size(), 1u);
    // The copy owns its own light objects, so changing one shading's light cannot alter the
    // other's.
    EXPECT_NE(copy.lights[0].get(), original.lights[0].get());
    EXPECT_FALSE(copy.lights[0]->selected);
    EXPECT_EQ(copy.lights[0]->preparedColour, original.lights[0]->preparedColour);

    SxShading target;
    // Gives the target two lights, so ending with one shows that assignment replaces the list.
    target.lights.push_back(std::make_unique<SxLight>(0.0f, 0.0f, 0));
    target.exposure = 3.0f;
    target = original;
    EXPECT_EQ(target.lights.size(), 1u);
    EXPECT_EQ(target.exposure, 3.0f); // kept until prepare runs again
    const SxShading& same = target;
    // Assigning a shading to itself must not empty its list of lights before copying from it.
    target = same;
    EXPECT_EQ(target.lights.size(), 1u);
}

TEST(PaperShading, LightPlanesOfAFlatPlaneHoldTheLightsHeight)
{
    OwnedPlane flat(8, 4);
    SxShading shading;
    const SxMaterial material = matteMaterial(flat.plane);
    shading.prepare(SxImageRgbaBytes(8, 4), &material, false);
    // Passed in empty; computeLightPlanes gives them the size of the relief.
    FloatPlane diffuse, specular;
    shading.computeLightPlanes(diffuse, specular, flat.plane, material, 0, nullptr);
    ASSERT_EQ(diffuse.width, 8);
    // With 8 values to a row, index 13 is column 5 of row 1. A flat plane's normal is (0, 0, 1),
    // so its product with the light's direction is just the light's height, about 0.7071.
    EXPECT_NEAR(diffuse.values[13], shading.lights[0]->direction[2], 1e-5f);

    SxImageRgbaBytes image = filled(8, 4, packed::make(255, 64, 64, 64));
    shading.applyLightPlanes(image, diffuse, specular, 0, 0.0f, nullptr);
    EXPECT_EQ(image.getPixel(3, 3), packed::make(255, 64, 64, 64)); // mix 0 keeps the picture
    // An index past the last light must leave the picture alone even at full mix.
    shading.applyLightPlanes(image, diffuse, specular, 7, 1.0f, nullptr); // no such light
    EXPECT_EQ(image.getPixel(3, 3), packed::make(255, 64, 64, 64));

    SxImageAlphaByte relief(8, 4);
    shading.makeReliefMask(relief, &flat.plane, material, nullptr);
    const float d = std::sin((float) M_PI / 4.0f);
    // The standard light stands at 45 degrees, so d is 0.7071. Halved and raised by 0.125 it gives
    // 0.4786, which times 255 is cut to 122.
    EXPECT_EQ(relief.getLinePointer(2)[2], (int) ((d * 0.5f + 0.125f) * 255.0f));
}
