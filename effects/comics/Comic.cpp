#include "Comic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include "app/GenericAppComponent.h"
#include "colour/SxBlendModes.h"
#include "colour/SxPaletteReduction.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxSystemRandom.h"
#include "foundation/SxUtilities.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxNewsprintHalftone.h"
#include "imaging/SxPaletteMapping.h"
#include "imaging/SxPhotocopy.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxThresholdBand.h"
#include "imaging/SxUnsharpMask.h"

namespace
{
    constexpr PackedColor opaqueBlack = packed::make(255, 0, 0, 0);
    constexpr PackedColor opaqueWhite = packed::make(255, 255, 255, 255);
    constexpr int fullSizeMinimumSide = 2000; // plus one pixel: the rule works on W − 1, H − 1

    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }

    // The inset rectangle of the border line and the paper margin.
    struct BorderGeometry
    {
        SxRectF rect;
        float corner;
        float thickness;
    };

    BorderGeometry borderGeometry(const ComicSettings& look, float scale, int width, int height)
    {
        const float inset = (float) (int) (look.borderInset * 60.0f * scale);
        const float corner = (float) std::min((int) (0.45f * (float) width), (int) (0.45f * (float) height)) * look.borderRadius;
        return { SxRectF(inset, inset, (float) (width - 2), (float) (height - 2)), corner, look.borderWidth * 35.0f * scale };
    }

    // 0 inside the inset rectangle, 255 in the margin outside it.
    SxHeldImage<SxImageAlphaByte> marginMask(int width, int height, const BorderGeometry& border)
    {
        SxHeldImage<SxImageAlphaByte> margin(new SxImageAlphaByte(width, height));
        margin->fillRect(SxRectF::ofImage(width, height), 255);
        margin->drawRectangle(border.rect, 0, 0, border.corner, border.thickness);
        return margin;
    }

    SxHeldImage<SxImageAlphaByte> greyOf(const SxImageRgbaBytes& image)
    {
        return SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte(image));
    }

    // The colour over each pixel through the mask, `times` over, in one walk over the image.
    void compositeColorRepeatedly(SxImageRgbaBytes& image, PackedColor colour, const SxImageAlphaByte& mask, int times)
    {
        uint8_t c[4];
        std::memcpy(c, &colour, 4);
        // The alpha of each mask byte; where it is 0 the pixel stays as it is (most of an
        // outline mask).
        std::array<int, 256> alphaOf {};
        for (size_t level = 0; level < alphaOf.size(); ++level)
            alphaOf[level] = (int) ((float) c[0] / 255.0f * (float) level);
        const int width = std::min(image.width, mask.width);
        sx::forEachRowBandOf(std::min(image.height, mask.height), width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* d = image.getLinePointer(y);
                const uint8_t* m = mask.getLinePointer(y);
                for (int x = 0; x < width; ++x, d += 4)
                {
                    const int alpha = alphaOf[m[x]];
                    if (alpha == 0)
                        continue;
                    for (int pass = 0; pass < times; ++pass)
                        blendPixelOverAtAlpha(d, c, alpha);
                }
            }
        });
    }

    // A copy of the image whose alpha is scaled by the other's, made in one pass.
    SxImageRgbaBytes* cloneWithAlphaTimes(const SxImageRgbaBytes& image, const SxImageRgbaBytes& other)
    {
        if (image.width != other.width || image.height != other.height || image.data == nullptr || other.data == nullptr)
        {
            SxImageRgbaBytes* copy = image.clone();
            copy->multiplyAlphaByImage(other);
            return copy;
        }
        auto* copy = new SxImageRgbaBytes(image.width, image.height);
        sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                const uint8_t* s = image.getLinePointer(y);
                const uint8_t* o = other.getLinePointer(y);
                uint8_t* d = copy->getLinePointer(y);
                std::memcpy(d, s, (size_t) image.width * 4);
                for (int x = 0; x < image.width; ++x, d += 4, o += 4)
                {
                    const float v = (float) o[0] / 255.0f * (float) d[0];
                    d[0] = v >= 255.0f ? 255 : (v > 0.0f ? (uint8_t) v : 0);
                }
            }
        });
        return copy;
    }

    juce::String paperKey(const ComicSettings& look)
    {
        return look.textureFileName + "/" + juce::String::toHexString((int) look.textureColor) + "/"
               + exactCacheKey(look.textureTintStrength);
    }
}

