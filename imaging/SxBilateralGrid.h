#pragma once
// The 2-D bilateral grid of CImg's blur_bilateral for one plane, with the same operations in
// the same order, so it gives the same bytes; its splat, grid blurs and slicing are spread over
// the row bands instead of running on one core.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SxImageRgbaBytes;

namespace cimg_library
{
    template <typename T>
    struct CImg;
}

// The grid bilateralFilterColor gives CImg for a grid percentage: pixels per cell along one
// axis (the extent over its percentage in cells; 0, CImg's default, below 1 %), and the
// number of cells over the guide's value range.
float bilateralGridSampling(int extent, int percent) noexcept;
constexpr int bilateralRangeCells = 32;

// Room for one plane's grid, kept from pass to pass: a grid is megabytes, which the system
// would otherwise map and clear anew for every pass. One plane at a time.
class BilateralGridCells
{
public:
    float* take(size_t count); // room for count floats, left as they were
    // At least count rooms, for the parallel tasks of a pass over the grid, kept as the grid is.
    std::vector<BilateralGridCells>& taskRooms(size_t count);

private:
    std::unique_ptr<float[]> cells;
    size_t size = 0;
    std::vector<BilateralGridCells> tasks;
};

// plane: one channel (depth 1), filtered in place. guide: the plane's values before the filter
// (width × height bytes), or the plane's own data: each pixel's guide value is read before the
// pixel is written; edgeMin … edgeMax the range the grid covers (at least the guide's).
// Samplings of 0 take CImg's defaults. cells: room to build the grid in, or null for its own.
void bilateralGridPlane(cimg_library::CImg<unsigned char>& plane, const uint8_t* guide, uint8_t edgeMin, uint8_t edgeMax,
                        float sigma, float sigmaRange, float samplingX, float samplingY, float samplingRange,
                        BilateralGridCells* cells = nullptr);

// bilateralFilterColor's result for a picture whose red, green and blue are equal, byte for
// byte: the three planes would take the same passes, so one is filtered and written to all
// three. A picture in colour (or too small for the grid) takes bilateralFilterColor itself.
bool bilateralFilterGreyColor(SxImageRgbaBytes& image, float spatialSigma, float rangeSigma, float gridPercent,
                              int passes);
