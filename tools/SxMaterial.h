#pragma once
#include "SxFloatPlane.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The surface a shading lights: the height field and what the paper adds to it (a fine relief
// texture, gloss, refraction of the picture underneath, two colour textures). It owns neither
// the plane nor the images; the caller keeps them alive while the material is used.
class SxMaterial
{
public:
    SxMaterial() = default;
    virtual ~SxMaterial() = default;

    // Keeps the plane and derives the specular shape from the roughness and the scale from the plane.
    void setup(const FloatPlane* plane, bool plainReliefTexture) noexcept;

    // Height of the relief texture at the point, to subtract from the plane there; 0 without a texture.
    float sampleRelief(float x, float y, float imageWidth, float imageHeight) const noexcept;

    bool hasRelief() const noexcept { return reliefTexture != nullptr && reliefDepth != 0.0f; }

    bool plainRelief = false;
    float specular = 0.15f;
    float roughness = 0.75f;
    float textureMix = 0.2f;
    float refraction = 0.0f;
    float reliefDepth = 0.3f;
    float reliefScale = 0.5f;
    float reliefOffsetX = 0.0f, reliefOffsetY = 0.0f;
    bool reliefTiled = false;
    float overlayMix = 0.0f;
    float bulge = 0.0f;
    const FloatPlane* heightPlane = nullptr;
    const SxImageRgbaBytes* texture = nullptr;
    const SxImageRgbaBytes* overlayTexture = nullptr;
    const SxImageAlphaByte* reliefTexture = nullptr;
    float scale = 1.0f;
    float specularGain = 0.0f;
    float specularExponent = 0.0f;
};

// The plane's height at the truncated point, clamped into the plane; 0 for an empty plane.
float planeValueAt(const FloatPlane& plane, float x, float y) noexcept;

// Pushes the point away from the plane's middle in proportion to the height there (a bulge),
// clamped into the plane.
void bulgePoint(float& x, float& y, const FloatPlane& plane, float amount) noexcept;
// The same about the given centre; the push still scales with half the plane's size.
void bulgePointAbout(float& x, float& y, float centreX, float centreY, const FloatPlane& plane, float amount) noexcept;
