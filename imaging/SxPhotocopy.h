#pragma once

class SxImageRgbaBytes;
class SxImageAlphaByte;

// Photocopy: each pixel's detail blur compared with a wide average (both recursive Gaussians,
// so the cost does not grow with the radius). Pixels clearly darker than their surroundings
// go towards black, the others towards white, with ramps chosen so that a quarter of the
// darkened pixels end fully black and `whiteFraction` of the lightened ones fully white.
// Source and destination may be the same image; sizes must match (else nothing happens).

void photocopyAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float maskRadius, float sharpness,
                    float whiteFraction);
// The colour image's lightness (max + min) / 2, rounded, into a mask.
void photocopyColorToAlpha(const SxImageRgbaBytes& source, SxImageAlphaByte& destination, float maskRadius,
                           float sharpness, float whiteFraction);
// The result into R = G = B; alpha from the source.
void photocopyColor(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float maskRadius, float sharpness,
                    float whiteFraction);
// photocopyAlpha with sharpness 1 and white fraction 0.25.
void photocopyOutlineAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float maskRadius);
