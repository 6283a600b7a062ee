#pragma once
#include "RozevPintoraOil.h"

// The "Impressionism" style: the oil painting with a gouache paint relief in place of the
// bristles, stronger colour enhance, no canvas over the whole picture, and a stroke order that
// stays with the shared list whatever its stroke variation.
class TexturedOil : public RozevPintoraOil
{
public:
    // Constructed as the oil painting is: its draw is the base style's.
    TexturedOil() = default;

    Layer* createInstance() const override { return new TexturedOil(); }
    juce::String getDisplayName() const override { return "Impressionism"; }
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;

protected:
    bool strokeOrderFollowsVariation() const override { return false; }
    void applyCanvasRelief(SxImageRgbaBytes&, const SxImageAlphaByte&, const OilSettings&, const SxRectF&) override {}
    float colourEnhanceShare() const override { return 0.65f; }
    void applyPaintRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& reliefMap, const OilSettings& look,
                          const RenderRequest& renderRequest) override;
    juce::String paintReliefKey(const OilSettings&, int seed) const override;
    SxImageAlphaByte* makePaintReliefMap(int width, int height, const OilSettings&, int seed) const override;
    // The gouache textures are small and read once: nothing is worth decoding ahead.
    void decodePaintReliefTextures(const OilSettings&, int) override {}
};
