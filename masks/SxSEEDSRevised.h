#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "SxImageRgbaBytes.h"

// SEEDS superpixels: a regular grid of rectangles refined coarse to fine by hill-climbing,
// first whole blocks level by level, then single pixels, each moving to a neighbouring
// superpixel whose colour histogram fits it better. A move never splits a superpixel locally
// and never empties one, so the count N stays. Works on a private Lab copy of the image; the
// labels are one int32 per pixel, row-major, 0 … N − 1.
//
// Calling order: construct, initialize, iterate once, read the labels.
//
// Memory: the histograms of the fixed blocks below the superpixel level are not stored. A
// block never changes shape, so its histogram is gathered from the pixels' bins when the block
// is examined; only the superpixels keep B³ counters. Peak memory stays a few bytes a pixel.
class SEEDSRevised
{
public:
    SEEDSRevised(const SxImageRgbaBytes& image, int numberOfLevels, int minimumBlockWidth, int minimumBlockHeight,
                 int numberOfBins, int neighborhoodSize, float minimumConfidence);
    // Block size and level count chosen for about superpixelCount superpixels.
    SEEDSRevised(const SxImageRgbaBytes& image, int superpixelCount, int numberOfBins, int neighborhoodSize,
                 float minimumConfidence);
    virtual ~SEEDSRevised() = default;
    SEEDSRevised(const SEEDSRevised&) = delete;
    SEEDSRevised& operator=(const SEEDSRevised&) = delete;

    // Labels at level L − 1 (at the pixels when L = 1) and every statistic built.
    virtual void initialize();
    // n block passes per level, then 2n pixel passes.
    virtual void iterate(int n);

    const int32_t* getLabels() const noexcept { return labels.data(); }
    int getNumberOfSuperpixels() const noexcept;
    int getLevel() const noexcept { return currentLevel; }
    int getBlockWidth(int level) const noexcept { return powerOfTwo(level - 1) * minimumBlockWidth; }
    int getBlockHeight(int level) const noexcept { return powerOfTwo(level - 1) * minimumBlockHeight; }
    int getNumberOfBlocksX(int level) const noexcept { return width / getBlockWidth(level); }
    int getNumberOfBlocksY(int level) const noexcept { return height / getBlockHeight(level); }
    int getMinimumBlockWidth() const noexcept { return minimumBlockWidth; }
    int getMinimumBlockHeight() const noexcept { return minimumBlockHeight; }
    int getNumberOfLevels() const noexcept { return numberOfLevels; }

    // Before initialize only. Values below 1 are held to 1.
    void setNumberOfLevels(int n);
    void setMinimumBlockSize(int w, int h);
    void setNumberOfBins(int b);
    void setNeighborhoodSize(int n) { neighborhoodSize = n; }
    void setMinimumConfidence(float c) { minimumConfidence = c; }

    // The first (block width, block height, levels) in the search order whose grid count is
    // nearest the wished count.
    struct Grid { int blockWidth, blockHeight, levels; };
    static Grid chooseGrid(int width, int height, int superpixelCount);

protected:
    static int powerOfTwo(int exponent) noexcept { return (int) std::pow(2.0, std::clamp(exponent, 0, 30)); }

    virtual void updateBlock(int row, int column);
    virtual void updatePixel(int y, int x);
    virtual void markAllBlocksChanged();
    virtual float blockCostOwn(int row, int column, int superpixelRow, int superpixelColumn);
    virtual float blockCostNeighbour(int row, int column, int superpixelRow, int superpixelColumn);
    virtual void moveBlock(int row, int column, int targetRow, int targetColumn, int superpixelRow, int superpixelColumn,
                           int targetSuperpixelRow, int targetSuperpixelColumn, int below, int above, int right, int left);
    virtual float pixelProbabilityOwn(int y, int x, int superpixelRow, int superpixelColumn);
    virtual float pixelProbabilityNeighbour(int y, int x, int superpixelRow, int superpixelColumn);
    virtual float compareCandidates(int y, int x, int neighbourY, int neighbourX, float own, float neighbour);
    virtual void movePixel(int y, int x, int targetY, int targetX, int superpixelRow, int superpixelColumn,
                           int targetSuperpixelRow, int targetSuperpixelColumn, int below, int above, int right, int left);

    void initializeLabels();
    void initializeHistograms();
    void descendLevel();
    void runBlockStage(int n);
    void runPixelStage(int n);
    // Cells of the window around a pixel and its candidate that hold each one's label.
    void countWindow(int y, int x, int neighbourY, int neighbourX, int& nO, int& nN) const;

