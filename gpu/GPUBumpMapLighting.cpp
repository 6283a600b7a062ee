/*
 * Lights an image in place with the relief of a bump map, tile by tile on the GPU. The entry point
 * turns angles and depth into uniforms once, then hands the filter the part of the grey bump map
 * that lies under the tile about to be drawn. The filter keeps only a pointer to that part,
 * uploads it for the draw and releases the texture straight after. The shader program is set up
 * before the first tile, and the context stays held until the filter is gone.
 */
#include "GPUBumpMapLighting.h"
#include "GPUImageOpenGLESContext.h"
#include "GPUTiledPassRunner.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "shaders/ReliefShadowShaderSources.h"
#include "shaders/ShaderSourceText.h"
#include <algorithm>
#include <cmath>

namespace
{
    // The normals read one texel around the pixel; the wider overlap is the pass's own margin.
    constexpr int bumpOverlap = 20;
    // What secondaryTileFor adds around the part of a bump map under a tile.
    constexpr int partWidening = 3;

    GPUSize sizeOf(int width, int height) noexcept { return { (float) width, (float) height }; }

    // The largest tile edge at which the part of a bump map of another size under a tile also
    // fits a texture.
    int bumpTileLimit(const SxImageRgbaBytes& image, const SxImageAlphaByte& bump, int tileLimit, int maxTextureSize)
    {
        // The axis on which the bump map is denser decides. A bump map smaller than the image
        // counts as 1, because the image tile itself still has to fit.
        const double ratio = std::max({ (double) bump.width / image.width, (double) bump.height / image.height, 1.0 });
        const int limit = std::min(tileLimit, maxTextureSize) - partWidening;
        // The overlap comes off both sides, as the part covers the outer tile. Image 1000 × 1000,
        // bump map 4000 × 2000 and a limit of 2048 give ratio 4 and floor(2045 / 4) − 40 = 471;
        // the outer tile of 511 then needs 2044 bump texels, 2047 once widened. A very dense bump
        // map makes the result zero or negative, which the caller has to reject.
        return (int) std::floor(limit / ratio) - 2 * bumpOverlap;
    }

    bool allFinite(std::initializer_list<float> values)
    {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    }
}

std::array<float, 3> bumpLightNormal(float azimuth, float elevation) noexcept
{
    const double u = ((double) azimuth - 90.0) / 360.0;
    const double v = (double) elevation / 360.0;
    // Azimuth −45 and elevation 55 give alpha = −135° and beta = 13.75°, so a direction of about
    // (−0.69, −0.69, 0.24).
    const double alpha = u * 2.0 * M_PI, beta = v * M_PI / 2.0;
    const double n[3] = { std::cos(alpha) * std::cos(beta), std::sin(alpha) * std::cos(beta), std::sin(beta) };
    // The length is 1 already but for rounding, so the divisions below cannot meet zero.
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return { (float) (n[0] / length), (float) (n[1] / length), (float) (n[2] / length) };
}

float bumpNormalizedHeight(int width, int height, float depth) noexcept
{
    const float h = ((float) std::max(width, height) / 1024.0f + 1.0f) * 0.5f * depth;
    // The floor of 0.001 keeps a zero or negative depth from dividing by zero or turning the sign;
    // the height is then 10000. A longest edge of 1024 gives 25 at depth 1 and 5 at depth 5.
    return 2550.0f / std::max(0.4f * h, 0.001f) / 255.0f;
}

GPUImageBumpMapLighting::GPUImageBumpMapLighting(bool bumpHasImageSize) : sameSize(bumpHasImageSize)
{
    // One program per variant for every tile and every call.
    useProgramCache = true;
    checkCachedSource = true;
    // The two variants have different fragment sources, so each is cached under its own name.
    programName = sameSize ? "GPUImageBumpMapLighting" : "GPUImageBumpMapLightingStretched";
}

GPUImageBumpMapLighting::~GPUImageBumpMapLighting()
{
    // Without a texture there is nothing to release, so the context is not taken at all.
    if (bumpTexture.getName() == 0)
        return;
    const ContextHold context;
    if (context)
        bumpTexture.release(bumpTextureUnit);
}

void GPUImageBumpMapLighting::initializeOutputTextureIfNeeded()
{
    initWithShaders(defaultVertexShaderSource, bumpMapLightingFragmentShaderSource(sameSize));
    setInteger(bumpTextureUnit, "bumpMapTexture");
}

void GPUImageBumpMapLighting::setLighting(const std::array<float, 3>& lightNormal, float normalizedHeight,
                                          float bumpScale, float lightAdjust, float shadowAdjust)
{
    normal = lightNormal;
    setFloat(normalizedHeight, "normalizedHeight");
    setFloat(bumpScale, "bumpMapTextureScale");
    setFloat(lightAdjust, "lightAdjuster");
    setFloat(shadowAdjust, "shadowAdjuster");
}

