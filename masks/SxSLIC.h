#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class SxImageRgbaBytes;

// SLIC superpixels: k-means over Lab colour and position from seeds on a grid, each seed
// competing only for the pixels of a window around it, with a colour scale that adapts per
// cluster; a last pass makes every superpixel connected. Pixel words hold blue in bits 0–7,
// green in 8–15 and red in 16–23. All arithmetic is float64. One thread at a time.
class SLIC
{
public:
    SLIC() = default;
    virtual ~SLIC() = default;

    // Labels 0 … labelCount − 1 into labels (width × height, row-major) for about
    // superpixelCount superpixels. A count below 1, above the pixel count or too small for a
    // seed row to fit the image is held to the nearest one that gives every pixel a label.
    void segmentForCount(const uint32_t* pixels, int width, int height, int32_t* labels, int& labelCount, int superpixelCount);

    // The same for seeds `step` pixels apart; the step is held to 1 … 2 × the shorter side − 1.
    void segmentForStep(const uint32_t* pixels, int width, int height, int32_t* labels, int& labelCount, int step);

    // Every pixel becomes its superpixel's random opaque colour (systemRandomFloat).
    void paintRandomColors(SxImageRgbaBytes& image, int superpixelCount);

    // Boundary pixels take the colour, thinned so that an outline is about one pixel wide.
    static void drawContours(uint32_t* pixels, const int32_t* labels, int width, int height, uint32_t color);
    // Boundary pixels white, their outer neighbours black.
    static void drawContoursTwoColors(uint32_t* pixels, const int32_t* labels, int width, int height);

    // Fills planeL, planeA and planeB for width × height pixels (the sizes of the last run).
    void convertToLab(const uint32_t* pixels);
    // Converts each slice (width × height pixels) into the caller's arrays of that slice.
    void convertStackToLab(const std::vector<const uint32_t*>& slices, const std::vector<double*>& l,
                           const std::vector<double*>& a, const std::vector<double*>& b);

    static void rgbToXyz(int r, int g, int b, double& x, double& y, double& z);
    static void rgbToLab(int r, int g, int b, double& l, double& a, double& bStar);

    // Seeds: five parallel lists, one entry per seed.
    struct Seeds
    {
        std::vector<double> l, a, b, x, y;
        void add(double sl, double sa, double sb, double sx, double sy);
        size_t size() const noexcept { return l.size(); }
    };

    // The steps of a run, open so that tests can reach each one.
    std::vector<double> detectLabEdges() const;
    Seeds placeSeedsForCount(int superpixelCount) const;
    Seeds placeSeedsForStep(int step) const;
    void perturbSeeds(Seeds& seeds, const std::vector<double>& edges) const;
    void clusterSeeds(Seeds& seeds, int32_t* labels, int step, int iterations) const;
    // Relabels connected regions 0 … n − 1; regions of at most a quarter of the mean size
    // join a neighbour. Returns n.
    int enforceConnectivity(int32_t* labels, int superpixelCount) const;

    int width = 0, height = 0;
    int depth = 0;
    std::vector<double> planeL, planeA, planeB;

private:
    void addSeedAt(Seeds& seeds, int x, int y) const;
    void prepare(const uint32_t* pixels, int w, int h, int32_t* labels);
};
