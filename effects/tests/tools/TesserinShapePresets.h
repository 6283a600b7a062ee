#pragma once
#include <juce_core/juce_core.h>

class SxImageRgbaBytes;

// "Shape-01" … "Shape-12" of Tessrin Shapes and "Tesserin-01" … "Tesserin-14" of Tesserin Rozev,
// as the bundle folders "TessrinShapes" and "RozevGrid" under the output folder.
void writeShapesAndGridBundles(const juce::File& output, SxImageRgbaBytes& landscape);
