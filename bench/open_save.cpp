// A camera-sized document: opening a 6000 × 4000 JPEG up to its first preview (decode, EXIF,
// work image, the stack's first render), and saving the full-size result as PNG, JPEG and TIFF
// through the temporary-file-then-rename road. Files live in the temporary folder.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"
#include "Layer.h"
#include "LayerManager.h"
#include "SxImageFileReader.h"
#include "SxImageRgbaBytes.h"
#include "SxImageWriter.h"
#include "foundation/tests/ImageFileFixtures.h"

namespace
{
    constexpr int photoWidth = 6000, photoHeight = 4000;
    // The box the photograph is fitted into; a 3:2 picture ends up about 1424 × 949.
    const SxRectF workSize { 0.0f, 0.0f, 1424.0f, 1424.0f };

    ImageFileFixtures::Rgb photoPixel(int x, int y)
    {
        // Red and green ramp across and down, and the exclusive-or adds fine detail. At x = 3000
        // red is 127; the largest product, 5999 · 255, fits easily in an int.
        return { (uint8_t) (x * 255 / photoWidth), (uint8_t) (y * 255 / photoHeight), (uint8_t) ((x ^ y) & 0xff) };
    }

    // Returns the same folder on every call and creates it if needed, so callers need not care who
    // comes first.
    juce::File scratchFolder()
    {
        auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("corvella-bench-open-save");
        folder.createDirectory();
        return folder;
    }

    const juce::File& photoFile()
    {
        // Encoded on the first call and reused afterwards. The benchmark asks for the file before
        // its loop, so writing it is not timed.
        static const juce::File file = [] {
            auto f = scratchFolder().getChildFile("photo.jpg");
            ImageFileFixtures::writeJpeg(f.getFullPathName().toStdString(), photoWidth, photoHeight, photoPixel);
            return f;
        }();
        return file;
    }

    void openToFirstPreview(benchmark::State& state)
    {
        const juce::File& file = photoFile();
        for (auto _ : state)
        {
            SxOpenedImageFile opened = openImageFileForDocument(file);
            if (! opened.isOk())
            {
                // SkipWithError does not leave the loop by itself; without the break the code
                // below would go on to use an image that failed to open.
                state.SkipWithError(opened.message.toRawUTF8());
                break;
            }
            SxRectF fitted = SxRectF::ofImage(opened.image->width, opened.image->height);
            fitted.fitInside(workSize);
            // The cast drops the fraction and one is added, so a span of 949.3 gives 950 and a
            // very thin picture still gets at least one pixel.
            const int w = (int) (fitted.right - fitted.left) + 1, h = (int) (fitted.bottom - fitted.top) + 1;
            SxHeldImage<SxImageRgbaBytes> work(new SxImageRgbaBytes(w, h));
            work->drawImage(*opened.image, SxRectF::ofImage(opened.image->width, opened.image->height),
                            SxRectF::ofImage(w, h), ResampleQuality::bilinear);

            // A new stack each time makes this a first render. Declared after the work image, it
            // is destroyed before it, so the layer's picture outlives the layer.
            LayerManager stack;
            auto* source = new StaticImageLayer();
            source->image = work.get();
            stack.addLayer(source);
            benchmark::DoNotOptimize(stack.render(nullptr, 0, false));
        }
        state.counters["file_MB"] = (double) file.getSize() / 1.0e6;
        state.counters["peak_MB"] = bench::peakResidentMegabytes();
        // The rate counts the photograph's 24 megapixels, not the smaller work image.
        bench::reportMegapixelsPerSecond(state, photoWidth, photoHeight);
    }

    void saveFullSize(benchmark::State& state, const char* extension)
    {
        // The three formats share this one picture, filled before the first timed loop.
        static const SxHeldImage<SxImageRgbaBytes> result = [] {
            SxHeldImage<SxImageRgbaBytes> image(new SxImageRgbaBytes(photoWidth, photoHeight));
            bench::fillPhotoLike(*image, 11);
            return image;
        }();
        // The writer is given no format, only this file, so the extension is what tells PNG, JPEG
        // and TIFF apart. Iterations after the first replace an existing file.
        const juce::File target = scratchFolder().getChildFile(juce::String("result") + extension);
        for (auto _ : state)
        {
            const auto saved = SxImageWriter::saveImageFile(*result, target, { 300.0, 300.0 });
            if (! saved.ok)
            {
                state.SkipWithError(saved.message.toRawUTF8());
                break;
            }
        }
        state.counters["file_MB"] = (double) target.getSize() / 1.0e6;
        bench::reportMegapixelsPerSecond(state, photoWidth, photoHeight);
    }

    BENCHMARK(openToFirstPreview)->Unit(benchmark::kMillisecond)->Iterations(3);
    BENCHMARK_CAPTURE(saveFullSize, png, ".png")->Unit(benchmark::kMillisecond)->Iterations(2);
    BENCHMARK_CAPTURE(saveFullSize, jpeg, ".jpg")->Unit(benchmark::kMillisecond)->Iterations(2);
    BENCHMARK_CAPTURE(saveFullSize, tiff, ".tif")->Unit(benchmark::kMillisecond)->Iterations(2);

    // The scratch files go when the benchmarks end.
    struct ScratchCleaner
    {
        // Runs after main returns, as the object has static lifetime. It removes the whole folder,
        // including files left there by an earlier run that was cut short.
        ~ScratchCleaner() { scratchFolder().deleteRecursively(); }
    } cleaner;
}

BENCHMARK_MAIN();
