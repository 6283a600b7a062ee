#include "Vectorize.h"

#include <algorithm>
#include <string_view>
#include <vector>
#include "colour/SxBlendModes.h"
#include "colour/SxToneAdjust.h"
#include "effects/EffectImageCache.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxOutlines.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxWatercolorBase.h"

namespace
{
    // What scales a picture of that size so its longer side is at most `side`.
    float fitFactor(int width, int height, int side) noexcept
    {
        const int longer = std::max(width, height);
        return longer > side ? (float) side / (float) longer : 1.0f;
    }

    int scaledSide(int side, float factor) noexcept { return std::max(1, (int) ((float) side * factor)); }

    SxHeldImage<SxImageAlphaByte> greyAt(const SxImageRgbaBytes& image, int width, int height)
    {
        SxHeldImage<SxImageAlphaByte> grey;
        if (image.width == width && image.height == height)
            return SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte(image));
        SxImageRgbaBytes scaled(width, height);
        scaled.drawImage(image, SxRectF::ofImage(image.width, image.height), SxRectF::ofImage(width, height),
                         ResampleQuality::bilinear);
        return SxHeldImage<SxImageAlphaByte>(new SxImageAlphaByte(scaled));
    }

    void scaleBytes(SxImageAlphaByte& mask, float factor) noexcept
    {
        const size_t count = (size_t) mask.width * (size_t) mask.height;
        for (size_t i = 0; i < count; ++i)
            mask.data[i] = (uint8_t) ((float) mask.data[i] * factor);
    }

    // The outline follows the picture's transparency: none where the input is clear.
    void multiplyByInputAlpha(SxImageAlphaByte& mask, const SxImageRgbaBytes& input) noexcept
    {
        if (mask.width != input.width || mask.height != input.height)
            return;
        for (int y = 0; y < mask.height; ++y)
        {
            uint8_t* out = mask.getLinePointer(y);
            const uint8_t* pixel = input.getLinePointer(y);
            for (int x = 0; x < mask.width; ++x, pixel += 4)
                out[x] = (uint8_t) (out[x] * pixel[0] / 255);
        }
    }

    void saturatePrePass(SxImageRgbaBytes& image, float saturation) noexcept
    {
        adjustSaturationColor(image, image, saturation);
        adjustSaturationColor(image, image, saturation * 0.5f);
    }

    // Which pixels an outline was traced from: an outline of the same settings over other
    // pixels (a lower layer changed) must not be reused. Each render hashes megabytes before its
    // halves can start, so the rows are hashed in bands on all cores, then the bands' hashes.
    juce::String fingerprint(const SxImageRgbaBytes* image)
    {
        if (image == nullptr || image->isEmpty())
            return "-";
        const int bandRows = sx::rowBandHeight(image->width);
        std::vector<size_t> bandHashes((size_t) ((image->height + bandRows - 1) / bandRows));
        const size_t stride = (size_t) image->getLineStride();
        sx::forEachRowBand(image->height, bandRows, [&](int firstRow, int endRow) {
            const std::string_view rows((const char*) image->getLinePointer(firstRow), stride * (size_t) (endRow - firstRow));
            bandHashes[(size_t) (firstRow / bandRows)] = std::hash<std::string_view>()(rows);
        });
        const std::string_view hashes((const char*) bandHashes.data(), bandHashes.size() * sizeof(size_t));
        return juce::String::toHexString((juce::int64) std::hash<std::string_view>()(hashes));
    }

    SxRectF clippedRegion(const SxRectF& requested, const SxImageRgbaBytes& image)
    {
        SxRectF region = requested;
        if (region.isEmpty())
            return SxRectF::ofImage(image.width, image.height);
        region.clipTo(SxRectF::ofImage(image.width, image.height));
        return region;
    }
}

const EffectParameterTable<VectorizeSettings>& VectorizeSettings::table()
{
    using S = VectorizeSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "colorSmoothing", &S::colorSmoothing, unit },
        { "outlineWidth", &S::outlineWidth, unit },
        { "outlineDetail", &S::outlineDetail, unit, 0.125 },
        { "outlineStrength", &S::outlineStrength, unit },
        { "outlineColor", &S::outlineColor },
        { "outlineMode", &S::outlineMode, { 0, 2 } },
        { "saturation", &S::saturation, unit },
        { "outlineStyle", &S::outlineStyle, { 0, 1 } },
    };
    return parameters;
}

