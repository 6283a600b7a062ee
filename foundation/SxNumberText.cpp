/*
 * Formats numbers with std::to_chars in stack buffers, checking for floats whether six digits are
 * enough.
 */
#include "SxNumberText.h"
#include <charconv>
#include <cmath>

juce::String toNumberText(double value)
{
    // to_chars in general form with precision 6 is printf's "%g" in the "C" locale.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
    return juce::String(text, (size_t) (result.ptr - text));
}

juce::String toFloatText(float value)
{
    const juce::String text = toNumberText((double) value);
    // 0.33663365 gives "0.336634", which reads back as another float, so the shortest text is
    // used; infinities and NaN skip that test.
    if (! std::isfinite(value) || (float) text.getDoubleValue() == value)
        return text;
    char shortest[32];
    const auto result = std::to_chars(shortest, shortest + sizeof(shortest), value);
    return juce::String(shortest, (size_t) (result.ptr - shortest));
}
