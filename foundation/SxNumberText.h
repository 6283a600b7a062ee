#pragma once
#include <juce_core/juce_core.h>

// The program's default number text: six significant digits, trailing zeros dropped, and
// scientific notation below 1e-4 or from 1e6 on ("0.1", "1.5", "1e-05", "1.23457e+06").
// Independent of the C locale. Property sets and the timing log both write numbers this way.
juce::String toNumberText(double value);
