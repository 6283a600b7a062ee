#include "PortraitRender.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "effects/BandImages.h"
#include "foundation/SxEllipseMask.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxBilateralGrid.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxCImgSupport.h"
#include "imaging/SxColorConversionsInt.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLocalContrast.h"
#include "imaging/SxMosaicTiles.h"
#include "imaging/SxUnsharpMask.h"
#include "effects/SharedTensorFields.h"
#include "tools/SxOilReliefs.h"
#include "tools/SxReliefLighting.h"

using cimg_library::CImg;

namespace
{
    constexpr float overlapRowsAtScaleOne = 135.0f;
    // Below this many rows per processor-half the seam would need more overlap than a half has.
    constexpr float singleBandRowsAtScaleOne = 140.0f;

    // The process-wide fields, and the key of the input they were made from (under their lock):
    // a layer below that changes the picture changes the structure the strokes follow.
    struct PortraitFields
    {
        SharedTensorFields shared;
        juce::String madeFrom;
    };

    PortraitFields& portraitFields()
    {
        static PortraitFields fields;
        return fields;
    }

    SharedTensorFields& sharedTensors() { return portraitFields().shared; }

    bool isDrawable(const EllipseShape& e) noexcept
    {
        return std::isfinite(e.radii.x) && std::isfinite(e.radii.y) && e.radii.x != 0.0f && e.radii.y != 0.0f
               && std::isfinite(e.centre.x) && std::isfinite(e.centre.y) && std::isfinite(e.angle);
    }

