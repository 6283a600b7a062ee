#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>
#include "SxImageTypes.h"

class SxImageRgbaBytes;

// Graph-based segmentation (Felzenszwalb and Huttenlocher): neighbouring pixels join lightest
// edge first while the edge is no heavier than either segment's internal difference plus k over
// its size; segments under the minimum size are then joined to a neighbour. Synchronous, no
// state kept between calls; rand() and sharedRandomFloat are the only shared state touched.

// Three bytes R, G, B per pixel, rows one after another.
struct RgbPlane
{
    int32_t width = 0, height = 0;
    std::unique_ptr<uint8_t[]> bytes;
    std::vector<uint8_t*> rowStarts;

    RgbPlane(int32_t width, int32_t height, bool zeroFilled = true);
    uint8_t* row(int32_t y) const noexcept { return rowStarts[(size_t) y]; }
};

// One colour channel as one float per pixel, rows one after another.
struct ChannelPlane
{
    int32_t width = 0, height = 0;
    std::vector<float> values;

    ChannelPlane(int32_t w, int32_t h) : width(w), height(h), values((size_t) std::max(0, w) * (size_t) std::max(0, h)) {}
    float* row(int32_t y) noexcept { return values.data() + (size_t) y * (size_t) width; }
    const float* row(int32_t y) const noexcept { return values.data() + (size_t) y * (size_t) width; }
};

// Joins the pixels y·width + x of a and b.
struct GraphEdge
{
    float weight = 0.0f;
    int32_t a = 0, b = 0;
};

// Disjoint sets over the pixel indices; the segmentation sets the roots' colours. Each element
// has a rank, a parent (itself for a root), a size (kept at the root) and a colour. The fields
// are kept in arrays of their own: the joins walk parents all over the image, and a dense
// parent table misses the cache far less often.
class SegmentForest
{
public:
    explicit SegmentForest(int32_t elementCount);

    // The root of x; only x itself is pointed at it afterwards.
    int32_t find(int32_t x);
    // The root of x without shortening anything, so any number of threads may ask at once.
    int32_t rootOf(int32_t x) const noexcept;
    // a and b are roots: the one of lower rank goes under the other.
    void join(int32_t a, int32_t b);

    int32_t parentOf(int32_t x) const noexcept { return parents[(size_t) x]; }
    void setParent(int32_t x, int32_t parent) noexcept { parents[(size_t) x] = parent; }
    int32_t rankOf(int32_t x) const noexcept { return ranks[(size_t) x]; }
    int32_t size(int32_t root) const noexcept { return sizes[(size_t) root]; }
    PackedColor colourOf(int32_t x) const noexcept { return colours[(size_t) x]; }
    void setColour(int32_t x, PackedColor colour) noexcept { colours[(size_t) x] = colour; }
    int32_t setCount() const noexcept { return sets; }
    int32_t elementCount() const noexcept { return (int32_t) parents.size(); }

private:
    std::vector<int32_t> parents, ranks, sizes;
    std::vector<PackedColor> colours;
    int32_t sets = 0;
};

// The normalised half mask of the smoothing: ceil(4·max(sigma, 0.01)) + 1 entries.
std::vector<float> smoothingMask(float sigma);
// A new plane smoothed separably with that mask, edges clamped.
ChannelPlane gaussianSmoothPlane(const ChannelPlane& plane, float sigma);

// Sorts the edges lightest first and joins them into a new forest of elementCount elements.
std::unique_ptr<SegmentForest> mergeGraphEdges(int32_t elementCount, int32_t edgeCount, GraphEdge* edges, float k);

// The segmentation; the forest's roots carry the mean colour (opaque) or, with randomColours,
// a colour from rand() per element index.
std::unique_ptr<SegmentForest> segmentByGraph(const RgbPlane& plane, float sigma, float k, int minSize, int& outCount,
                                              bool randomColours);
// A new plane with every pixel in its segment's mean colour or in a random colour per segment.
RgbPlane segmentToColourPlane(const RgbPlane& plane, float sigma, float k, int minSize, int& outCount, bool randomColours);
// A new plane with every segment in a colour drawn from the list (R, G, B used); an empty list
// gives a copy of the plane.
RgbPlane segmentToListColours(const RgbPlane& plane, float sigma, float k, int minSize, int& outCount,
                              const std::vector<PackedColor>& colours);

// On images (the minimum size is truncated toward zero); the repainting ones keep alpha.
std::unique_ptr<SegmentForest> segmentImageRegions(const SxImageRgbaBytes& image, float sigma, float k, float minSize);
void segmentImageMeanColours(SxImageRgbaBytes& image, float sigma, float k, float minSize);
// With an empty list the image stays as it was.
void segmentImageListColours(SxImageRgbaBytes& image, float sigma, float k, float minSize,
                             const std::vector<PackedColor>& colours);
// The toolkit's watershed at threshold 10; false when it failed (the image then unchanged).
bool watershedSegmentImage(SxImageRgbaBytes& image, float blur);
