#pragma once
// The paint-like picture the "Loose" sketch draws from: the photograph smoothed by edge-
// preserving filters, locally contrast-equalised, more saturated, sharpened and smoothed along
// its structure. Two overlapping bands are processed at once, each on its own worker thread.
#include <juce_core/juce_core.h>
#include "app/DualCore.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxWorkerFailures.h"

namespace cimg_library
{
    template <typename T>
    struct CImg;
}

namespace sketch
{
    // The rows the two bands cover at render scale s: the overlap is int(s × 120) rows each side
    // of the middle row. When half the height is not larger than the overlap the picture is
    // painted in one band (split.topRows = 0, bottomFirst = 0).
    struct RealismBands
    {
        bool single = false;
        DualCoreSplit split;
    };
    RealismBands realismBands(int height, float scale) noexcept;

    // The rows [first, end) of a band that the picture keeps.
    struct KeptRows
    {
        int first = 0, end = 0;
    };

    // The worker chain on one band in place (source: the same rows of the input, read only).
    // An empty field is filled from the band first. Only the kept rows come out finished: the
    // others feed the kept ones' filters, and the last step, the smoothing, leaves them black.
    void paintRealismBand(SxImageRgbaBytes& band, const SxImageRgbaBytes& source, cimg_library::CImg<float>& field,
                          float scale, KeptRows kept);

    // The whole pre-pass (a new image, one reference held by the caller). A layer's own build
    // uses the two process-wide tensor fields; a preview copy works with fields of its own.
    SxImageRgbaBytes* buildRealismImage(const SxImageRgbaBytes& input, float scale, bool sharedFields);

    // Any thread: the process-wide fields are freed by the next pre-pass, before it reads them,
    // so the thread that asks never frees what a running pre-pass uses.
    void releaseRealismTensors() noexcept;
    // Whether either process-wide field holds data (tests and diagnostics).
    bool realismTensorsHeld();
}

// One band of the pre-pass on its own thread, started and joined (without a time limit) by the
// render that made it: the band images it writes are freed right after.
class SketchRealismThread : public juce::Thread
{
public:
    SketchRealismThread(SxImageRgbaBytes& workBand, const SxImageRgbaBytes& sourceBand,
                        cimg_library::CImg<float>& tensorField, float scale, sketch::KeptRows keptRows);
    void run() override;
    // After the join: what the band threw, thrown again where the render started.
    void rethrowIfFailed() const { carrier.rethrowIfFailed(); }

private:
    workerFailures::Carrier carrier;
    SxImageRgbaBytes& work;
    const SxImageRgbaBytes& source;
    cimg_library::CImg<float>& field;
    const float renderScale;
    const sketch::KeptRows kept;
};