    // The merged level of every ellipse at the pixel; each dithers with its own seed, as a mask
    // drawn per ellipse would.
    uint8_t mergedDetail(const std::vector<EllipseShape>& shapes, int x, int y) noexcept
    {
        int m = 0;
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            const int t = ellipsemask::levelAt(shapes[i], x, y, true, (uint32_t) i);
            m = portrait::screenMergeDetail(m, t);
        }
        return (uint8_t) m;
    }

    // How much of the untouched image each mix brings back, from the look.
    float firstSourceMix(const PortraitSettings& s) noexcept { return 1.0f - (0.45f * s.smoothing + 0.25f); }
    float contrastSourceMix(const PortraitSettings& s) noexcept { return 0.4f * (1.0f - s.contrast); }
    float smoothedMix(const PortraitSettings& s) noexcept { return 1.0f - (0.65f * s.smoothing + 0.35f); }

    // grid: where the filter's grid is made, kept from one smoothing to the next.
    void smoothEdges(SxImageRgbaBytes& band, float scale, BilateralGridCells& grid)
    {
        bilateralFilterColor(band, 5.5f * scale, 18.0f, 15.0f, 1, grid);
    }

    // Step 2: edge-preserving smoothing, which neither the palette nor the contrast reaches.
    void smoothFirst(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, const portrait::PaintJob& job,
                     BilateralGridCells& grid)
    {
        smoothEdges(band, job.scale, grid);
        band.mixWith(source, firstSourceMix(job.look));
    }

    // Steps 3 – 5: the palette (its match inputs made beforehand, or null), local contrast, a
    // second smoothing.
    void contrastAndSmooth(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, const portrait::PaintJob& job,
                           BilateralGridCells& grid, const portrait::PaletteMatchInputs* matchInputs = nullptr)
    {
        if (job.usesPalette)
        {
            if (matchInputs != nullptr)
                portrait::mapToPaletteHues(band, job.look.colorList, *matchInputs);
            else
                portrait::mapToPaletteHues(band, job.look.colorList);
        }
        equalizeLocalHistogram(band, band, 0.45f, 1.0f, 3.0f, 0.3f, 0.45f);
        band.mixWith(source, contrastSourceMix(job.look));
        const SxHeldImage<SxImageRgbaBytes> kept(band.clone());
        smoothEdges(band, job.scale, grid);
        band.mixWith(*kept, smoothedMix(job.look));
    }

    // Step 6: the picture the tiles are cut from, its detail of about 5 s pushed out by half
    // (the brush size does not reach it). The painting's "Gaussian blur" is the toolkit's
    // operation of that name, its Gaussian unsharp mask at the lowest amount the effects give
    // it: a plain blur this wide left a face without its eyes, in the detail ellipses too.
    void sharpenForTiles(SxImageRgbaBytes& band, const portrait::PaintJob& job)
    {
        gaussianUnsharpMaskColor(band, band, 5.0 * job.scale, 0.5);
    }

    // Steps 7 – 8: the sharpened picture cut into square tiles (edgeMaps made from it), the
    // untiled one kept inside the detail areas.
    void paintBrushTiles(SxImageRgbaBytes& band, const SxImageAlphaByte& mask, const mosaic::Gradients& edgeMaps,
                         const portrait::PaintJob& job, SxHeldImage<SxImageRgbaBytes>& kept)
    {
        const float f = (0.8f * job.look.mBrushSize + 0.2f) * 8.0f * job.scale;
        const SxImageRgbaBytes& pre = portrait::copyInto(kept, band);
        mosaicTilesColor(band, nullptr, mosaicParametersFor((int) f, 0, 0.0f, false), edgeMaps);
        if (f <= minimumMosaicTileSize)
            band.mixWith(pre, portrait::untiledShare(f));
        compositeImageOverThroughMask(band, pre, mask);
    }

    // Steps 6 – 8, the saturation and the sharpening: all that comes between the smoothing and
    // the strokes.
    void brushAndSharpen(SxImageRgbaBytes& band, const SxImageAlphaByte& mask, const mosaic::Gradients& edgeMaps,
                         const portrait::PaintJob& job, portrait::BrushScratch* kept)
    {
        portrait::BrushScratch own;
        portrait::BrushScratch& scratch = kept != nullptr ? *kept : own;
        paintBrushTiles(band, mask, edgeMaps, job, scratch.untiled);
        own.untiled.reset(); // a save holds one copy at a time: its peak has no room for two
        adjustSaturationColor(band, band, job.look.saturation);
        unsharpMaskColor(band, portrait::copyInto(scratch.unsharpened, band), 85.0 * job.scale,
                         0.75 * job.look.contrast + 0.25);
    }

    // What the first smoothing of a band reads: the input's rows, the scale and one slider.
    juce::String firstSmoothStepKey(const portrait::PaintJob& job, const SxImageRgbaBytes& band, int slot)
    {
        juce::String key = job.inputKey;
        key << ":" << slot << ":" << band.width << "x" << band.height;
        for (const float v : { job.scale, job.look.smoothing })
            key << ":" << exactCacheKey(v);
        return key;
    }

    // What the smoothing steps read besides: the contrast and the palette.
    juce::String smoothStepKey(const portrait::PaintJob& job, const juce::String& firstKey)
    {
        juce::String key = firstKey + ":" + exactCacheKey(job.look.contrast);
        if (job.usesPalette)
            key << portrait::paletteKey(job.look.colorList);
        return key;
    }

    // What the brush and sharpening steps read besides the smoothed band.
    juce::String brushStepKey(const portrait::PaintJob& job, const juce::String& smoothKey)
    {
        juce::String key = smoothKey + "|" + job.maskKey;
        for (const float v : { job.look.mBrushSize, job.look.saturation })
            key << ":" << exactCacheKey(v);
        return key;
    }

    // The palette step's inputs of the first smoothing's band, kept under its key; null without a palette.
    const portrait::PaletteMatchInputs* paletteInputsFor(portrait::PaintSteps& steps, const SxImageRgbaBytes& first,
                                                         const juce::String& firstKey, const portrait::PaintJob& job,
                                                         int slot)
    {
        if (! job.usesPalette || job.look.colorList.empty())
            return nullptr;
        if (steps.paletteInputs[slot] == nullptr || steps.paletteInputsKey[slot] != firstKey)
        {
            steps.paletteInputs[slot] =
                std::make_unique<portrait::PaletteMatchInputs>(portrait::PaletteMatchInputs::of(first));
            steps.paletteInputsKey[slot] = firstKey;
        }
        return steps.paletteInputs[slot].get();
    }

    // The picture a step's cache holds, with a reference of its own: when the cache drops it for
    // a new key, the new picture is made in its pages.
    SxHeldImage<SxImageRgbaBytes> lastOf(const EffectImageCache<SxImageRgbaBytes>& cache)
    {
        auto* last = const_cast<SxImageRgbaBytes*>(cache.peek());
        if (last != nullptr)
            last->retain();
        return SxHeldImage<SxImageRgbaBytes>(last);
    }

    // A copy of from in last's pages when nothing else holds last any more and it is of the
    // size, else a new one.
    SxHeldImage<SxImageRgbaBytes> copyOver(SxHeldImage<SxImageRgbaBytes>& last, const SxImageRgbaBytes& from)
    {
        if (last == nullptr || last->getReferenceCount() != 1 || last->width != from.width || last->height != from.height)
            return SxHeldImage<SxImageRgbaBytes>(from.clone());
        last->copyPixelsInRowBandsFrom(from);
        return std::move(last);
    }

    // The smoothing steps into the band (which holds the input's rows), from what the job keeps
    // where it can.
    void smoothBeforeTiles(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, const portrait::PaintJob& job,
                           int slot)
    {
        if (job.steps == nullptr)
        {
            {
                // Both smoothings make their grids in one room, given back before the sharpening:
                // a save's grid is tens of megabytes, fresh pages each time otherwise.
                BilateralGridCells grid;
                smoothFirst(band, source, job, grid);
                contrastAndSmooth(band, source, job, grid);
            }
            sharpenForTiles(band, job);
            return;
        }
        portrait::PaintSteps& steps = *job.steps;
        const juce::String firstKey = firstSmoothStepKey(job, band, slot);
        SxHeldImage<SxImageRgbaBytes> lastSmoothed = lastOf(steps.smoothed[slot]);
        const SxHeldImage<SxImageRgbaBytes> smoothed =
            keptOrMade(steps.smoothed[slot], band.width, band.height, smoothStepKey(job, firstKey), true, [&] {
                const SxHeldImage<SxImageRgbaBytes> first =
                    keptOrMade(steps.firstSmoothed[slot], band.width, band.height, firstKey, true, [&] {
                        SxHeldImage<SxImageRgbaBytes> made(band.clone());
                        BilateralGridCells grid;
                        smoothFirst(*made, source, job, grid);
                        return made;
                    });
                SxHeldImage<SxImageRgbaBytes> made = copyOver(lastSmoothed, *first);
                BilateralGridCells grid;
                contrastAndSmooth(*made, source, job, grid, paletteInputsFor(steps, *first, firstKey, job, slot));
                sharpenForTiles(*made, job);
                steps.edgeMapsKey[slot] = {};
                return made;
            });
        band.copyPixelsFrom(*smoothed);
    }

    // The band's edge maps into the slot, in the planes it holds when they are of its size.
    void remakeEdgeMaps(portrait::PaintSteps& steps, int slot, const SxImageRgbaBytes& band)
    {
        std::unique_ptr<mosaic::Gradients>& maps = steps.edgeMaps[slot];
        if (maps == nullptr || maps->magnitude.width != band.width || maps->magnitude.height != band.height)
            maps = std::make_unique<mosaic::Gradients>(band);
        else
            maps->remake(band);
    }

    // The tiles and sharpening over the smoothed band, from what the job keeps where it can.
    void brushBeforeStrokes(SxImageRgbaBytes& band, const SxImageAlphaByte& mask, const portrait::PaintJob& job, int slot)
    {
        if (job.steps == nullptr)
        {
            brushAndSharpen(band, mask, mosaic::Gradients(band), job, nullptr);
            return;
        }
        portrait::PaintSteps& steps = *job.steps;
        const juce::String smoothKey = smoothStepKey(job, firstSmoothStepKey(job, band, slot));
        SxHeldImage<SxImageRgbaBytes> lastBrushed = lastOf(steps.brushed[slot]);
        const SxHeldImage<SxImageRgbaBytes> brushed = keptOrMade(
            steps.brushed[slot], band.width, band.height, brushStepKey(job, smoothKey), true, [&] {
                if (steps.edgeMaps[slot] == nullptr || steps.edgeMapsKey[slot] != smoothKey)
                {
                    remakeEdgeMaps(steps, slot, band);
                    steps.edgeMapsKey[slot] = smoothKey;
                }
                SxHeldImage<SxImageRgbaBytes> made = copyOver(lastBrushed, band);
                brushAndSharpen(*made, mask, *steps.edgeMaps[slot], job, &steps.brushScratch[slot]);
                return made;
            });
        band.copyPixelsFrom(*brushed);
    }

    // The strokes over the brushed band: the smoother walks along the field, shorter where the
    // detail mask is set.
    void walkStrokes(SxImageRgbaBytes& band, SxImageAlphaByte& mask, const CImg<float>& field,
                     const portrait::PaintJob& job, const portrait::BandPlace& place)
    {
        mask.invert(nullptr);
        // The smoother walks only where the mask is set, and each pixel's walk writes its own place
        // alone: rows the painting drops cost nothing and change no row it keeps.
        for (int y = 0; y < mask.height; ++y)
            if (y < place.keptFirst || y >= place.keptEnd)
                std::memset(mask.getLinePointer(y), 0, (size_t) mask.width);
        const PortraitSettings& s = job.look;
        const float amplitude = (0.7f * s.mBrushSize + 0.2f) * 100.0f * (1.15f * s.strokeLength + 0.2f);
        const float lengthScale = (job.scale + 1.0f) * 0.5f;
        const CImg<float>* const walkField = field.is_empty() ? nullptr : &field;
        if (job.steps != nullptr)
            anisotropicSmoothColor(band, amplitude, 1.1f, 60.0f, lengthScale, walkField, &mask,
                                   job.steps->strokeRoom[place.slot]);
        else
            anisotropicSmoothColor(band, amplitude, 1.1f, 60.0f, lengthScale, walkField, &mask);
    }

    // handedOver, when given, holds detailMask: it is freed once the bands have their rows of it.
    void paintTwoBands(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const SxImageAlphaByte& detailMask,
                       SxHeldImage<SxImageAlphaByte>* handedOver, const DualCoreSplit& split,
                       const portrait::PaintJob& job, CImg<float> (&fields)[2])
    {
        const int bottomRows = image.height - split.bottomFirst;
        // The upper band is painted in the image's own rows; the lower one in a copy of the
        // input's (which the image starts as), so the rows they share stay apart. The sources
        // are only read, so they stay the input's.
        SxHeldImage<SxImageRgbaBytes> lowerWork;
        SxImageRgbaBytes upperWork = bands::rowsOf(image, 0, split.topRows);
        SxImageRgbaBytes* works[2] = { &upperWork, nullptr };
        const auto copyLowerBand = [&] {
            lowerWork.reset(bands::bandOf(input, split.bottomFirst, bottomRows));
            works[1] = lowerWork.get();
        };
        const SxImageRgbaBytes upperSource = bands::rowsOf(input, 0, split.topRows);
        const SxImageRgbaBytes lowerSource = bands::rowsOf(input, split.bottomFirst, bottomRows);
        const SxHeldImage<SxImageAlphaByte> upperMask(bands::bandOf(detailMask, 0, split.topRows));
        const SxHeldImage<SxImageAlphaByte> lowerMask(bands::bandOf(detailMask, split.bottomFirst, bottomRows));
        if (handedOver != nullptr)
            handedOver->reset();
        const SxImageRgbaBytes* sources[2] = { &upperSource, &lowerSource };
        SxImageAlphaByte* masks[2] = { upperMask.get(), lowerMask.get() };
        const portrait::BandPlace places[2] = { { 0, 0, split.half }, { 1, split.overlap, bottomRows } };
        if (job.steps != nullptr)
        {
            // A preview's bands are small: they paint side by side on the shared scheduler, each
            // band's steps spread over all cores, so the serial parts of one hide behind the
            // other's rows.
            copyLowerBand();
            sx::forEachIndex(2, [&](int band) {
                portrait::paintPortraitBand(*works[band], *sources[band], *masks[band], fields[band], job, places[band]);
            });
        }
        else
        {
            // A save's smoothing grids and stroke samples are several times a band's size: its
            // bands smooth one after the other, each over every core (the lower band is copied
            // only once the upper one's grids have given their room back); the upper band's
            // strokes are walked beside the lower band's tiles, whose serial parts they hide, and
            // the lower band's after them: two walks at once would hold both bands' samples.
            portrait::smoothPortraitBand(upperWork, upperSource, fields[0], job, places[0]);
            copyLowerBand();
            portrait::smoothPortraitBand(*lowerWork, lowerSource, fields[1], job, places[1]);
            brushBeforeStrokes(upperWork, *masks[0], job, 0);
            sx::forEachIndex(2, [&](int band) {
                if (band == 0)
                    walkStrokes(upperWork, *masks[0], fields[0], job, places[0]);
                else
                    brushBeforeStrokes(*lowerWork, *masks[1], job, 1);
            });
            // The rows above the middle are finished: the save's own work on them goes beside
            // this walk, which holds no other band's samples.
            sx::forEachIndex(job.besideLastWalk ? 2 : 1, [&](int task) {
                if (task == 0)
                    walkStrokes(*lowerWork, *masks[1], fields[1], job, places[1]);
                else
                    job.besideLastWalk(split.half);
            });
        }
        // Rows above the middle are the upper band's, the rest come from the lower one; each
        // band's overlap rows only fed its neighbourhood filters.
        const int lowerRows = image.height - split.half;
        bands::rowsOf(image, split.half, lowerRows).copyPixelsFrom(bands::rowsOf(*lowerWork, split.overlap, lowerRows));
    }

    void paintWith(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const SxImageAlphaByte& detailMask,
                   SxHeldImage<SxImageAlphaByte>* handedOver, const portrait::PaintJob& job, int cpuCount,
                   CImg<float> (&fields)[2])
    {
        const portrait::PortraitBands bandsOf = portrait::portraitBands(image.height, job.scale, cpuCount);
        if (! bandsOf.single)
        {
            paintTwoBands(image, input, detailMask, handedOver, bandsOf.split, job, fields);
            return;
        }
        // The painting inverts its mask: a layer that keeps the one it built gives a copy.
        const SxHeldImage<SxImageAlphaByte> copy(handedOver == nullptr ? detailMask.clone() : nullptr);
        portrait::paintPortraitBand(image, input, copy != nullptr ? *copy : **handedOver, fields[0], job);
    }

    void paintPortraitOf(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const SxImageAlphaByte& detailMask,
                         SxHeldImage<SxImageAlphaByte>* handedOver, const portrait::PaintJob& job, int cpuCount);
}

