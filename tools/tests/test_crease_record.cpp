// The crease record: its defaults, copying, the stored form of its eight fields, and how
// damaged or missing stored values are read.
#include "SxCreaseData.h"
#include "SxPropertySet.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    const char* const storedKeys[] = { "mCreaseType", "mDepth", "mWidth", "mWayup",
                                       "mFrequency", "mSeed", "mUneven", "mBumps" };

    SxCreaseData unusualRecord()
    {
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
    expected.init(200);
    EXPECT_EQ(std::memcmp(&record.noise, &expected, sizeof(FractalNoise)), 0);
}

TEST(CreaseRecord, CopyTakesEveryFieldIncludingNoiseAndDerivedValues)
{
    SxCreaseData original = preparedReceiver();
    original.mSeed = 9;
    original.mBumps = 0.1f;
    const SxCreaseData copy(original);
    expectStoredFieldsEqual(copy, original, "copy constructor");
    expectRendererPartsEqual(copy, original, "copy constructor");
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
    EXPECT_EQ(child.getAllProperties().size(), 8);
    for (const char* key : storedKeys)
        EXPECT_TRUE(child.containsKey(key)) << key;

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
    parent.setValue("notAPlist", "garbage <plist");
    for (const char* key : { "missing", "notAPlist" })
    {
        SxCreaseData record = unusualRecord();
        record.loadFromPropertySet(parent, key);
        expectStoredFieldsEqual(record, unusualRecord(), key);
    }
}

TEST(CreaseRecord, MissingKeysReadZeroExceptTheFrequency)
{
    SxCreaseData record = unusualRecord();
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
    struct Case { const char* key; const char* text; float expected; };
    const Case cases[] = {
        { "mCreaseType", "2", 2 },    { "mCreaseType", "7", 2 },     { "mCreaseType", "-3", 0 },
        { "mWayup", "5", 1 },         { "mWayup", "-1", 0 },
        { "mDepth", "1.5", 1 },       { "mDepth", "-0.25", 0 },      { "mDepth", "nan", 0 },
        { "mWidth", "inf", 0 },       { "mWidth", "0.5", 0.5f },
        { "mUneven", "3", 1 },        { "mUneven", "abc", 0 },
        { "mFrequency", "0", 50 },    { "mFrequency", "-7", 50 },    { "mFrequency", "nan", 50 },
        { "mFrequency", "1e99", 50 }, { "mFrequency", "0.5", 0.5f },
        { "mBumps", "3.5", 3.5f },    { "mBumps", "-inf", 0 },
        { "mSeed", "123456", 123456 },
    };
    for (const auto& c : cases)
    {
        SxPropertySet child;
        child.setStringValue(c.key, c.text);
        SxCreaseData record;
        record.loadFromPropertySet(parentHolding(child), "crease");
        const float values[] = { (float) record.mCreaseType, record.mDepth, record.mWidth, (float) record.mWayup,
                                 record.mFrequency, (float) record.mSeed, record.mUneven, record.mBumps };
        for (int i = 0; i < 8; ++i)
        {
            if (juce::String(storedKeys[i]) != c.key)
                continue;
            EXPECT_EQ(values[i], c.expected) << c.key << " = " << c.text;
        }
    }
}
