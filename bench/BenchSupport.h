#pragma once
// What the benchmarks share: a photo-like test image, the megapixels-per-second counter and
// the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <algorithm>
#include <random>
#include "SxImageRgbaBytes.h"

namespace bench
{
    // Smooth gradients with noise, so kernels and codecs do realistic work; alpha varies
    // across the image like a soft cut-out unless the image is to be opaque.
    inline void fillPhotoLike(SxImageRgbaBytes& image, unsigned seed, bool opaque = false)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> noise(-12, 12);
        const auto clampByte = [](int v) { return (uint8_t) std::clamp(v, 0, 255); };
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* pixel = image.getLinePointer(y);
            for (int x = 0; x < image.width; ++x, pixel += 4)
            {
                pixel[0] = opaque ? 255 : clampByte(128 + (x * 127) / image.width + noise(random));
                pixel[1] = clampByte((x * 255) / image.width + noise(random));
                pixel[2] = clampByte((y * 255) / image.height + noise(random));
                pixel[3] = clampByte(((x + y) * 255) / (image.width + image.height) + noise(random));
            }
        }
    }

    inline void reportMegapixelsPerSecond(benchmark::State& state, int width, int height)
    {
        const double megapixels = (double) width * height / 1.0e6;
        state.counters["MP/s"] = benchmark::Counter(megapixels * (double) state.iterations(), benchmark::Counter::kIsRate);
    }

    inline void reportMegapixelsPerSecond(benchmark::State& state, const SxImageRgbaBytes& image)
    {
        reportMegapixelsPerSecond(state, image.width, image.height);
    }

    inline double peakResidentMegabytes()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return (double) usage.ru_maxrss / 1024.0; // kilobytes on Linux
    }

    // The opaque photo-like image at the preview size the canvas is capped to (range 0) or at
    // 12 megapixels (range 1), made once per process.
    inline const SxImageRgbaBytes& previewOrFullPhoto(benchmark::State& state)
    {
        static const SxImageRgbaBytes preview = [] { SxImageRgbaBytes i(1500, 1000); fillPhotoLike(i, 7, true); return i; }();
        static const SxImageRgbaBytes full = [] { SxImageRgbaBytes i(4000, 3000); fillPhotoLike(i, 7, true); return i; }();
        return state.range(0) != 0 ? full : preview;
    }

    // Megapixels per second, the process's peak memory and the RGBA size of the image beside it.
    inline void reportSizesAndPeak(benchmark::State& state, const SxImageRgbaBytes& photo)
    {
        reportMegapixelsPerSecond(state, photo);
        state.counters["peak MB"] = peakResidentMegabytes();
        state.counters["RGBA MB"] = (double) photo.getNumBytes() / (1024.0 * 1024.0);
    }
}