//==============================================================================
void portrait::buildDetailMask(const std::vector<EllipseShape>& ellipses, SxImageAlphaByte& mask)
{
    std::vector<EllipseShape> shapes;
    for (const auto& e : ellipses)
        if (isDrawable(e))
        {
            shapes.push_back(e);
            shapes.back().update();
        }
    if (shapes.empty() || mask.data == nullptr)
        return;
    sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* row = mask.getLinePointer(y);
            for (int x = 0; x < mask.width; ++x)
                row[x] = mergedDetail(shapes, x, y);
        }
    });
}

void portrait::scaleDetailMask(SxImageAlphaByte& mask, float detailStrength)
{
    const float k = 1.0f - ((1.0f - detailStrength) * 0.55f + 0.2f);
    uint8_t table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = (uint8_t) std::clamp((int) (k * (float) v), 0, 255);
    if (mask.data == nullptr)
        return;
    sx::forEachRowBandOf(mask.height, mask.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            uint8_t* row = mask.getLinePointer(y);
            for (int x = 0; x < mask.width; ++x)
                row[x] = table[row[x]];
        }
    });
}

portrait::PortraitBands portrait::portraitBands(int height, float scale, int cpuCount) noexcept
{
    PortraitBands bands;
    const float h = (float) height;
    bands.single = cpuCount <= 1 || ! (h > 0.5f * h + singleBandRowsAtScaleOne * scale);
    if (! bands.single)
        bands.split = DualCoreSplit::of(height, (int) (overlapRowsAtScaleOne * scale));
    return bands;
}

