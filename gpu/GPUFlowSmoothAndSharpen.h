#pragma once
class SxImageRgbaBytes;

// One six-stage chain over an image in tiles: smoothing along a field of structure-tensor
// angles (as gpuStructureTensorField makes it, of any size: it is mapped onto the image per
// axis), a motion blur, an unsharp mask in RGB, then an unsharp mask of the Lab lightness.
// Reads the top-left destination-sized part of the source and writes the destination.
//
// Returns false and leaves the destination exactly as it was without the shared context, when
// no tile fits, for a source smaller than the destination, an empty image, a value that is not
// a number, or a negative length, blur size or scale.
bool gpuFlowSmoothAndSharpen(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                             const SxImageRgbaBytes& tensorAngles, float smoothLength, float motionLength,
                             float motionAngle, float sharpenBlurSize, float sharpenIntensity, float lightnessBlurSize,
                             float lightnessIntensity, float smoothScale, int tileLimit = 0);

// The tile overlap of the chain: the reaches of its stages added, each stage reading what the
// one before wrote.
int flowSmoothAndSharpenOverlap(float smoothLength, float smoothScale, float motionLength, float sharpenBlurSize,
                                float lightnessBlurSize) noexcept;
