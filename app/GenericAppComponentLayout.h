#pragma once
// Pieces of the main component's controls that stand on their own: which links may be opened
// and how a crop rectangle cuts the image kept for cropping.
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

class SxImageRgbaBytes;

// Links come from downloaded data: only web pages (http, https, with a host) are opened.
bool isOpenableLink(const juce::String& url);

// The pixel area of a crop rectangle (fractions x0, y0, x1, y1 of the image, clamped to 0..1) on
// a width × height image; nothing when the area would be empty or inverted.
std::optional<juce::Rectangle<int>> cropArea(float x0, float y0, float x1, float y1, int width, int height);

// The kept image cut to the crop rectangle, or null (a missing image or an empty area).
std::unique_ptr<SxImageRgbaBytes> cropImage(const SxImageRgbaBytes* kept, float x0, float y0, float x1, float y1);
// That pixel area of the image, or null when it is empty or not all inside the image.
std::unique_ptr<SxImageRgbaBytes> cropImage(const SxImageRgbaBytes& image, const juce::Rectangle<int>& area);