void GPUImageBumpMapLighting::setBumpPart(const SxImageRgbaBytes* part, juce::Point<float> offset,
                                          juce::Point<float> scale)
{
    // Null means no bump map: the resolution uniform keeps its former value and renderToTexture
    // refuses to draw.
    bumpPart = part;
    if (part != nullptr)
        setFloatVector({ (float) part->width, (float) part->height }, "bumpMapTextureResolution");
    setFloatVector(offset, "bumpMapOffset");
    setFloatVector(scale, "bumpMapTileScale");
}

void GPUImageBumpMapLighting::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                              GLuint sourceTexture)
{
    if (bumpPart == nullptr)
    {
        outputIsValid = false; // without its bump map the filter has nothing to light by
        return;
    }
    GPUImageFilter::renderToTexture(vertices, textureCoordinates, sourceTexture);
    // The next tile brings another part, perhaps of another size, so no texture is carried over.
    bumpTexture.release(bumpTextureUnit);
}

// Reads bumpPart unchecked, relying on renderToTexture having turned a null part away.
void GPUImageBumpMapLighting::bindExtraInputs()
{
    // vec3 and vec4 uniforms have no named list: they go to the program in use here.
    glUniform3f(program->uniformIndex("lightNormal"), normal[0], normal[1], normal[2]);
    glUniform4f(program->uniformIndex("lightColor"), 1.0f, 1.0f, 1.0f, 1.0f);
    bumpTexture.upload(bumpTextureUnit, bumpPart->data, bumpPart->width, bumpPart->height, false);
}

bool gpuBumpMapLighting(SxImageRgbaBytes& image, const SxImageAlphaByte& bumpMap, float bumpScale, float azimuth,
                        float elevation, float depth, float lightAdjust, float shadowAdjust, int tileLimit)
{
    // Declared first and so destroyed last: the filter's destructor still runs with the context
    // held.
    const ContextHold context;
    if (! context || image.isEmpty() || bumpMap.isEmpty()
        || ! allFinite({ bumpScale, azimuth, elevation, depth, lightAdjust, shadowAdjust }))
        return false;
    const bool same = bumpMap.width == image.width && bumpMap.height == image.height;
    const int limit = same ? tileLimit : bumpTileLimit(image, bumpMap, tileLimit, queryMaxTextureSize());
    if (limit <= 0)
        return false;

    // The whole bump map is turned into grey once; the tiles then copy their parts out of it.
    SxHeldImage<SxImageRgbaBytes> grey(new SxImageRgbaBytes(bumpMap.width, bumpMap.height));
    grey->copyFromAlphaImage(bumpMap);
    GPUImageBumpMapLighting filter(same);
    filter.initializeOutputTextureIfNeeded();
    filter.setLighting(bumpLightNormal(azimuth, elevation), bumpNormalizedHeight(image.width, image.height, depth),
                       bumpScale, lightAdjust, shadowAdjust);

    const GPUSize imageSize = sizeOf(image.width, image.height);
    const GPUSize bumpSize = sizeOf(bumpMap.width, bumpMap.height);
    // Lives outside the callback because the filter reads these pixels after the callback has
    // returned.
    SxHeldImage<SxImageRgbaBytes> part;
    const auto bumpUnderTile = [&](const GPUTile& tile) {
        if (same)
        {
            part = copyOfTileRect(*grey, tile.outer);
            filter.setBumpPart(part.get(), { 0.0f, 0.0f }, { 1.0f, 1.0f });
            return;
        }
        // The sizes differ, so the tile's rectangle is mapped into bump map texels, and offset and
        // scale tell the shader where the frame lies in the copied part.
        const auto under = secondaryTileFor(tile.outer, imageSize, bumpSize);
        part = copyOfTileRect(*grey, under.rect);
        filter.setBumpPart(part.get(), { under.offsetX, under.offsetY }, { under.scaleX, under.scaleY });
    };
    // The one filter is both the first and the last of the chain.
    const bool drawn = runFilterChainInTiles(image, filter, filter, (float) bumpOverlap, limit, bumpUnderTile);
    filter.cleanup();
    return drawn;
}

bool gpuBumpMapLightingDefault(SxImageRgbaBytes& image, const SxImageAlphaByte& bumpMap, float bumpScale, float depth,
                               float lightAdjust, float shadowAdjust, int tileLimit)
{
    return gpuBumpMapLighting(image, bumpMap, bumpScale, -45.0f, 55.0f, depth, lightAdjust, shadowAdjust, tileLimit);
}
