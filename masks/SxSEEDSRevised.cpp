/*
 * Divides an image into superpixels by starting from a regular grid of blocks and moving blocks,
 * then single pixels, to a neighbouring superpixel that suits them better. The constructor makes
 * the Lab copy and settles the grid; initialize then builds the labels and histograms that iterate
 * relies on, so it has to run first. Iteration goes from coarse blocks to fine ones and ends with
 * pixels, reusing one label array whose meaning follows currentLevel. Every move updates labels,
 * pixel counts and histograms together. The derived class keeps the block stage but judges pixels
 * by their distance to a superpixel's mean colour and position.
 */
#include "SxSEEDSRevised.h"
#include <array>
#include <cmath>
#include <cstdlib>
#include "GPURgbToLab.h"
#include "SxRowBands.h"

namespace
{
    // Bins above 40 a channel would not fit the 16-bit bin numbers (40³ = 64000).
    constexpr int largestBinCount = 40;

    // The conversion works in place, so it is done on a copy and the caller's image keeps its
    // colours.
    SxImageRgbaBytes* labCopyOf(const SxImageRgbaBytes& source)
    {
        auto* copy = new SxImageRgbaBytes(source.width, source.height);
        copy->copyPixelsFrom(source);
        // Without a GPU the CPU conversion gives the same bytes within a level.
        if (! gpuRgbToLab(*copy))
            cpuRgbToLab(*copy);
        return copy;
    }
}

//==============================================================================
SEEDSRevised::SEEDSRevised(const SxImageRgbaBytes& source, int levels, int blockW, int blockH, int bins, int neighbourhood,
                           float confidence)
    : image(labCopyOf(source)), height(image->height), width(image->width), neighborhoodSize(neighbourhood),
      minimumConfidence(confidence)
{
    setNumberOfLevels(levels);
    setMinimumBlockSize(blockW, blockH);
    setNumberOfBins(bins);
}

// Width and height are read from the converted image, which works because members are initialised
// in declaration order; image must stay declared ahead of them.
SEEDSRevised::SEEDSRevised(const SxImageRgbaBytes& source, int superpixelCount, int bins, int neighbourhood, float confidence)
    : image(labCopyOf(source)), height(image->height), width(image->width), neighborhoodSize(neighbourhood),
      minimumConfidence(confidence)
{
    const Grid grid = chooseGrid(width, height, superpixelCount);
    setNumberOfLevels(grid.levels);
    setMinimumBlockSize(grid.blockWidth, grid.blockHeight);
    setNumberOfBins(bins);
}

// Tries block shapes from 2 to 4 a side with 2 to 12 levels and keeps the grid whose count of
// whole top-level blocks is nearest the wanted one. For 640 × 480 and 300 superpixels, 2 × 2
// blocks at 5 levels give top blocks of 32 × 32, so 20 * 15 = 300, an exact match.
SEEDSRevised::Grid SEEDSRevised::chooseGrid(int width, int height, int superpixelCount)
{
    Grid best { 2, 2, 2 };
    int64_t bestDifference = INT64_MAX;
    for (int w = 2; w <= 4; ++w)
        for (int h = 2; h <= 4; ++h)
        {
            // Leaves out the long shapes 2 × 4 and 4 × 2.
            if (std::abs(w - h) > 1)
                continue;
            for (int levels = 2; levels <= 12; ++levels)
            {
                const double scale = (double) powerOfTwo(levels - 1);
                const auto count = (int64_t) (std::floor(height / (h * scale)) * std::floor(width / (w * scale)));
                const int64_t difference = std::llabs((int64_t) superpixelCount - count);
                // The strict comparison keeps the first of equal candidates, so among equals the
                // one tried earlier, with the smaller block width, stays.
                if (difference < bestDifference)
                {
                    bestDifference = difference;
                    best = { w, h, levels };
                }
            }
        }
    return best;
}

void SEEDSRevised::setNumberOfLevels(int n) { numberOfLevels = std::clamp(n, 1, 30); }
void SEEDSRevised::setMinimumBlockSize(int w, int h)
{
    // Sizes of at least 1 keep the divisions by block width and height from dividing by zero.
    minimumBlockWidth = std::max(1, w);
    minimumBlockHeight = std::max(1, h);
}
// With 40 bins the highest bin number is 39 * 1600 + 39 * 40 + 39 = 63999, which a uint16_t holds;
// 41 bins would need 68921 numbers.
void SEEDSRevised::setNumberOfBins(int b) { numberOfBins = std::clamp(b, 1, largestBinCount); }

