#pragma once
#include <juce_core/juce_core.h>

// The program's default number text: six significant digits, trailing zeros dropped, and
// scientific notation below 1e-4 or from 1e6 on ("0.1", "1.5", "1e-05", "1.23457e+06").
// Independent of the C locale. Property sets and the timing log both write numbers this way.
juce::String toNumberText(double value);

// A float as stored in a property set: the default number text when it reads back as the same
// float, else the shortest text that does ("0.1", "0.33663365"). A value the user set, or a
// weight the program worked out from one, then comes back from a file exactly; six digits
// alone would move it by up to half a unit in the sixth.
juce::String toFloatText(float value);
