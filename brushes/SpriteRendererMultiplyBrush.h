#pragma once
#include "SpriteRenderer.h"

// The dab pass with the tip drawn as it is: the atlas texel's colour, its alpha times the dab's
// opacity, neither tinted nor premultiplied. The base of the multiply brush.
class SpriteRendererOriginalBrush : public SpriteRenderer
{
public:
    explicit SpriteRendererOriginalBrush(const SpriteSheetList& sheetList) : SpriteRenderer(sheetList) {}

    juce::String getFragmentShaderSource() const override;
};

// Each dab darkens what lies under it: destination × source colour + destination × (1 − source
// alpha), in all four channels, so on opaque white a fragment of colour c and alpha a leaves
// c + (1 − a) and the alpha stays 1. Erasing is the base's. The stylized watercolour paints
// its whole render with it.
class SpriteRendererMultiplyBrush : public SpriteRendererOriginalBrush
{
public:
    explicit SpriteRendererMultiplyBrush(const SpriteSheetList& sheetList) : SpriteRendererOriginalBrush(sheetList) {}

    void applyBlendMode(bool erase) override;
};