// An image too small for one whole top-level block still counts as one superpixel, matching what
// initializeLabels sets up; an empty image has none.
int SEEDSRevised::getNumberOfSuperpixels() const noexcept
{
    const int count = getNumberOfBlocksX(numberOfLevels) * getNumberOfBlocksY(numberOfLevels);
    return count > 0 ? count : (width > 0 && height > 0 ? 1 : 0);
}

//==============================================================================
void SEEDSRevised::initialize()
{
    // The labels come first, because the histograms are sized by the superpixel grid and depend on
    // singleSuperpixel.
    initializeLabels();
    initializeHistograms();
}

void SEEDSRevised::initializeLabels()
{
    currentLevel = numberOfLevels;
    blockWidth = getBlockWidth(numberOfLevels);
    blockHeight = getBlockHeight(numberOfLevels);
    // Only whole blocks are counted. Pixels left over at the right and bottom belong to the last
    // column and row.
    blocksX = superpixelsX = width / blockWidth;
    blocksY = superpixelsY = height / blockHeight;
    const size_t pixels = (size_t) width * (size_t) height;
    // One flag per pixel, enough for the finest level. Coarser levels use the upper left part with
    // the same row stride, the image width, and labels are laid out the same way.
    changed.assign(pixels, 1);
    labelsReady = true;
    if (superpixelsX == 0 || superpixelsY == 0)
    {
        // Too small for one whole block: every pixel in superpixel 0 and nothing to refine.
        singleSuperpixel = true;
        labels.assign(pixels, 0);
        superpixelsX = superpixelsY = 1;
        // Level 0 makes the block stage end at once, and the pixel stage returns on
        // singleSuperpixel.
        currentLevel = 0;
        blocksX = width;
        blocksY = height;
        blockWidth = blockHeight = 1;
        return;
    }
    // Labels are numbered row by row, so label / superpixelsX and label % superpixelsX give back a
    // superpixel's place in the grid. With 20 in a row, label 45 is row 2, column 5.
    labels.assign(pixels, -1);
    int32_t next = 0;
    for (int y = 0; y < superpixelsY; ++y)
        for (int x = 0; x < superpixelsX; ++x)
            labelAt(y, x) = next++;
    // At the top level each block is a whole superpixel and has nothing to trade, so refinement
    // starts one level below. With a single level this goes straight to pixels.
    descendLevel();
}

// Gives each pixel one bin number for its three channels, then counts the bins per superpixel. The
// bin numbers stay fixed during iteration; moves change just the counts.
void SEEDSRevised::initializeHistograms()
{
    channels = 3;
    histogramSize = (int) std::pow((double) numberOfBins, 3.0);
    // One quantile scale per channel from every fifth pixel of every fifth row, so each bin
    // holds about as many sampled pixels as the others.
    std::array<std::array<int, 256>, 3> cumulative {};
    int samples = 0;
    for (int y = 0; y < height; y += 5)
        for (int x = 0; x < width; x += 5)
        {
            const uint8_t* p = workingPixel(y, x);
            ++cumulative[0][p[3]];
            ++cumulative[1][p[2]];
            ++cumulative[2][p[1]];
            ++samples;
        }
    // After this, entry v holds the number of sampled pixels with a value of at most v, so
    // dividing it by the step gives a quantile.
    for (auto& table : cumulative)
        for (int v = 1; v < 256; ++v)
            table[(size_t) v] += table[(size_t) v - 1];
    // The + 1 keeps the top quantile in range: 100 samples in 5 bins give a step of 21 and 100 /
    // 21 = 4, the last bin, whereas a step of 20 would give 5, one too many.
    const int step = std::max(1, (int) std::ceil((samples + 1) / (double) numberOfBins));
    const int bins = numberOfBins;
    binOf.assign((size_t) width * (size_t) height, 0);
    sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* p = workingPixel(y, x);
                const int q0 = cumulative[0][p[3]] / step, q1 = cumulative[1][p[2]] / step, q2 = cumulative[2][p[1]] / step;
                // The three quantiles are digits of one number in base bins: with 5 bins, q2 = 1,
                // q1 = 2 and q0 = 3 give (1 * 5 + 2) * 5 + 3 = 38.
                binOf[(size_t) y * (size_t) width + (size_t) x] = (uint16_t) ((q2 * bins + q1) * bins + q0);
            }
    });

    // The superpixels start as the level-L blocks: the sum of their level-1 blocks is the
    // sum of their pixels, the last row and column reaching to the image's edges.
    const int superpixels = superpixelsX * superpixelsY;
    histograms.assign((size_t) superpixels * (size_t) histogramSize, 0);
    pixelCounts.assign((size_t) superpixels, 0);
    // A single superpixel covers the whole image, which is smaller than a top-level block in at
    // least one direction, so the image's own size is used.
    const int topWidth = singleSuperpixel ? width : getBlockWidth(numberOfLevels);
    const int topHeight = singleSuperpixel ? height : getBlockHeight(numberOfLevels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The limits put leftover pixels into the last superpixel: at width 70 with blocks of
            // 32 there are two columns, and x = 69 gives 69 / 32 = 2, cut to 1.
            const int s = superpixelOf(std::min(y / topHeight, superpixelsY - 1), std::min(x / topWidth, superpixelsX - 1));
            ++pixelCounts[(size_t) s];
            ++superpixelHistogram(s)[binOf[(size_t) y * (size_t) width + (size_t) x]];
        }
    // Working space for one block at a time. blockBins lists the bins in use, so gatherBlock can
    // clear those instead of the whole table.
    blockHistogram.assign((size_t) histogramSize, 0);
    blockBins.clear();
    histogramsReady = true;
}