void portrait::smoothPortraitBand(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, CImg<float>& field,
                                  const PaintJob& job, const BandPlace& place)
{
    if (band.isEmpty())
        return;
    // The field reads the photograph's rows (the source, still equal to the band), before any
    // painting step: it is made while the band is smoothed.
    const bool makeField = field.is_empty();
    sx::forEachIndex(makeField ? 2 : 1, [&](int task) {
        if (task == 1)
            diffusionTensorsFromColor(field, source, 1.75f, 1.0f, false,
                                      anisotropicSmoothAlphaAtFullSize(source.width, source.height));
        else
            smoothBeforeTiles(band, source, job, place.slot);
    });
}

void portrait::strokePortraitBand(SxImageRgbaBytes& band, SxImageAlphaByte& mask, const CImg<float>& field,
                                  const PaintJob& job, const BandPlace& place)
{
    if (band.isEmpty())
        return;
    brushBeforeStrokes(band, mask, job, place.slot);
    walkStrokes(band, mask, field, job, place);
}

void portrait::paintPortraitBand(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, SxImageAlphaByte& mask,
                                 CImg<float>& field, const PaintJob& job, const BandPlace& place)
{
    smoothPortraitBand(band, source, field, job, place);
    strokePortraitBand(band, mask, field, job, place);
}