BrushAwayMask& zeppik::brushMask()
{
    static BrushAwayMask mask("zeppikBrushMask");
    return mask;
}

BrushToolValues& zeppik::brushSettings()
{
    static BrushToolValues shared(50.0f, 1.0f);
    return shared;
}

SxImageRgbaBytes* zeppik::copyOf(const SxImageRgbaBytes& image)
{
    auto* copy = new SxImageRgbaBytes(image.width, image.height);
    copy->copyPixelsInRowBandsFrom(image);
    return copy;
}

int zeppik::bilateralGrid(int width, int height) noexcept
{
    const int m = std::min(width, height);
    return m > 1500 ? 8 : m > 850 ? 10 : 18;
}

//==============================================================================
namespace
{
    // The keys size the outline brushes without a bar too.
    BrushToolStrip::Look vectorBrushLook()
    {
        BrushToolStrip::Look look;
        look.keysWithoutStrip = true;
        return look;
    }
}

Vectorize::Vectorize() : toolStrip(*this, *this, zeppik::brushSettings(), vectorBrushLook()) { resetToDefaults(); }

Vectorize::~Vectorize() = default;

void Vectorize::resetToDefaults()
{
    {
        const juce::ScopedLock lock(settingsLock);
        VectorizeSettings::table().reset(settings, VectorizeSettings());
    }
    randomize();
}

void Vectorize::randomize()
{
    dropOutlineMask();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        s.colorSmoothing = systemRandomFloat() * 0.45f + 0.125f;
        s.outlineWidth = systemRandomFloat() * 0.5f + 0.1f;
        s.outlineDetail = systemRandomFloat() * 0.375f + 0.125f;
        // From the upper quarter: a new layer's outline is what makes it a cartoon, and below
        // three quarters its lines fade into the colours (the slider still goes to 0).
        s.outlineStrength = systemRandomFloat() * 0.25f + 0.75f;
        const auto red = (uint8_t) (systemRandomFloat() * 45.0f);
        const auto green = (uint8_t) (systemRandomFloat() * 45.0f);
        const auto blue = (uint8_t) (systemRandomFloat() * 45.0f);
        s.outlineColor = packed::make(255, red, green, blue);
        // The draw is kept so the later ones stay as they were; a new layer outlines in the
        // chosen colour: the overlay leaves light and saturated colours without a line.
        (void) systemRandomFloat();
        s.outlineMode = 0;
        s.outlineStyle = (int) (systemRandomFloat() * 2.0f);
        s.saturation = systemRandomFloat() * 0.55f + 0.15f;
    }
    updateControls();
}

void Vectorize::installBuiltInPresets() { installPresetBundle(*this); }

void Vectorize::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    // An undo snapshot shares the family's brushing as it is; presets and files hold none.
    zeppik::brushMask().saveForUndo(*this, set);
    const juce::ScopedLock lock(settingsLock);
    VectorizeSettings::table().save(settings, set);
}

// The kept outline stays: its key holds every setting and picture it was traced from, so a
// load that changes none of them (an undo of a colour, the layer's opacity) reuses it.
void Vectorize::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        VectorizeSettings::table().load(settings, set);
    }
    zeppik::brushMask().loadFromUndo(*this, set);
    updateControls();
    Layer::loadProperties(set, options);
}

void Vectorize::stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) { zeppik::brushMask().paint(*this, dab); }

void Vectorize::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    // A new picture starts without brushing, for every layer of the family; a preview copy
    // leaves the document's brushing alone.
    if (image != nullptr && ! image->isEmpty())
        zeppik::brushMask().newSource(*this, image->width, image->height);
    else
        zeppik::brushMask().drop(*this);
    dropImages();
}

void Vectorize::dropImages() noexcept
{
    dropOutlineMask();
    colorCache.markStale();
    smoothedTop.markStale();
    smoothedBottom.markStale();
    mergedHalves.markStale();
    saturatedInput.markStale();
}

void Vectorize::releaseImageData()
{
    Layer::releaseImageData();
    dropImages();
}

// The brushing stays at the work image's size: the full-size render scales its own copy.
void Vectorize::beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    Layer::beginFullSizeRender(workImage, fullImage);
    dropOutlineMask();
}

