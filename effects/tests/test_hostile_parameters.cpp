// A damaged or hostile project or preset: every registered style loads each of its stored
// numbers at the extremes a file can hold and still renders, within the memory of a normal
// render.
#include "OndelleTestSupport.h"
#include "EveryStyleClass.h"

#include "app/EffectRegistration.h"
#include "effects/ondelle/Watercolor.h"
#include "app/Layer.h"
#include "foundation/SxPropertySet.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    // The largest single allocation while counting; the counter is off outside a render.
    std::atomic<bool> counting { false };
    std::atomic<size_t> largestAllocation { 0 };

    void noteAllocation(size_t size) noexcept
    {
        if (! counting.load(std::memory_order_relaxed))
            return;
        size_t seen = largestAllocation.load(std::memory_order_relaxed);
        while (size > seen && ! largestAllocation.compare_exchange_weak(seen, size))
        {
        }
    }

    struct HostileValue
    {
        const char* name;
        double value;
    };

    const HostileValue hostileValues[] = {
        { "+1e308", 1.0e308 },
        { "-1e308", -1.0e308 },
        { "NaN", std::numeric_limits<double>::quiet_NaN() },
        { "+2147483649", 2147483649.0 },
        { "-2147483649", -2147483649.0 },
    };

    // The keys of a style that hold numbers, as it saves them.
    juce::StringArray numericKeys(const Layer& style)
    {
        SxPropertySet set;
        style.saveProperties(set, nullptr);
        juce::StringArray keys;
        const auto& pairs = set.getAllProperties();
        for (int i = 0; i < pairs.size(); ++i)
            if (pairs.getAllValues()[i].containsOnly("0123456789.-+eE"))
                keys.add(pairs.getAllKeys()[i]);
        return keys;
    }

    // Renders once, returning the largest allocation it made (0 when the render threw).
    size_t renderCountingAllocations(Layer& style, SxImageRgbaBytes& picture)
    {
        RenderRequest request = OndelleTest::requestFor(picture);
        request.presetThumbnail = 1; // painted at the picture's own size: the test stays quick
        style.setSourceImage(&picture, false);
        style.setNeedsRender(true);
        largestAllocation = 0;
        counting = true;
        const SxImageRgbaBytes* result = style.getResult(request);
        counting = false;
        EXPECT_NE(result, nullptr);
        return largestAllocation.load();
    }
}

// Every plain, array and no-throw form is replaced together: a form left to the runtime (the
// address sanitizer brings its own) would allocate memory that the replaced delete frees with
// free, or the other way round.
namespace
{
    void* countedAllocation(size_t size) noexcept
    {
        noteAllocation(size);
        return std::malloc(size == 0 ? 1 : size);
    }
    void* countedAllocationOrThrow(size_t size)
    {
        if (void* p = countedAllocation(size))
            return p;
        throw std::bad_alloc();
    }
}

void* operator new(size_t size) { return countedAllocationOrThrow(size); }
void* operator new[](size_t size) { return countedAllocationOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
// The replaced new above takes its memory from malloc, so free is the matching release; the
// compiler cannot see that pairing and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using HostileParameters = OndelleTest;

// One test per hostile value and style, so the sanitizer builds keep each test well within its
// time however many styles render.
constexpr int hostileStyleSlots = 64;

// A style whose one render takes a good part of a second (the watercolours trace their outline
// at about 3000 pixels whatever the picture) tries every n-th key, so that its test stays within
// its minute on a loaded machine and under the sanitizers; each hostile value starts at another
// key, so the values together still try every key of a style whose stride is at most their count.
int keyStride(int keyCount, double renderSeconds)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr double budgetSeconds = 10.0;
#else
    constexpr double budgetSeconds = 8.0;
#endif
    return std::max(1, (int) std::ceil((double) keyCount * renderSeconds / budgetSeconds));
}

int hostileValueIndex(const HostileValue& hostile)
{
    for (size_t i = 0; i < std::size(hostileValues); ++i)
        if (std::strcmp(hostileValues[i].name, hostile.name) == 0)
            return (int) i;
    return 0;
}

class HostileValueForEveryStyle : public OndelleTest,
                                  public ::testing::WithParamInterface<std::tuple<HostileValue, int>>
{
};

