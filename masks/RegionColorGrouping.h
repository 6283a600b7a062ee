#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <opencv2/core.hpp>

// One colour of a palette or a region: red, green, blue bytes.
struct RgbTriple
{
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const RgbTriple& o) const noexcept { return red == o.red && green == o.green && blue == o.blue; }
    bool operator!=(const RgbTriple& o) const noexcept { return !(*this == o); }
};

// Reduces the regions of a label map to a few flat colours: measures each region's weighted
// mean Lab colour and the real pixel nearest to it, then clusters the means per partition and
// gives every cluster a real pixel colour. Pure functions; failures come back as text.
namespace RegionColorGrouping
{
    struct RegionStats
    {
        double weight = 0.0;
        double meanL = 0.0, meanA = 0.0, meanB = 0.0;
        uint8_t repRed = 0, repGreen = 0, repBlue = 0;
        double repL = 0.0, repA = 0.0, repB = 0.0;
        int32_t partition = 0;
    };

    struct Statistics
    {
        std::vector<RegionStats> regions;
        std::string error;
    };

    struct Result
    {
        std::vector<RgbTriple> colors;
        std::vector<int32_t> regionColor;
        std::vector<std::vector<int32_t>> colorRegions;
        std::vector<int32_t> colorPartition;
        int32_t colorCount = 0;
        std::string error;
    };

    // image: 8UC4 RGBA; labels: 32SC1 no larger than the image, sampled at cell centres, −1 for
    // no region; partitions: empty or one per region.
    Statistics computeStatistics(const cv::Mat& image, const cv::Mat& labels, int32_t regionCount,
                                 const std::vector<int32_t>& partitions);

    Result group(const Statistics& statistics, int32_t colorCount);

    // Converts one row of RGBA bytes to OpenCV's 8-bit Lab (rgb and lab are reused buffers).
    void labRowOf(const uint8_t* rgba, int width, cv::Mat& rgb, cv::Mat& lab);

    // OpenCV's 8-bit Lab in real units.
    constexpr double labLScale = 0.39215686274509803;
}
