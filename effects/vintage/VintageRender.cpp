/*
 * Ages a photograph and prepares the paper it lies on, keeping no state between calls. The mask
 * filled by renderEdgeMask goes into agePhotograph, whose result mergePhotograph lays over a
 * paper; the coverage from makeBorderCoverage goes into cutOutBorder. The functions that return an
 * image pointer hand a new image over to the caller, while the others write into the images they
 * are given.
 */
#include "VintageRender.h"

#include "colour/SxBlendModes.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxRowBands.h"
#include "imaging/SxLuminanceTint.h"

void vintage::renderEdgeMask(SxImageAlphaByte& mask, float imageFadeOut)
{
    // An imageFadeOut of 0 gives k = 0.25 and 1 gives 1.2; at 0.5 it is 0.725, so a mask 1000
    // pixels wide gets a horizontal radius of 725.
    const double k = 0.95 * (double) imageFadeOut + 0.25;
    EllipseShape ellipse;
    ellipse.centre = PathPoint((float) mask.width * 0.5f, (float) mask.height * 0.5f);
    ellipse.radii = PathPoint((float) (k * mask.width), (float) (k * mask.height));
    ellipse.angle = 0.0;
    ellipse.hardness = 0.0;
    ellipse.update();
    renderEllipseMask(ellipse, mask, true, false);
}

void vintage::agePhotograph(SxImageRgbaBytes& photograph, const VintageSettings& look, const SxImageAlphaByte& edgeMask)
{
    // For a strength from 0 to 1 the tint amount runs from 0.25 to 1, so some of the tint remains
    // at 0.
    tintColorByLuminance(photograph, look.ageColor, 0.75f * look.strength + 0.25f);
    // Alpha × (0.95 − 0.65 · (1 − imageFade)): from 0.3 to 0.95, never fully opaque.
    fadeImage(photograph, (1.0f - look.imageFade) * 0.65f + 0.05f);
    photograph.multiplyAlphaByMask(edgeMask);
}

namespace
{
    SxImageRgbaBytes* stretched(const SxImageRgbaBytes& image, int width, int height)
    {
        auto* out = new SxImageRgbaBytes(width, height);
        out->drawImage(image, { 0.0f, 0.0f, (float) image.width, (float) image.height },
                       { 0.0f, 0.0f, (float) width, (float) height }, ResampleQuality::bilinear);
        return out;
    }
}

SxImageRgbaBytes* vintage::makePaperBase(const SxImageRgbaBytes* overlay, const SxImageRgbaBytes* border, int width,
                                         int height)
{
    if (overlay == nullptr && border == nullptr)
        return nullptr;
    if (border == nullptr)
        return stretched(*overlay, width, height);
    SxHeldImage<SxImageRgbaBytes> paper(stretched(*border, width, height));
    if (overlay != nullptr)
    {
        SxHeldImage<SxImageRgbaBytes> base(stretched(*overlay, width, height));
        // The soft-light result is written into the stretched overlay, which then takes the
        // border's place as the paper to return.
        blendSoftLight(*base, *base, *paper);
        paper = std::move(base);
    }
    return paper.release();
}

SxImageAlphaByte* vintage::makeBorderCoverage(const SxImageRgbaBytes& border, int width, int height)
{
    auto* coverage = new SxImageAlphaByte(width, height);
    drawImageAsAlpha(*coverage, border, { 0.0f, 0.0f, (float) border.width, (float) border.height },
                     { 0.0f, 0.0f, (float) width, (float) height }, ResampleQuality::bilinear);
    return coverage;
}

void vintage::mergePhotograph(SxImageRgbaBytes& paper, SxImageRgbaBytes& photograph, int mergeStyle)
{
    // Any value other than 1 takes the plain path, not only 0.
    if (mergeStyle != 1)
    {
        compositeImageOver(paper, photograph);
        return;
    }
    fadeImage(photograph, 0.5f);
    compositeImageOver(paper, photograph);
    blendMultiply(paper, paper, photograph);
}

namespace
{
    void cutOutRow(uint8_t* pixel, const uint8_t* coverage, int width, const uint8_t* paper) noexcept
    {
        const int p = paper[0];
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            const int e = coverage[x];
            if (e == 255)
                continue;
            if (e == 0)
            {
                for (int c = 0; c < 4; ++c)
                    pixel[c] = paper[c];
                continue;
            }
            // The paper's share of the pixel: (255 − e) · p / 255, rounded.
            const int t = (255 - e) * p + 128;
            // Divides by 255 with shifts: e = 128 and p = 255 give t = 32513 and k = 127, so total
            // is 255; with p = 0, k is 0 and the pixel keeps its colour at alpha e.
            const int k = (t + (t >> 8)) >> 8;
            const int total = e + k;
            pixel[0] = (uint8_t) std::min(total, 255);
            // total is at least 1 here, because e = 0 was handled above.
            for (int c = 1; c < 4; ++c)
                pixel[c] = (uint8_t) ((pixel[c] * e + paper[c] * k) / total);
        }
    }
}

void vintage::cutOutBorder(SxImageRgbaBytes& image, const SxImageAlphaByte& coverage, PackedColor paperColor) noexcept
{
    const int width = std::min(image.width, coverage.width), height = std::min(image.height, coverage.height);
    const uint8_t paper[4] = { packed::alpha(paperColor), packed::red(paperColor), packed::green(paperColor),
                               packed::blue(paperColor) };
    sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            cutOutRow(image.getLinePointer(y), coverage.getLinePointer(y), width, paper);
    });
}
