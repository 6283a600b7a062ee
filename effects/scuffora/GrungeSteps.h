#pragma once
// The render steps the grunge styles share: the noisy shadow darkening, the grey overlay that
// bleaches a picture, the edge filled with the paper colour, and the lookup of a texture in a
// pack that falls back to the pack's first entry.
#include <cstdint>
#include <juce_core/juce_core.h>
#include "foundation/SxImageTypes.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

namespace scuffora
{
    constexpr const char* overlayPack = "Scuffora_Overlays";
    constexpr const char* borderPack = "Scuffora_Borders";
    constexpr const char* backgroundPack = "Scuffora_Backgrounds";
    constexpr const char* overlayThumbnailPack = "Scuffora_Thumbnail_Overlays";
    constexpr const char* borderThumbnailPack = "Scuffora_Thumbnail_Borders";
    constexpr const char* backgroundThumbnailPack = "Scuffora_Thumbnail_Backgrounds";

    // The stored names meaning "no texture" (overlays) and "no edge" (borders).
    constexpr const char* noOverlay = "a-none";
    constexpr const char* noBorder = "0a-none";

    // The noise of the shadow darkening: a uniform value in [0, 1) that depends only on the
    // render's seed and the position, so a render never depends on how its rows are split.
    float noiseAt(uint32_t seed, int x, int y) noexcept;

    // The shadow mask of the picture at threshold t: 255 · (1 − (1 − c)²) with
    // c = clamp(1 − grey / ⌊100 t⌋, 0, 1) (0 everywhere for a threshold below 0.01), plus noise
    // of ±1.5 levels, truncated and clamped. The mask has the image's size.
    void shadowMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, float threshold, uint32_t seed) noexcept;
    // Black laid over the image through its shadow mask.
    void darkenShadows(SxImageRgbaBytes& image, float threshold, uint32_t seed);

    // In place over the source's extent: each colour channel c of the source is overlaid on
    // the destination pixel's grey, the three results averaged, and the destination channel
    // mixed towards that average by the amount; the destination takes the source's alpha.
    void bleachOverlay(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float amount) noexcept;

    // The edge texture (the image's size) at strength b: m = ⌊e · b + (1 − b) · 255⌋ is the
    // picture's alpha over the paper colour; 0 gives the paper, 255 the opaque picture.
    void compositeEdge(SxImageRgbaBytes& image, const SxImageAlphaByte& edge, PackedColor paper, float strength) noexcept;

    // The two-colour scheme: each pixel toned from black to the dark colour below mid-grey and
    // from the light colour to white above it (mid-grey itself takes the light colour), then
    // mixed in by the amount; alpha kept.
    void applyDuotone(SxImageRgbaBytes& image, PackedColor dark, float amount, PackedColor light);

    // The picture worn through where the texture (the image's size) is light: alpha ←
    // alpha · (255 − ⌊texture · amount⌋) / 255, so a white texture at full amount leaves nothing.
    void wearThrough(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, float amount);

    // ⌊n r⌋ for a fresh r of the shared generator.
    int randomBelow(int n);
    // The colour with red, green and blue drawn in that order as ⌊scale r + offset⌋; alpha kept.
    PackedColor randomChannels(PackedColor colour, float scale, float offset);

    // The entry of a pack a stored name stands for, and whether it loads: an empty name, and
    // one the pack cannot decode, give the pack's first entry.
    template <typename Image>
    struct TextureLookup
    {
        juce::String name;   // what was used (written back so a save stores it)
        Image* image = nullptr; // owned by the caller; null when not even the first entry loads
    };
    template <typename Image>
    TextureLookup<Image> lookUpTexture(const char* pack, const juce::String& name);
    template <>
    TextureLookup<SxImageAlphaByte> lookUpTexture(const char* pack, const juce::String& name);
    template <>
    TextureLookup<SxImageRgbaBytes> lookUpTexture(const char* pack, const juce::String& name);

    // Entry index of a pack, as a picker or a random pick addresses it; the first entry for an
    // index beyond the pack (empty when the pack has none).
    juce::String entryAt(const char* pack, int index);
}
