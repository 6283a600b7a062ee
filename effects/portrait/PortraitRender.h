#pragma once
// The portrait painting: a detail mask from the detail ellipses, the worker chain painted in
// one band or two overlapping ones, each on a worker thread of its own, then the canvas and
// bristle reliefs.
#include <functional>
#include <limits>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "OilRealism.h"
#include "app/DualCore.h"
#include "effects/EffectImageCache.h"
#include "foundation/SxImageRgbaBytes.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxMosaicGradients.h"
#include "tools/SxReliefLighting.h"

namespace cimg_library
{
    template <typename T>
    struct CImg;
}

namespace portrait
{
    // The ellipses' detail mask: 255 inside each ellipse's hardness radius, falling smoothly to
    // 0 at its rim, with a ±1.5 level dither drawn from the position; several ellipses merge
    // like screens (m + (255 − m) · t / 255). Ellipses without extent are left out; none
    // leaves the mask as it is.
    void buildDetailMask(const std::vector<EllipseShape>& ellipses, SxImageAlphaByte& mask);
    // Two detail levels merged like screens: where both are full the mask stays full.
    inline int screenMergeDetail(int m, int t) noexcept { return m + (255 - m) * t / 255; }
    // Every byte times 0.25 + 0.55 · detailStrength, truncated.
    void scaleDetailMask(SxImageAlphaByte& mask, float detailStrength);

    // The rows of each band at render scale s: two bands (overlap int(135 · s)) only with more
    // than one processor and a picture higher than 280 · s.
    struct PortraitBands
    {
        bool single = true;
        DualCoreSplit split;
    };
    PortraitBands portraitBands(int height, float scale, int cpuCount) noexcept;

    // What a preview keeps of each band between two paints: the picture after the first
    // smoothing; after the smoothing, contrast and blur steps with the tiles' edge maps of it;
    // and after the brush tiles and sharpening. A move of the stroke length then redoes only the
    // strokes; one of the brush size only the tiles and the strokes; one of the contrast or the
    // palette all but the first smoothing.
    // What the palette step reads of each pixel besides the palette: its colour after the
    // saturation boost the matching uses, and its own saturation and lightness.
    struct PaletteMatchInputs
    {
        std::vector<uint32_t> boosted;
        std::vector<uint16_t> saturationLightness;
        // Of the picture's pixels, row by row.
        static PaletteMatchInputs of(const SxImageRgbaBytes& image);
    };
    // The palette step with those inputs made beforehand (of this picture's pixels).
    void mapToPaletteHues(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours,
                          const PaletteMatchInputs& inputs);

    // The copies the brush steps read beside the picture they change: a preview keeps them, and
    // each is written whole again before it is read.
    struct BrushScratch
    {
        SxHeldImage<SxImageRgbaBytes> untiled, unsharpened;
    };

    // A copy of from in kept's pages when they are of its size, else in a new picture kept there.
    const SxImageRgbaBytes& copyInto(SxHeldImage<SxImageRgbaBytes>& kept, const SxImageRgbaBytes& from);

    struct PaintSteps
    {
        EffectImageCache<SxImageRgbaBytes> firstSmoothed[2], smoothed[2], brushed[2];
        // Render thread only: of firstSmoothed[i], under its key (a palette move reads them again).
        std::unique_ptr<PaletteMatchInputs> paletteInputs[2];
        juce::String paletteInputsKey[2];
        // Render thread only: made with smoothed[i], under its key; a remade smoothed[i] clears
        // the key, and the maps of the next one are made in the same planes.
        std::unique_ptr<mosaic::Gradients> edgeMaps[2];
        juce::String edgeMapsKey[2];
        // Render thread only: the stroke walk's buffers, from one preview to the next.
        StreamlineRoom strokeRoom[2];
        BrushScratch brushScratch[2];

        // Any thread.
        void markStale() noexcept;
        // Render thread.
        void release();
    };

    // What one paint needs besides the pictures.
    struct PaintJob
    {
        PortraitSettings look;
        float scale = 1.0f;
        bool usesPalette = false;
        // The process-wide tensor fields (the document's layers), or fields of the paint's own
        // (preview copies, whose pictures are not the document's).
        bool sharedFields = true;
        // Where a preview keeps its steps (null keeps nothing, as a save), and the keys of the
        // input's pixels (the shared fields follow them too) and of the detail mask the steps
        // are made from.
        PaintSteps* steps = nullptr;
        juce::String inputKey, maskKey;
        // A save's work on the finished rows above finishedRows, run beside the strokes of the
        // rows below (two-band saves only; otherwise never called).
        std::function<void(int finishedRows)> besideLastWalk;
    };

