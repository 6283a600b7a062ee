#pragma once

// Conversions of single colours between colour models. A colour is three floats; on the RGB
// side gamma-encoded sRGB in 0 … 1 (an 8-bit channel divided by 255). Outputs are written
// through the references in the order of the model's name. Hue is in degrees 0 … 360;
// saturation, value, lightness and intensity in 0 … 1; L* in 0 … 100; XYZ has Y = 1 for white
// under the D65 white point. Nothing here fails or clamps: inputs outside the nominal ranges
// simply pass through the formulas. All functions are stateless and thread-safe.

namespace colourmodels
{
    // The D65 reference white and its u′, v′ chromaticity.
    constexpr float whiteX = 0.950456f, whiteY = 1.0f, whiteZ = 1.088754f;
    constexpr double whiteU = 0.19783940212891712, whiteV = 0.46834220078579497;
}

// sRGB and CIE XYZ.
void srgbToXyz(float r, float g, float b, float& x, float& y, float& z) noexcept;
// A colour outside the gamut is shifted up until no channel is negative before encoding.
void xyzToSrgb(float x, float y, float z, float& r, float& g, float& b) noexcept;

// CIE L*a*b*, L*u*v*, LCh (from Lab) and the CAT02 cone space, all from and to XYZ.
void xyzToLab(float x, float y, float z, float& l, float& a, float& b) noexcept;
void labToXyz(float l, float a, float b, float& x, float& y, float& z) noexcept;
void xyzToLuv(float x, float y, float z, float& l, float& u, float& v) noexcept;
void luvToXyz(float l, float u, float v, float& x, float& y, float& z) noexcept;
void xyzToLch(float x, float y, float z, float& l, float& c, float& h) noexcept;
void lchToXyz(float l, float c, float h, float& x, float& y, float& z) noexcept;
void xyzToCat02Lms(float x, float y, float z, float& l, float& m, float& s) noexcept;
void cat02LmsToXyz(float l, float m, float s, float& x, float& y, float& z) noexcept;

// The same models straight from and to sRGB, through XYZ.
void srgbToLab(float r, float g, float b, float& l, float& a, float& bStar) noexcept;
void labToSrgb(float l, float a, float bStar, float& r, float& g, float& b) noexcept;
void srgbToLuv(float r, float g, float b, float& l, float& u, float& v) noexcept;
void luvToSrgb(float l, float u, float v, float& r, float& g, float& b) noexcept;
void srgbToLch(float r, float g, float b, float& l, float& c, float& h) noexcept;
void lchToSrgb(float l, float c, float h, float& r, float& g, float& b) noexcept;
void srgbToCat02Lms(float r, float g, float b, float& l, float& m, float& s) noexcept;
void cat02LmsToSrgb(float l, float m, float s, float& r, float& g, float& b) noexcept;

// Luma and colour-difference models. YCbCr is the limited-range video form (Y 16 … 235,
// Cb and Cr around 128); the JPEG form is full-range YPbPr with Cb and Cr around 0.5.
void srgbToYuv(float r, float g, float b, float& y, float& u, float& v) noexcept;
void yuvToSrgb(float y, float u, float v, float& r, float& g, float& b) noexcept;
void srgbToYcbcr(float r, float g, float b, float& y, float& cb, float& cr) noexcept;
void ycbcrToSrgb(float y, float cb, float cr, float& r, float& g, float& b) noexcept;
void srgbToYpbpr(float r, float g, float b, float& y, float& pb, float& pr) noexcept;
void ypbprToSrgb(float y, float pb, float pr, float& r, float& g, float& b) noexcept;
void srgbToJpegYcbcr(float r, float g, float b, float& y, float& cb, float& cr) noexcept;
void jpegYcbcrToSrgb(float y, float cb, float cr, float& r, float& g, float& b) noexcept;
void srgbToYdbdr(float r, float g, float b, float& y, float& db, float& dr) noexcept;
void ydbdrToSrgb(float y, float db, float dr, float& r, float& g, float& b) noexcept;
void srgbToYiq(float r, float g, float b, float& y, float& i, float& q) noexcept;
void yiqToSrgb(float y, float i, float q, float& r, float& g, float& b) noexcept;

// Hue models. A grey has hue and saturation 0; hue 360 is hue 0.
void srgbToHsv(float r, float g, float b, float& h, float& s, float& v) noexcept;
void hsvToSrgb(float h, float s, float v, float& r, float& g, float& b) noexcept;
void srgbToHsl(float r, float g, float b, float& h, float& s, float& l) noexcept;
void hslToSrgb(float h, float s, float l, float& r, float& g, float& b) noexcept;
void srgbToHsi(float r, float g, float b, float& h, float& s, float& i) noexcept;
void hsiToSrgb(float h, float s, float i, float& r, float& g, float& b) noexcept;
