#pragma once

#include "foundation/SxPixelRuns.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Gaussian blur and the unsharp masks. Sharpening pushes every byte away from its blurred
// value: out = source + amount · (source − blurred), truncated and clamped to 0 … 255. All
// four bytes of a colour pixel, alpha included, are filtered alike.
//
// Destination first, then source. The two must have the same size (the operation does
// nothing otherwise) and may be the same image. Empty images are left unchanged.

// Plain Gaussian blur, rows then columns: a sampled kernel of deviation |sigma| + 1 below
// sigma 10, three box passes from 10 on.
void gaussianBlurColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma);

// Unsharp mask over gaussianBlurColor of the source.
void gaussianUnsharpMaskColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double sigma,
                              double amount);

// Unsharp mask over boxBlurColor of the source at radius · 1.75; `then` runs on the sharpened
// pixels as they are written.
void unsharpMaskColor(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius, double amount,
                      const SxPixelRunStep& then = {});
// The same operation under its second name.
void unsharpMaskColorVariant(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, double radius,
                             double amount);

// Unsharp mask of a mask over boxBlurAlpha of the whole source at radius · 1.75.
void unsharpMaskAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& source, double radius, double amount);
