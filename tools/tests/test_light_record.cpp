// The light record: its stored form (the nineteen keys in their order, every value back, the
// cached direction recomputed), damaged stored values, and the direction vector.
#include "SxLight.h"
#include "SxPropertySet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // The order matters, as the test compares position by position. Neither the direction nor the
    // prepared colour has a key, because the first is recomputed on load and the second is not
    // kept.
    const char* const storedKeys[] = { "lightType", "lightDirection.azimuth", "lightDirection.elevation",
                                       "lightColor.red", "lightColor.green", "lightColor.blue", "lightColor.alpha",
                                       "lightStrength", "shadowColor.red", "shadowColor.green", "shadowColor.blue",
                                       "shadowColor.alpha", "shadowStrength", "shadowHeight", "shadowRadius",
                                       "featherDistance", "selected", "lightElevationLowerModifier",
                                       "lightElevationUpperModifier" };

    // The values are set apart from the zeros that the loading test starts with, so a field that
    // load skips is noticed. The angle modifiers are assigned after construction, so the cached
    // direction need not match them. Tests therefore compare with getLightDirection(), which works
    // from the current fields.
    SxLight unusualLight()
    {
        SxLight light(0.3f, 0.6f, packed::make(10, 20, 30, 40));
        light.lightType = 1;
        light.lightStrength = 0.9f;
        light.shadowColor = packed::make(50, 60, 70, 80);
        light.shadowStrength = 0.2f;
        light.shadowHeight = 3.0f;
        light.shadowRadius = 17.0f;
        light.featherDistance = 0.125f;
        light.selected = true;
        light.lightElevationLowerModifier = 0.1f;
        light.lightElevationUpperModifier = 0.8f;
        light.preparedColour = { 1.0f, 2.0f, 3.0f, 4.0f };
        return light;
    }

    // A parent holding a light whose child set has only the given values.
    SxPropertySet storedWith(std::initializer_list<std::pair<const char*, double>> values)
    {
        // The child goes into the parent as plist XML, the form in which a saved light is read
        // back. Values are doubles, so a test can store NaN, infinities and numbers that no byte
        // or float can hold.
        SxPropertySet child;
        for (const auto& [key, value] : values)
            child.setValue(key, value);
        SxPropertySet parent;
        parent.setValue("light", child.createPlistXml().get());
        return parent;
    }
}

