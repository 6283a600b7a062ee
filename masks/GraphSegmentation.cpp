/*
 * Splits an image into segments of similar colour and repaints it by segment. An image becomes an
 * RgbPlane, its three channels are smoothed, neighbouring pixels are linked by edges weighted with
 * their colour distance, and mergeGraphEdges sorts these and joins pixels in a SegmentForest.
 * Undersized segments are then joined along the same sorted list, and each root index is given a
 * colour that paintByRoot spreads over its pixels. Work on rows runs in parallel, while joining
 * and random draws are sequential, so the result does not depend on the thread count.
 */
#include "GraphSegmentation.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tbb/parallel_sort.h>
#include "SxCImgPasses.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxSharedRandom.h"

namespace
{
    // Each side is widened before the multiplication, so 50000 by 50000 gives 2.5 billion instead
    // of overflowing an int32_t; a negative side counts as zero.
    size_t pixelCountOf(int32_t width, int32_t height) noexcept
    {
        return (size_t) std::max(0, width) * (size_t) std::max(0, height);
    }

    // One pass of the smoothing: every row of `in` convolved, written as a column of `out`.
    void convolveRowsTransposed(const ChannelPlane& in, ChannelPlane& out, const std::vector<float>& mask)
    {
        const int n = (int) mask.size(), last = in.width - 1;
        // Row y of the input fills only column y of the output, so bands never write the same
        // element.
        sx::forEachRowBandOf(in.height, in.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                const float* source = in.row(y);
                for (int x = 0; x < in.width; ++x)
                {
                    float sum = source[x] * mask[0];
                    // Past a border the edge pixel repeats: at x = 0 with i = 2, in a row of three
                    // or more, the left sample is source[0] and the right one source[2].
                    for (int i = 1; i < n; ++i)
                        sum += mask[(size_t) i] * (source[std::max(x - i, 0)] + source[std::min(x + i, last)]);
                    out.row(x)[y] = sum;
                }
            }
        });
    }

    // The edges of row y in the order right, down, down-right, up-right of each pixel.
    int64_t rowEdgeCount(int32_t y, int32_t width, int32_t height) noexcept
    {
        // The counts must match the conditions in buildEdges exactly, or rows would overwrite each
        // other's edges. In a 3 by 2 image row 0 has 2 right, 3 down and 2 down-right edges, 7 in
        // all; row 1 has 2 right and 2 up-right, 4 in all.
        const int64_t across = std::max(0, width - 1);
        int64_t count = across;
        if (y < height - 1)
            count += width + across;
        if (y > 0)
            count += across;
        return count;
    }

    float channelDistance(const ChannelPlane* planes, size_t i, size_t j) noexcept
    {
        const float dr = planes[0].values[i] - planes[0].values[j];
        const float dg = planes[1].values[i] - planes[1].values[j];
        const float db = planes[2].values[i] - planes[2].values[j];
        return std::sqrt(dr * dr + dg * dg + db * db);
    }

    // Each row's edges go to a fixed place in the list, so the list is the same as one made
    // row by row whatever the split.
    std::vector<GraphEdge> buildEdges(const ChannelPlane* planes, int32_t width, int32_t height)
    {
        std::vector<int64_t> rowStart((size_t) height + 1, 0);
        for (int32_t y = 0; y < height; ++y)
            rowStart[(size_t) y + 1] = rowStart[(size_t) y] + rowEdgeCount(y, width, height);
        std::vector<GraphEdge> edges;
        // Room for the 4 edges a pixel may start, allocated once.
        edges.reserve(pixelCountOf(width, height) * 4);
        edges.resize((size_t) rowStart.back());
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                GraphEdge* out = edges.data() + rowStart[(size_t) y];
                const auto add = [&](int x0, int y0, int x1, int y1) {
                    const int32_t a = y0 * width + x0, b = y1 * width + x1;
                    *out++ = { channelDistance(planes, (size_t) a, (size_t) b), a, b };
                };
                for (int x = 0; x < width; ++x)
                {
                    if (x < width - 1)
                        add(x, y, x + 1, y);
                    if (y < height - 1)
                        add(x, y, x, y + 1);
                    if (x < width - 1 && y < height - 1)
                        add(x, y, x + 1, y + 1);
                    // The up-left neighbour has already linked itself to this pixel as its
                    // down-right one, so only the up-right diagonal is added here and each pair
                    // appears once.
                    if (x < width - 1 && y > 0)
                        add(x, y, x + 1, y - 1);
                }
            }
        });
        return edges;
    }

    // The segmentation up to the count of segments: the forest without colours.
    std::unique_ptr<SegmentForest> segmentForestOf(const RgbPlane& plane, float sigma, float k, int minSize, int& outCount)
    {
        std::vector<GraphEdge> edges;
        {
            ChannelPlane channels[3] = { { plane.width, plane.height }, { plane.width, plane.height }, { plane.width, plane.height } };
            sx::forEachRowBandOf(plane.height, plane.width, [&](int firstRow, int endRow) {
                for (int y = firstRow; y < endRow; ++y)
                {
                    const uint8_t* source = plane.row(y);
                    for (int x = 0; x < plane.width; ++x)
                        for (int c = 0; c < 3; ++c)
                            channels[c].row(y)[x] = source[x * 3 + c];
                }
            });
            const ChannelPlane smoothed[3] = { gaussianSmoothPlane(channels[0], sigma), gaussianSmoothPlane(channels[1], sigma),
                                               gaussianSmoothPlane(channels[2], sigma) };
            edges = buildEdges(smoothed, plane.width, plane.height);
        }
        const int32_t elementCount = (int32_t) pixelCountOf(plane.width, plane.height);
        // Sorts the edges in place, so the loop below also meets them lightest first.
        std::unique_ptr<SegmentForest> forest = mergeGraphEdges(elementCount, (int32_t) edges.size(), edges.data(), k);

        // Joining is sequential by nature: every join changes which later edges still cross two
        // segments.
        for (const GraphEdge& edge : edges)
        {
            const int32_t a = forest->find(edge.a), b = forest->find(edge.b);
            // One small side is enough. Afterwards a segment below minSize can remain only if it
            // is the whole image; a minSize of 1 or less joins nothing.
            if (a != b && (forest->size(a) < minSize || forest->size(b) < minSize))
                forest->join(a, b);
        }
        outCount = forest->setCount();
        return forest;
    }

    // Three successive rand() values (their low bytes) as an opaque-less colour.
    PackedColor randomColour() noexcept
    {
        // Separate declarators run left to right, which fixes which value is red; calls placed in
        // the argument list would have no fixed order.
        const int r = std::rand(), g = std::rand(), b = std::rand();
        return packed::make(0, (uint8_t) r, (uint8_t) g, (uint8_t) b);
    }

    void setRandomColours(SegmentForest& forest)
    {
        // A colour is drawn for non-roots too, so rand() advances by three per pixel and a root's
        // colour depends on the seed and its index, not on how the image was split.
        for (int32_t i = 0; i < forest.elementCount(); ++i)
        {
            const PackedColor colour = randomColour();
            if (forest.parentOf(i) == i)
                forest.setColour(i, colour);
        }
    }

    // Averages the plane's own bytes, not the smoothed channels the edges came from. Sequential,
    // because find writes to the forest.
    void setMeanColours(SegmentForest& forest, const RgbPlane& plane)
    {
        const size_t count = (size_t) forest.elementCount();
        std::vector<int64_t> sums(count * 3, 0);
        std::vector<int32_t> counts(count, 0);
        const uint8_t* pixel = plane.bytes.get();
        for (size_t i = 0; i < count; ++i, pixel += 3)
        {
            const size_t root = (size_t) forest.find((int32_t) i);
            for (int c = 0; c < 3; ++c)
                sums[root * 3 + (size_t) c] += pixel[c];
            ++counts[root];
        }
        // Counts are nonzero only at roots, so other elements keep their colour. Division
        // truncates: bytes 10 and 13 give 23 / 2 = 11.
        for (size_t i = 0; i < count; ++i)
            if (counts[i] > 0)
                forest.setColour((int32_t) i, packed::make(255, (uint8_t) (sums[i * 3] / counts[i]),
                                                         (uint8_t) (sums[i * 3 + 1] / counts[i]),
                                                         (uint8_t) (sums[i * 3 + 2] / counts[i])));
    }

    // Every pixel of the plane takes colourAt(root index).
    template <typename ColourAt>
    RgbPlane paintByRoot(const SegmentForest& forest, int32_t width, int32_t height, ColourAt&& colourAt)
    {
        RgbPlane out(width, height);
        sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* pixel = out.row(y);
                for (int x = 0; x < width; ++x, pixel += 3)
                {
                    // Uses rootOf rather than find, because find writes parents and several bands
                    // ask at the same time. colourAt is called from those bands too, so it may
                    // only read.
                    const PackedColor colour = colourAt(forest.rootOf(y * width + x));
                    pixel[0] = packed::red(colour);
                    pixel[1] = packed::green(colour);
                    pixel[2] = packed::blue(colour);
                }
            }
        });
        return out;
    }

    // R, G, B between an image (4 bytes a pixel, alpha first) and a plane, either way; alpha
    // is never touched, and the image is written only when the copy goes into it.
    void copyColourBytes(const SxImageRgbaBytes& image, const RgbPlane& plane, bool intoPlane)
    {
        sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                // Skips the alpha byte, so each step of 4 lands on the next red. The plane must be
                // at least as large as the image.
                uint8_t* pixel = image.getLinePointer(y) + 1;
                uint8_t* triple = plane.row(y);
                for (int x = 0; x < image.width; ++x, pixel += 4, triple += 3)
                    std::copy(intoPlane ? pixel : triple, (intoPlane ? pixel : triple) + 3, intoPlane ? triple : pixel);
            }
        });
    }

    RgbPlane planeOf(const SxImageRgbaBytes& image)
    {
        RgbPlane plane(image.width, image.height);
        copyColourBytes(image, plane, true);
        return plane;
    }

    void copyColoursInto(const RgbPlane& plane, SxImageRgbaBytes& image)
    {
        copyColourBytes(image, plane, false);
    }
}