//==============================================================================
void SEEDSRevised::descendLevel()
{
    // Level 0 stands for single pixels; below that nothing is spread.
    --currentLevel;
    if (currentLevel >= 1)
        spreadLevel(currentLevel);
    else if (currentLevel == 0)
        spreadToPixels();
}

// Splits each block into two by two finer ones that inherit its label, in place. The last row and
// column also take any finer blocks that now fit: at width 78, four blocks of 16 become nine of 8,
// and the last one covers columns 6 to 8.
void SEEDSRevised::spreadLevel(int level)
{
    const int newX = getNumberOfBlocksX(level), newY = getNumberOfBlocksY(level);
    // From the last cell back to the first, so no label is overwritten before it is read.
    for (int by = blocksY - 1; by >= 0; --by)
        for (int bx = blocksX - 1; bx >= 0; --bx)
        {
            const int32_t v = labelAt(by, bx);
            const int lastRow = by == blocksY - 1 ? newY - 1 : 2 * by + 1;
            const int lastColumn = bx == blocksX - 1 ? newX - 1 : 2 * bx + 1;
            for (int r = 2 * by; r <= lastRow; ++r)
                for (int c = 2 * bx; c <= lastColumn; ++c)
                    labelAt(r, c) = v;
        }
    // The old counts are needed by the loops above, so they are replaced only after the last label
    // is spread.
    blocksX = newX;
    blocksY = newY;
    blockWidth = getBlockWidth(level);
    blockHeight = getBlockHeight(level);
}

// Level-1 labels sit in the upper left corner of the same array that receives the pixel labels, so
// they are copied out first; otherwise the first pixel rows would overwrite labels still to be
// read.
void SEEDSRevised::spreadToPixels()
{
    const int levelX = getNumberOfBlocksX(1), levelY = getNumberOfBlocksY(1);
    std::vector<int32_t> level1((size_t) levelX * (size_t) levelY);
    for (int r = 0; r < levelY; ++r)
        for (int c = 0; c < levelX; ++c)
            level1[(size_t) r * (size_t) levelX + (size_t) c] = labelAt(r, c);
    for (int y = 0; y < height; ++y)
    {
        const int r = std::min(y / minimumBlockHeight, levelY - 1);
        for (int x = 0; x < width; ++x)
            labelAt(y, x) = level1[(size_t) r * (size_t) levelX + (size_t) std::min(x / minimumBlockWidth, levelX - 1)];
    }
    // A pixel now counts as a 1 × 1 block, which lets markAllBlocksChanged and countWindow work
    // unchanged in the pixel stage.
    blocksX = width;
    blocksY = height;
    blockWidth = blockHeight = 1;
}

//==============================================================================
void SEEDSRevised::iterate(int n)
{
    runBlockStage(n);
    runPixelStage(n);
}

// Makes n passes over the blocks of each level, then moves one level down. It ends at level 0, so
// a further call to iterate finds no block work and refines pixels only. Even with n = 0 the
// labels are brought down to the pixels, as runPixelStage needs.
void SEEDSRevised::runBlockStage(int n)
{
    while (currentLevel > 0)
    {
        // Flags left from the coarser level belong to other cells, so each level starts with all
        // its blocks due for a look.
        markAllBlocksChanged();
        for (int pass = 0; pass < n; ++pass)
            for (int r = 0; r < blocksY; ++r)
                for (int c = 0; c < blocksX; ++c)
                    updateBlock(r, c);
        descendLevel();
    }
}

