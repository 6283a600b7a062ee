// The crease record: its defaults, copying, the stored form of its eight fields, and how
// damaged or missing stored values are read.
#include "PaperPlanes.h"
#include "SxCreaseData.h"
#include "SxPaperCreases.h"
#include "SxPropertySet.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/tests/HostileStoredValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // The order is relied upon: the test of single stored values lists the record's fields in the
    // same sequence and pairs them with these keys by index.
    const char* const storedKeys[] = { "mCreaseType", "mDepth", "mWidth", "mWayup",
                                       "mFrequency", "mSeed", "mUneven", "mBumps" };

    SxCreaseData unusualRecord()
    {
        // Each field differs from its default, so one that is not stored or not read shows up. The
        // fractions are sums of powers of two, such as 0.8125 = 13/16, and therefore exact in a
        // float, and all values lie inside the accepted ranges, so a load must return them
        // unchanged.
        SxCreaseData record;
        record.mCreaseType = 0;
        record.mDepth = 0.8125f;
        record.mWidth = 0.0625f;
        record.mWayup = 1;
        record.mFrequency = 12.75f;
        record.mSeed = -42;
        record.mUneven = 0.375f;
        record.mBumps = 2.5f;
        return record;
    }

    // A record whose renderer-owned parts differ from every default.
    SxCreaseData preparedReceiver()
    {
        SxCreaseData record;
        // Both the seed and the octave count are changed, so a noise that was set up again with
        // its default of 200 would not compare equal.
        record.noise.init(77).setOctaveCount(7);
        record.mInverseLength = 0.5f;
        record.mLength = 2.0f;
        record.mWayupSign = -1.0f;
        record.mNormalX = 0.6f;
        record.mNormalY = 0.8f;
        for (int i = 0; i < 4; ++i)
            record.mPointValues[i] = (float) i + 1.5f;
        return record;
    }

    void expectStoredFieldsEqual(const SxCreaseData& a, const SxCreaseData& b, const char* what)
    {
        // The floats are compared exactly and not within a tolerance, here and in the function
        // below: a copy or a stored value must come back as the same number.
        EXPECT_EQ(a.mCreaseType, b.mCreaseType) << what;
        EXPECT_EQ(a.mDepth, b.mDepth) << what;
        EXPECT_EQ(a.mWidth, b.mWidth) << what;
        EXPECT_EQ(a.mWayup, b.mWayup) << what;
        EXPECT_EQ(a.mFrequency, b.mFrequency) << what;
        EXPECT_EQ(a.mSeed, b.mSeed) << what;
        EXPECT_EQ(a.mUneven, b.mUneven) << what;
        EXPECT_EQ(a.mBumps, b.mBumps) << what;
    }

    void expectRendererPartsEqual(const SxCreaseData& a, const SxCreaseData& b, const char* what)
    {
        // Compares the noise as raw bytes, so no field has to be named and none can be forgotten.
        // Any padding in the type takes part as well, which requires copies to carry it along.
        EXPECT_EQ(std::memcmp(&a.noise, &b.noise, sizeof(FractalNoise)), 0) << what;
        EXPECT_EQ(a.mInverseLength, b.mInverseLength) << what;
        EXPECT_EQ(a.mLength, b.mLength) << what;
        EXPECT_EQ(a.mWayupSign, b.mWayupSign) << what;
        EXPECT_EQ(a.mNormalX, b.mNormalX) << what;
        EXPECT_EQ(a.mNormalY, b.mNormalY) << what;
        EXPECT_EQ(std::memcmp(a.mPointValues, b.mPointValues, sizeof(a.mPointValues)), 0) << what;
    }

    SxPropertySet parentHolding(const SxPropertySet& child)
    {
        SxPropertySet parent;
        // Nests the child under the key the tests load from. This lets a test decide exactly which
        // keys are present, which saving a record would not allow.
        parent.setPropertySetValue("crease", child);
        return parent;
    }
}

TEST(CreaseRecord, DefaultsAndTheNoiseSeededWith200)
{
    const SxCreaseData record;
    EXPECT_EQ(record.mCreaseType, 1);
    EXPECT_EQ(record.mDepth, 0.5f);
    EXPECT_EQ(record.mWidth, 0.25f);
    EXPECT_EQ(record.mWayup, 0);
    EXPECT_EQ(record.mFrequency, 50.0f);
    EXPECT_EQ(record.mSeed, 5);
    EXPECT_EQ(record.mUneven, 0.25f);
    EXPECT_EQ(record.mBumps, 0.65f);
    FractalNoise expected;
    // No seed is set after init, so a new record's noise does not yet reflect its mSeed of 5.
    expected.init(200);
    EXPECT_EQ(std::memcmp(&record.noise, &expected, sizeof(FractalNoise)), 0);
}