namespace
{
    void paintPortraitOf(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const SxImageAlphaByte& detailMask,
                         SxHeldImage<SxImageAlphaByte>* handedOver, const portrait::PaintJob& job, int cpuCount)
    {
        if (! job.sharedFields)
        {
            CImg<float> own[2];
            paintWith(image, input, detailMask, handedOver, job, cpuCount, own);
            return;
        }
        PortraitFields& fields = portraitFields();
        SharedTensorFields& shared = fields.shared;
        const std::lock_guard<std::mutex> held(shared.lock);
        shared.releaseIfAsked();
        if (job.inputKey.isNotEmpty())
        {
            const juce::String madeFrom = job.inputKey + ":" + juce::String(input.width) + "x" + juce::String(input.height);
            if (madeFrom != fields.madeFrom)
                for (auto& field : shared.fields)
                    field.assign();
            fields.madeFrom = madeFrom;
        }
        paintWith(image, input, detailMask, handedOver, job, cpuCount, shared.fields);
    }
}

void portrait::paintPortrait(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const SxImageAlphaByte& detailMask,
                             const PaintJob& job, int cpuCount)
{
    paintPortraitOf(image, input, detailMask, nullptr, job, cpuCount);
}

void portrait::paintPortrait(SxImageRgbaBytes& image, const SxImageRgbaBytes& input,
                             SxHeldImage<SxImageAlphaByte> detailMask, const PaintJob& job, int cpuCount)
{
    if (detailMask != nullptr)
        paintPortraitOf(image, input, *detailMask, &detailMask, job, cpuCount);
}

namespace
{
    // The palette was taken from the photograph saturated by 1.0: a pixel is matched as it looks
    // after that boost, or a skin matches the greyer backdrop.
    PackedColor boostedForMatching(const uint8_t* pixel) noexcept
    {
        PackedColor boosted = packed::make(pixel[0], pixel[1], pixel[2], pixel[3]);
        adjustPixelSaturation(boosted, 1.0f);
        return boosted;
    }

