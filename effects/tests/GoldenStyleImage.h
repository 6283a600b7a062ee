#pragma once
// Golden images of the rendering styles: each style renders a real photograph, fitted into a
// small frame, with the random generator seeded, and the result is compared with the picture
// kept in effects/tests/golden/<class>.png. A look that changes by accident fails here; a look
// that changes on purpose is re-recorded with CORVELLA_UPDATE_GOLDEN=1 in the environment.
#include <juce_core/juce_core.h>

#include <cstdint>

namespace golden
{
    // How far a render may stray from its golden picture: styles whose float sums run in a
    // different order on another machine differ by a level here and there.
    struct Tolerance
    {
        int maxChannelDifference = 2;     // per channel, for a pixel to count as equal
        double maxDifferingShare = 0.002; // share of pixels allowed beyond that
    };

    // The photograph the golden pictures are made from; the test skips when it is absent.
    juce::File photograph();

    // Renders the style (its seeded look, then the settings "key=value" given) at preview size on
    // the photograph fitted into 320 × 320 and compares with its golden picture. The render is
    // also written to the test artefacts. Fails the calling test on a difference or when the
    // golden picture is missing (unless recording).
    void expectStyleMatchesGolden(const char* className, const juce::StringPairArray& settings = {},
                                  Tolerance tolerance = {});
}
