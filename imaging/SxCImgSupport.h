#pragma once
// For the sources that call CImg (the bridge, its tests and the GPU passes that take its tensor
// fields): CImg without display, threads or console messages, and the boundary that turns
// its exceptions into a failed pass.
#ifndef cimg_display
#define cimg_display 0
#endif
#ifndef cimg_verbosity
#define cimg_verbosity 0
#endif
#include <CImg.h>
// CImg turns sign-conversion warnings on for its own code; its coordinates are unsigned.
#pragma GCC diagnostic ignored "-Wsign-conversion"
#include <new>

namespace cimgsupport
{
    // Runs the pass; false when CImg throws (bad arguments, a field of the wrong size) or
    // memory runs out, so a render thread reports a failed pass instead of ending the program.
    template <typename Pass>
    bool guarded(Pass pass) noexcept
    {
        try
        {
            pass();
            return true;
        }
        catch (const cimg_library::CImgException&)
        {
            return false;
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }

    // CImg's resize arguments for nearest-neighbour resampling that keeps depth and spectrum.
    constexpr int keep = -100;
    constexpr int nearestNeighbour = 1;
    constexpr int lanczos = 6;
    constexpr unsigned dirichlet = 0, neumann = 1;

    // CImg's blur_anisotropic with its default streamlines (nearest neighbour, plain averages),
    // the same to the bit, on all cores. A field smaller than the planes is read as its
    // nearest-neighbour resize to the planes' size would be, without making it.
    void blurAnisotropicRows(cimg_library::CImg<unsigned char>& planes, const cimg_library::CImg<float>& field,
                             float amplitude, float dl, float da, float gaussPrecision);
    // Whether its eight-wide walk gathers each step's reads or reads them lane by lane; both
    // give the same bytes. The processor decides at start-up; tests set it to compare the two.
    // Returns the form now taken.
    bool gatheredWalks() noexcept;
    bool takeGatheredWalks(bool gathered) noexcept;
    // CImg's diffusion_tensors of a 2D image, the same to the bit, on all cores.
    void diffusionTensorsRows(cimg_library::CImg<float>& image, float sharpness, float anisotropy, float alpha,
                              float sigma, bool isSqrt);
}