    // The index of the colour nearest to the boosted pixel (RGB distance, the first of equals).
    int nearestColour(PackedColor boosted, const std::vector<PackedColor>& colours) noexcept
    {
        const int r = packed::red(boosted), g = packed::green(boosted), b = packed::blue(boosted);
        // Squared distances order as the distances do; 512 squared starts the search.
        int best = 512 * 512, chosen = 0;
        for (size_t i = 0; i < colours.size(); ++i)
        {
            const int dr = r - packed::red(colours[i]), dg = g - packed::green(colours[i]);
            const int db = b - packed::blue(colours[i]);
            const int d = dr * dr + dg * dg + db * db;
            if (d < best)
                best = d, chosen = (int) i;
        }
        return chosen;
    }

    // The bytes hslToRgbInt gives, each channel clamped to a byte.
    uint32_t hueBytes(int hue, int saturation, int lightness) noexcept
    {
        int r = hue, g = saturation, b = lightness;
        hslToRgbInt(r, g, b);
        return (uint32_t) std::clamp(r, 0, 255) | (uint32_t) std::clamp(g, 0, 255) << 8
               | (uint32_t) std::clamp(b, 0, 255) << 16;
    }

    // The palette's hues painted at every saturation and lightness, looked up instead of
    // converted per pixel: a picture has millions of pixels, a hue 65536 pairs. Tables for the
    // first few distinct hues only, so a long stored palette does not take megabytes; the
    // other colours are converted per pixel.
    class HuePainter
    {
    public:
        explicit HuePainter(const std::vector<PackedColor>& colours)
        {
            std::vector<int> tabled;
            for (const PackedColor c : colours)
            {
                int h = packed::red(c), sat = packed::green(c), l = packed::blue(c);
                rgbToHslInt(h, sat, l);
                auto found = std::find(tabled.begin(), tabled.end(), h);
                if (found == tabled.end() && tabled.size() < maxTables)
                    found = tabled.insert(tabled.end(), h);
                hues.push_back(h);
                tableOf.push_back(found != tabled.end() ? (int) (found - tabled.begin()) : -1);
            }
            tables.resize(tabled.size() * pairs);
            sx::forEachIndex((int) tabled.size() * 256, [&](int task) {
                const int table = task / 256, saturation = task % 256;
                uint32_t* row = &tables[(size_t) table * pairs + (size_t) (saturation << 8)];
                for (int l = 0; l < 256; ++l)
                    row[l] = hueBytes(tabled[(size_t) table], saturation, l);
            });
        }

        // The pixel's own saturation and lightness in colour i's hue.
        void paint(uint8_t* pixel, size_t i, int saturation, int lightness) const noexcept
        {
            const uint32_t bytes = tableOf[i] >= 0
                                       ? tables[(size_t) tableOf[i] * pairs + (size_t) (saturation << 8 | lightness)]
                                       : hueBytes(hues[i], saturation, lightness);
            pixel[1] = (uint8_t) bytes;
            pixel[2] = (uint8_t) (bytes >> 8);
            pixel[3] = (uint8_t) (bytes >> 16);
        }

    private:
        static constexpr size_t maxTables = 16, pairs = 256 * 256;
        std::vector<int> hues, tableOf;
        std::vector<uint32_t> tables;
    };

    // The saturation (high byte) and lightness rgbToHslInt gives every largest and smallest
    // channel, which alone decide them; made once, on every core.
    const uint16_t* saturationLightnessTable()
    {
        static const std::vector<uint16_t> table = [] {
            std::vector<uint16_t> made(256 * 256);
            sx::runIsolated([&made] {
                sx::forEachIndex(256, [&made](int mx) {
                    for (int mn = 0; mn <= mx; ++mn)
                    {
                        int h = mx, s = mn, l = mn;
                        rgbToHslInt(h, s, l);
                        made[(size_t) (mx << 8 | mn)] = (uint16_t) (s << 8 | l);
                    }
                });
            });
            return made;
        }();
        return table.data();
    }

    void ownSaturationLightness(const uint8_t* pixel, int& saturation, int& lightness) noexcept
    {
        static const uint16_t* const table = saturationLightnessTable();
        const int mx = std::max({ pixel[1], pixel[2], pixel[3] }), mn = std::min({ pixel[1], pixel[2], pixel[3] });
        const uint16_t both = table[mx << 8 | mn];
        saturation = both >> 8;
        lightness = both & 255;
    }
}

namespace
{
    // Rows a band boosts at a time: the boosted rows stay in the core's cache until matched.
    constexpr int boostedBlockRows = 16;

