#pragma once
#include "plugin/sdk/PluginInterface.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The image a test host hands to a plug-in: interleaved samples of 1 to 5 planes, 8 or 16 bits
// (16-bit samples run to 32768), an optional selection mask and an optional ICC profile.
struct HostDocument
{
    int width = 0, height = 0, planes = 0;
    int16_t mode = plugInModeRGBColor;
    std::vector<uint16_t> samples;   // width × height × planes, row by row
    std::vector<uint8_t> selection;  // width × height when there is a selection, else empty
    Rect selectionBounds { 0, 0, 0, 0 };
    std::vector<uint8_t> iccProfile;

    int bytesPerSample() const noexcept { return mode == plugInModeGray16 || mode == plugInModeRGB48 ? 2 : 1; }
    int sampleMax() const noexcept { return bytesPerSample() == 2 ? 32768 : 255; }
    bool hasSelection() const noexcept { return ! selection.empty(); }
    uint16_t& sample(int x, int y, int plane) { return samples[((size_t) y * (size_t) width + (size_t) x) * (size_t) planes + (size_t) plane]; }
    uint16_t sample(int x, int y, int plane) const { return samples[((size_t) y * (size_t) width + (size_t) x) * (size_t) planes + (size_t) plane]; }

    // A selection of the rectangle (fully selected inside, not outside).
    void selectRectangle(const Rect& bounds);

    bool operator==(const HostDocument& other) const { return width == other.width && height == other.height
        && planes == other.planes && mode == other.mode && samples == other.samples; }
};

// Red across, green down, blue constant, transparency full.
HostDocument makeGradientDocument(int16_t mode, int planes, int width, int height);

// A PNG, JPEG or TIFF file as an 8-bit RGB document of 3 or 4 planes (transparency from the
// file's alpha); empty (width 0) when the file cannot be read.
HostDocument loadHostDocument(const juce::File& file, int planes);
