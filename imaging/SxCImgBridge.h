#pragma once

#include <memory>

class SxImageRgbaBytes;
class SxImageAlphaByte;
class BilateralGridCells;

namespace cimg_library
{
    template <typename T>
    struct CImg;
}

// The shared images carried into CImg's planar images and back, and the edge-preserving
// smoothings built on CImg's diffusion tools. A colour image becomes three planes R, G, B
// (alpha never enters CImg and is kept on the way back); a mask becomes one plane.
//
// Every pass runs synchronously, allocates its CImg buffers per call and keeps no state. The
// passes return false when CImg fails (an allocation, a field of the wrong size) or an
// argument cannot be used; the image or result is then left as it was.

// Image scale max(width, height) / 1024 and the working size of tensor fields: the image
// fitted into 1000 × 1000 (the longer side exactly 1000) plus one pixel each way.
float cimgImageScale(int width, int height) noexcept;
struct CImgWorkingSize
{
    int width = 0, height = 0;
};
CImgWorkingSize cimgWorkingSize(int width, int height) noexcept;
// Whether anisotropicSmoothAlpha builds its field at the image's own size.
bool anisotropicSmoothAlphaAtFullSize(int width, int height) noexcept;

// Angle step and precision of CImg's anisotropic blur for the styles of anisotropicSmoothAlpha.
struct AnisotropicStyle
{
    float angleStep = 0.0f, precision = 0.0f;
};
AnisotropicStyle anisotropicStyle(int style) noexcept;

// Conversions. The results take the image's size.
void colorToCImg(const SxImageRgbaBytes& image, cimg_library::CImg<unsigned char>& result);
void alphaToCImg(const SxImageAlphaByte& mask, cimg_library::CImg<unsigned char>& result);
void alphaToCImgFloat(const SxImageAlphaByte& mask, cimg_library::CImg<float>& result); // value / 255
void colorToCImgFloat(const SxImageRgbaBytes& image, cimg_library::CImg<float>& result); // value / 255
// Back into an image of the CImg's size (nothing is written otherwise).
void cimgToAlpha(const cimg_library::CImg<unsigned char>& planes, SxImageAlphaByte& mask);
void cimgFloatToAlpha(const cimg_library::CImg<float>& planes, SxImageAlphaByte& mask); // int(value · 255)
void cimgToColor(const cimg_library::CImg<unsigned char>& planes, SxImageRgbaBytes& image); // alpha kept
void cimgFloatToColor(const cimg_library::CImg<float>& planes, SxImageRgbaBytes& image); // int(v · 255), alpha 255
void cimgFloatToColorKeepAlpha(const cimg_library::CImg<float>& planes, SxImageRgbaBytes& image);

// Smooths the mask along its own structure (CImg anisotropic blur, amplitude 30). With
// prepare it is median-filtered and photocopied first. Style 2, 1 or any other picks the angle
// step and precision (anisotropicStyle); each pass after the first rebuilds the field.
bool anisotropicSmoothAlpha(SxImageAlphaByte& mask, float tensorSigma, float photocopyRadius, bool prepare, int style,
                            int passes);

// Diffusion tensors (three planes a, b, c of [[a, b], [b, c]]) of the image's R, G, B at the
// working size (or full size), scaled by the image scale, optionally resized back to the image.
bool diffusionTensorsFromColor(cimg_library::CImg<float>& result, const SxImageRgbaBytes& image, float tensorSigma,
                               float tensorAlpha, bool resizeBack, bool fullSize);
// The same for a mask copied into three equal planes.
bool diffusionTensorsFromGrey(cimg_library::CImg<float>& result, const SxImageAlphaByte& mask, float tensorSigma,
                              float tensorAlpha, bool resizeBack, bool fullSize);
// Diffusion tensors of a mask at full size, smoothed in proportion to the image scale.
bool diffusionTensorsFromAlpha(cimg_library::CImg<float>& result, const SxImageAlphaByte& mask);
// Structure tensors of the image at the working size after a pre-blur (negative: percent of
// the largest side), then blurred by tensorBlur + 1.
bool structureTensorsFromColor(cimg_library::CImg<float>& result, const SxImageRgbaBytes& image, float tensorBlur,
                               float preBlur);

// Streamline smoothing of R, G, B along a tensor field (which may be smaller than the image;
// null builds one from the image's grey). Streamlines are sqrt(2 · amplitude) · lengthScale
// long, scaled by mask / 255 when a mask (of the image's size) is given. The step must be > 0
// and the angle step 1 … 360 degrees.
bool anisotropicSmoothColor(SxImageRgbaBytes& image, float amplitude, float step, float angleStep, float lengthScale,
                            const cimg_library::CImg<float>* field, const SxImageAlphaByte* mask);
// The working buffers of streamline smoothings of one picture size, kept from one call to the
// next (a preview's) so that each call does not pay for fresh pages; every byte is written
// again by the call that uses them, and a call of another size makes them again.
class StreamlineRoom
{
public:
    StreamlineRoom();
    ~StreamlineRoom();
    StreamlineRoom(const StreamlineRoom&) = delete;
    StreamlineRoom& operator=(const StreamlineRoom&) = delete;
    void release() noexcept;
    struct Held;
    std::unique_ptr<Held> held;
};
// The same, in the room's buffers.
bool anisotropicSmoothColor(SxImageRgbaBytes& image, float amplitude, float step, float angleStep, float lengthScale,
                            const cimg_library::CImg<float>* field, const SxImageAlphaByte* mask, StreamlineRoom& room);
// The smoother itself, on three planes in place.
bool lineIntegralSmooth(cimg_library::CImg<unsigned char>& planes, const cimg_library::CImg<float>& field,
                        float amplitude, float step, float angleStep, float lengthScale, const SxImageAlphaByte* mask);

// The spatial deviation of the bilateral filter: the sigma itself, or for a negative sigma
// that percentage of the longer side.
float bilateralSpatialSigma(float spatialSigma, int width, int height) noexcept;
// CImg bilateral blur of R, G, B (guided by the image itself), `passes` times; 0 passes leaves
// the image unchanged. The grid is gridPercent percent of each side and 32 levels of the range.
bool bilateralFilterColor(SxImageRgbaBytes& image, float spatialSigma, float rangeSigma, float gridPercent, int passes);
// The same with the grid made in a room the caller keeps from one filter to the next.
bool bilateralFilterColor(SxImageRgbaBytes& image, float spatialSigma, float rangeSigma, float gridPercent, int passes,
                          BilateralGridCells& room);

// The mask median-filtered, blurred and sharpened, then smoothed along tensors of the working
// size; with equalise its histogram is equalised and stretched to 0 … 255.
bool anisotropicSmoothAlphaSharpened(SxImageAlphaByte& mask, float tensorSigma, bool equalise);
// CImg anisotropic blur of R, G, B along the image's diffusion tensors, `passes` times.
bool anisotropicSmoothColorCImg(SxImageRgbaBytes& image, float tensorSigma, float tensorAlpha, int passes);
// Of a mask: a gentle first pass, then coarser ones along the same field.
bool anisotropicSmoothAlphaTwoStage(SxImageAlphaByte& mask, float tensorSigma, float tensorAlpha, int passes);
