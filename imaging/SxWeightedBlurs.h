#pragma once
#include "SxFloatPlane.h"

class SxImageRgbaBytes;

// Box blur over the window [x − r, x + r]² (r = int(radius + 0.5), border windows average the
// pixels that exist) with the colours weighted by alpha, so transparent pixels lend no colour:
// alpha is the window's mean, colour the alpha-weighted mean (0 where the window holds no
// alpha). A radius below 1 copies. Images of one size; they may be the same image.
void boxBlurColorAlphaWeighted(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

// Raised-cosine blur of a float plane, r = int(radius + 0.5), weights (cos(k / (r + 1) · π) + 1) / 2
// for k = −r … r, columns first, then rows; only the pixels inside the image count. With an
// area only its pixels are written. Planes of one size; they may be the same plane.
void cosineWindowBlurPlane(const FloatPlane& source, FloatPlane& destination, float radius, const IntRect* area = nullptr);

// Each pixel's R = G = B becomes its squared Lab distance from the image's mean colour, after a
// blur by the radius, stretched so the largest is 255. Alpha is the Lab image's.
void colorDistanceFromMean(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius);

// Box blurs of planes over [x − r, x + r]² (r = int(radius + 0.5)), border windows averaging
// the values that exist; with an area only its pixels are written. A radius below 1 copies.
// Planes of one size; they may be the same plane.
void boxBlurFloatPlane(const FloatPlane& source, FloatPlane& destination, float radius, const IntRect* area = nullptr);
void boxBlurShortPlane(const ShortPlane& source, ShortPlane& destination, float radius, const IntRect* area = nullptr);
