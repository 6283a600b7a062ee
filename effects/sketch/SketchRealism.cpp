#include "SketchRealism.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include "imaging/SxCImgBridge.h"
#include "imaging/SxCImgSupport.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLocalContrast.h"
#include "imaging/SxUnsharpMask.h"
#include "effects/BandImages.h"
#include "effects/SharedTensorFields.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxRowBands.h"

using cimg_library::CImg;

namespace
{
    // The pre-pass's tuning: the five values it was made with, and what the chain derives from them.
    constexpr float tuneA = 0.1f, tuneB = 0.25f, tuneC = 0.8f, tuneD = 0.75f, tuneE = 0.5f;
    constexpr float firstSourceMix = 1.0f - (tuneD * 0.45f + 0.25f);   // 0.4125
    constexpr float secondSourceMix = (1.0f - tuneB) * 0.4f;          // 0.3
    constexpr float smoothedMix = 1.0f - (tuneD * 0.65f + 0.35f);     // 0.1625
    constexpr float sharpenAmount = tuneB * 0.75f + 0.25f;            // 0.4375
    constexpr float smoothAmplitude = (tuneA * 0.7f + 0.2f) * 100.0f * (tuneC * 1.15f + 0.2f); // 30.24
    constexpr int overlapRowsAtScaleOne = 120;

    SharedTensorFields& sharedTensors()
    {
        static SharedTensorFields shared;
        return shared;
    }

    using bands::bandOf;
    using bands::copyRowsInto;

    void paintTwoBands(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const DualCoreSplit& split, float scale,
                       CImg<float> (&fields)[2])
    {
        const int bottomRows = image.height - split.bottomFirst;
        SxHeldImage<SxImageRgbaBytes> upperWork(bandOf(image, 0, split.topRows));
        SxHeldImage<SxImageRgbaBytes> upperSource(bandOf(input, 0, split.topRows));
        SxHeldImage<SxImageRgbaBytes> lowerWork(bandOf(image, split.bottomFirst, bottomRows));
        SxHeldImage<SxImageRgbaBytes> lowerSource(bandOf(input, split.bottomFirst, bottomRows));
        {
            // Each band's rows that the other one's copy replaces only feed its neighbourhood filters.
            SketchRealismThread upper(*upperWork, *upperSource, fields[0], scale, { 0, split.half });
            SketchRealismThread lower(*lowerWork, *lowerSource, fields[1], scale, { split.overlap, bottomRows });
            upper.startThread();
            lower.startThread();
            upper.waitForThreadToExit(-1);
            lower.waitForThreadToExit(-1);
            upper.rethrowIfFailed();
            lower.rethrowIfFailed();
        }
        // Rows above the middle come from the upper band, the rest from the lower one; each
        // band's overlap rows only fed its neighbourhood filters.
        copyRowsInto(image, 0, *upperWork, 0);
        copyRowsInto(image, split.half, *lowerWork, split.overlap);
    }

    SxImageRgbaBytes* buildWith(const SxImageRgbaBytes& input, float scale, CImg<float> (&fields)[2])
    {
        auto* image = input.clone();
        const sketch::RealismBands bands = sketch::realismBands(image->height, scale);
        if (bands.single)
            sketch::paintRealismBand(*image, input, fields[0], scale, { 0, image->height });
        else
            paintTwoBands(*image, input, bands.split, scale, fields);
        return image;
    }
}

sketch::RealismBands sketch::realismBands(int height, float scale) noexcept
{
    RealismBands bands;
    const int overlap = (int) (scale * (float) overlapRowsAtScaleOne);
    bands.split = DualCoreSplit::of(height, overlap);
    // A picture wider than about 4.3 : 1 has fewer rows in a half than the overlap: the lower
    // band would start above the first row.
    bands.single = bands.split.half <= overlap;
    if (bands.single)
        bands.split = DualCoreSplit { bands.split.half, 0, 0, 0 };
    return bands;
}

namespace
{
    // The chain's filters up to the smoothing, on the band in place.
    void filterRealismBand(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, float s)
    {
        bilateralFilterColor(band, s * 5.5f, 18.0f, 15.0f, 1);
        band.mixWith(source, firstSourceMix);
        equalizeLocalHistogram(band, band, 0.45f, 1.0f, 3.0f, 0.3f, 0.45f);
        band.mixWith(source, secondSourceMix);

        const SxHeldImage<SxImageRgbaBytes> kept(band.clone());
        bilateralFilterColor(band, s * 5.5f, 18.0f, 15.0f, 1);
        band.mixWith(*kept, smoothedMix);

        adjustSaturationColor(band, band, tuneE);
        const SxHeldImage<SxImageRgbaBytes> unsharpened(band.clone());
        unsharpMaskColor(band, *unsharpened, s * 100.0f, sharpenAmount);
    }
}

void sketch::paintRealismBand(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, CImg<float>& field, float scale,
                               KeptRows kept)
{
    if (band.isEmpty())
        return;
    // An empty field is made from the band as it comes in and is read only by the last step: it
    // is built from a copy beside the filters, as its tensor passes run on one core.
    const SxHeldImage<SxImageRgbaBytes> entry(field.is_empty() ? band.clone() : nullptr);
    sx::forEachIndex(2, [&](int task) {
        if (task == 1)
            filterRealismBand(band, source, scale);
        // A band smaller than the tensors' working size gets its field at its own size, as the
        // kernel's own smoothing does: an enlarged copy would cost a working-size field for a
        // thumbnail and bring out no structure the band lacks.
        else if (entry != nullptr)
            diffusionTensorsFromColor(field, *entry, 1.75f, 1.0f, false,
                                      anisotropicSmoothAlphaAtFullSize(entry->width, entry->height));
    });
    // The smoothing reads every row but walks only from the kept ones: its mask is 255 there,
    // which leaves a streamline's length as it is, and 0 on the others.
    const bool everyRow = kept.first <= 0 && kept.end >= band.height;
    SxImageAlphaByte walked(everyRow ? 0 : band.width, everyRow ? 0 : band.height);
    for (int y = 0; y < walked.height; ++y)
        std::fill_n(walked.getLinePointer(y), walked.width, y >= kept.first && y < kept.end ? 255 : 0);
    anisotropicSmoothColor(band, smoothAmplitude, 1.1f, 60.0f, scale, field.is_empty() ? nullptr : &field,
                           everyRow ? nullptr : &walked);
}

SxImageRgbaBytes* sketch::buildRealismImage(const SxImageRgbaBytes& input, float scale, bool sharedFields)
{
    if (! sharedFields)
    {
        CImg<float> own[2];
        return buildWith(input, scale, own);
    }
    SharedTensorFields& shared = sharedTensors();
    const std::lock_guard<std::mutex> held(shared.lock);
    shared.releaseIfAsked();
    return buildWith(input, scale, shared.fields);
}

void sketch::releaseRealismTensors() noexcept { sharedTensors().releaseAsked.store(true); }

bool sketch::realismTensorsHeld() { return sharedTensors().held(); }

//==============================================================================
SketchRealismThread::SketchRealismThread(SxImageRgbaBytes& workBand, const SxImageRgbaBytes& sourceBand,
                                         CImg<float>& tensorField, float scale, sketch::KeptRows keptRows)
    : juce::Thread("SketchRealismThread"), work(workBand), source(sourceBand), field(tensorField), renderScale(scale),
      kept(keptRows)
{
}

void SketchRealismThread::run()
{
    carrier.runKeeping([this] { sketch::paintRealismBand(work, source, field, renderScale, kept); });
}