TEST_P(HostileValueForEveryStyle, ClampsTheStoredNumbersAndRendersWithinItsUsualMemory)
{
    const HostileValue& hostile = std::get<0>(GetParam());
    const auto classes = everyStyleClass();
    ASSERT_LE(classes.size(), (size_t) hostileStyleSlots) << "every style must have its tests";
    const auto slot = (size_t) std::get<1>(GetParam());
    if (slot >= classes.size())
        GTEST_SKIP() << "no style in slot " << slot;
    auto picture = makePicture(96, 64);
    for (const char* className : { classes[slot] })
    {
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
        ASSERT_NE(style, nullptr) << className;
        // The usual size of a render of this style, from its own random look.
        const auto started = std::chrono::steady_clock::now();
        const size_t usual = renderCountingAllocations(*style, *picture);
        const double renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        const juce::StringArray keys = numericKeys(*style);
        const int stride = keyStride(keys.size(), renderSeconds);
        for (int k = hostileValueIndex(hostile) % stride; k < keys.size(); k += stride)
        {
            const juce::String& key = keys[k];
            SCOPED_TRACE(juce::String(className) + " " + key + " " + hostile.name);
            SxPropertySet before, set;
            style->saveProperties(before, nullptr);
            style->saveProperties(set, nullptr);
            set.setValue(key, juce::String(hostile.value, 17));
            style->loadProperties(set, nullptr);
            size_t largest = 0;
            EXPECT_NO_THROW(largest = renderCountingAllocations(*style, *picture));
            // Within the image's size class: a working copy of the capped size, at most. A
            // random look may need far less than the picture (a few large tiles), so two copies
            // of the picture are always allowed: a hostile number asks for far more.
            const size_t pictureBytes = (size_t) picture->width * (size_t) picture->height * 4;
            const size_t allowed = std::max<size_t>(usual * 2, pictureBytes * 2);
            if (largest > allowed)
            {
                // A pack's picture that the clamped number picks (another canvas, say) is
                // decoded into the packs' cache the first time and kept: no part of the render's
                // own memory. Measured again after the look before it has rendered, the style's
                // own products are made anew but the pack's pictures are already there.
                style->loadProperties(before, nullptr);
                renderCountingAllocations(*style, *picture);
                style->loadProperties(set, nullptr);
                EXPECT_NO_THROW(largest = renderCountingAllocations(*style, *picture));
            }
            EXPECT_LE(largest, allowed);
        }
    }
}

// Test names take letters and digits only.
std::string hostileValueName(const ::testing::TestParamInfo<std::tuple<HostileValue, int>>& info)
{
    static const char* const names[] = { "PlusE308", "MinusE308", "NaN", "PlusTwoPow31Plus1", "MinusTwoPow31Plus1" };
    const auto valueIndex = info.index / (size_t) hostileStyleSlots;
    return std::string(names[valueIndex]) + "Style" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(HostileParameters, HostileValueForEveryStyle,
                         ::testing::Combine(::testing::ValuesIn(hostileValues), ::testing::Range(0, hostileStyleSlots)),
                         hostileValueName);

TEST_F(HostileParameters, TheTableClampsToItsRangesAndGivesNonNumbersTheLoadDefault)
{
    struct Case
    {
        const char* key;
        const char* stored;
        float expected;
    };
    const Case cases[] = {
        { "overallStrength", "nan", 1.0f }, // the load default of a missing strength
        { "overallStrength", "inf", 1.0f },
        { "overallStrength", "-1e308", 0.0f },
        { "paintAreaSize", "1e308", 1.0f },
        { "paintAreaSize", "-inf", 0.0f },
        { "saturation", "0.4", 0.4f },
        { "textureStyle", "-2147483649", 0.0f },
        { "textureStyle", "2147483649", 6.0f },
        { "bloomStyle", "7", 1.0f },
    };
    for (const auto& c : cases)
    {
        Watercolor style;
        SxPropertySet set;
        style.saveProperties(set, nullptr);
        set.setValue(c.key, c.stored);
        style.loadProperties(set, nullptr);
        SxPropertySet loaded;
        style.saveProperties(loaded, nullptr);
        EXPECT_FLOAT_EQ((float) loaded.getDoubleValue(c.key, -99.0), c.expected) << c.key << " " << c.stored;
    }
}

TEST_F(HostileParameters, TheCanvasSizedRenderTakesTheExtremePaintAreaSizes)
{
    // The values that aborted a canvas render with bad_alloc, through a preset as a user has it.
    auto picture = makePicture(64, 48);
    for (const char* className : { "Watercolor", "TwoTone" })
        for (const char* stored : { "-1e308", "-2147483649" })
        {
            std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
            SxPropertySet set;
            style->saveProperties(set, nullptr);
            set.setValue("paintAreaSize", stored);
            style->loadProperties(set, nullptr);
            RenderRequest request = requestFor(*picture);
            style->setNeedsRender(true);
            EXPECT_NO_THROW(EXPECT_NE(style->getResult(request), nullptr)) << className << " " << stored;
        }
}

TEST_F(HostileParameters, ColourEntriesSaveFourChannelKeysInEitherSpellingAndClampThemToBytes)
{
    struct Colours
    {
        PackedColor dotted = 0, capitalised = 0;
    };
    const EffectParameterTable<Colours> table {
        { "ink", &Colours::dotted },
        { "paper", &Colours::capitalised, {}, 0.0, false, ColourKeys::capitalised },
    };
    Colours colours { packed::make(10, 20, 30, 40), packed::make(50, 60, 70, 80) };
    SxPropertySet set;
    table.save(colours, set);
    EXPECT_EQ(set.getValue("ink.red"), juce::String("20"));
    EXPECT_EQ(set.getValue("ink.alpha"), juce::String("10"));
    EXPECT_EQ(set.getValue("paperGreen"), juce::String("70"));
    EXPECT_EQ(set.getValue("paperAlpha"), juce::String("50"));

    set.setValue("ink.red", "1e308");
    set.setValue("ink.green", "nan");
    set.setValue("ink.blue", "-5");
    set.removeValue("paperBlue");
    Colours loaded;
    table.load(loaded, set);
    EXPECT_EQ(loaded.dotted, packed::make(10, 255, 0, 0)); // NaN takes the load default, 0
    EXPECT_EQ(loaded.capitalised, packed::make(50, 60, 70, 0));
}