//==============================================================================
RgbPlane::RgbPlane(int32_t w, int32_t h, bool zeroFilled)
    : width(w), height(h), bytes(zeroFilled ? new uint8_t[pixelCountOf(w, h) * 3]() : new uint8_t[pixelCountOf(w, h) * 3]),
      rowStarts((size_t) std::max(0, h))
{
    // The pointers lead into the heap block, so they stay valid when the plane is moved: the block
    // changes owner but not address.
    for (int32_t y = 0; y < h; ++y)
        rowStarts[(size_t) y] = bytes.get() + (size_t) y * (size_t) w * 3;
}

SegmentForest::SegmentForest(int32_t elementCount)
    : parents((size_t) std::max(0, elementCount)), ranks(parents.size(), 0), sizes(parents.size(), 1),
      colours(parents.size(), 0), sets(std::max(0, elementCount))
{
    for (int32_t i = 0; i < sets; ++i)
        parents[(size_t) i] = i;
}

int32_t SegmentForest::find(int32_t x)
{
    const int32_t root = rootOf(x);
    parents[(size_t) x] = root;
    return root;
}

int32_t SegmentForest::rootOf(int32_t x) const noexcept
{
    // Ends only because the parents hold no cycle; join keeps it so by hanging roots under roots,
    // and callers of setParent must do the same.
    while (parents[(size_t) x] != x)
        x = parents[(size_t) x];
    return x;
}