TEST(CreaseRecord, CopyTakesEveryFieldIncludingNoiseAndDerivedValues)
{
    SxCreaseData original = preparedReceiver();
    // Two stored fields are moved off their defaults as well, since the prepared record changes
    // just the renderer's parts.
    original.mSeed = 9;
    original.mBumps = 0.1f;
    const SxCreaseData copy(original);
    expectStoredFieldsEqual(copy, original, "copy constructor");
    expectRendererPartsEqual(copy, original, "copy constructor");
    // Constructed first and assigned in a separate statement, because an initialisation written
    // with "=" would use the copy constructor again.
    SxCreaseData assigned;
    assigned = original;
    expectStoredFieldsEqual(assigned, original, "assignment");
    expectRendererPartsEqual(assigned, original, "assignment");
}

TEST(CreaseRecord, SaveAndLoadBringTheEightValuesBackAndLeaveTheRendererParts)
{
    const SxCreaseData saved = unusualRecord();
    SxPropertySet parent;
    saved.saveToPropertySet(parent, "crease");

    SxPropertySet child = parent.getPropertySetValue("crease");
    // The exact count matters as much as the keys: a ninth entry would mean that a derived value
    // or the noise had found its way into the stored form.
    EXPECT_EQ(child.getAllProperties().size(), 8);
    for (const char* key : storedKeys)
        EXPECT_TRUE(child.containsKey(key)) << key;

    // Loads into a record whose renderer parts are all unusual, so a load that reset them, or
    // replaced the whole record, would be noticed in the comparison with the copy taken
    // beforehand.
    SxCreaseData loaded = preparedReceiver();
    const SxCreaseData before = loaded;
    loaded.loadFromPropertySet(parent, "crease");
    expectStoredFieldsEqual(loaded, saved, "loaded");
    expectRendererPartsEqual(loaded, before, "loaded");

    // The same through a plain toolkit set, as the segments allow.
    juce::PropertySet plain;
    saved.saveToPropertySet(plain, "crease");
    SxCreaseData fromPlain;
    fromPlain.loadFromPropertySet(plain, "crease");
    expectStoredFieldsEqual(fromPlain, saved, "plain set");
}

TEST(CreaseRecord, AnAbsentOrUnreadableEntryChangesNothing)
{
    SxPropertySet parent;
    // An entry that exists but holds text that cannot be read as a nested set, as opposed to the
    // key that is absent altogether.
    parent.setValue("notAPlist", "garbage <plist");
    for (const char* key : { "missing", "notAPlist" })
    {
        // Starts from unusual values and not from the defaults; otherwise a load that fell back to
        // the defaults would look like one that changed nothing.
        SxCreaseData record = unusualRecord();
        record.loadFromPropertySet(parent, key);
        expectStoredFieldsEqual(record, unusualRecord(), key);
    }
}

TEST(CreaseRecord, MissingKeysReadZeroExceptTheFrequency)
{
    SxCreaseData record = unusualRecord();
    // The nested set exists here but is empty, which is a different case from an absent entry: the
    // fields are overwritten, mostly with 0, and neither the old values nor the defaults survive.
    // The seed, for instance, becomes 0 and not 5.
    record.loadFromPropertySet(parentHolding(SxPropertySet()), "crease");
    EXPECT_EQ(record.mCreaseType, 0);
    EXPECT_EQ(record.mDepth, 0.0f);
    EXPECT_EQ(record.mWidth, 0.0f);
    EXPECT_EQ(record.mWayup, 0);
    // The renderer's noise wavelength is proportional to it and is divided by.
    EXPECT_EQ(record.mFrequency, 50.0f);
    EXPECT_EQ(record.mSeed, 0);
    EXPECT_EQ(record.mUneven, 0.0f);
    EXPECT_EQ(record.mBumps, 0.0f);
}