// Pixels get twice as many passes as the blocks of a level. Moves take effect at once, so later
// pixels in the same pass already see them.
void SEEDSRevised::runPixelStage(int n)
{
    if (singleSuperpixel)
        return;
    markAllBlocksChanged();
    for (int pass = 0; pass < 2 * n; ++pass)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                updatePixel(y, x);
}

void SEEDSRevised::markAllBlocksChanged()
{
    for (int r = 0; r < blocksY; ++r)
        std::fill_n(changed.begin() + (ptrdiff_t) ((size_t) r * (size_t) width), blocksX, (uint8_t) 1);
}

//==============================================================================
SEEDSRevised::Rect SEEDSRevised::blockRect(int level, int row, int column) const noexcept
{
    // The right and bottom ends are exclusive, and the last column and row stretch to the image's
    // edge: at width 70 with blocks of 32, column 1 covers x from 32 up to 70.
    const int w = getBlockWidth(level), h = getBlockHeight(level);
    const bool lastColumn = column == getNumberOfBlocksX(level) - 1, lastRow = row == getNumberOfBlocksY(level) - 1;
    return { column * w, row * h, lastColumn ? width : (column + 1) * w, lastRow ? height : (row + 1) * h };
}

int SEEDSRevised::blockPixelCount(int row, int column) const noexcept
{
    const Rect r = blockRect(currentLevel, row, column);
    return (r.x1 - r.x0) * (r.y1 - r.y0);
}

