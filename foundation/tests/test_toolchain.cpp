/*
 * Checks that JUCE links and runs, turning 42 into text.
 */
#include <gtest/gtest.h>
#include "SxJuce.h"
TEST(Toolchain, JuceLinks) { EXPECT_EQ(juce::String(42), "42"); }