TEST(LightRecord, SaveWritesTheNineteenKeysInOrderAndLoadBringsEveryValueBack)
{
    const SxLight original = unusualLight();
    SxPropertySet parent;
    original.saveToPropertySet(parent, "light");

    const auto xml = parent.getXmlValue("light");
    ASSERT_NE(xml, nullptr);
    juce::StringArray keys;
    // Walks the XML depth first and gathers the text of each key element in document order. It is
    // a std::function because the lambda has to call itself by name.
    std::function<void(const juce::XmlElement&)> collect = [&](const juce::XmlElement& e) {
        for (auto* child : e.getChildIterator())
        {
            if (child->hasTagName("key"))
                keys.add(child->getAllSubText());
            collect(*child);
        }
    };
    collect(*xml);
    // Asserted before the loop, since a different count would make the comparison by position
    // meaningless.
    ASSERT_EQ(keys.size(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(keys[i], storedKeys[i]) << i;

    // Starts with both angles and the colour at 0, so the values checked below have to come from
    // the stored set.
    SxLight loaded(0.0f, 0.0f, 0);
    loaded.loadFromPropertySet(parent, "light");
    EXPECT_EQ(loaded.lightType, 1);
    // Exact equality on 0.3f requires the stored text to carry enough digits to restore the same
    // float.
    EXPECT_EQ(loaded.lightDirection.azimuth, 0.3f);
    EXPECT_EQ(loaded.lightDirection.elevation, 0.6f);
    EXPECT_EQ(loaded.lightColor, original.lightColor);
    EXPECT_EQ(loaded.lightStrength, 0.9f);
    EXPECT_EQ(loaded.shadowColor, original.shadowColor);
    EXPECT_EQ(loaded.shadowStrength, 0.2f);
    EXPECT_EQ(loaded.shadowHeight, 3.0f);
    EXPECT_EQ(loaded.shadowRadius, 17.0f);
    EXPECT_EQ(loaded.featherDistance, 0.125f);
    EXPECT_TRUE(loaded.selected);
    EXPECT_EQ(loaded.lightElevationLowerModifier, 0.1f);
    EXPECT_EQ(loaded.lightElevationUpperModifier, 0.8f);
    EXPECT_EQ(loaded.direction, original.getLightDirection()) << "recomputed with the loaded modifiers";
    EXPECT_EQ(loaded.preparedColour, (std::array<float, 4> {})) << "the prepared colour is never stored";
}

// Two kinds of damage: colour channels outside a byte are clamped, while numbers that are not
// finite or do not fit a float count as missing and get the default.
TEST(LightRecord, DamagedStoredValuesReadAsBytesOrAsMissing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Begins with non-zero fields, so a 0 below shows that the default was written rather than the
    // old value kept.
    SxLight light = unusualLight();
    light.loadFromPropertySet(storedWith({ { "lightColor.red", 300.0 }, { "lightColor.green", -5.0 },
                                           { "lightColor.blue", nan }, { "lightColor.alpha", 127.9 },
                                           { "lightStrength", nan }, { "lightDirection.azimuth", inf },
                                           { "lightDirection.elevation", 1e300 }, { "shadowHeight", -inf },
                                           { "lightElevationUpperModifier", nan } }),
                              "light");
    // 300 is held at 255, −5 at 0, NaN reads as 0, and 127.9 loses its fraction to give 127. The
    // first argument of packed::make is alpha.
    EXPECT_EQ(light.lightColor, packed::make(127, 255, 0, 0)) << "held to a byte, truncated";
    EXPECT_EQ(light.lightStrength, 0.0f);
    EXPECT_EQ(light.lightDirection.azimuth, 0.0f);
    EXPECT_EQ(light.lightDirection.elevation, 0.0f) << "beyond a float";
    EXPECT_EQ(light.shadowHeight, 0.0f);
    // The default for a missing upper modifier is 1, not 0 and not the 0.8 that the light held
    // before.
    EXPECT_EQ(light.lightElevationUpperModifier, 1.0f);
    // The direction is computed from the angles and modifiers, so a single NaN or infinity let
    // through would spread into it.
    for (float v : light.direction)
        EXPECT_TRUE(std::isfinite(v));
}

// Azimuth is a fraction of a full turn and elevation a fraction of a quarter turn, with y pointing
// down. Azimuth −0.375 is −135° and elevation 0.5 is 45°, so x = y = −0.7071 · 0.7071 = −0.5 and z
// = 0.7071.
TEST(LightRecord, DirectionFollowsTheAnglesThroughTheModifiers)
{
    struct Case
    {
        // The modifiers remap the elevation linearly from lower at 0 to upper at 1. With lower 1
        // and upper 0, an elevation of 1 becomes 0 and the light drops to the horizon, as the last
        // case shows.
        float azimuth, elevation, lower, upper;
        float x, y, z;
    };
    const float h = std::sqrt(0.5f);
    for (const auto& c : { Case { -0.375f, 0.5f, 0.0f, 1.0f, -0.5f, -0.5f, h }, // upper left at 45°
                           Case { 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f },     // straight above, any azimuth
                           Case { 0.3f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f },
                           Case { -0.7f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f },
                           Case { 0.25f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f },    // horizon, from below
                           Case { 0.5f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f } })  // inverted modifiers
    {
        SCOPED_TRACE(juce::String(c.azimuth) + " / " + juce::String(c.elevation));
        SxLight light(c.azimuth, c.elevation, 0);
        light.lightElevationLowerModifier = c.lower;
        light.lightElevationUpperModifier = c.upper;
        const auto d = light.getLightDirection();
        // A tolerance is needed because π is rounded, so the cosine of a right angle comes out as
        // a tiny number instead of exactly 0.
        EXPECT_NEAR(d[0], c.x, 1e-5f);
        EXPECT_NEAR(d[1], c.y, 1e-5f);
        EXPECT_NEAR(d[2], c.z, 1e-5f);
    }
}

TEST(LightRecord, AnAbsentKeyLeavesEveryFieldAndTheStandardLightIsTheFirstOfAList)
{
    SxLight light = unusualLight();
    // A marker that no unit vector could equal. It survives only if load returns before it
    // recomputes the cached direction.
    light.direction = { 7.0f, 8.0f, 9.0f };
    light.loadFromPropertySet(storedWith({ { "lightStrength", 0.1 } }), "elsewhere");
    EXPECT_EQ(light.lightStrength, 0.9f);
    EXPECT_EQ(light.direction, (std::array<float, 3> { 7.0f, 8.0f, 9.0f }));

    const SxLight standard = makeStandardLight();
    // These angles are the first case of the direction test, a light from the upper left at 45°.
    // The last check shows that the cached direction is already filled in when the light is handed
    // out.
    EXPECT_TRUE(standard.selected);
    EXPECT_EQ(standard.lightColor, packed::make(127, 255, 255, 255));
    EXPECT_EQ(standard.lightDirection.azimuth, -0.375f);
    EXPECT_EQ(standard.lightDirection.elevation, 0.5f);
    EXPECT_EQ(standard.direction, standard.getLightDirection());
}
