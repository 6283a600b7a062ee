/*
 * Turns a picture into pencil strokes and paints them with a pencil tip built for the call. Each
 * drawing function first collects its strokes in a vector and only then paints, in one pass,
 * through the shared paint helper. The fitted functions hatch a resampled working copy with a
 * fixed long side, then map the strokes back to the image's own size, so the hatching works at
 * much the same resolution whatever the size of the input.
 */
#include "SxPencilDrawing.h"
#include <algorithm>
#include <cmath>
#include "SxImageRgbaBytes.h"
#include "SxPencilBrush.h"
#include "SxPencilStrokes.h"
#include "SxSmartPtr.h"
#include "SxStroke.h"
#include "SxStrokeGenerators.h"

namespace
{
    constexpr int workingLongSide = 1500;
    // The fixed settings of the drivers' hatching passes.
    constexpr int32_t hatchDensity = 10;
    constexpr int32_t hatchSeed = 5;
    constexpr float photocopyHatchRadius = 50.0f;
    // The outline detail is a fraction (its median radius is (detail · 9 + 3) · scale); the
    // driver's 25 is a percentage, so 0.25: at 25 the median would reach some 240 pixels and
    // wipe out everything but the largest shapes.
    constexpr float outlineHatchDetail = 25.0f / 100.0f;

    // A pencil tip of the size in whole pixels, softness 1 and opacity 1, built.
    struct PencilTip : SxPencilBrush
    {
        // The size is cut, not rounded: 12.7 gives a tip of 12. updateBrushImage comes last, after
        // the three fields are set.
        explicit PencilTip(float brushSize)
        {
            size = std::trunc(brushSize);
            softness = 1.0f;
            opacity = 1.0f;
            updateBrushImage();
        }
    };

    // Unpacks the settings in the order paintPencilStrokes takes them, which puts the strength
    // before the paper.
    void paint(SxImageRgbaBytes& destination, const std::vector<SxStroke>& strokes, SxBrush& brush,
               const PencilPaintSettings& p)
    {
        paintPencilStrokes(destination, strokes, brush, p.paperStrength, p.paper, p.paperScale, p.resample);
    }
}

void drawPencilStrokesTwoPass(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                              const PencilMarkSettings& marks, const PencilPaintSettings& paintSettings, float brushSize)
{
    if (source.isEmpty())
        return;

    // Painting changes the destination; when it is the source, the hatching reads a copy.
    SxHeldImage<SxImageRgbaBytes> ownCopy(&destination == &source ? source.clone() : nullptr);
    // ownCopy holds the clone until the function returns, so this reference stays valid
    // throughout.
    const SxImageRgbaBytes& hatchSource = ownCopy ? *ownCopy : source;

    PencilTip brush(brushSize);
    // Works on a copy of the caller's settings; whatever the caller chose for the three fields
    // below is overridden.
    PencilMarkSettings gridMarks = marks;
    gridMarks.angleRange = 360.0f;
    gridMarks.colourFromImage = true;
    gridMarks.opacityFromMask = false;

    std::vector<SxStroke> strokes;
    generatePencilStrokes(source, nullptr, gridMarks, strokes);
    // Both generators are given the same vector, and the single paint call draws what it then
    // holds.
    hatchStrokesFromPhotocopy(hatchSource, strokes, hatchDensity, hatchSeed, photocopyHatchRadius, brush);
    paint(destination, strokes, brush, paintSettings);
}

void drawPencilStrokes(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination,
                       const PencilPaintSettings& paintSettings, float brushSize)
{
    if (source.isEmpty())
        return;

    PencilTip brush(brushSize);
    std::vector<SxStroke> strokes;
    hatchStrokesFromPhotocopy(source, strokes, hatchDensity, hatchSeed, photocopyHatchRadius, brush);
    // The strokes are complete before painting first writes to the destination.
    paint(destination, strokes, brush, paintSettings);
}

PencilWorkingSize pencilWorkingSize(int width, int height) noexcept
{
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    if (longSide <= 0)
        return { 0, 0 };
    // The product is formed in 64 bits, since a short side above 1,431,655 times 1500 would
    // overflow an int. An image of 3000 × 2000 gives 1000 here and a working size of 1501 × 1001;
    // smaller images are scaled up to the same long side.
    const int fittedShort = (int) ((int64_t) shortSide * workingLongSide / longSide);
    return width >= height ? PencilWorkingSize { workingLongSide + 1, fittedShort + 1 }
                           : PencilWorkingSize { fittedShort + 1, workingLongSide + 1 };
}

void generatePencilStrokesFitted(const SxImageRgbaBytes& image, std::vector<SxStroke>& strokes, float brushSize,
                                 PackedColor colour)
{
    if (image.isEmpty())
        return;

    const PencilWorkingSize work = pencilWorkingSize(image.width, image.height);
    // Collected apart from the caller's vector, so strokes already in it are neither remapped nor
    // recoloured; the new ones are appended.
    std::vector<SxStroke> fitted;
    {
        // The inner block frees the working image and the tip before the strokes are remapped.
        SxImageRgbaBytes working(work.width, work.height);
        working.drawImage(image, SxRectF::ofImage(image.width, image.height), SxRectF::ofImage(work.width, work.height),
                          ResampleQuality::bilinear);
        const PencilTip brush(brushSize);
        hatchStrokesFromOutline(working, fitted, hatchDensity, hatchSeed, brush, outlineHatchDetail);
    }

    const PathPoint workingSize((float) work.width, (float) work.height);
    const PathPoint imageSize((float) image.width, (float) image.height);
    for (SxStroke& stroke : fitted)
    {
        // The target size goes first, the size the strokes were made at second. Both axes are
        // passed because the added pixel makes the factors differ slightly: 3000 / 1501 against
        // 2000 / 1001.
        stroke.remapCoordinates(imageSize, workingSize);
        stroke.setColor(colour);
        strokes.push_back(std::move(stroke));
    }
}

void drawPencilStrokesFitted(const SxImageRgbaBytes& image, SxImageRgbaBytes& destination,
                             const PencilPaintSettings& paintSettings, float brushSize, PackedColor colour)
{
    std::vector<SxStroke> strokes;
    // An empty image adds no strokes, and paint then runs with an empty list.
    generatePencilStrokesFitted(image, strokes, brushSize, colour);
    // The tip has the same brushSize as the one used at working size; it is not scaled with the
    // strokes.
    PencilTip brush(brushSize);
    paint(destination, strokes, brush, paintSettings);
}