void SegmentForest::join(int32_t a, int32_t b)
{
    // Callers check a != b first: joining a root to itself would double its size and still lower
    // the set count. Only the surviving root's size is kept up to date.
    if (ranks[(size_t) a] > ranks[(size_t) b])
    {
        parents[(size_t) b] = a;
        sizes[(size_t) a] += sizes[(size_t) b];
    }
    else
    {
        parents[(size_t) a] = b;
        sizes[(size_t) b] += sizes[(size_t) a];
        if (ranks[(size_t) a] == ranks[(size_t) b])
            ++ranks[(size_t) b];
    }
    --sets;
}

//==============================================================================
std::vector<float> smoothingMask(float sigma)
{
    // The floor prevents division by zero. A sigma of 0 gives ceil(0.04) + 1 = 2 entries, and the
    // second, about exp(-5000), is zero as a float, so smoothing then changes nothing.
    const float s = std::max(sigma, 0.01f);
    const int n = (int) std::ceil(4.0 * (double) s) + 1;
    std::vector<float> mask((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const float t = (float) i / s;
        mask[(size_t) i] = (float) std::exp(-0.5 * (double) (t * t));
    }
    // The centre is used once and each other entry on both sides, so those count double. For sigma
    // 0.5 the raw entries 1, 0.1353 and 0.0003 total about 1.271, and the centre becomes about
    // 0.787.
    float total = 0.0f;
    for (int i = 1; i < n; ++i)
        total += std::fabs(mask[(size_t) i]);
    total = 2.0f * total + std::fabs(mask[0]);
    for (float& m : mask)
        m /= total;
    return mask;
}

ChannelPlane gaussianSmoothPlane(const ChannelPlane& plane, float sigma)
{
    const std::vector<float> mask = smoothingMask(sigma);
    // Each pass turns the plane on its side, so the second one smooths the original columns and
    // brings the orientation back. Both read along rows in memory.
    ChannelPlane transposed(plane.height, plane.width);
    convolveRowsTransposed(plane, transposed, mask);
    ChannelPlane out(plane.width, plane.height);
    convolveRowsTransposed(transposed, out, mask);
    return out;
}

std::unique_ptr<SegmentForest> mergeGraphEdges(int32_t elementCount, int32_t edgeCount, GraphEdge* edges, float k)
{
    // Equal weights are ordered by their pixels, so the order (and every segment after it) is
    // one and the same however the sort is split.
    tbb::parallel_sort(edges, edges + edgeCount, [](const GraphEdge& p, const GraphEdge& q) {
        if (p.weight != q.weight)
            return p.weight < q.weight;
        return p.a != q.a ? p.a < q.a : p.b < q.b;
    });
    auto forest = std::make_unique<SegmentForest>(elementCount);
    // A lone pixel has no internal difference and size 1, so its threshold starts at k.
    std::vector<float> threshold((size_t) std::max(0, elementCount), k);
    // Sequential by nature: each join raises the threshold the next edges are judged by.
    for (int32_t i = 0; i < edgeCount; ++i)
    {
        const GraphEdge& edge = edges[i];
        int32_t a = forest->find(edge.a);
        const int32_t b = forest->find(edge.b);
        if (a != b && edge.weight <= threshold[(size_t) a] && edge.weight <= threshold[(size_t) b])
        {
            // Either root may survive the join, so the survivor is looked up before its threshold
            // is set.
            forest->join(a, b);
            a = forest->find(a);
            // Edges arrive in rising weight, so this edge is the heaviest joined inside the
            // segment so far. With k = 300, a first join at weight 4 gives 4 + 300 / 2 = 154.
            threshold[(size_t) a] = edge.weight + k / (float) forest->size(a);
        }
    }
    return forest;
}

std::unique_ptr<SegmentForest> segmentByGraph(const RgbPlane& plane, float sigma, float k, int minSize, int& outCount,
                                              bool randomColours)
{
    std::unique_ptr<SegmentForest> forest = segmentForestOf(plane, sigma, k, minSize, outCount);
    if (randomColours)
        setRandomColours(*forest);
    else
        setMeanColours(*forest, plane);
    return forest;
}

RgbPlane segmentToColourPlane(const RgbPlane& plane, float sigma, float k, int minSize, int& outCount, bool randomColours)
{
    const std::unique_ptr<SegmentForest> forest = segmentByGraph(plane, sigma, k, minSize, outCount, randomColours);
    if (!randomColours)
        return paintByRoot(*forest, plane.width, plane.height,
                           [&](int32_t root) { return forest->colourOf(root); });
    // A second series of draws, made after the forest already took three per pixel; these colours,
    // not the forest's, are painted.
    std::vector<PackedColor> drawn((size_t) forest->elementCount());
    for (PackedColor& colour : drawn)
        colour = randomColour();
    return paintByRoot(*forest, plane.width, plane.height, [&](int32_t root) { return drawn[(size_t) root]; });
}

RgbPlane segmentToListColours(const RgbPlane& plane, float sigma, float k, int minSize, int& outCount,
                              const std::vector<PackedColor>& colours)
{
    if (colours.empty())
    {
        RgbPlane copy(plane.width, plane.height, false);
        std::copy(plane.bytes.get(), plane.bytes.get() + pixelCountOf(plane.width, plane.height) * 3, copy.bytes.get());
        outCount = 0;
        return copy;
    }
    const std::unique_ptr<SegmentForest> forest = segmentForestOf(plane, sigma, k, minSize, outCount);
    // Drawn for every index before painting starts, so the bands only read and sharedRandomFloat
    // is called in index order.
    std::vector<uint32_t> chosen((size_t) forest->elementCount());
    // The minimum keeps the index in the list should the product reach the size: with 5 colours a
    // draw of 0.5 gives 2, and 1.0 would give 5, lowered to 4.
    for (uint32_t& index : chosen)
        index = std::min((uint32_t) (sharedRandomFloat() * (float) colours.size()), (uint32_t) colours.size() - 1);
    return paintByRoot(*forest, plane.width, plane.height, [&](int32_t root) { return colours[chosen[(size_t) root]]; });
}

//==============================================================================
std::unique_ptr<SegmentForest> segmentImageRegions(const SxImageRgbaBytes& image, float sigma, float k, float minSize)
{
    int count = 0;
    return segmentByGraph(planeOf(image), sigma, k, (int) minSize, count, false);
}

void segmentImageMeanColours(SxImageRgbaBytes& image, float sigma, float k, float minSize)
{
    int count = 0;
    copyColoursInto(segmentToColourPlane(planeOf(image), sigma, k, (int) minSize, count, false), image);
}

void segmentImageListColours(SxImageRgbaBytes& image, float sigma, float k, float minSize,
                             const std::vector<PackedColor>& colours)
{
    // Leaves before any conversion, so no random values are used up.
    if (colours.empty())
        return;
    int count = 0;
    copyColoursInto(segmentToListColours(planeOf(image), sigma, k, (int) minSize, count, colours), image);
}

bool watershedSegmentImage(SxImageRgbaBytes& image, float blur)
{
    return watershedSegmentColor(image, 10.0f, blur);
}
