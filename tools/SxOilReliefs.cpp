#include "SxOilReliefs.h"
#include <algorithm>
#include "SxFractionalUnsharp.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxReliefLighting.h"
#include "SxResourcePack.h"
#include "SxRowBands.h"

namespace
{
// Light from the upper left, a little above the surface.
constexpr float lightAzimuth = -45.0f;
constexpr float lightElevation = 55.0f;

using Mask = SxHeldImage<SxImageAlphaByte>;

// The two texture numbers 1 … 4 and their mix, drawn as the shared generator would after
// being seeded: a second number equal to the first is drawn once more.
struct TexturePick
{
    int first, second;
    float mix;
};

TexturePick pickTextures(int32_t seed)
{
    juce::Random random((juce::int64) seed);
    TexturePick pick {};
    pick.first = (int) (random.nextFloat() * 4.0f + 1.0f);
    pick.second = (int) (random.nextFloat() * 4.0f + 1.0f);
    if (pick.second == pick.first)
        pick.second = (int) (random.nextFloat() * 4.0f + 1.0f);
    pick.mix = random.nextFloat();
    return pick;
}

bool isMissing(const SxImageAlphaByte* texture, const juce::String& pack, const juce::String& entry)
{
    if (texture != nullptr && ! texture->isEmpty())
        return false;
    juce::Logger::writeToLog("Relief skipped: the texture \"" + entry + "\" is missing from the pack \"" + pack + "\"");
    return true;
}

// The texture's top-left part of texScale stretched over a width × height mask, inverted.
Mask stretchedTexture(const SxImageAlphaByte& texture, int width, int height, float texScale)
{
    const float s = std::min(1.0f, texScale);
    Mask mask(new SxImageAlphaByte(width, height));
    SxRectF from { 0.0f, 0.0f, (float) texture.width * s - 1.0f, (float) texture.height * s - 1.0f };
    SxRectF to = SxRectF::ofImage(width, height);
    mask->drawImage(texture, from, to, ResampleQuality::automatic);
    mask->invert(nullptr);
    return mask;
}

// The scale of a picture of that size: its longer side / 1024.
float pictureScale(int width, int height) noexcept { return (float) std::max(width, height) / 1024.0f; }

// A relief texture as the pack holds it, decoded once for the process and shared (never changed
// here): its large tiles would otherwise be decoded again at every render; null and logged when
// the pack lacks it.
const SxImageAlphaByte* sharedTexture(const juce::String& pack, const juce::String& entry)
{
    const SxImageAlphaByte* texture = getCachedResourceAlphaImage(pack, entry);
    return isMissing(texture, pack, entry) ? nullptr : texture;
}

// The pick's first relief texture of the family moved towards its second by the mix, in a
// picture of its own; null when either is missing.
Mask mixedReliefTextures(const TexturePick& pick, const juce::String& pack, const juce::String& family)
{
    const SxImageAlphaByte* first = sharedTexture(pack, family + juce::String(pick.first));
    const SxImageAlphaByte* second = first != nullptr ? sharedTexture(pack, family + juce::String(pick.second)) : nullptr;
    if (second == nullptr)
        return nullptr;
    Mask mixed(first->clone());
    mixed->mixWith(*second, pick.mix);
    return mixed;
}

// The mixed relief texture tiled over width × height at the scale, inverted.
Mask tiledHeightMap(const SxImageAlphaByte& texture, int width, int height, float scale)
{
    Mask map(new SxImageAlphaByte(width, height));
    tileReliefTextureIntoAlphaImage(*map, texture, scale);
    map->invert(nullptr);
    return map;
}

} // namespace

SxImageAlphaByte* makeBristleHeightMap(int32_t seed, int width, int height, const juce::String& pack,
                                       const juce::String& family, float texScale)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const Mask mixed = mixedReliefTextures(pickTextures(seed), pack, family);
    if (mixed == nullptr)
        return nullptr;
    return tiledHeightMap(*mixed, width, height, pictureScale(width, height) / std::min(1.0f, texScale)).release();
}

void lightBristleRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, float amount)
{
    applyReliefLighting(image, heightMap, nullptr, 1.0f, lightAzimuth, lightElevation, amount * 45.0f + 10.0f, 0.0f,
                        0.0f, nullptr);
}