// Counts a block's bins and remembers which block it was, since the own cost, the neighbour costs
// and the move all ask for the same one. The result outlives label changes, because it depends on
// the block's pixels and not on its superpixel.
void SEEDSRevised::gatherBlock(int row, int column)
{
    if (gatheredLevel == currentLevel && gatheredRow == row && gatheredColumn == column)
        return;
    for (int k : blockBins)
        blockHistogram[(size_t) k] = 0;
    blockBins.clear();
    const Rect rect = blockRect(currentLevel, row, column);
    for (int y = rect.y0; y < rect.y1; ++y)
        for (int x = rect.x0; x < rect.x1; ++x)
        {
            const int k = binOf[(size_t) y * (size_t) width + (size_t) x];
            // The count is zero just the first time a bin is met, so each bin enters the list
            // once.
            if (blockHistogram[(size_t) k]++ == 0)
                blockBins.push_back(k);
        }
    blockPixels = (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
    gatheredLevel = currentLevel;
    gatheredRow = row;
    gatheredColumn = column;
}

// Offers one block to the superpixels beside it and moves it to the best match, if any is good
// enough. Blocks with four neighbours of their own label are inside a superpixel and are left
// alone.
void SEEDSRevised::updateBlock(int r, int c)
{
    uint8_t& flag = changed[(size_t) r * (size_t) width + (size_t) c];
    if (flag != 1)
        return;
    // Cleared before the decision, so a block that stays is skipped until a neighbour moves; a
    // move sets the flag again.
    flag = 0;
    // At the border the limits make a block its own neighbour. It then carries the same label and
    // never becomes a candidate.
    const int below = std::min(r + 1, blocksY - 1), above = std::max(r - 1, 0);
    const int right = std::min(c + 1, blocksX - 1), left = std::max(c - 1, 0);
    const int32_t v = labelAt(r, c);
    if (labelAt(below, c) == v && labelAt(above, c) == v && labelAt(r, right) == v && labelAt(r, left) == v)
        return;
    const int sr = v / superpixelsX, sc = v % superpixelsX;
    // A block leaves only a superpixel that holds at least twice as many pixels.
    if (pixelCounts[(size_t) v] / blockPixelCount(r, c) <= sizeGuard)
        return;
    // Worked out after the size check, because blockCostOwn divides by the pixels that would
    // remain in the superpixel without this block.
    const float own = blockCostOwn(r, c, sr, sc);
    const int candidates[4][2] = { { below, c }, { above, c }, { r, right }, { r, left } };
    const bool refused[4] = { splitsIfJoiningBelow(r, c, below, above, right, left), splitsIfJoiningAbove(r, c, below, above, right, left),
                              splitsIfJoiningRight(r, c, below, above, right, left), splitsIfJoiningLeft(r, c, below, above, right, left) };
    float best = 0.0f;
    int target = -1;
    for (int d = 0; d < 4; ++d)
    {
        const int32_t u = labelAt(candidates[d][0], candidates[d][1]);
        if (u == v || refused[d])
            continue;
        const float value = blockCostNeighbour(r, c, u / superpixelsX, u % superpixelsX);
        // The neighbour has to beat the present superpixel by more than the confidence: with own
        // 0.6 and confidence 0.1, 0.65 is turned down and 0.75 accepted. Equal values keep the
        // first direction in the order below, above, right, left.
        if (value > own + minimumConfidence && value > best)
        {
            best = value;
            target = d;
        }
    }
    if (target < 0)
        return;
    const int tr = candidates[target][0], tc = candidates[target][1], u = labelAt(tr, tc);
    moveBlock(r, c, tr, tc, sr, sc, u / superpixelsX, u % superpixelsX, below, above, right, left);
}

// Compares the block's bin shares with those of the rest of its superpixel and adds up the smaller
// of each pair. If 3 of the block's 4 pixels and 5 of the superpixel's 12 are in a bin, it adds
// min(3 / 4, 2 / 8) = 0.25. The block is taken out first, or it would be compared partly with
// itself.
float SEEDSRevised::blockCostOwn(int r, int c, int sr, int sc)
{
    gatherBlock(r, c);
    const int s = superpixelOf(sr, sc);
    const int32_t* hs = superpixelHistogram(s);
    const float nB = (float) blockPixels, rest = (float) (pixelCounts[(size_t) s] - blockPixels);
    float sum = 0.0f;
    for (int k : blockBins)
    {
        const int32_t hb = blockHistogram[(size_t) k];
        if (hs[k] > hb)
            sum += std::min((float) hb / nB, (float) (hs[k] - hb) / rest);
    }
    return sum;
}

// The same overlap for another superpixel, from 0 for no common bin to 1 for equal shares. Nothing
// is subtracted, as the block is not part of that superpixel.
float SEEDSRevised::blockCostNeighbour(int r, int c, int nr, int nc)
{
    gatherBlock(r, c);
    const int s = superpixelOf(nr, nc);
    const int32_t* hn = superpixelHistogram(s);
    const float nB = (float) blockPixels, nN = (float) pixelCounts[(size_t) s];
    float sum = 0.0f;
    for (int k : blockBins)
        if (hn[k] > 0)
            sum += std::min((float) blockHistogram[(size_t) k] / nB, (float) hn[k] / nN);
    return sum;
}

// Label, pixel counts and histograms must change together, because later costs divide by the
// counts. What one superpixel loses the other gains, so the totals stay the same.
void SEEDSRevised::moveBlock(int r, int c, int tr, int tc, int sr, int sc, int nr, int nc, int below, int above, int right, int left)
{
    gatherBlock(r, c);
    const int32_t newLabel = labelAt(tr, tc);
    labelAt(r, c) = newLabel;
    const int from = superpixelOf(sr, sc), to = superpixelOf(nr, nc);
    pixelCounts[(size_t) from] -= blockPixels;
    pixelCounts[(size_t) to] += blockPixels;
    int32_t* hFrom = superpixelHistogram(from);
    int32_t* hTo = superpixelHistogram(to);
    for (int k : blockBins)
    {
        hFrom[k] -= blockHistogram[(size_t) k];
        hTo[k] += blockHistogram[(size_t) k];
    }
    flagNeighbours(r, c, newLabel, below, above, right, left);
}

// Makes the moved cell and its neighbours of another label due for a new look, since their borders
// have changed. A flag already set is never cleared here, so work still waiting is not lost.
void SEEDSRevised::flagNeighbours(int r, int c, int newLabel, int below, int above, int right, int left)
{
    changed[(size_t) r * (size_t) width + (size_t) c] = 1;
    for (const auto& cell : { std::array<int, 2> { below, c }, { above, c }, { r, right }, { r, left } })
    {
        uint8_t& flag = changed[(size_t) cell[0] * (size_t) width + (size_t) cell[1]];
        if (flag != 1)
            flag = labelAt(cell[0], cell[1]) != newLabel ? 1 : 0;
    }
}

//==============================================================================
void SEEDSRevised::updatePixel(int y, int x)
{
    // The pixel version of updateBlock: the same flags, border handling and order of directions,
    // but the comparison goes through virtual methods so that a derived class can judge pixels its
    // own way.
    uint8_t& flag = changed[(size_t) y * (size_t) width + (size_t) x];
    if (flag != 1)
        return;
    flag = 0;
    const int below = std::min(y + 1, height - 1), above = std::max(y - 1, 0);
    const int right = std::min(x + 1, width - 1), left = std::max(x - 1, 0);
    const int32_t v = labelAt(y, x);
    if (labelAt(below, x) == v && labelAt(above, x) == v && labelAt(y, right) == v && labelAt(y, left) == v)
        return;
    // A superpixel never gives up its last pixel.
    if (pixelCounts[(size_t) v] <= sizeGuard)
        return;
    const int sr = v / superpixelsX, sc = v % superpixelsX;
    const float own = pixelProbabilityOwn(y, x, sr, sc);
    const int candidates[4][2] = { { below, x }, { above, x }, { y, right }, { y, left } };
    float best = 0.0f;
    int target = -1;
    for (int d = 0; d < 4; ++d)
    {
        const int ny = candidates[d][0], nx = candidates[d][1];
        const int32_t u = labelAt(ny, nx);
        if (u == v)
            continue;
        // Tests the one direction in question, and only after the label is known to differ, which
        // saves work in a step run for each border pixel.
        const bool refused = d == 0 ? splitsIfJoiningBelow(y, x, below, above, right, left)
                           : d == 1 ? splitsIfJoiningAbove(y, x, below, above, right, left)
                           : d == 2 ? splitsIfJoiningRight(y, x, below, above, right, left)
                                    : splitsIfJoiningLeft(y, x, below, above, right, left);
        if (refused)
            continue;
        const float p = pixelProbabilityNeighbour(y, x, u / superpixelsX, u % superpixelsX);
        const float value = compareCandidates(y, x, ny, nx, own, p);
        // A gain must be above zero, so a pixel with two equally good homes stays where it is.
        if (value > 0.0f && value > best)
        {
            best = value;
            target = d;
        }
    }
    if (target < 0)
        return;
    const int ty = candidates[target][0], tx = candidates[target][1], u = labelAt(ty, tx);
    movePixel(y, x, ty, tx, sr, sc, u / superpixelsX, u % superpixelsX, below, above, right, left);
}

// The share of the superpixel's pixels that fall in this pixel's bin: 30 of 120 gives 0.25. For
// its own superpixel the pixel itself is included.
float SEEDSRevised::pixelProbabilityOwn(int y, int x, int sr, int sc)
{
    const int s = superpixelOf(sr, sc);
    return (float) superpixelHistogram(s)[binOf[(size_t) y * (size_t) width + (size_t) x]] / (float) pixelCounts[(size_t) s];
}

// The qualified call always uses this class's version, even on an object whose class overrides
// pixelProbabilityOwn.
float SEEDSRevised::pixelProbabilityNeighbour(int y, int x, int sr, int sc)
{
    return SEEDSRevised::pixelProbabilityOwn(y, x, sr, sc);
}

// Counts how often both labels occur in a window reaching neighborhoodSize around the pair of
// cells, cut off at the image's edges. With size 1 and two cells side by side that is 3 × 4 = 12
// cells. Counts are added to what the caller passes in, so they must start at 0.
void SEEDSRevised::countWindow(int y, int x, int ny, int nx, int& nO, int& nN) const
{
    const int y0 = std::max(std::min(y, ny) - neighborhoodSize, 0), y1 = std::min(std::max(y, ny) + neighborhoodSize + 1, blocksY);
    const int x0 = std::max(std::min(x, nx) - neighborhoodSize, 0), x1 = std::min(std::max(x, nx) + neighborhoodSize + 1, blocksX);
    const int32_t ownLabel = labelAt(y, x), neighbourLabel = labelAt(ny, nx);
    for (int r = y0; r < y1; ++r)
    {
        const int32_t* row = labels.data() + (size_t) r * (size_t) width;
        for (int c = x0; c < x1; ++c)
        {
            nO += row[c] == ownLabel;
            nN += row[c] == neighbourLabel;
        }
    }
}

// A positive result speaks for the neighbour. Weighting by the window counts smooths borders: a
// neighbour at 0.2 with 6 cells against 0.3 with 3 cells gives 1.2 - 0.9 = 0.3, so the pixel moves
// although its colour fits its own superpixel better.
float SEEDSRevised::compareCandidates(int y, int x, int ny, int nx, float own, float neighbour)
{
    if (neighborhoodSize <= 0)
        return neighbour - own;
    int nO = 0, nN = 0;
    countWindow(y, x, ny, nx, nO, nN);
    return neighbour * (float) nN - own * (float) nO;
}

void SEEDSRevised::movePixel(int y, int x, int ty, int tx, int sr, int sc, int nr, int nc, int below, int above, int right, int left)
{
    const int32_t newLabel = labelAt(ty, tx);
    labelAt(y, x) = newLabel;
    const int from = superpixelOf(sr, sc), to = superpixelOf(nr, nc);
    // A pixel has one bin, so a single count moves from one histogram to the other.
    const int k = binOf[(size_t) y * (size_t) width + (size_t) x];
    --pixelCounts[(size_t) from];
    ++pixelCounts[(size_t) to];
    --superpixelHistogram(from)[k];
    ++superpixelHistogram(to)[k];
    flagNeighbours(y, x, newLabel, below, above, right, left);
}

//==============================================================================
SEEDSRevised::Neighbourhood SEEDSRevised::neighbourhoodOf(int row, int column, int below, int above, int right, int left) const
{
    // Cells beyond the image read as no superpixel; at block levels the clamped cell is read.
    const int rows[3] = { above, row, below }, columns[3] = { left, column, right };
    const bool rowOutside[3] = { row == 0, false, row == height - 1 }, columnOutside[3] = { column == 0, false, column == width - 1 };
    // The -1 never equals a label, so cells marked this way count as foreign in the split tests.
    Neighbourhood n {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            n[(size_t) i][(size_t) j] = rowOutside[i] || columnOutside[j] ? -1 : labelAt(rows[i], columns[j]);
    return n;
}

// O is the cell opposite the candidate side, S1 and S2 the side cells, O1 and O2 the corners
// between O and each of them, as (row, column) in the 3 × 3 neighbourhood.
bool SEEDSRevised::splits(const Neighbourhood& n, Cell o, Cell s1, Cell s2, Cell o1, Cell o2)
{
    // Tells whether taking the middle cell away would cut its superpixel apart, seen within these
    // nine cells. That is so when both sides belong to it but the opposite cell does not, or when
    // the opposite cell and a side belong to it but the corner joining them does not. A link that
    // runs further round is not seen, so some harmless moves are refused too.
    const int32_t v = n[1][1];
    const auto at = [&](Cell c) { return n[(size_t) c.row][(size_t) c.column]; };
    return (at(o) != v && at(s1) == v && at(s2) == v) || (at(o1) != v && at(o) == v && at(s1) == v)
        || (at(o2) != v && at(o) == v && at(s2) == v);
}

// For a move downwards the opposite cell is the one above, (0, 1), with left and right as the
// sides. The other three tests turn the same pattern.
bool SEEDSRevised::splitsIfJoiningBelow(int row, int column, int below, int above, int right, int left) const
{
    return splits(neighbourhoodOf(row, column, below, above, right, left), { 0, 1 }, { 1, 0 }, { 1, 2 }, { 0, 0 }, { 0, 2 });
}

bool SEEDSRevised::splitsIfJoiningAbove(int row, int column, int below, int above, int right, int left) const
{
    return splits(neighbourhoodOf(row, column, below, above, right, left), { 2, 1 }, { 1, 0 }, { 1, 2 }, { 2, 0 }, { 2, 2 });
}

// For a sideways move the cells above and below become the sides.
bool SEEDSRevised::splitsIfJoiningRight(int row, int column, int below, int above, int right, int left) const
{
    return splits(neighbourhoodOf(row, column, below, above, right, left), { 1, 0 }, { 0, 1 }, { 2, 1 }, { 0, 0 }, { 2, 0 });
}

bool SEEDSRevised::splitsIfJoiningLeft(int row, int column, int below, int above, int right, int left) const
{
    return splits(neighbourhoodOf(row, column, below, above, right, left), { 1, 2 }, { 0, 1 }, { 2, 1 }, { 0, 2 }, { 2, 2 });
}

//==============================================================================
SEEDSRevisedMeanPixels::SEEDSRevisedMeanPixels(const SxImageRgbaBytes& source, int blockW, int blockH, int bins, int levels,
                                               int neighbourhood, float confidence, float weight)
    : SEEDSRevised(source, levels, blockW, blockH, bins, neighbourhood, confidence), spatialWeight(weight)
{
}

SEEDSRevisedMeanPixels::SEEDSRevisedMeanPixels(const SxImageRgbaBytes& source, int superpixelCount, int bins, int neighbourhood,
                                               float confidence, float weight)
    : SEEDSRevised(source, superpixelCount, bins, neighbourhood, confidence), spatialWeight(weight)
{
}

// The means are built between the stages because block moves do not maintain them, while each
// pixel move does through movePixel.
void SEEDSRevisedMeanPixels::iterate(int n)
{
    runBlockStage(n);
    initializeMeans();
    runPixelStage(n);
}

// The order matters to meanDistance, which takes entries 0 to 2 as colour and 3 and 4 as position.
void SEEDSRevisedMeanPixels::featuresOf(int y, int x, float* f) const noexcept
{
    const uint8_t* p = workingPixel(y, x);
    f[0] = p[3];
    f[1] = p[2];
    f[2] = p[1];
    f[3] = (float) x;
    f[4] = (float) y;
}

// Keeps sums rather than means, so a move is one subtraction and one addition, and the mean comes
// from dividing by the current pixel count.
void SEEDSRevisedMeanPixels::initializeMeans()
{
    featureCount = channels + 2;
    superpixelSums.assign((size_t) superpixelsX * (size_t) superpixelsY * (size_t) featureCount, 0.0f);
    float f[5];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            featuresOf(y, x, f);
            float* sum = superpixelSums.data() + (size_t) labelAt(y, x) * (size_t) featureCount;
            for (int k = 0; k < featureCount; ++k)
                sum[k] += f[k];
        }
    meansReady = true;
    // 65025 is 255 * 255, the largest squared difference of one byte channel, so the colour
    // distance stays between 0 and 1. The squared image diagonal does the same for the position.
    colorNormalizer = (float) channels * 65025.0f;
    spatialNormalizer = (float) (width * width + height * height);
}

// The squared distance from a pixel to a superpixel's mean, blending position and colour by the
// weight: with 0.25, a position part of 0.04 and a colour part of 0.08 give 0.01 + 0.06 = 0.07.
// The superpixel must hold at least one pixel, as its count is the divisor.
float SEEDSRevisedMeanPixels::meanDistance(int y, int x, int s) const noexcept
{
    float f[5];
    featuresOf(y, x, f);
    const float* sum = superpixelSums.data() + (size_t) s * (size_t) featureCount;
    const float count = (float) pixelCounts[(size_t) s];
    const auto squared = [&](int k) { const float d = sum[k] / count - f[k]; return d * d; };
    const float colour = (squared(0) + squared(1) + squared(2)) / colorNormalizer;
    if (spatialWeight > 0.0f)
        return spatialWeight * (squared(4) + squared(3)) / spatialNormalizer + (1.0f - spatialWeight) * colour;
    return colour;
}

// Despite the name this returns a distance, where smaller is better, so compareCandidates below
// subtracts the other way round from the base class.
float SEEDSRevisedMeanPixels::pixelProbabilityOwn(int y, int x, int sr, int sc)
{
    return meanDistance(y, x, superpixelOf(sr, sc));
}

float SEEDSRevisedMeanPixels::pixelProbabilityNeighbour(int y, int x, int sr, int sc)
{
    return meanDistance(y, x, superpixelOf(sr, sc));
}

float SEEDSRevisedMeanPixels::compareCandidates(int y, int x, int ny, int nx, float own, float neighbour)
{
    if (neighborhoodSize <= 0)
        return own - neighbour;
    int nO = 0, nN = 0;
    countWindow(y, x, ny, nx, nO, nN);
    // Dividing by the window counts favours the label that is more common nearby: own 0.02 over 4
    // cells less neighbour 0.03 over 8 gives 0.005 - 0.00375, above zero, so the pixel moves.
    // Neither count can be 0, because the window contains both cells.
    return own / (float) nO - neighbour / (float) nN;
}

void SEEDSRevisedMeanPixels::movePixel(int y, int x, int ty, int tx, int sr, int sc, int nr, int nc, int below, int above,
                                       int right, int left)
{
    // The base class moves the label, counts and histograms; the sums have to follow in the same
    // step, since meanDistance divides them by those counts.
    SEEDSRevised::movePixel(y, x, ty, tx, sr, sc, nr, nc, below, above, right, left);
    float f[5];
    featuresOf(y, x, f);
    float* from = superpixelSums.data() + (size_t) superpixelOf(sr, sc) * (size_t) featureCount;
    float* to = superpixelSums.data() + (size_t) superpixelOf(nr, nc) * (size_t) featureCount;
    for (int k = 0; k < featureCount; ++k)
    {
        from[k] -= f[k];
        to[k] += f[k];
    }
}
