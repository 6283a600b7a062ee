/*
 * Checks a set of mask parameters as it is reset, saved under prefixed keys and loaded again, and
 * the hash that identifies a source image. Loading falls back to the reset values, takes the
 * stored ones only if the mode key is there, and limits role and budget to their ranges. The
 * fingerprint samples a 64 × 64 grid rather than the whole image and leaves the top bit clear, so
 * it fits a signed int.
 */
#include <gtest/gtest.h>
#include "SelectMaskParams.h"
#include "SxAutoMaskSelection.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

namespace
{
    SelectMaskParams changedParams()
    {
        // Flags and numbers differ from those of reset(), so a field that saving or loading
        // forgets shows up. The stamp uses bit 30, the highest a fingerprint can have.
        SelectMaskParams p;
        p.mode = SelectMaskParams::randomSelection;
        p.useCanny = false;
        p.invert = true;
        p.baseThreshold = 90;
        p.bandCount = 5;
        p.bandSpread = 12;
        p.intersect = 1;
        p.sourceStamp = 0x7fedcba9u;
        p.regionalRole = 6;
        p.regionalBudget = 0.25f;
        return p;
    }

    void expectSameParams(const SelectMaskParams& a, const SelectMaskParams& b)
    {
        EXPECT_EQ(a.mode, b.mode);
        EXPECT_EQ(a.useCanny, b.useCanny);
        EXPECT_EQ(a.invert, b.invert);
        EXPECT_EQ(a.baseThreshold, b.baseThreshold);
        EXPECT_EQ(a.bandCount, b.bandCount);
        EXPECT_EQ(a.bandSpread, b.bandSpread);
        EXPECT_EQ(a.intersect, b.intersect);
        EXPECT_EQ(a.sourceStamp, b.sourceStamp);
        EXPECT_EQ(a.regionalRole, b.regionalRole);
        EXPECT_EQ(a.regionalBudget, b.regionalBudget);
    }

    SelectMaskParams loadedFrom(const SxPropertySet& set, const juce::String& prefix)
    {
        // Loads over changed values, not fresh ones, so a field left untouched cannot pass for a
        // reset one.
        SelectMaskParams p = changedParams();
        p.loadFromPropertySet(set, prefix);
        return p;
    }
}

TEST(SelectMaskParams, ResetGivesTheDocumentedValues)
{
    SelectMaskParams p = changedParams();
    p.reset();
    EXPECT_EQ(p.mode, 0);
    EXPECT_TRUE(p.useCanny);
    EXPECT_FALSE(p.invert);
    EXPECT_EQ(p.baseThreshold, 130);
    EXPECT_EQ(p.bandCount, 3);
    EXPECT_EQ(p.bandSpread, 25);
    EXPECT_EQ(p.intersect, 0);
    EXPECT_EQ(p.sourceStamp, 0u);
    EXPECT_EQ(p.regionalRole, 0);
    EXPECT_EQ(p.regionalBudget, 1.0f);
}

TEST(SelectMaskParams, PrefixedKeysRoundTrip)
{
    SxPropertySet set;
    changedParams().saveToPropertySet(set, "mask");
    EXPECT_TRUE(set.containsKey("maskSourceStamp"));
    EXPECT_EQ(set.getAllProperties().size(), 10);
    expectSameParams(loadedFrom(set, "mask"), changedParams());
}

TEST(SelectMaskParams, NoModeKeyKeepsTheResetValues)
{
    SxPropertySet set;
    changedParams().saveToPropertySet(set, "mask");
    // The mode key marks a stored set. Without it the other nine keys are ignored, though they are
    // all there.
    set.removeValue("maskMode");
    expectSameParams(loadedFrom(set, "mask"), SelectMaskParams());
    // A different prefix finds nothing either.
    changedParams().saveToPropertySet(set, "mask");
    expectSameParams(loadedFrom(set, "other"), SelectMaskParams());
}

TEST(SelectMaskParams, LoadingClampsRoleAndBudget)
{
    struct Case
    {
        const char* role;
        const char* budget;
        int expectedRole;
        float expectedBudget;
    };
    // Role is held to 0 … 7 and budget to 0 … 1. NaN compares false with everything, so a plain
    // min and max may let it through; it has to become 1.
    const Case cases[] = {
        { "12", "-1", 7, 0.0f }, { "-3", "2.5", 0, 1.0f }, { "7", "0.5", 7, 0.5f }, { "0", "nan", 0, 1.0f },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        // Role and budget would be ignored without a mode.
        set.setIntValue("Mode", 1);
        set.setStringValue("RegionalRole", c.role);
        set.setStringValue("RegionalBudget", c.budget);
        const SelectMaskParams p = loadedFrom(set, "");
        EXPECT_EQ(p.regionalRole, c.expectedRole) << c.role;
        EXPECT_EQ(p.regionalBudget, c.expectedBudget) << c.budget;
        EXPECT_EQ(p.bandCount, 3) << "absent keys read their reset values";
    }
}

//==============================================================================
namespace
{
    SxHeldImage<SxImageRgbaBytes> patterned(int width, int height)
    {
        SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
        // The casts wrap at 256: x = 37 gives 259, stored as 3.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->setPixel(packed::make(255, (uint8_t) (x * 7), (uint8_t) (y * 5), (uint8_t) (x ^ y)), x, y);
        return image;
    }
}

TEST(SourceFingerprint, HashesSizeAndTheGridByFnv)
{
    // A 1 × 1 black image: the size words, then 64 × 64 × 3 zero bytes.
    uint32_t h = 2166136261u;
    // Width and height enter as whole words, not byte by byte.
    for (int i = 0; i < 2; ++i)
        h = (h ^ 1u) * 16777619u;
    // XOR with a zero byte changes nothing, so only the multiplication is left.
    for (int i = 0; i < 64 * 64 * 3; ++i)
        h *= 16777619u;
    SxHeldImage<SxImageRgbaBytes> black(new SxImageRgbaBytes(1, 1));
    EXPECT_EQ(sourceFingerprint(black.get()), h & 0x7fffffffu);

    SxImageRgbaBytes empty;
    // No pixels and no image both give 0, the stamp that reset() sets.
    EXPECT_EQ(sourceFingerprint(&empty), 0u);
    EXPECT_EQ(sourceFingerprint(nullptr), 0u);
}

TEST(SourceFingerprint, ChangesWithSizeAndGridPixelsOnly)
{
    auto image = patterned(200, 100);
    const uint32_t stamp = sourceFingerprint(image.get());
    EXPECT_EQ(stamp & 0x80000000u, 0u);
    // The same number of pixels with the sides swapped must hash differently.
    EXPECT_NE(sourceFingerprint(patterned(100, 200).get()), stamp);

    // Grid columns of a 200-pixel side sit at int((k + 0.5) / 64 · 200): 1, 4, 7, 10 …; rows
    // of a 100-pixel side at 0, 2, 3, 5 …. Pixel (0, 0) is off the grid, (1, 0) on it.
    image->setPixel(packed::make(255, 1, 2, 3), 0, 0);
    // The pattern at (1, 0) is (7, 0, 1) already, so alpha is all that changes.
    image->setPixel(packed::make(0, 7, 0, 1), 1, 0); // alpha is not hashed
    EXPECT_EQ(sourceFingerprint(image.get()), stamp);
    image->setPixel(packed::make(0, 9, 0, 1), 1, 0);
    EXPECT_NE(sourceFingerprint(image.get()), stamp);
}