const EffectParameterTable<ComicSettings>& ComicSettings::table()
{
    using S = ComicSettings;
    using namespace effectRanges;
    // In the stored key order. A missing key loads 0, except the line angle (a quarter radian).
    static const EffectParameterTable<S> parameters {
        { "textureFileName", &S::textureFileName },
        { "numColors", &S::numColors, unit },
        { "outlineSize", &S::outlineSize, unit },
        { "blackThreshold", &S::blackThreshold, unit },
        { "hueShift", &S::hueShift, { -1.0, 1.0 } },
        { "dotStyle", &S::dotStyle, { 0, 2 } },
        { "dotSize", &S::dotSize, { 0, 4 } },
        { "lineAngle", &S::lineAngle, { -6.2832, 6.2832 }, 0.25 },
        { "borderColor", &S::borderColor },
        { "borderInset", &S::borderInset, unit },
        { "borderWidth", &S::borderWidth, unit },
        { "borderRadius", &S::borderRadius, unit },
        { "textureColor", &S::textureColor },
        { "textureTintStrength", &S::textureTintStrength, unit },
        { "contrast", &S::contrast, unit },
    };
    return parameters;
}

//==============================================================================
int comic::halftoneCell(int dotStyle, int dotSize, int width, int height, bool fullSize, int cpuCount) noexcept
{
    const float s = (float) std::max(width, height) / 1600.0f;
    int base = dotStyle == lines ? (int) ((float) dotSize * 2.0f + 5.0f) : (int) ((float) dotSize * 1.75f + 5.0f);
    if (cpuCount < 2 && ! fullSize)
        ++base;
    return (int) std::lround((float) base * s);
}

void comic::fullSizeSourceSize(int width, int height, bool hostMode, int& newWidth, int& newHeight) noexcept
{
    newWidth = width;
    newHeight = height;
    if (hostMode)
        return;
    // In 64 bits: the side × 2000 of a large image does not fit an int.
    const int64_t w = width - 1, h = height - 1;
    int64_t scaledW = w, scaledH = h;
    if (w > 0 && h > 0)
    {
        if (h * fullSizeMinimumSide / w <= fullSizeMinimumSide)
            scaledW = fullSizeMinimumSide, scaledH = h * fullSizeMinimumSide / w;
        else
            scaledH = fullSizeMinimumSide, scaledW = w * fullSizeMinimumSide / h;
    }
    if (scaledW + 1 > width || scaledH + 1 > height)
    {
        newWidth = (int) scaledW + 1;
        newHeight = (int) scaledH + 1;
    }
}

bool comic::isMarginOnlyPaper(const juce::String& textureFileName)
{
    return textureFileName.equalsIgnoreCase("00_gray");
}

SxHeldImage<SxImageAlphaByte> comic::blackAreaMask(const SxImageRgbaBytes& input, float scale, float blackThreshold)
{
    SxHeldImage<SxImageAlphaByte> mask = greyOf(input);
    thresholdBandAlpha(*mask, 0, (int) (blackThreshold * 40.0f), 255);
    blurAlpha(*mask, *mask, scale * 1.75f);
    return mask;
}

SxHeldImage<SxImageAlphaByte> comic::outlineMask(const SxImageRgbaBytes& input, float scale, float outlineSize)
{
    SxHeldImage<SxImageAlphaByte> mask = greyOf(input);
    photocopyAlpha(*mask, *mask, (outlineSize * 10.0f + 2.0f) * scale + 1.0f, 1.0f, 1.0f);
    unsharpMaskAlpha(*mask, *mask, scale * 80.0f, 1.0);
    mask->invert(); // 255 where the outline is drawn
    return mask;
}

