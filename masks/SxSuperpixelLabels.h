#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class SxImageRgbaBytes;

// Tools over a label array: one int32 per pixel, `rows` rows of `columns` values, row 0
// first. A negative label means "no region": the tools skip it and never index a table by it.
// Painters take the image's size as the array's size.

// The number of distinct labels of 0 or more.
int countLabels(const int32_t* labels, int rows, int columns);

// Renumbers the labels 0, 1, 2, … in order of first appearance; negative labels stay.
void relabelConsecutive(int32_t* labels, int rows, int columns);

// A copy of the image (one reference, the caller's) with every pixel whose label differs from
// one of its four neighbours set to alpha 0 and the colour (red, green, blue), given as
// blue, green, red like the callers' colour triples.
SxImageRgbaBytes* drawLabelContours(const int32_t* labels, const SxImageRgbaBytes& image, int blue, int green, int red);

// One colour per label from the C library's rand(), so srand() beforehand fixes them; pixels
// without a label become black. Alpha is kept.
void paintLabelsRandom(const int32_t* labels, SxImageRgbaBytes& image);

// Every pixel takes the mean colour (truncated) of its label's pixels; pixels without a label
// become black. Alpha is kept.
void paintLabelsMean(const int32_t* labels, SxImageRgbaBytes& image);

// out[0] = in[0], out[i] = in[i] − in[i − 1].
std::vector<float> consecutiveDifferences(const std::vector<float>& values);

// Points packed with x in the low 16 bits and y in the high 16 bits.
inline uint32_t packPoint(int x, int y) noexcept { return (uint32_t) (x & 0xffff) | ((uint32_t) (y & 0xffff) << 16); }

// The 8-neighbours of a packed point inside width × height: the four straight ones first
// (right, up, left, down), then the diagonals.
std::vector<uint32_t> neighbourPoints8(uint32_t point, int width, int height);

// Mean column and row (truncated) of the non-zero bytes. False, outputs untouched, for a
// mask without any.
bool maskCentroid(const uint8_t* mask, int width, int height, uint32_t& meanX, uint32_t& meanY);

// (value, tag) pairs ordered by value only; equal values keep no defined order.
void sortPairsByValue(std::vector<std::pair<int32_t, int32_t>>& pairs, bool descending);

// Adler-32 continued from start; 1 for no data. With nonZero a result of 0 comes back as
// 0xFFFFFFFF, for callers that keep 0 for "not computed".
uint32_t bufferChecksum(uint32_t start, const uint8_t* data, size_t length, bool nonZero);
