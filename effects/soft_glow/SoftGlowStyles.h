#pragma once
#include "SepiaOverlay.h"

// The styles of the "Amorette" effect app, in registration order: the family chain with each
// style's own look step.

template <typename Style>
class SoftGlowStyle : public Sepia_Overlay
{
public:
    Layer* createInstance() const override { return new Style(); }

protected:
    SoftGlowStyle() : Sepia_Overlay(Style::styleInfo()) {}
};

#define SOFT_GLOW_STYLE(Name)                                                                        \
    class Name : public SoftGlowStyle<Name>                                                          \
    {                                                                                                \
    public:                                                                                          \
        static const SoftGlowStyleInfo& styleInfo();                                                 \
                                                                                                     \
    protected:                                                                                       \
        void applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest,                         \
                       const SepiaOverlaySettings& values) override;                                 \
    }

SOFT_GLOW_STYLE(CM_BLUR_OVERLAY);
SOFT_GLOW_STYLE(CM_UM_BLUR_OVERLAY);
SOFT_GLOW_STYLE(Color_Glow);
SOFT_GLOW_STYLE(Hard_Glow);
SOFT_GLOW_STYLE(Hard_Light);
SOFT_GLOW_STYLE(HDR_Tint);
SOFT_GLOW_STYLE(Shadow_Medium_Hardlight);
SOFT_GLOW_STYLE(Shadow_Medium_SoftLight);
SOFT_GLOW_STYLE(Soft_Glow);
SOFT_GLOW_STYLE(Soft_Vibrancy);
#undef SOFT_GLOW_STYLE

// "Amorette Colors": one hue kept in colour, the rest greyed and toned. Its draws pick the hue
// from the source's palette.
class Color_Filter : public SoftGlowStyle<Color_Filter>
{
public:
    static const SoftGlowStyleInfo& styleInfo();
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    // The source's palette, searched for when first asked after a new source: a render never
    // needs it, only the draws.
    const std::vector<PackedColor>& getPalette() const;

protected:
    void applyLook(SxImageRgbaBytes& look, const RenderRequest& renderRequest, const SepiaOverlaySettings& values) override;
    const std::vector<PackedColor>& drawPalette() const override { return getPalette(); }

private:
    mutable SxHeldImage<SxImageRgbaBytes> paletteSample; // until the palette is searched
    mutable std::vector<PackedColor> palette;
};

namespace softglow
{
    // The tone lists the toned styles draw their colour from.
    PackedColor toneColor(const PackedColor (&tones)[10]) noexcept;
}

// Installs the built-in preset bundles of the styles (generated at build time).
void installSoftGlowPresetBundles();

// Registers the classes above with the shell's layer-class factories.
void registerSoftGlowClasses();