void comic::sharpenInPlace(SxImageRgbaBytes& image, float scale, float contrast)
{
    unsharpMaskColor(image, image, scale * 80.0f, contrast);
}

//==============================================================================
Comic::Comic()
{
    clearPlacedItems();
    resetComicSettings();
    Comic::randomize();
}

Comic::~Comic()
{
    // The list outlives every comic layer: its items stop asking this one for their frame.
    {
        const juce::ScopedLock lock(itemsLock);
        for (auto* item : placedItems)
            if (item != nullptr && item->delegate == this)
                item->delegate = nullptr;
    }
    // Only the tool this layer made goes.
    deleteComicTools();
    // The lists are owned here, not by the box's content.
    if (callOutContent != nullptr)
        callOutContent->removeAllChildren();
}

void Comic::markCachesStale() noexcept
{
    paperCache.markStale();
    cleanCache.markStale();
}

void Comic::resetComicSettings()
{
    const juce::ScopedLock lock(settingsLock);
    ComicSettings::table().reset(settings, ComicSettings());
}

void Comic::resetToDefaults()
{
    paperCache.markStale();
    clearPlacedItems();
    resetComicSettings();
    randomize();
}

void Comic::pickRandomTexture()
{
    static const char* const papers[] = { "01", "02", "03", "04", "05", "06", "07", "14" };
    paperCache.markStale();
    const juce::ScopedLock lock(settingsLock);
    settings.textureFileName = papers[std::min((int) (8.0f * systemRandomFloat()), 7)];
}

void Comic::randomize()
{
    pickRandomTexture();
    {
        const juce::ScopedLock lock(settingsLock);
        ComicSettings& s = settings;
        s.numColors = randomBetween(0.25f, 0.35f);
        s.outlineSize = randomBetween(0.25f, 0.35f);
        const float fineDraw = systemRandomFloat();
        s.dotSize = (int) randomBetween(1.0f, 2.0f);
        if (fineDraw < 0.05f)
            s.dotSize = 0;
        s.lineAngle = randomBetween(0.0f, 0.45f);
        s.blackThreshold = randomBetween(0.25f, 0.35f);
        s.hueShift = randomBetween(-0.075f, 0.15f);
        s.dotStyle = std::min((int) (3.0f * systemRandomFloat()), 2);
        s.borderInset = randomBetween(0.15f, 0.15f);
        s.borderWidth = randomBetween(0.0f, 0.25f);
        const float squareDraw = systemRandomFloat();
        const float radius = randomBetween(0.0f, 0.15f);
        s.borderRadius = squareDraw > 0.75f ? 0.0f : radius;
        const auto red = (uint8_t) (int) randomBetween(185.0f, 45.0f);
        const auto green = (uint8_t) (int) randomBetween(185.0f, 45.0f);
        const auto blue = (uint8_t) (int) randomBetween(185.0f, 45.0f);
        s.textureColor = packed::make(packed::alpha(s.textureColor), red, green, blue);
        s.textureTintStrength = randomBetween(0.45f, 0.35f);
        s.contrast = randomBetween(0.0f, 0.45f);
    }
    updateControls();
}

void Comic::installBuiltInPresets() { installPresetBundle(*this); }

void Comic::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        ComicSettings::table().save(settings, set);
    }
    saveItems(set);
}

void Comic::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    markCachesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        ComicSettings::table().load(settings, set, ComicSettings());
        settings.textureFileName = packEntries::storedEntryName(settings.textureFileName, comic::texturePack);
    }
    loadItems(set);
    updateControls();
    Layer::loadProperties(set, options);
}

void Comic::setSourceImage(SxImageRgbaBytes*, bool)
{
    // The base keeps no copy for this family; the caches follow the new picture.
    markCachesStale();
}

void Comic::releaseImageData() { markCachesStale(); }

