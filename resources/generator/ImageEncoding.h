#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include <juce_graphics/juce_graphics.h>
#include "BundleWriter.h"

Bytes encodePng(const juce::Image& image);
Bytes encodeJpeg(const juce::Image& image, float quality);
// An 8-bit grey PNG of width × height bytes, row by row: a third of an RGB PNG's bytes, for the
// large height maps, which a JPEG's blocks would mark with a grid.
Bytes encodeGreyPng(int width, int height, const std::vector<uint8_t>& grey);

// The program's tables give the exact sizes of a few entries; their stand-ins are padded to
// them with data that decoders skip: a private ancillary chunk before a PNG's end, comment
// segments after a JPEG's start. Throws when the encoded image is already too large.
void padPngToSize(Bytes& png, size_t size);
void padJpegToSize(Bytes& jpeg, size_t size);
