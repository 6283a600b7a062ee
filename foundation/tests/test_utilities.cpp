/*
 * Pins down the edge cases of small free functions: ties and NaN in min and max, the sign of zero,
 * class names cut out of type names, stopwatch lines in the log, and short number text. The types
 * declared here exist to give the name tests a global, a namespaced and a nested class. The
 * stopwatch functions keep their start times between calls and write to the current juce::Logger,
 * so that test installs its own logger first and then depends on the order of its calls.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <thread>
#include "SxNumberText.h"
#include "SxUtilities.h"

namespace corvella_test_space
{
    // The virtual destructor makes the type polymorphic, so typeid on a reference looks up the
    // object's class at run time.
    struct Watercolor
    {
        virtual ~Watercolor() = default;
    };

    namespace inner
    {
        struct SxTool
        {
        };
    }
}

struct PlainLayer
{
};

TEST(Utilities, MinAndMaxPickTheStatedArgumentOnTiesAndNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Any comparison with NaN is false, so a form like a < b ? a : b yields b. A NaN in first
    // place is dropped, while one in second place comes through.
    EXPECT_EQ(minFloat(nan, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(minFloat(1.0f, nan)));
    EXPECT_EQ(maxFloat(nan, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(maxFloat(1.0f, nan)));
    EXPECT_EQ(minDouble(std::nan(""), 2.0), 2.0);
    EXPECT_TRUE(std::isnan(maxDouble(2.0, std::nan(""))));

    EXPECT_EQ(minInt(3, 3), 3);
    EXPECT_EQ(maxInt(-1, 0), 0);
    EXPECT_EQ(minInt(-7, 4), -7);
    EXPECT_EQ(maxFloat(-0.5f, -0.25f), -0.25f);
    EXPECT_EQ(minDouble(1e300, -1e300), -1e300);

    // On equal values the second argument wins; visible only through the sign of zero.
    EXPECT_TRUE(std::signbit(minFloat(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(maxFloat(-0.0f, 0.0f)));
}

TEST(Utilities, AbsFloatClearsOnlyTheSignBit)
{
    EXPECT_EQ(absFloat(-2.5f), 2.5f);
    EXPECT_EQ(absFloat(3.0f), 3.0f);
    // A version that negates only when the value is below 0 would fail here, because -0.0f < 0 is
    // false and the sign would remain.
    EXPECT_FALSE(std::signbit(absFloat(-0.0f)));
    EXPECT_TRUE(std::isnan(absFloat(-std::numeric_limits<float>::quiet_NaN())));
}

TEST(Utilities, CpuCountIsPositiveAndStable)
{
    const int first = getCpuCount();
    EXPECT_GT(first, 0);
    EXPECT_EQ(getCpuCount(), first);
    EXPECT_FALSE(isTabletDevice());
    EXPECT_GT(getPhysicalMemoryMB(), 1);
}

TEST(Utilities, StripClassPrefixGivesThePlainClassName)
{
    // In mangled names the number before each part is its length, 8 for corvella and 10 for
    // Watercolor, while N and E enclose a nested name. In the last row, cutting at the last "::"
    // would leave "Item>", so qualifiers after the "<" must not count.
    const struct
    {
        const char* typeName;
        const char* expected;
    } cases[] = {
        { "class SxTool", "SxTool" },
        { "Watercolor", "Watercolor" },
        { "CLASS Watercolor", "Watercolor" },
        { "class corvella::Watercolor", "Watercolor" },
        { "10Watercolor", "Watercolor" },                   // g++ mangled, no namespace
        { "N8corvella10WatercolorE", "Watercolor" },        // g++ mangled, in a namespace
        { "ns::Holder<ns::Item>", "Holder<ns::Item>" },     // the template argument keeps its own
    };

    for (const auto& c : cases)
        EXPECT_EQ(stripClassPrefix(c.typeName), juce::String(c.expected)) << c.typeName;
}

TEST(Utilities, StripClassPrefixOfRunTimeTypeNames)
{
    const corvella_test_space::Watercolor style;
    const corvella_test_space::Watercolor& asBase = style;

    // The form of typeid names is up to the compiler, so these lines check the names it really
    // produces rather than the handwritten ones above.
    EXPECT_EQ(stripClassPrefix(typeid(asBase).name()), "Watercolor");
    EXPECT_EQ(stripClassPrefix(typeid(corvella_test_space::inner::SxTool).name()), "SxTool");
    EXPECT_EQ(stripClassPrefix(typeid(PlainLayer).name()), "PlainLayer");
}

namespace
{
    class RecordingLogger final : public juce::Logger
    {
    public:
        RecordingLogger() { juce::Logger::setCurrentLogger(this); }
        // The logger is detached in the destructor's body, which runs before the lines member is
        // destroyed, so no message can reach a dead array.
        ~RecordingLogger() override { juce::Logger::setCurrentLogger(nullptr); }

        juce::StringArray lines;

    private:
        void logMessage(const juce::String& message) override { lines.add(message); }
    };

    // Returns the number that follows the prefix and ignores text after it. Without the prefix the
    // remainder is empty and reads as 0, so the caller's lower bound fails as well.
    double secondsAfter(const juce::String& line, const juce::String& prefix)
    {
        EXPECT_TRUE(line.startsWith(prefix)) << line;
        return line.fromFirstOccurrenceOf(prefix, false, false).getDoubleValue();
    }
}

TEST(Utilities, ElapsedTimeLinesGoToTheCurrentLogger)
{
    RecordingLogger logger;

    startTiming();
    startRenderTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    logElapsedTime("Render ");
    // If both stopwatches shared one start time, the "Stack" line below would show almost nothing
    // instead of at least 0.03 seconds.
    startTiming(); // restarting the general stopwatch leaves the render one alone
    logRenderElapsedTime("Stack ");
    checkpointTiming("between");
    logRenderElapsedTime("Render Complete");   // a label without its blank still reads apart

    // Four calls follow the sleep that could log, yet three lines are expected: checkpointTiming
    // adds none. The check is an ASSERT because the code below indexes the lines.
    ASSERT_EQ(logger.lines.size(), 3);
    const double general = secondsAfter(logger.lines[0], "Render Total : ");
    const double render = secondsAfter(logger.lines[1], "Stack Total : ");
    EXPECT_GE(secondsAfter(logger.lines[2], "Render Complete Total : "), 0.03);
    EXPECT_GE(general, 0.03);
    EXPECT_LT(general, 10.0);
    EXPECT_GE(render, 0.03);
}

TEST(NumberText, SixSignificantDigitsWithScientificNotationAtTheExtremes)
{
    // Plain notation holds for decimal exponents from -4 to 5, as with printf's %g: 123456 stays
    // as it is, 1234567 is cut to 1.23457e+06, and 0.00001 becomes 1e-05.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        { 0.1, "0.1" },
        { (double) 0.1f, "0.1" }, // a float widened to double keeps its short text
        { 1.5, "1.5" },
        { 0.0, "0" },
        { -2.5, "-2.5" },
        { 100.0, "100" },
        { 123456.0, "123456" },
        { 1234567.0, "1.23457e+06" },
        { 1.0e6, "1e+06" },
        { 0.0001, "0.0001" },
        { 0.00001, "1e-05" },
        { 2.0 / 3.0, "0.666667" },
        { (double) 3.14159274f, "3.14159" },
    };

    for (const auto& c : cases)
        EXPECT_EQ(toNumberText(c.value), juce::String(c.text)) << c.text;
}

TEST(NumberText, TextReadsBackThroughTheToolkit)
{
    // Each of these values has at most six significant digits, so nothing is lost. 2.0 / 3.0 would
    // come back as 0.666667.
    for (const double value : { 0.25, 1.0e-7, 5.5e12, -1234.5 })
        EXPECT_DOUBLE_EQ(toNumberText(value).getDoubleValue(), value);
}