    // The key of the palette as the painting reads it: each colour's red, green and blue.
    juce::String paletteKey(const std::vector<PackedColor>& colours);

    // The key of the detail mask the steps read: its ellipses (in the picture's frame) and its
    // strength.
    juce::String maskStepKey(const std::vector<EllipseShape>& shapes, float detailStrength);

    // How much of the untiled picture a brush of tile size f mixes back: the kernel's tiles are
    // at least 4 pixels, so a smaller brush takes them back part way (f = 1 keeps half).
    inline float untiledShare(float f) noexcept { return f <= 4.0f ? 1.0f - (f + 2.0f) / 6.0f : 0.0f; }

    // A band's place among the job's kept steps (0 upper or only, 1 lower), and the rows of it
    // the painting keeps; the others only feed the neighbourhood filters of those.
    struct BandPlace
    {
        int slot = 0;
        int keptFirst = 0;
        int keptEnd = std::numeric_limits<int>::max();
    };

    // The worker chain on one band in place: source holds the same rows of the input, mask
    // those of the detail mask (inverted here). An empty field is filled from the band first.
    // Rows outside the place's kept ones take no strokes and are left black.
    void paintPortraitBand(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, SxImageAlphaByte& mask,
                           cimg_library::CImg<float>& field, const PaintJob& job, const BandPlace& place = {});
    // Its halves: the smoothing steps (the empty field made meanwhile), then the tiles,
    // sharpening and strokes.
    void smoothPortraitBand(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, cimg_library::CImg<float>& field,
                            const PaintJob& job, const BandPlace& place);
    void strokePortraitBand(SxImageRgbaBytes& band, SxImageAlphaByte& mask, const cimg_library::CImg<float>& field,
                            const PaintJob& job, const BandPlace& place);
    // The whole painting into image (a copy of input), in one band or two.
    void paintPortrait(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, const SxImageAlphaByte& detailMask,
                       const PaintJob& job, int cpuCount);
    // The same with the mask handed over (a save's, inverted in place): it is freed once each band
    // has its rows of it.
    void paintPortrait(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, SxHeldImage<SxImageAlphaByte> detailMask,
                       const PaintJob& job, int cpuCount);

    // Every pixel takes the hue of its nearest colour (RGB distance, the first of equals),
    // keeping its saturation, lightness and alpha. An empty list changes nothing.
    void mapToPaletteHues(SxImageRgbaBytes& image, const std::vector<PackedColor>& colours);

    // The canvas ("Canvas_2") or linen ("Canvas_3") texture, lightened and tiled, and the bristle
    // textures mixed, over a picture of a save's size (null where a texture is missing); they
    // read nothing of the painting.
    struct ReliefMaps
    {
        SxHeldImage<SxImageAlphaByte> canvas, bristles;

        static ReliefMaps of(int width, int height, const PortraitSettings& look, float scale);
        // Lights the rows [firstRow, endRow) of the painting (the maps' size): the canvas, then
        // the bristles embossed over it. Rows lit apart take the bytes of rows lit together.
        void light(SxImageRgbaBytes& image, const PortraitSettings& look, int firstRow, int endRow) const;
    };
    // Their halves, so a preview keeps what reads nothing of the painting: the lightened canvas
    // tiled over a picture of that size (null without the texture); the bristle textures mixed
    // at that size (null without them); how each relief's normals face its light; the lighting.
    SxImageAlphaByte* makeCanvasHeightMap(int width, int height, const PortraitSettings& look, float scale);
    SxReliefFacing* makeCanvasFacing(const SxImageAlphaByte& heightMap, const PortraitSettings& look);
    void lightCanvas(SxImageRgbaBytes& image, const SxReliefFacing& facing);
    SxImageAlphaByte* makeBristleHeightMap(int width, int height, const PortraitSettings& look);
    SxReliefFacing* makeBristleFacing(const SxImageAlphaByte& heightMap, const PortraitSettings& look);
    void lightBristles(SxImageRgbaBytes& image, const SxReliefFacing& facing);
    // Decodes the textures both reliefs of the look read into the process's cache (each decode
    // runs on one core), so a save can do it while it paints instead of after.
    void loadReliefTextures(const PortraitSettings& look);

    // Any thread: the process-wide fields are freed by the next paint, before it reads them,
    // so the thread that asks never frees what a running paint uses.
    void releaseTensorCaches() noexcept;
    // Whether either process-wide field holds data (tests and diagnostics).
    bool tensorCachesHeld();
}

