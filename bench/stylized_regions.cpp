// The stylized region renderer at the preview size the canvas is capped to and at a
// 12-megapixel photograph: a first render (segmentation, grouping, painting), a re-render with
// another palette mode that reuses the analysis and grouping, and the colour-cube path. Peak
// memory is the process's: run one benchmark per process (--benchmark_filter) to read it.
#include "BenchSupport.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include "masks/StylizedRenderer.h"

namespace
{
    cv::Mat photographAt(int width, int height)
    {
        cv::Mat bgr = cv::imread("/usr/share/backgrounds/mate/nature/Garden.jpg", cv::IMREAD_COLOR);
        cv::Mat rgba;
        if (bgr.empty())
        {
            // Without the backgrounds package: the generated photo-like picture.
            SxImageRgbaBytes photo(width, height);
            bench::fillPhotoLike(photo, 7, true);
            const cv::Mat argb(height, width, CV_8UC4, photo.data);
            rgba.create(height, width, CV_8UC4);
            const int fromTo[] = { 1, 0, 2, 1, 3, 2, 0, 3 };
            cv::mixChannels(&argb, 1, &rgba, 1, fromTo, 4);
            return rgba;
        }
        cv::resize(bgr, bgr, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
        cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
        return rgba;
    }

    const cv::Mat& photoOf(benchmark::State& state)
    {
        // OpenCV builds its Lab tables on the first conversion: keep that out of the timings.
        static const bool labTablesBuilt = [] { cv::Mat lab; cv::cvtColor(cv::Mat(1, 1, CV_8UC3, cv::Scalar::all(0)), lab, cv::COLOR_RGB2Lab); return true; }();
        (void) labTablesBuilt;
        static const cv::Mat preview = photographAt(1500, 1000);
        static const cv::Mat full = photographAt(4000, 3000);
        return state.range(0) != 0 ? full : preview;
    }

    void reportSizes(benchmark::State& state, const cv::Mat& photo)
    {
        bench::reportMegapixelsPerSecond(state, photo.cols, photo.rows);
        state.counters["peak MB"] = bench::peakResidentMegabytes();
    }

    void firstRender(benchmark::State& state)
    {
        const cv::Mat& photo = photoOf(state);
        StylizedRenderer::Options options;
        for (auto _ : state)
        {
            const StylizedRenderer::Output out = StylizedRenderer::renderWithOptions(photo, cv::Mat(), options, nullptr);
            benchmark::DoNotOptimize(out.image.data);
        }
        reportSizes(state, photo);
    }

    void reusingRender(benchmark::State& state)
    {
        const cv::Mat& photo = photoOf(state);
        StylizedRenderer::Options options;
        const StylizedRenderer::Output first = StylizedRenderer::renderWithOptions(photo, cv::Mat(), options, nullptr);
        options.paletteMode = 4;
        for (auto _ : state)
        {
            const StylizedRenderer::Output out = StylizedRenderer::renderWithOptions(photo, cv::Mat(), options, &first);
            benchmark::DoNotOptimize(out.image.data);
        }
        reportSizes(state, photo);
    }

    void colourCube(benchmark::State& state)
    {
        const cv::Mat& photo = photoOf(state);
        StylizedRenderer::Options options;
        options.useRegions = false;
        for (auto _ : state)
        {
            const StylizedRenderer::Output out = StylizedRenderer::renderColorCube(photo, cv::Mat(), options, nullptr);
            benchmark::DoNotOptimize(out.image.data);
        }
        reportSizes(state, photo);
    }
}

BENCHMARK(firstRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(reusingRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(colourCube)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