    // Every pixel takes the hue of its nearest palette colour. inputsOf(pixel, boostedPixel,
    // index, boosted, saturation, lightness) gives what the match reads of the pixel at that
    // row-by-row index. With BoostRows, boostedPixel is the pixel after the matching boost, made
    // a block of rows at a time by the image sweep (the same bytes as a pixel's own boost, through
    // its lookups); without, it is the pixel itself.
    template <bool BoostRows, typename InputsOf>
    void paintPaletteHues(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours, const InputsOf& inputsOf)
    {
        if (colours.empty() || image.isEmpty())
            return;
        const HuePainter painter(colours);
        sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
            SxImageRgbaBytes boostedRows(BoostRows ? image.width : 0, BoostRows ? boostedBlockRows : 0);
            for (int top = firstRow; top < endRow; top += boostedBlockRows)
            {
                const int rows = std::min(boostedBlockRows, endRow - top);
                if constexpr (BoostRows)
                {
                    SxImageRgbaBytes into = bands::rowsOf(boostedRows, 0, rows);
                    adjustSaturationColor(bands::rowsOf(image, top, rows), into, 1.0f);
                }
                for (int y = top; y < top + rows; ++y)
                {
                    uint8_t* p = image.getLinePointer(y);
                    const uint8_t* b = BoostRows ? boostedRows.getLinePointer(y - top) : p;
                    const size_t at = (size_t) y * (size_t) image.width;
                    for (int x = 0; x < image.width; ++x, p += 4, b += 4)
                    {
                        PackedColor boosted;
                        int sat, l;
                        inputsOf(p, b, at + (size_t) x, boosted, sat, l);
                        painter.paint(p, (size_t) nearestColour(boosted, colours), sat, l);
                    }
                }
            }
        });
    }
}

void portrait::mapToPaletteHues(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours)
{
    paintPaletteHues<true>(image, colours,
                           [](const uint8_t* p, const uint8_t* b, size_t, PackedColor& boosted, int& sat, int& l) {
                               boosted = packed::make(b[0], b[1], b[2], b[3]);
                               ownSaturationLightness(p, sat, l);
                           });
}

portrait::PaletteMatchInputs portrait::PaletteMatchInputs::of(const SxImageRgbaBytes& image)
{
    PaletteMatchInputs inputs;
    const size_t count = (size_t) image.width * (size_t) std::max(0, image.height);
    inputs.boosted.resize(count);
    inputs.saturationLightness.resize(count);
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* p = image.getLinePointer(y);
            const size_t at = (size_t) y * (size_t) image.width;
            for (int x = 0; x < image.width; ++x, p += 4)
            {
                int sat, l;
                ownSaturationLightness(p, sat, l);
                inputs.boosted[at + (size_t) x] = boostedForMatching(p);
                inputs.saturationLightness[at + (size_t) x] = (uint16_t) (sat << 8 | l);
            }
        }
    });
    return inputs;
}

void portrait::mapToPaletteHues(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours,
                                const PaletteMatchInputs& inputs)
{
    paintPaletteHues<false>(image, colours,
                            [&inputs](const uint8_t*, const uint8_t*, size_t i, PackedColor& boosted, int& sat, int& l) {
                                boosted = inputs.boosted[i];
                                sat = inputs.saturationLightness[i] >> 8;
                                l = inputs.saturationLightness[i] & 255;
                            });
}

namespace
{
    float canvasLightness(const PortraitSettings& look) noexcept { return 0.65f * look.mCanvas + 0.35f; }
    // The canvas's light and depth.
    constexpr float canvasAzimuth = -45.0f, canvasElevation = 45.0f;
    float canvasDepth(const PortraitSettings& look) noexcept { return 3.0f * canvasLightness(look); }
    float bristleAmount(const PortraitSettings& look) noexcept { return 0.75f * look.bristleDepth; }
    const char* canvasTextureName(const PortraitSettings& look) noexcept
    {
        return look.canvasStyle == 1 ? "Canvas_3" : "Canvas_2";
    }
}

void portrait::loadReliefTextures(const PortraitSettings& look)
{
    sx::forEachIndex(2, [&](int task) {
        if (task == 0)
            getCachedResourceAlphaImage(generalPack, canvasTextureName(look));
        else
        {
            // The bristle textures are decoded into the same cache on the way to a map of one pixel.
            const SxHeldImage<SxImageAlphaByte> pixel(makeBristleHeightMap(1, 1, look));
        }
    });
}