TEST(CreaseRecord, StoredValuesAreHeldToWhatTheRendererAccepts)
{
    // Every expectation is a float, whatever the field's type. The limit of the crease type,
    // 2147483647, rounds to 2147483648 in a float on both sides of the comparison, so the two
    // still agree.
    struct Case { const char* key; const char* text; float expected; };
    const Case cases[] = {
        { "mCreaseType", "2", 2 },    { "mCreaseType", "3", 3 },     { "mCreaseType", "9", 9 },
        // Kinds the renderers do not know draw nothing, and stay what they were.
        { "mCreaseType", "7", 7 },    { "mCreaseType", "2147483648", 2147483647.0f },
        { "mCreaseType", "-1e30", -2147483648.0f },
        { "mWayup", "5", 1 },         { "mWayup", "-1", 0 },
        { "mDepth", "1.5", 1 },       { "mDepth", "-0.25", 0 },      { "mDepth", "nan", 0 },
        { "mWidth", "inf", 0 },       { "mWidth", "0.5", 0.5f },
        { "mUneven", "3", 1 },        { "mUneven", "abc", 0 },
        { "mFrequency", "0", 50 },    { "mFrequency", "-7", 50 },    { "mFrequency", "nan", 50 },
        { "mFrequency", "1e99", 50 }, { "mFrequency", "0.5", 0.5f }, { "mFrequency", "1e-9", 0.01f },
        { "mBumps", "3.5", 3.5f },    { "mBumps", "-inf", 0 },
        { "mSeed", "123456", 123456 }, { "mSeed", "1e30", 16777216 }, { "mSeed", "-2147483648", -16777216 },
        { "mWidth", "20", 1 },        { "mBumps", "1e30", 100 },
    };
    for (const auto& c : cases)
    {
        SxPropertySet child;
        // The set holds this one key, so the others read as missing. For the mWidth rows that
        // makes the crease type 0, a soft kind, whose width is capped at 1: "20" becomes 1 here,
        // although kinds 2 and 9 keep a width of 12 in the test further down.
        child.setStringValue(c.key, c.text);
        SxCreaseData record;
        record.loadFromPropertySet(parentHolding(child), "crease");
        // Must stay in the order of storedKeys. Seeds are limited to ±16777216, which is 2 to the
        // power of 24, so converting them to float here loses nothing.
        const float values[] = { (float) record.mCreaseType, record.mDepth, record.mWidth, (float) record.mWayup,
                                 record.mFrequency, (float) record.mSeed, record.mUneven, record.mBumps };
        for (int i = 0; i < 8; ++i)
        {
            // One side is made a string so that the text is compared; two char pointers would be
            // compared by address.
            if (juce::String(storedKeys[i]) != c.key)
                continue;
            EXPECT_EQ(values[i], c.expected) << c.key << " = " << c.text;
        }
    }
}

// What the crease tool sets, and every kind the renderers draw, comes back from a save and a
// load with the look it had: the record, the height field and, for a fold-over, the picture.
TEST(CreaseRecord, EveryKindAndEveryControlsEndsComeBackWithTheirLook)
{
    struct Kind { int type; float width; };
    // Soft creases take their width as a share of the larger side, steps and grooves in pixels.
    const Kind kinds[] = { { 0, 0.25f }, { 1, 0.25f }, { 2, 12.0f }, { 3, 0.25f }, { 9, 12.0f } };
    // The tool's sliders (depth, crinkle, width of the soft kinds) at their ends and between,
    // its direction row at both choices.
    struct Setting { float depth, uneven, width; int wayup; };
    // The first two rows set all sliders to their lower and upper ends, where clamping on load
    // could alter a value, and the third sits in the middle. Together with the five kinds this
    // makes 15 records.
    const Setting settings[] = { { 0.0f, 0.0f, 0.0f, 0 }, { 1.0f, 1.0f, 1.0f, 1 }, { 0.5f, 0.5f, 0.5f, 0 } };

    const SxSegment line { { 20.0f, 30.0f, 1.0f }, { 140.0f, 85.0f, 1.0f } };
    // The creases are rendered first and the folds then work with the same height plane, so the
    // heights compared later include the effect of both steps. The marks picture is needed for the
    // call but is dropped afterwards and takes no part in the comparison.
    const auto render = [&line](const SxCreaseData& record, OwnedPlane& heights, SxImageRgbaBytes& picture) {
        renderPaperCreases(heights.plane, nullptr, { line }, { record }, nullptr);
        SxImageRgbaBytes marks(picture.width, picture.height);
        renderCreaseFolds(picture, marks, heights.plane, { line }, { record }, nullptr, 0.5f);
    };
    for (const Kind& kind : kinds)
        for (const Setting& setting : settings)
        {
            SxCreaseData record;
            record.mCreaseType = kind.type;
            record.mDepth = setting.depth;
            record.mUneven = setting.uneven;
            // The slider's 0 to 1 applies to the soft kinds 0, 1 and 3. Kinds 2 and 9 keep their
            // 12 pixels in all settings, which also shows that loading does not cap their width at
            // 1.
            record.mWidth = kind.type == 0 || kind.type == 1 || kind.type == 3 ? setting.width : kind.width;
            record.mWayup = setting.wayup;
            record.mSeed = 17;
            SxPropertySet parent;
            record.saveToPropertySet(parent, "crease");
            SxCreaseData loaded;
            loaded.loadFromPropertySet(parent, "crease");
            const std::string what = "kind " + std::to_string(kind.type) + ", depth " + std::to_string(setting.depth);
            expectStoredFieldsEqual(loaded, record, what.c_str());

            OwnedPlane before(160, 120), after(160, 120);
            SxImageRgbaBytes picturedBefore(160, 120), picturedAfter(160, 120);
            // Both pictures start with the same colour, so a difference at the end can come only
            // from the two records.
            picturedBefore.fill(packed::make(255, 200, 180, 160));
            picturedAfter.fill(packed::make(255, 200, 180, 160));
            render(record, before, picturedBefore);
            render(loaded, after, picturedAfter);
            // Exact equality is intended: the same field values must lead the renderer through the
            // same arithmetic, down to the last bit of each height.
            EXPECT_EQ(before.values, after.values) << what;
            EXPECT_TRUE(picturedBefore.isEqualTo(picturedAfter)) << what;
        }
}

