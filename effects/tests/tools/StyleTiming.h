#pragma once
// The style timing table of the render harness (`corvella_render_style --time`): every
// registered style that is not a pass-through stand-in, one row per style: the preview render
// after a control moves (caches warm), the full-size render at 4000 × 3000 with its own peak
// memory, and the whole process of a full-size save from the command line (decode, render,
// encode a JPEG) in a process of its own, with that process's peak.
#include <juce_core/juce_core.h>

#include <cstdint>

#include "foundation/SxImageRgbaBytes.h"

namespace styletiming
{
    constexpr int previewWidth = 1500, previewHeight = 1000;
    constexpr int fullWidth = 4000, fullHeight = 3000;

    // What the whole-process column runs: the harness's executable, the JPEG it reads (the
    // table saves the full-size picture when this is empty or not 4000 × 3000) and the
    // resource pack it is given (empty: its default).
    struct WholeProcessInput
    {
        juce::String executable, photo, pack;
    };

    // Writes this process's peak resident memory in kilobytes, as the kernel counts it, to the
    // file: how a run of the whole-process column tells the table its own peak.
    bool writeResidentPeak(const juce::File& file);

    // The registered class names the table times, in registration order: the named one only
    // when onlyStyle is given, never a pass-through.
    juce::StringArray timedStyleNames(const juce::String& onlyStyle);

    // Prints the table to stdout. The picture is the photo scaled to each size, or a generated
    // photo-like one without a photo (null). Styles are made with the random generator seeded, so the
    // looks repeat. Returns the process exit code.
    // The photo is let go once scaled, so the peak is that of the renders.
    int printStyleTimingTable(SxHeldImage<SxImageRgbaBytes> photo, const juce::String& onlyStyle, int64_t seed,
                              WholeProcessInput whole);
}
