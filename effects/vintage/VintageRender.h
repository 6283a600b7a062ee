#pragma once
// The steps the vintage styles' render chains are made of. Each works on whole images of the
// render's size and runs its rows in bands on all cores where it visits every pixel.
#include "VintageLook.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

namespace vintage
{
    // 255 over the centre falling smoothly to 0 at the rim of an ellipse of radii k·W, k·H
    // around the middle, k = 0.95 · imageFadeOut + 0.25; dithered by position.
    void renderEdgeMask(SxImageAlphaByte& mask, float imageFadeOut);

    // The photograph P, in place: tinted by the age colour, faded by the image strength and
    // cut to the edge mask.
    void agePhotograph(SxImageRgbaBytes& photograph, const VintageSettings& look, const SxImageAlphaByte& edgeMask);

    // The paper under the photograph before its colour: the overlay, the border, or the overlay
    // soft-lit by the border, each stretched over W × H; null without either.
    SxImageRgbaBytes* makePaperBase(const SxImageRgbaBytes* overlay, const SxImageRgbaBytes* border, int width, int height);

    // The border's alpha stretched over W × H: how much of the picture it keeps.
    SxImageAlphaByte* makeBorderCoverage(const SxImageRgbaBytes& border, int width, int height);

    // P over the paper: the plain over rule for merge style 0; for 1 ("Strong") P at half its
    // alpha over the paper and then multiplied into it. P is changed.
    void mergePhotograph(SxImageRgbaBytes& paper, SxImageRgbaBytes& photograph, int mergeStyle);

    // Where the coverage is below 255 the pixel gives way to the paper colour: wholly at 0,
    // mixed by coverage and the colour's alpha between.
    void cutOutBorder(SxImageRgbaBytes& image, const SxImageAlphaByte& coverage, PackedColor paperColor) noexcept;
}