void Vectorize::endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage)
{
    Layer::endFullSizeRender(workImage, fullImage);
    dropOutlineMask();
}

SxImageAlphaByte* Vectorize::getBrushMask()
{
    return zeppik::brushMask().maskForTools(*this);
}

//==============================================================================
void Vectorize::takeSnapshot()
{
    const juce::ScopedLock lock(settingsLock);
    renderLook = settings;
    copyStyleSettings();
}

juce::String Vectorize::smoothingKey(const RenderRequest& renderRequest) const
{
    return inputFingerprint + "|" + exactCacheKey(renderLook.colorSmoothing) + "|" + exactCacheKey(renderLook.saturation) + "|"
           + exactCacheKey(renderRequest.scale);
}

void Vectorize::prepareHalves(const RenderRequest& renderRequest)
{
    SxImageRgbaBytes* target = getWorkingImage();
    reusedTop = reusedBottom = nullptr;
    if (target == nullptr)
        return copyRenderInput(renderRequest);
    // Found here, on the render thread, so a drop asked for meanwhile cannot leave a half
    // without its smoothing and without the pre-pass it was made from.
    renderSmoothingKey = smoothingKey(renderRequest);
    const DualCoreSplit split = halvesOf(renderRequest, target->height);
    reusedTop = smoothedTop.find(target->width, split.topRows, renderSmoothingKey);
    reusedBottom = smoothedBottom.find(target->width, target->height - split.bottomFirst, renderSmoothingKey);
    const float saturation = renderLook.saturation;
    const SxImageRgbaBytes* input = renderRequest.input;
    // A kept pre-pass of the input's size is copied over the working image once, not after the
    // input.
    const bool halvesKept = (reusedTop != nullptr || split.topRows == 0) && reusedBottom != nullptr;
    const bool keptPrePass = saturation != 0.0f && ! halvesKept && renderRequest.fullSize == 0 && input != nullptr
                             && input != target && input->width == target->width && input->height == target->height;
    if (! keptPrePass)
        copyRenderInput(renderRequest);
    if (saturation == 0.0f || halvesKept)
        return;
    // A save's input is saturated in place: it is not kept, and a copy would double its memory.
    if (renderRequest.fullSize != 0)
        return saturatePrePass(*target, saturation);
    const SxImageRgbaBytes& unsaturated = keptPrePass ? *input : *target;
    const juce::String key = inputFingerprint + "|" + exactCacheKey(saturation);
    const SxHeldImage<SxImageRgbaBytes> saturated =
        keptOrMade(saturatedInput, target->width, target->height, key, true, [&] {
            SxHeldImage<SxImageRgbaBytes> made(zeppik::copyOf(unsaturated));
            saturatePrePass(*made, saturation);
            return made;
        });
    target->copyPixelsInRowBandsFrom(*saturated);
}

void Vectorize::renderHalf(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                           const SxImageRgbaBytes& source, EffectImageCache<SxImageRgbaBytes>& kept,
                           const SxImageRgbaBytes* reuse)
{
    if (reuse != nullptr)
        destination.copyPixelsInRowBandsFrom(*reuse);
    else
    {
        simplifyColors(renderRequest, destination, source, renderLook);
        if (renderRequest.fullSize == 0) // a save's images are dropped right after it
            kept.store(zeppik::copyOf(destination), renderSmoothingKey);
    }
    recolorHalf(renderRequest, destination, renderLook);
}

void Vectorize::renderTopHalf(const RenderRequest& renderRequest, SxImageRgbaBytes* destination,
                              const SxImageRgbaBytes* source)
{
    renderHalf(renderRequest, *destination, *source, smoothedTop, reusedTop);
}

void Vectorize::renderBottomHalf(const RenderRequest& renderRequest, SxImageRgbaBytes* destination,
                                 const SxImageRgbaBytes* source)
{
    renderHalf(renderRequest, *destination, *source, smoothedBottom, reusedBottom);
}

void Vectorize::simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                               const SxImageRgbaBytes& source, const VectorizeSettings& look)
{
    const float s = renderRequest.scale;
    blurColorInterpolated(source, destination, s * 0.25f);
    const float e = (look.colorSmoothing * 0.65f + 0.35f) * 0.75f;
    bilateralFilterColor(destination, e * 12.0f * s, zeppik::bilateralRange(e),
                         (float) zeppik::bilateralGrid(destination.width, destination.height), 6);
    blurColor(destination, destination, s * 0.375f);
}