SxImageRgbaBytes* Comic::prepareFullSizeSource(SxImageRgbaBytes* image)
{
    if (image == nullptr || image->isEmpty())
        return image;
    // A host editor's image keeps its size: the host expects its own pixels back.
    auto* app = dynamic_cast<GenericAppComponent*>(getLayerCallback());
    const bool host = app != nullptr && app->isHost(1);
    int width, height;
    comic::fullSizeSourceSize(image->width, image->height, host, width, height);
    if (width == image->width && height == image->height)
        return image;
    auto* enlarged = new SxImageRgbaBytes(width, height);
    enlarged->drawImage(*image, SxRectF::ofImage(image->width, image->height), SxRectF::ofImage(width, height), 1);
    return enlarged;
}

//==============================================================================
ComicSettings Comic::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    copyStyleSettings();
    return settings;
}

SxHeldImage<SxImageRgbaBytes> Comic::packPaperUnlessCached(int width, int height, const ComicSettings& look)
{
    if (look.textureFileName.isEmpty() || paperCache.find(width, height, paperKey(look)) != nullptr)
        return {};
    SxHeldImage<SxImageRgbaBytes> paper(loadResourceImage(comic::texturePack, look.textureFileName));
    if (paper == nullptr)
    {
        const juce::StringArray names = getResourcePackEntryNames(comic::texturePack, false);
        if (! names.isEmpty())
            paper.reset(loadResourceImage(comic::texturePack, names[0]));
    }
    // Tinted at the pack's size, a few hundred pixels a side, rather than at the picture's: the
    // tint follows each pixel's luminance, which the bilinear enlargement keeps.
    if (paper != nullptr)
        tintColorByLuminance(*paper, look.textureColor, look.textureTintStrength);
    return paper;
}

SxImageRgbaBytes* Comic::paperFor(int width, int height, const ComicSettings& look, SxHeldImage<SxImageRgbaBytes> packPaper)
{
    if (look.textureFileName.isEmpty())
        return nullptr;
    const juce::String key = paperKey(look);
    if (SxImageRgbaBytes* cached = paperCache.find(width, height, key))
        return cached;
    if (packPaper == nullptr)
        packPaper = packPaperUnlessCached(width, height, look);
    if (packPaper == nullptr)
        return nullptr;
    packPaper->resize(width, height, 1);
    return paperCache.store(packPaper.release(), key);
}

void Comic::reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                         const std::function<void()>& beside)
{
    const float scale = renderRequest.scale;
    // On every core first, so the search that follows, on one, starts as early as it can; the
    // masks fill the other cores meanwhile.
    unsharpMaskColor(image, *renderRequest.input, scale * 80.0f, look.contrast);
    blurColor(image, image, scale * 8.0f);
    std::vector<PackedColor> palette;
    sx::runSideBySide({ [&] { palette = extractPalette(image, (int) (look.numColors * 30.0f + 10.0f), false, 3); },
                        beside });
    // A picture without colours to find gives no palette: the blurred colours stay.
    if (palette.empty())
    {
        adjustSaturationColor(image, image, 0.5f);
        return;
    }
    // The mapped picture holds only palette colours, so the saturation step that follows the
    // mapping is done on the palette's few entries.
    sortPaletteByLuma(palette);
    std::vector<PackedColor> saturated = palette;
    for (PackedColor& colour : saturated)
        adjustPixelSaturation(colour, 0.5f);
    mapNearestPaletteColorsShownAs(image, palette, saturated);
}

void Comic::reduceColorsAndMakeMasks(SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                     const ComicSettings& look, ChainMasks& masks)
{
    // The paper is read from its pack and tinted beside the masks (enlarged later, when needed).
    const SxImageRgbaBytes& input = *renderRequest.input;
    const float scale = renderRequest.scale;
    reduceColors(image, renderRequest, look, [&] {
        sx::forEachIndex(4, [&](int task) {
            switch (task)
            {
                case 0: masks.outline = comic::outlineMask(input, scale, look.outlineSize); break;
                case 1: masks.blackAreas = comic::blackAreaMask(input, scale, look.blackThreshold); break;
                case 2: masks.margin = marginMask(image.width, image.height, borderGeometry(look, scale, image.width, image.height)); break;
                default: masks.packPaper = packPaperUnlessCached(image.width, image.height, look); break;
            }
        });
    });
}

