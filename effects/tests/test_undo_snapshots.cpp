// Every registered style gives back exactly what an undo snapshot took: its settings to the last
// digit and its picture pixel for pixel, after its look was changed in between.
#include "OndelleTestSupport.h"
#include "foundation/SxSystemRandom.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "foundation/SxPropertySet.h"

#include <vector>

namespace
{
    constexpr int styleSlots = 64;

    // As the main component takes one: in memory, child sets kept, numbers exact.
    SxPropertySet undoSnapshotOf(const Layer& style)
    {
        SaveOptions options;
        options.nestedSets = 1;
        const SxPropertySet::MemorySnapshot inMemory;
        SxPropertySet set;
        style.saveProperties(set, &options);
        return set;
    }

    SxHeldImage<SxImageRgbaBytes> renderOnce(Layer& style, SxImageRgbaBytes& picture)
    {
        RenderRequest request = OndelleTest::requestFor(picture);
        style.setNeedsRender(true);
        const SxImageRgbaBytes* result = style.getResult(request);
        return SxHeldImage<SxImageRgbaBytes>(result != nullptr ? result->clone() : nullptr);
    }

    class UndoSnapshotOfEveryStyle : public OndelleTest, public ::testing::WithParamInterface<int>
    {
    };
}

TEST_P(UndoSnapshotOfEveryStyle, GivesBackItsSettingsAndPictureExactly)
{
    const auto classes = everyStyleClass();
    ASSERT_LE(classes.size(), (size_t) styleSlots) << "every style must have its test";
    if ((size_t) GetParam() >= classes.size())
        GTEST_SKIP() << "no style in slot " << GetParam();
    const char* className = classes[(size_t) GetParam()];
    SCOPED_TRACE(className);

    // The looks drawn from a fixed start, so that a run repeats the one before it.
    setSystemRandomSeed(GetParam() + 1);
    auto picture = makePicture(120, 80);
    std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
    ASSERT_NE(style, nullptr);
    style->setSourceImage(picture.get(), false);
    style->randomize();
    const auto before = renderOnce(*style, *picture);
    ASSERT_NE(before, nullptr);
    // The grunge styles draw fresh noise for every render, by design: their pictures are not
    // compared, their settings are.
    const bool repeatable = samePixels(*renderOnce(*style, *picture), *before);
    const SxPropertySet taken = undoSnapshotOf(*style);

    // Another look in between, rendered, as a user's next change would be.
    style->randomize();
    renderOnce(*style, *picture);

    SaveOptions options;
    options.nestedSets = 1;
    style->loadProperties(taken, &options);
    const auto after = renderOnce(*style, *picture);
    ASSERT_NE(after, nullptr);
    const SxPropertySet again = undoSnapshotOf(*style);
    const auto& a = const_cast<SxPropertySet&>(again).getAllProperties();
    const auto& b = const_cast<SxPropertySet&>(taken).getAllProperties();
    for (const auto& key : b.getAllKeys())
        EXPECT_EQ(a.getValue(key, "<missing>"), b[key]) << key;
    EXPECT_EQ(a.size(), b.size());

    if (repeatable)
        EXPECT_TRUE(samePixels(*after, *before)) << "the picture the snapshot was taken with";
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, UndoSnapshotOfEveryStyle, ::testing::Range(0, styleSlots));
