#pragma once

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Unsharp masks that take a radius with a fraction: the box blur at the radius is mixed with
// the box blur at the whole radius above it by the fraction (radius 2.3: 0.7 parts of the blur
// at 2.3 and 0.3 of the blur at 3), and every byte is pushed away from that blur:
// out = clamp(trunc((v − blurred) · amount + v)).
//
// They sit with the blurs they are built on rather than with the colour library, which cannot
// reach the toolkit's kernels. Destination first; the two must have the same size (nothing
// happens otherwise) and may be the same image.

// Red, green and blue are sharpened; the alpha is the source's. The third image is accepted
// for the callers' sake and does not change the result.
void unsharpMaskFractional(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                           const SxImageRgbaBytes* unused, float amount, float radius);

void unsharpMaskFractionalAlpha(SxImageAlphaByte& destination, const SxImageAlphaByte& source, float amount,
                                float radius);