juce::String Vectorize::tracedOutlineKey(const RenderRequest& renderRequest) const
{
    const auto& look = renderLook;
    juce::String key = juce::String(look.outlineStyle) + "|" + exactCacheKey(look.outlineWidth) + "|"
                       + exactCacheKey(look.outlineDetail) + "|" + inputFingerprint;
    // A smooth outline without the full-size source is traced from the flattened colours, a
    // cartoon one from the base picture; so is a smooth one without flow-field passes (they are
    // installed at start-up, before any render), so a colour change does not trace it again.
    if (look.outlineStyle == 1 || installedFlowFieldPasses() == nullptr)
        key << "|" << (renderRequest.base != renderRequest.input ? fingerprint(renderRequest.base) : "=");
    else if (layerCallback == nullptr || layerCallback->getFullSizeImage() == nullptr)
        key << "|" << fingerprint(result);
    return key;
}

juce::String Vectorize::outlineKey(const juce::String& tracedKey) const
{
    // The strength scales the mask itself only when the outline is blended with the picture;
    // otherwise it is the drawing colour's alpha, applied when composing.
    const auto& look = renderLook;
    return tracedKey + "|" + (look.outlineMode == 2 ? exactCacheKey(look.outlineStrength) : juce::String("-"));
}

void Vectorize::renderEffect(RenderRequest& renderRequest)
{
    takeSnapshot();
    inputFingerprint = fingerprint(renderRequest.input);
    renderHalvesOrReuse(renderRequest);
    const SxImageRgbaBytes* input = renderRequest.input;
    if (result == nullptr || input == nullptr || result->isEmpty())
        return;

    renderedWhole = true;
    colorCache.find(result->width, result->height, {}); // takes in a drop asked for before this render
    // The traced key may hash pictures: made once for both keys.
    const juce::String tracedKey = tracedOutlineKey(renderRequest);
    const juce::String key = outlineKey(tracedKey);
    if (outlineCache.find(result->width, result->height, key) == nullptr)
    {
        const bool keep = renderRequest.fullSize == 0;
        SxHeldImage<SxImageAlphaByte> traced =
            keptOrMade(tracedOutlineCache, result->width, result->height, tracedKey, keep,
                       [&] { return buildOutlineMask(renderRequest, *result, renderLook); });
        if (traced == nullptr)
            return; // the render failed and says why: nothing of it is kept
        SxHeldImage<SxImageAlphaByte> outline(keep ? traced->clone() : traced.release());
        if (renderLook.outlineMode == 2)
            scaleBytes(*outline, renderLook.outlineStrength);
        multiplyByInputAlpha(*outline, *input);
        outlineCache.store(outline.release(), key);
    }
    lastOutlineKey = key;

    result->multiplyAlphaByImage(*input);
    finishColors(*result, renderRequest);
    colorCache.store(zeppik::copyOf(*result), {});
}

// An outline or outline-colour change leaves the halves as they were: their merged result is
// kept under what the halves read, the style's recolouring included.
void Vectorize::renderHalvesOrReuse(RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* input = renderRequest.input;
    const juce::String key = smoothingKey(renderRequest) + "|" + recolorKey();
    const SxImageRgbaBytes* merged =
        input != nullptr ? mergedHalves.find(input->width, input->height, key) : nullptr;
    if (merged == nullptr)
    {
        DualCoreEffect::renderEffect(renderRequest);
        if (result != nullptr && ! result->isEmpty() && renderRequest.fullSize == 0)
            mergedHalves.store(zeppik::copyOf(*result), key);
        return;
    }
    Layer::renderEffect(renderRequest);
    if (result != nullptr)
        result->copyPixelsInRowBandsFrom(*merged);
}

