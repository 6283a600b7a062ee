#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <opencv2/core.hpp>
#include "RegionColorGrouping.h"

// Repaints an RGBA image as flat colour regions (a poster or cut-paper look): segments a
// working copy into colour regions, groups them into a few colours, maps those through a
// palette mode and blends every opaque source pixel towards its region's colour. Outputs keep
// their analysis and grouping so a caller can re-render other colour options cheaply.
namespace StylizedRenderer
{
    struct SimplifyParams
    {
        float simplification = 0.5f;
        float edgePreservation = 0.7f;
        bool fullResolution = false;
    };

    struct Region
    {
        int32_t pixelCount = 0;
        int32_t foreground = 1;
        float L = 0.0f, a = 0.0f, b = 0.0f;
        float luma = 0.0f;
    };

    struct SampleCoord
    {
        int32_t lower = 0, upper = 0, nearest = 0;
        float fraction = 0.0f, position = 0.0f;
    };

    struct Simplification
    {
        cv::Mat workImage, filtered, labels, mask, backgroundLabels, foregroundLabels;
        std::vector<Region> regions;
        std::string error;

        // The region of one source pixel (R, G, B, A bytes) at the given working coordinates,
        // or −1; wantForeground is the pixel's class (0 or 1).
        int lookupRegion(const uint8_t* pixel, const SampleCoord& column, const SampleCoord& row,
                         bool scaled, int wantForeground) const;
    };

    Simplification simplifyRegions(const cv::Mat& image, const cv::Mat& mask, const SimplifyParams& params);
    SampleCoord mapSampleCoord(int index, int sourceSize, int destSize);
    float clampUnitOr(float value, float fallback);

    // The edge-preserving smoothing the simplification strength e and edge preservation h ask for.
    struct FilterSettings
    {
        int diameter = 3;
        double sigmaColour = 12.0, sigmaSpace = 1.0;
        int passes = 1;
    };
    FilterSettings filterSettingsFor(float e, float h);

    // The steps of the simplification, open for their own checks.
    void fillUncoveredPixels(cv::Mat& workImage, const cv::Mat& coverage);
    std::vector<cv::Vec3f> extractLabPalette(const cv::Mat& lab8, const cv::Mat& mask, int maxColors);
    int nearestLabColor(const cv::Vec3f& lab, const std::vector<cv::Vec3f>& palette);
    void labelColorRegions(const cv::Mat& quantised, const cv::Mat& lab8, const cv::Mat& workImage,
                           const cv::Mat& mask, cv::Mat& labels, std::vector<Region>& regions);
    std::vector<Region> absorbSmallRegions(cv::Mat& labels, const std::vector<Region>& regions, float e, float h);
    cv::Mat spreadClassLabels(const cv::Mat& labels, const std::vector<Region>& regions, int cls);

    struct Options
    {
        int32_t colorCount = 12;
        bool useRegions = true;
        float simplification = 0.5f;
        float edgePreservation = 0.7f;
        int32_t seed = 1;
        std::vector<RgbTriple> palette;
        int32_t paletteMode = 0;
        float amount = 1.0f;
        bool maskScalesAmount = true;
        bool fullResolution = false;
    };

    struct RegionColors
    {
        std::vector<RgbTriple> colors;
        float amount = 1.0f;
    };

    RegionColors mapRegionColors(const Options& options, int regionCount, const RegionColorGrouping::Result& result);
    void toneColors(std::vector<RgbTriple>& palette, int mode);
    float remapHue(float hue);
    std::vector<RgbTriple> defaultPalette();
    uint32_t lowbias32(uint32_t x);

    struct Analysis
    {
        bool isRegionAnalysis = true;
        bool fullResolution = false;
        // The size of the source it was made from: an analysis of another image is never reused.
        cv::Size sourceSize;
        std::vector<int32_t> cubeIndex;
        Simplification simplification;
        RegionColorGrouping::Statistics statistics;
    };

    struct Output
    {
        cv::Mat image;
        std::shared_ptr<Analysis> analysis;
        cv::Mat labels;
        int32_t regionCount = 0;
        std::vector<RgbTriple> regionColors;
        std::vector<uint8_t> regionIsForeground;
        std::shared_ptr<const RegionColorGrouping::Result> grouping;
        std::string error;

        Output() = default;
        Output(const Output&) = default;
        Output& operator=(const Output&) = default;
        Output(Output&& o) noexcept;
        Output& operator=(Output&& o) noexcept;
    };

    Output render(const cv::Mat& image, float simplification, float edgePreservation, int colorCount, float amount, int paletteMode);
    Output renderWithOptions(const cv::Mat& image, const cv::Mat& mask, const Options& options, const Output* previous);
    Output renderColorCube(const cv::Mat& image, const cv::Mat& mask, const Options& options, const Output* previous);
    std::shared_ptr<Analysis> analyzeColorCube(const cv::Mat& image);
}
