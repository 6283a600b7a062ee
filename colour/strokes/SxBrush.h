#pragma once
#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

// The plain brush tip: an 8-bit stamp built from a diameter, an edge softness, an opacity
// and an optional tip texture, with a one-entry cache of the stamp resampled to a scale.
//
// It lives with the dabs rather than with the oil effects that also use it, because the
// effects depend on the application layer, which depends on this library.
//
// The owner sets size, softness and opacity (and the texture), then calls updateBrushImage;
// it must call it again after changing any of them.
class SxBrush
{
public:
    SxBrush() = default;
    SxBrush(const SxBrush&) = delete;
    SxBrush& operator=(const SxBrush&) = delete;
    virtual ~SxBrush() = default;

    // Rebuilds the tip from size, softness, opacity and texture.
    virtual void updateBrushImage();
    // The stamp at the scale, owned by the brush and valid until the next call of this or of
    // updateBrushImage. The plain brush ignores the angle.
    virtual const SxImageAlphaByte& getBrushImage(float scale, float angle);
    // One byte of the stamp last returned by getBrushImage; the caller keeps (x, y) inside it.
    virtual uint8_t sampleBrushImage(float x, float y) const;

    // The brush takes one reference to the texture; null removes it.
    void setTipTexture(SxImageAlphaByte* texture) noexcept;
    const SxImageAlphaByte* getTipTexture() const noexcept { return tipTexture.get(); }

    float size = 0.0f;     // diameter in pixels
    float softness = 0.0f; // 0 … 1: the fraction of the radius over which the edge fades
    float opacity = 0.0f;  // 0 … 1: the value of the stamp's solid part

protected:
    // The edge's value at f, running from 0 at the rim to 1 where the solid part begins; the
    // plain tip is a smoothstep.
    virtual float edgeFalloff(float f, bool textured) const noexcept;

    SxHeldImage<SxImageAlphaByte> tip;
    SxHeldImage<SxImageAlphaByte> scaledTip;
    SxHeldImage<SxImageAlphaByte> tipTexture;
    // The stamp last handed out: the tip itself or the scaled tip.
    const SxImageAlphaByte* lastStamp = nullptr;
};
