// Opening a large camera photograph: a 6000 × 4000 JPEG whose EXIF orientation 6 makes the
// loader decode it, convert it and turn it clockwise. The file is written once by the benchmark
// itself; the process's peak memory is reported beside the time.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include <sys/resource.h>
#include "SxImageLoader.h"
#include "SxImageRgbaBytes.h"
#include "SxJuce.h"
#include "foundation/tests/ImageFileFixtures.h"

namespace
{
    constexpr int photoWidth = 6000, photoHeight = 4000;

    // A smooth picture with some detail, so the codec does realistic work.
    ImageFileFixtures::Rgb photoPixel(int x, int y)
    {
        return { (uint8_t) (x * 255 / photoWidth), (uint8_t) (y * 255 / photoHeight), (uint8_t) ((x ^ y) & 0xff) };
    }

    // Written on first use, deleted at exit.
    struct PhotoFile
    {
        PhotoFile()
        {
            ImageFileFixtures::JpegOptions options;
            options.orientation = 6;
            options.quality = 90;
            ImageFileFixtures::writeJpeg(file.getFullPathName().toStdString(), photoWidth, photoHeight, photoPixel, options);
        }
        ~PhotoFile() { file.deleteFile(); }

        const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                    .getNonexistentChildFile("corvella-bench-photo", ".jpg");
    };

    const juce::File& photoFile()
    {
        static const PhotoFile photo;
        return photo.file;
    }

    void loadRotatedPhoto(benchmark::State& state)
    {
        const juce::File& file = photoFile();
        const double baseline = bench::peakResidentMegabytes();

        for (auto _ : state)
        {
            const SxHeldImage<SxImageRgbaBytes> image(loadImageFile(file));
            if (image == nullptr || image->width != photoHeight || image->height != photoWidth)
            {
                state.SkipWithError("the photograph did not load upright");
                break;
            }
            benchmark::DoNotOptimize(image->data);
        }

        state.counters["file_MB"] = (double) file.getSize() / 1.0e6;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
        state.counters["peak_over_start_MB"] = bench::peakResidentMegabytes() - baseline;
    }

    BENCHMARK(loadRotatedPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);
}

BENCHMARK_MAIN();