SxHeldImage<SxImageAlphaByte> Vectorize::buildOutlineMask(const RenderRequest& renderRequest,
                                                          const SxImageRgbaBytes& colors, const VectorizeSettings& look)
{
    const int width = colors.width, height = colors.height;
    SxHeldImage<SxImageAlphaByte> mask;
    if (look.outlineStyle == 0)
    {
        const float f = fitFactor(width, height, zeppik::smoothOutlineSide);
        const SxImageRgbaBytes* full = layerCallback != nullptr ? layerCallback->getFullSizeImage() : nullptr;
        // Where no flow-field passes are installed at all the traced outline below stands in;
        // installed passes that cannot run (no GL, the context kept elsewhere) fail the render
        // rather than give another outline than the one asked for.
        if (installedFlowFieldPasses() != nullptr)
        {
            mask = greyAt(full != nullptr ? *full : colors, scaledSide(width, f), scaledSide(height, f));
            if (! flowLineMask(*mask, 1.0f - look.outlineDetail, look.outlineWidth * 12.5f, 12.5f, false))
            {
                failRender("the smooth outline's flow-line passes could not run on the GPU");
                return nullptr;
            }
        }
    }
    if (mask == nullptr)
    {
        const float f = fitFactor(width, height, zeppik::cartoonOutlineSide);
        const SxImageRgbaBytes& base = renderRequest.base != nullptr ? *renderRequest.base : colors;
        SxHeldImage<SxImageAlphaByte> grey = greyAt(base, scaledSide(width, f), scaledSide(height, f));
        const float e = (float) std::max(width, height) * f / 1024.0f;
        mask.reset(new SxImageAlphaByte(grey->width, grey->height));
        adjustBrightnessContrastAlpha(*grey, *grey, 0.01f, 0.0f);
        makeOutlineMask(*grey, *mask, nullptr, (look.outlineWidth * 0.85f + 0.05f) * 12.0f * e, 0.0f,
                        look.outlineDetail * 0.65f + 0.35f);
        blurAlpha(*mask, *mask, std::max(0.5f, e * 0.5f));
    }
    if (mask->width != width || mask->height != height)
        mask->resize(width, height, ResampleQuality::bilinear);
    return mask;
}

//==============================================================================
SxImageRgbaBytes* Vectorize::getResult(RenderRequest& renderRequest)
{
    renderedWhole = false;
    Layer::getResult(renderRequest);
    const SxImageRgbaBytes* input = renderRequest.input;
    if (result == nullptr || input == nullptr || result->isEmpty() || getRenderFailure().isNotEmpty())
        return result;
    // A dropped outline or colour image (a control, a new picture) is rebuilt before composing.
    if (! renderedWhole
        && (colorCache.find(result->width, result->height, {}) == nullptr
            || outlineCache.find(result->width, result->height, lastOutlineKey) == nullptr))
        renderEffect(renderRequest);
    if (! renderedWhole)
        takeSnapshot();
    composeRegion(renderRequest, renderedWhole ? SxRectF() : renderRequest.region);
    if (renderRequest.fullSize != 0)
        releaseCaches();
    return result;
}

void Vectorize::releaseCaches()
{
    outlineCache.release();
    tracedOutlineCache.release();
    colorCache.release();
    smoothedTop.release();
    smoothedBottom.release();
    mergedHalves.release();
    saturatedInput.release();
}

void Vectorize::composeRegion(const RenderRequest& renderRequest, SxRectF region)
{
    const SxImageRgbaBytes* colors = colorCache.peek();
    const SxImageAlphaByte* outline = outlineCache.peek();
    if (colors == nullptr || outline == nullptr)
        return;
    region = clippedRegion(region, *result);

    result->copyRegion(*colors, region, PathPoint(region.left, region.top));
    const auto& look = renderLook;
    const PackedColor c = packed::make((uint8_t) (look.outlineStrength * 255.0f), packed::red(look.outlineColor),
                                          packed::green(look.outlineColor), packed::blue(look.outlineColor));
    if (look.outlineMode == 0)
        compositeColorThroughMask(*result, c, *outline, &region);
    else if (look.outlineMode == 1)
        blendOverlayColorThroughMask(*result, *result, *outline, c, &region);
    else
        blendOverlayThroughMask(*result, *result, *renderRequest.input, *outline, &region);

    // Where the user brushed the outline away, the flat colours show. A full-size result uses
    // a scaled copy: the user's mask keeps its own size.
    if (zeppik::brushMask().composite(*this, *result, *colors, region))
        return;
    if (auto scaled = zeppik::brushMask().scaledCopy(*this, result->width, result->height))
        compositeImageOverThroughMask(*result, *colors, *scaled, &region);
}