    // The four split tests: true when moving the cell into the superpixel on that side would
    // cut its own superpixel apart within the cell's 3 × 3 neighbourhood.
    bool splitsIfJoiningBelow(int row, int column, int below, int above, int right, int left) const;
    bool splitsIfJoiningAbove(int row, int column, int below, int above, int right, int left) const;
    bool splitsIfJoiningRight(int row, int column, int below, int above, int right, int left) const;
    bool splitsIfJoiningLeft(int row, int column, int below, int above, int right, int left) const;

    int32_t& labelAt(int row, int column) noexcept { return labels[(size_t) row * (size_t) width + (size_t) column]; }
    int32_t labelAt(int row, int column) const noexcept { return labels[(size_t) row * (size_t) width + (size_t) column]; }
    int superpixelOf(int superpixelRow, int superpixelColumn) const noexcept { return superpixelRow * superpixelsX + superpixelColumn; }
    int32_t* superpixelHistogram(int superpixel) noexcept { return histograms.data() + (size_t) superpixel * (size_t) histogramSize; }
    const uint8_t* workingPixel(int y, int x) const noexcept { return image->getLinePointer(y) + (size_t) x * 4; }

    SxHeldImage<SxImageRgbaBytes> image;
    int height = 0, width = 0;
    int numberOfLevels = 1;
    int minimumBlockWidth = 1, minimumBlockHeight = 1;
    int sizeGuard = 1;
    int neighborhoodSize = 0;
    float minimumConfidence = 0.0f;
    int numberOfBins = 1;
    std::vector<int32_t> labels;
    int currentLevel = 0;
    int blockWidth = 0, blockHeight = 0;
    int blocksX = 0, blocksY = 0;
    int superpixelsX = 0, superpixelsY = 0;
    bool labelsReady = false;
    // Superpixel statistics (the level-L cells), indexed by label.
    std::vector<int32_t> histograms;
    std::vector<int32_t> pixelCounts;
    int channels = 0;
    int histogramSize = 0;
    std::vector<uint16_t> binOf;
    bool histogramsReady = false;
    std::vector<uint8_t> changed;

private:
    struct Rect { int x0, y0, x1, y1; };
    Rect blockRect(int level, int row, int column) const noexcept;
    int blockPixelCount(int row, int column) const noexcept;
    // The current-level block's histogram, gathered once per block examined.
    void gatherBlock(int row, int column);
    void flagNeighbours(int row, int column, int newLabel, int below, int above, int right, int left);
    using Neighbourhood = std::array<std::array<int32_t, 3>, 3>;
    struct Cell { int row, column; };
    Neighbourhood neighbourhoodOf(int row, int column, int below, int above, int right, int left) const;
    static bool splits(const Neighbourhood& n, Cell o, Cell s1, Cell s2, Cell o1, Cell o2);
    void spreadLevel(int level);
    void spreadToPixels();

    // A grid without one whole superpixel block: one superpixel covers the image.
    bool singleSuperpixel = false;
    std::vector<int32_t> blockHistogram;
    std::vector<int> blockBins;
    int blockPixels = 0;
    int gatheredLevel = -1, gatheredRow = -1, gatheredColumn = -1;
};

// Pixel moves judged by the distance of the pixel's colour and position from the means of the
// two superpixels instead of by histogram probability.
class SEEDSRevisedMeanPixels : public SEEDSRevised
{
public:
    // Block size first, levels after the bins.
    SEEDSRevisedMeanPixels(const SxImageRgbaBytes& image, int minimumBlockWidth, int minimumBlockHeight, int numberOfBins,
                           int numberOfLevels, int neighborhoodSize, float minimumConfidence, float spatialWeight);
    SEEDSRevisedMeanPixels(const SxImageRgbaBytes& image, int superpixelCount, int numberOfBins, int neighborhoodSize,
                           float minimumConfidence, float spatialWeight);

    void iterate(int n) override;
    void setSpatialWeight(float w) { spatialWeight = w; }

protected:
    float pixelProbabilityOwn(int y, int x, int superpixelRow, int superpixelColumn) override;
    float pixelProbabilityNeighbour(int y, int x, int superpixelRow, int superpixelColumn) override;
    float compareCandidates(int y, int x, int neighbourY, int neighbourX, float own, float neighbour) override;
    void movePixel(int y, int x, int targetY, int targetX, int superpixelRow, int superpixelColumn,
                   int targetSuperpixelRow, int targetSuperpixelColumn, int below, int above, int right, int left) override;
    virtual void initializeMeans();

    // The features of a pixel (its three Lab bytes, x, y) are read from the working image
    // when needed rather than stored, which would take 20 bytes a pixel.
    void featuresOf(int y, int x, float* features) const noexcept;
    float meanDistance(int y, int x, int superpixel) const noexcept;

    int featureCount = 5;
    std::vector<float> superpixelSums;
    bool meansReady = false;
    float colorNormalizer = 0.0f;
    float spatialWeight = 0.0f;
    float spatialNormalizer = 1.0f;
};
