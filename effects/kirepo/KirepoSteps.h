#pragma once
// The steps both woodblock styles share, as plain functions over images: the graded palette,
// the outline's smoothing and its multiply into the print.
#include <functional>
#include <vector>
#include <juce_core/juce_core.h>
#include "foundation/SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

namespace kirepo
{
    constexpr const char* backgroundPack = "Kirepo_Backgrounds";
    constexpr const char* edgePack = "Kirepo_Edges";
    constexpr const char* backgroundThumbnailPack = "Kirepo_Thumbnail_Backgrounds";
    constexpr const char* edgeThumbnailPack = "Kirepo_Thumbnail_Edges";

    // Entry index of a pack, names without extension; empty when the pack has none.
    juce::String entryAt(const char* pack, int index);
    // Entry int(count × r) of the pack from one draw of the shared generator; `current` when
    // the pack is empty (the draw is taken all the same, so later draws keep their order).
    juce::String randomEntry(const char* pack, const juce::String& current);

    // The palette size of the colour style: 5 colours at 0, 80 at 1.
    int photoPaletteSize(float numberColors) noexcept;

    // Steps between neighbouring colours of the five: 1 at 0, 10 at 1.
    int gradeSteps(float numberColors) noexcept;
    // For each neighbouring pair and k = 0 … n − 1 the pair's blend at t = k / n, then the last
    // colour: 4n + 1 colours that hold all five; then ordered by red + green + blue.
    std::vector<PackedColor> gradedPalette(const PackedColor (&colours)[5], float numberColors);

    // The outline's radius factors: "Black Boost" works from the sharper prepared image, so its
    // radii are smaller.
    struct OutlineRadius
    {
        float c, d;
    };
    OutlineRadius outlineRadius(int blackStyle) noexcept;

    struct OutlineSmoothing
    {
        float smoothness = 0.0f;   // outlineSmoothing × 2.25 + 0.25
        float photocopyRadius = 0.0f; // c × outlineWidth + d, at scale 1
        float scale = 1.0f;        // the render scale
        bool fullSize = false;
    };
    // The outline mask smoothed along its structure in place. One processor: the whole mask in
    // one pass, style 0 (1 at full size), its pre-pass inside the smoother. More: the median and
    // photocopy pre-pass once over the whole mask, then two halves that overlap by
    // trunc(15 × scale) rows, each smoothed with style 1 (2 at full size) as one task each of
    // the row-band helper; the overlap rows are dropped, so the cut lies inside smoothed rows.
    // beside, when given, runs side by side with the smoothing's last step (the longest, whose
    // start and end leave cores idle), or after it with one processor.
    void smoothOutline(SxImageAlphaByte& mask, const OutlineSmoothing& how, int processors,
                       const std::function<void()>& beside = {});
    // The two-half smoothing alone, on a prepared mask.
    void smoothOutlineInHalves(SxImageAlphaByte& mask, float smoothness, float scale, int style);

    // Two passes of adjustSaturationColor by amount, to the byte, in one.
    void saturateTwice(SxImageRgbaBytes& image, float amount);

    // Multiplies the outline into the image three times over, by f = 1 − (e / 255) · strength
    // of the edge (255 without one); where the edge is 0 the pixel stays. Alpha stays.
    void applyOutline(SxImageRgbaBytes& image, const SxImageAlphaByte& outline, const SxImageAlphaByte* edge,
                      float strength);
}