void decodeBristleTextures(int32_t seed, const juce::String& pack, const juce::String& family)
{
    const TexturePick pick = pickTextures(seed);
    sx::forEachIndex(2, [&](int i) {
        getCachedResourceAlphaImage(pack, family + juce::String(i == 0 ? pick.first : pick.second));
    });
}

void embossCanvasTexture(SxImageRgbaBytes& image, int32_t seed, float amount, const juce::String& pack,
                         const juce::String& family, float texScale)
{
    if (image.isEmpty())
        return;
    if (const Mask height { makeBristleHeightMap(seed, image.width, image.height, pack, family, texScale) })
        lightBristleRelief(image, *height, amount);
}

SxImageAlphaByte* makeGouacheTextureMap(int32_t seed, int width, int height, const juce::String& pack, float texScale)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // The two textures are loaded and stretched side by side. A missing one is reported as one
    // after the other would be (the second only when the first is there).
    const TexturePick pick = pickTextures(seed);
    const juce::String entries[2] = { "Gouche" + juce::String(pick.first), "Gouche" + juce::String(pick.second) };
    Mask loaded[2], stretched[2];
    sx::forEachIndex(2, [&](int i) {
        loaded[i].reset(loadResourceAlphaImage(pack, entries[i]));
        if (loaded[i] != nullptr && ! loaded[i]->isEmpty())
            stretched[i] = stretchedTexture(*loaded[i], width, height, texScale);
    });
    if (isMissing(loaded[0].get(), pack, entries[0]) || isMissing(loaded[1].get(), pack, entries[1]))
        return nullptr;
    stretched[0]->mixWith(*stretched[1], pick.mix);
    return stretched[0].release();
}

void lightGouacheRelief(SxImageRgbaBytes& image, const SxImageAlphaByte& textureMap, float amount, float scale,
                        bool lighter)
{
    SxImageAlphaByte grey(image);
    grey.invert(nullptr);
    unsharpMaskFractionalAlpha(grey, grey, 2.2f, (float) std::max(image.width, image.height) / 1024.0f * 0.8f);
    grey.mixWith(textureMap, lighter ? 0.35f : 0.65f);
    applyReliefLighting(image, grey, nullptr, 1.0f, lightAzimuth, lightElevation, (amount * 45.0f + 15.0f) * scale, 0.0f,
                        0.35f, nullptr);
}

void embossGouacheTexture(SxImageRgbaBytes& image, int32_t seed, float amount, float scale, const juce::String& pack,
                          bool lighter, float texScale)
{
    if (const Mask textures { makeGouacheTextureMap(seed, image.width, image.height, pack, texScale) })
        lightGouacheRelief(image, *textures, amount, scale, lighter);
}

SxImageAlphaByte* makeRealismHeightMap(int32_t seed, int width, int height, const juce::String& pack)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const Mask mixed = mixedReliefTextures(pickTextures(seed), pack, "Realism-");
    if (mixed == nullptr)
        return nullptr;
    return tiledHeightMap(*mixed, width, height, pictureScale(width, height)).release();
}

SxReliefFacing* makeRealismFacing(const SxImageAlphaByte& heightMap, float amount, float scale)
{
    return makeReliefFacing(heightMap, heightMap.width, heightMap.height, 1.0f, lightAzimuth, lightElevation,
                            amount * 50.0f * scale);
}

void lightRealismRelief(SxImageRgbaBytes& image, const SxReliefFacing& facing)
{
    applyReliefFacing(image, facing, 0.0f, 0.35f);
}

void lightRealismRows(SxImageRgbaBytes& image, const SxImageAlphaByte& heightMap, float amount, float scale, int firstRow,
                      int endRow)
{
    if (firstRow >= endRow)
        return;
    const SxRectF rows(0.0f, (float) firstRow, (float) (image.width - 1), (float) (endRow - 1));
    applyReliefLighting(image, heightMap, nullptr, 1.0f, lightAzimuth, lightElevation, amount * 50.0f * scale, 0.0f, 0.35f,
                        &rows);
}

void embossRealismTexture(SxImageRgbaBytes& image, int32_t seed, float amount, float scale, const juce::String& pack)
{
    if (image.isEmpty())
        return;
    const Mask height(makeRealismHeightMap(seed, image.width, image.height, pack));
    if (height != nullptr)
        lightRealismRows(image, *height, amount, scale, 0, image.height);
}