// Every stored key at every hostile value, for each kind the renderers draw: the record loads
// inside what they take, and drawing it (creases and a fold-over) leaves a finite height field.
TEST(CreaseRecord, HostileStoredValuesLoadInsideWhatTheRenderersTake)
{
    const SxSegment line { { 10.0f, 12.0f, 1.0f }, { 70.0f, 44.0f, 1.0f } };
    for (const int kind : { 0, 1, 2, 3, 9 })
        for (const char* key : storedKeys)
            for (const auto& value : hostile::storedValues)
            {
                SxCreaseData record;
                record.mCreaseType = kind;
                // Gives each kind a width in its own unit, pixels for 2 and 9 and a share of the
                // larger side for the others, so that the record is sound before one value is
                // spoiled.
                record.mWidth = kind == 2 || kind == 9 ? 6.0f : 0.25f;
                SxPropertySet parent;
                record.saveToPropertySet(parent, "crease");
                SxPropertySet child = parent.getPropertySetValue("crease");
                // Replaces a single entry of an otherwise valid saved record, so a failure points
                // to that key and value. The changed child is then put into a new parent, as
                // editing it is not assumed to reach the set it was taken from.
                child.setStringValue(key, value.text);
                SxCreaseData loaded;
                loaded.loadFromPropertySet(parentHolding(child), "crease");
                const std::string what = "kind " + std::to_string(kind) + ", " + key + " = " + value.name;
                // Written as ranges inside EXPECT_TRUE because a NaN makes both comparisons false
                // and so fails the check too.
                EXPECT_TRUE(loaded.mDepth >= 0.0f && loaded.mDepth <= 1.0f) << what;
                EXPECT_TRUE(loaded.mUneven >= 0.0f && loaded.mUneven <= 1.0f) << what;
                // Zero has to be excluded along with infinity, because the renderer divides by a
                // wavelength proportional to this value.
                EXPECT_TRUE(loaded.mFrequency > 0.0f && std::isfinite(loaded.mFrequency)) << what;
                // No range is checked for these two, as the limit on the width depends on the
                // kind, and the kind itself is one of the values being spoiled.
                EXPECT_TRUE(std::isfinite(loaded.mWidth) && std::isfinite(loaded.mBumps)) << what;

                OwnedPlane heights(80, 60);
                SxImageRgbaBytes picture(80, 60), marks(80, 60);
                renderPaperCreases(heights.plane, nullptr, { line }, { loaded }, nullptr);
                renderCreaseFolds(picture, marks, heights.plane, { line }, { loaded }, nullptr, 0.5f);
                // Looks at the heights after both renderers have run, so one NaN or infinity from
                // either of them is enough to fail.
                EXPECT_TRUE(std::all_of(heights.values.begin(), heights.values.end(),
                                        [](float v) { return std::isfinite(v); }))
                    << what;
            }
}
