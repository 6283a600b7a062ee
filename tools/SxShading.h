#pragma once
#include <array>
#include <memory>
#include <vector>
#include "GPUShadowLights.h"
#include "SxFloatPlane.h"
#include "SxImageTypes.h"
#include "SxLight.h"

namespace juce
{
    class String;
}
class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxMaterial;
class SxPropertySet;

// Lights a paper-like surface: the ambient light and a list of lights shade every pixel from
// the surface normal of a height field, and the same lights cast the surface's shadows.
// prepare must run before any render whenever the image size, the lights or the depth change.
// The GPU shadow passes read its lights through GPUShadowLights.
class SxShading : public GPUShadowLights
{
public:
    // One light, the standard first light (selected).
    SxShading();
    // Copies the settings and duplicates the lights (none selected); prepare runs again before
    // the copy renders, so its ambient floats start at zero.
    SxShading(const SxShading& other);
    // The same, but keeps the target's own ambient floats and exposure.
    SxShading& operator=(const SxShading& other);
    ~SxShading() override;

    // A child plist under the key: the ambient light, caustic, highlightWidth, the two flags
    // and the lights ("lightCount", "light0", "light1", ...).
    virtual void saveToPropertySet(SxPropertySet& parent, const juce::String& key) const;
    // Restores what saveToPropertySet stored; a key the set does not hold changes nothing.
    virtual void loadFromPropertySet(const SxPropertySet& parent, const juce::String& key);

    void clearLights();

    // Derives the lights' directions and colours, the ambient floats, the scale and the
    // exposure (with normalise, one that keeps a flat mid grey as it is) for the image's size.
    void prepare(const SxImageRgbaBytes& image, const SxMaterial* material, bool normalise);

    // Shades the target's pixels inside the area (clipped to the images and the plane; the
    // clipped value is written back) through the mask. The source is the picture refraction
    // shows; it may be null. A mask of another size than the target is ignored.
    void render(const SxImageRgbaBytes* source, SxImageRgbaBytes& target, const SxImageAlphaByte* mask,
                const FloatPlane& heightPlane, const SxMaterial& material, float coverage, SxRectF* area) const;

    // One pixel: paper colour, refraction, textures, the lights, caustic, glow lights and
    // exposure, mixed into the colour by the coverage.
    void shadePixel(const SxImageRgbaBytes* source, PackedColor& colour, const std::array<float, 3>& normal,
                    const SxMaterial& material, float coverage, float height, float x, float y) const noexcept;
    // Ambient plus diffuse light only.
    void shadeLambert(PackedColor& pixel, const std::array<float, 3>& normal) const noexcept;

    // The diffuse (N · L) and specular terms of one light over the area (clipped to the
    // plane); the two planes take the height plane's size when they differ from it.
    void computeLightPlanes(FloatPlane& diffusePlane, FloatPlane& specularPlane, const FloatPlane& heightPlane,
                            const SxMaterial& material, int lightIndex, const SxRectF* area) const;
    // Lights the target's area with the planes of one light, mixed into it by mix.
    void applyLightPlanes(SxImageRgbaBytes& target, const FloatPlane& diffusePlane, const FloatPlane& specularPlane,
                          int lightIndex, float mix, const SxRectF* area) const;
    // A grey picture of the relief under a fixed light from the upper left.
    void makeReliefMask(SxImageAlphaByte& output, const FloatPlane* heightPlane, const SxMaterial& material,
                        const SxRectF* area) const;

    // offset becomes (cos a · t · height − offset.x, sin a · t · height − offset.y) for the light
    // at the index: the displacement of a shadow of that height along the light's azimuth a,
    // longer (t, at most 10) the lower the light stands. An index without a light leaves the
    // offset unchanged.
    void getShadowOffset(float offset[2], float height, int lightIndex) const noexcept override;
    int getShadowLightCount() const noexcept override { return (int) lights.size(); }
    GPUShadowLight getShadowLight(int index) const noexcept override;
    // point −= the displacement of a shadow of that height.
    void moveAgainstShadow(float point[2], float height, int lightIndex) const noexcept;
    // The part of the plane the lights' shadows of the area can reach; the area is clipped to
    // the plane in place.
    void getShadowBounds(SxRectF& out, SxRectF& area, const FloatPlane& heightPlane, float scale, float amount) const;

    // The four shadow renderers. Projected: each raised shape pixel throws its shadow box.
    void castShapeShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* shapeMask, const FloatPlane& heightPlane,
                          const SxRectF* area, float scale, float amount, bool supersample) const;
    void castImageShadows(SxImageRgbaBytes& target, const FloatPlane& heightPlane, const SxRectF* area, float scale,
                          float amount) const;
    // Marched from every plane point towards the light, then blurred.
    void castBlurredShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& heightPlane,
                            float amount) const;
    // Marched in fine steps with tolerances, unblurred.
    void castMarchedShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& heightPlane,
                            float amount) const;
    // Marched over two planes (the surface and a second one) within an area of plane rows.
    void renderShadowRows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& heightPlane,
                          const FloatPlane& secondPlane, float amount, const SxRectF* area) const;
    // renderShadowRows over the whole plane in row bands; cpuCount 0 asks the system.
    void renderShadows(SxImageRgbaBytes& target, const SxImageAlphaByte* mask, const FloatPlane& heightPlane,
                       const FloatPlane& secondPlane, float amount, int cpuCount = 0) const;

    // The shadow length factor t and azimuth angle a of a light.
    struct ShadowGeometry
    {
        float cosA = 1.0f, sinA = 0.0f, t = 0.0f;
    };
    ShadowGeometry shadowGeometry(const SxLight& light) const noexcept;

    PackedColor ambientLight = packed::make(127, 255, 255, 255);
    float caustic = 0.0f;
    float highlightWidth = 0.25f;
    bool edgeIlliminate = false;
    float depth = 1.0f;
    float scale = 1.0f;
    float imageWidth = 0.0f, imageHeight = 0.0f;
    std::array<float, 4> spare { 1.0f, 0.0f, 0.0f, 0.0f };
    bool illuminateAsTranslucent = false;
    PackedColor paperColour = packed::make(255, 255, 255, 255);
    bool usePaperColour = false;
    float normalZ = 0.02f;
    std::array<float, 4> ambient {};
    std::vector<std::unique_ptr<SxLight>> lights;
    float exposure = 1.0f;

private:
    void copySettingsFrom(const SxShading& other);
    void duplicateLightsOf(const SxShading& other);
    // The lit colour of one pixel before the coverage mix.
    PackedColor litColour(PackedColor working, const std::array<float, 3>& normal, const SxMaterial& material,
                          float x, float y) const noexcept;
};

// The heights of the plane minus the material's relief there, for the normals' neighbours.
float reliefHeightAt(const FloatPlane& plane, const SxMaterial& material, int x, int y, float imageWidth,
                     float imageHeight) noexcept;
// N = (left − right, up − down, z), normalised.
std::array<float, 3> normalFromHeights(float left, float right, float up, float down, float z) noexcept;