void Comic::applyOutline(SxImageRgbaBytes& image, const SxImageAlphaByte& outline)
{
    // Drawn twice over, which darkens the line's soft edge.
    compositeColorRepeatedly(image, opaqueBlack, outline, 2);
}

void Comic::applyHalftoneDots(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                              const SxImageAlphaByte& blackAreas)
{
    compositeColorThroughMask(image, opaqueBlack, blackAreas);
    const BorderGeometry border = borderGeometry(look, renderRequest.scale, image.width, image.height);
    image.drawRectangle(border.rect, 0, look.borderColor, border.corner, border.thickness);

    const int cell = comic::halftoneCell(look.dotStyle, look.dotSize, image.width, image.height,
                                         renderRequest.fullSize != 0, getCpuCount());
    switch (look.dotStyle)
    {
        case comic::lines:
            newsprintHalftoneColor(image, image, (float) cell, 2, halftonetype::singleAngle, 1,
                                   (int) (look.lineAngle / (2.0f * juce::MathConstants<float>::pi) * 360.0f));
            break;
        case comic::halftone:
            newsprintHalftoneColor(image, image, (float) cell, 2, halftonetype::perChannel, 0, 0);
            break;
        default:
            newsprintHalftoneColor(image, image, (float) cell, 2, halftonetype::singleAngle, 0, 15);
            break;
    }
}

void Comic::applyPaperAndBorder(SxImageRgbaBytes& image, const ComicSettings& look, const SxImageAlphaByte& margin,
                                SxHeldImage<SxImageRgbaBytes> packPaper)
{
    compositeColorThroughMask(image, opaqueWhite, margin);
    const SxImageRgbaBytes* paper = paperFor(image.width, image.height, look, std::move(packPaper));
    if (paper == nullptr)
        return;
    // The grey paper covers the margin only; the cached paper stays whole for the next render.
    SxHeldImage<SxImageRgbaBytes> marginPaper;
    if (comic::isMarginOnlyPaper(look.textureFileName))
    {
        marginPaper.reset(paper->clone());
        marginPaper->multiplyAlphaByMask(margin);
        paper = marginPaper.get();
    }
    blendMultiplyThenOverlay(image, *paper);
}

void Comic::renderEffect(RenderRequest& renderRequest)
{
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr || renderRequest.input->isEmpty())
        return;

    // The controls may change the settings while this runs: render one consistent look.
    const ComicSettings look = takeSnapshot();
    SxImageRgbaBytes& work = *result;
    // Every colour reduction writes the whole image from the input first; one of another size
    // keeps the input's pixels where the reduction leaves it alone.
    if (work.width != renderRequest.input->width || work.height != renderRequest.input->height)
        work.copyPixelsFrom(*renderRequest.input);
    ChainMasks masks;
    reduceColorsAndMakeMasks(work, renderRequest, look, masks);
    applyOutline(work, *masks.outline);
    applyHalftoneDots(work, renderRequest, look, *masks.blackAreas);
    applyPaperAndBorder(work, look, *masks.margin, std::move(masks.packPaper));

    SxImageRgbaBytes* clean = cloneWithAlphaTimes(work, *renderRequest.input);
    cleanCache.find(0, 0, {}); // takes a stale mark set before this render, which is rebuilt now
    cleanCache.store(clean, {});
}

SxImageRgbaBytes* Comic::getResult(RenderRequest& renderRequest)
{
    SxImageRgbaBytes* image = Layer::getResult(renderRequest);
    if (image == nullptr)
        return image;
    SxRectF region = renderRequest.region;
    region.clipTo(SxRectF::ofImage(image->width, image->height));
    // The region returns to the undecorated comic image (the placed items draw over it).
    if (const SxImageRgbaBytes* clean = cleanCache.find(image->width, image->height, {}))
        image->copyRegion(*clean, region, PathPoint { region.left, region.top });
    drawPlacedItems(*image, renderRequest);
    return image;
}
