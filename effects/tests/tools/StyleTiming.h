#pragma once
// The style timing table of the render harness (`corvella_render_style --time`): every
// registered style that is not a pass-through stand-in, rendered at the capped preview size
// once its caches are warm and at a 4000 × 3000 full-size save, one row per style.
#include <juce_core/juce_core.h>

#include <cstdint>

#include "foundation/SxImageRgbaBytes.h"

namespace styletiming
{
    constexpr int previewWidth = 1500, previewHeight = 1000;
    constexpr int fullWidth = 4000, fullHeight = 3000;

    // The registered class names the table times, in registration order: the named one only
    // when onlyStyle is given, never a pass-through.
    juce::StringArray timedStyleNames(const juce::String& onlyStyle);

    // Prints the table to stdout. The picture is the photo scaled to each size, or a generated
    // photo-like one without a photo (null). Styles are made with the random generator seeded, so the
    // looks repeat. Returns the process exit code.
    // The photo is let go once scaled, so the peak is that of the renders.
    int printStyleTimingTable(SxHeldImage<SxImageRgbaBytes> photo, const juce::String& onlyStyle, int64_t seed);
}