SxImageAlphaByte* portrait::makeCanvasHeightMap(int width, int height, const PortraitSettings& look, float scale)
{
    const float l = canvasLightness(look);
    // Decoded once for the process; lightened in a copy of its own.
    const SxImageAlphaByte* shared =
        getCachedResourceAlphaImage(generalPack, canvasTextureName(look));
    if (shared == nullptr || width <= 0 || height <= 0)
        return nullptr;
    const SxHeldImage<SxImageAlphaByte> texture(shared->clone());
    // Lightened towards white: a weaker canvas shows shallower threads.
    for (int y = 0; y < texture->height; ++y)
    {
        uint8_t* row = texture->getLinePointer(y);
        for (int x = 0; x < texture->width; ++x)
            row[x] = (uint8_t) std::clamp((int) (l * (float) row[x] + (1.0f - l) * 255.0f), 0, 255);
    }
    auto* heightMap = new SxImageAlphaByte(width, height);
    tileReliefTextureIntoAlphaImage(*heightMap, *texture, 0.75f * scale);
    return heightMap;
}

SxReliefFacing* portrait::makeCanvasFacing(const SxImageAlphaByte& heightMap, const PortraitSettings& look)
{
    return makeReliefFacing(heightMap, heightMap.width, heightMap.height, 1.0f, canvasAzimuth, canvasElevation,
                            canvasDepth(look));
}

void portrait::lightCanvas(SxImageRgbaBytes& image, const SxReliefFacing& facing)
{
    applyReliefFacing(image, facing, 0.0f, 0.0f);
}

portrait::ReliefMaps portrait::ReliefMaps::of(int width, int height, const PortraitSettings& look, float scale)
{
    ReliefMaps maps;
    maps.canvas.reset(makeCanvasHeightMap(width, height, look, scale));
    maps.bristles.reset(makeBristleHeightMap(width, height, look));
    return maps;
}

void portrait::ReliefMaps::light(SxImageRgbaBytes& image, const PortraitSettings& look, int firstRow, int endRow) const
{
    if (firstRow >= endRow)
        return;
    // Lit straight from the maps, as their facings would light them, without a float per pixel.
    if (canvas != nullptr)
    {
        const SxRectF rows(0.0f, (float) firstRow, (float) (image.width - 1), (float) (endRow - 1));
        applyReliefLighting(image, *canvas, nullptr, 1.0f, canvasAzimuth, canvasElevation, canvasDepth(look), 0.0f, 0.0f,
                            &rows);
    }
    if (bristles != nullptr)
        lightRealismRows(image, *bristles, bristleAmount(look), 1.0f, firstRow, endRow);
}

SxImageAlphaByte* portrait::makeBristleHeightMap(int width, int height, const PortraitSettings& look)
{
    return makeRealismHeightMap((int32_t) look.mVariation, width, height, generalPack);
}

SxReliefFacing* portrait::makeBristleFacing(const SxImageAlphaByte& heightMap, const PortraitSettings& look)
{
    return makeRealismFacing(heightMap, bristleAmount(look), 1.0f);
}

void portrait::lightBristles(SxImageRgbaBytes& image, const SxReliefFacing& facing) { lightRealismRelief(image, facing); }

juce::String portrait::maskStepKey(const std::vector<EllipseShape>& shapes, float detailStrength)
{
    juce::String key = exactCacheKey(detailStrength);
    for (const auto& e : shapes)
        for (const float v : { e.centre.x, e.centre.y, e.radii.x, e.radii.y, (float) e.angle, (float) e.hardness })
            key << "/" << exactCacheKey(v);
    return key;
}

juce::String portrait::paletteKey(const std::vector<PackedColor>& colours)
{
    // The hues and distances read red, green and blue; a colour's alpha paints nothing.
    juce::String key;
    for (const PackedColor c : colours)
        key << ":" << juce::String::toHexString((packed::red(c) << 16) | (packed::green(c) << 8) | packed::blue(c));
    return key;
}

void portrait::PaintSteps::markStale() noexcept
{
    for (auto* caches : { firstSmoothed, smoothed, brushed })
        for (int i = 0; i < 2; ++i)
            caches[i].markStale();
}

const SxImageRgbaBytes& portrait::copyInto(SxHeldImage<SxImageRgbaBytes>& kept, const SxImageRgbaBytes& from)
{
    if (kept == nullptr || kept->width != from.width || kept->height != from.height)
        kept.reset(from.clone());
    else
        kept->copyPixelsInRowBandsFrom(from);
    return *kept;
}

void portrait::PaintSteps::release()
{
    for (auto* caches : { firstSmoothed, smoothed, brushed })
        for (int i = 0; i < 2; ++i)
            caches[i].release();
    for (int i = 0; i < 2; ++i)
    {
        edgeMaps[i].reset();
        edgeMapsKey[i] = {};
        paletteInputs[i].reset();
        paletteInputsKey[i] = {};
        strokeRoom[i].release();
        brushScratch[i] = {};
    }
}

void portrait::releaseTensorCaches() noexcept { sharedTensors().releaseAsked.store(true); }

bool portrait::tensorCachesHeld() { return sharedTensors().held(); }

