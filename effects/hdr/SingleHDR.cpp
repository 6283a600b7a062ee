/*
 * Renders the HDR look in two stages: renderEffect makes the costly pictures, and getResult
 * assembles the requested region from them. A render copies the settings under settingsLock, runs
 * the style's tone step and then the shared finish. With a brush mask the output goes into two
 * kept pictures; without one it goes straight into the result, which getResult then returns as it
 * is. Loading a look or changing the source marks the kept pictures stale. renderEffect takes
 * settingsLock while it holds renderLock, so code that holds settingsLock must not start a render.
 */
#include "SingleHDR.h"

#include <algorithm>
#include "colour/SxBlendModes.h"
#include "colour/SxHslPixel.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxGeometry.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxGrain.h"
#include "imaging/SxLocalContrast.h"
#include "imaging/SxRadiusFilters.h"

namespace
{
    // The second argument is the width of the range, not its upper end: (0.45, 0.3) with a draw of
    // 0.5 gives 0.6.
    float randomBetween(float low, float span) { return low + span * systemRandomFloat(); }

    // "a-none" as a colour name is an entry name like any other; only the grain reads it as none.
    void chooseFirstWhenNone(juce::String& name, float& strength, const char* noneName, const char* pack)
    {
        // The name is stripped before the comparison, so "a-none.jpg" is recognised as well as
        // "a-none".
        name = packEntries::bareEntryName(name);
        if (name.isEmpty() || name == noneName)
        {
            // The zero strength is what switches the step off in finish; the name is still filled
            // in, so the look keeps a valid entry to show and store.
            strength = 0.0f;
            name = packEntries::storedEntryName({}, pack);
        }
    }

    SxHeldImage<SxImageRgbaBytes> loadEntry(const char* pack, const juce::String& name)
    {
        // A null picture travels back through cachedOrMade to finish, which then leaves that step
        // out.
        if (name.isEmpty())
            return nullptr;
        return SxHeldImage<SxImageRgbaBytes>(loadResourceImage(pack, name));
    }
}

//==============================================================================
const EffectParameterTable<HdrSettings>& HdrSettings::table()
{
    using S = HdrSettings;
    using namespace effectRanges;
    // In the stored key order.
    static const EffectParameterTable<S> parameters {
        { "radius", &S::radius, unit },
        { "strength", &S::strength, unit },
        { "smoothing", &S::smoothing, unit },
        { "vignette", &S::vignette, unit },
        { "vignetteStrength", &S::vignetteStrength, unit },
        { "backGroundFileName", &S::backGroundFileName },
        { "textureStrength", &S::textureStrength, unit },
        { "colorFileName", &S::colorFileName },
        { "colorStrength", &S::colorStrength, unit },
        { "colorShift", &S::colorShift, unit },
    };
    // Built on the first call and shared from then on; C++ runs the initialisation of a local
    // static once, even when threads arrive together.
    return parameters;
}

void hdr::normaliseLoadedNames(HdrSettings& look)
{
    // Each pack has its own name for none, so the two calls must not swap their strings.
    chooseFirstWhenNone(look.backGroundFileName, look.textureStrength, "a-none", grainPack);
    chooseFirstWhenNone(look.colorFileName, look.colorStrength, "0a-none", colorPack);
}

SxHeldImage<SxImageRgbaBytes> hdr::makeWash(int width, int height, const SxImageRgbaBytes& washPicture,
                                            const HdrSettings& look)
{
    // The wash is stretched over the picture, turned in hue and faded towards mid grey, which
    // overlay leaves unchanged.
    SxHeldImage<SxImageRgbaBytes> wash(new SxImageRgbaBytes(width, height));
    wash->drawImage(washPicture, SxRectF::ofImage(washPicture.width, washPicture.height),
                    SxRectF::ofImage(width, height), 1);
    shiftHue(*wash, look.colorShift);
    // The mix amount is the share of grey: a colorStrength of 0.2 mixes in 0.8 grey and leaves a
    // weak tint, while 1 keeps the wash as it is.
    wash->mixWithColor(packed::make(255, 127, 127, 127), 1.0f - look.colorStrength);
    return wash;
}

void hdr::applyGrain(SxImageRgbaBytes& image, const SxImageAlphaByte& grain, const HdrSettings& look, bool fullSize)
{
    // Full-size renders get half the grain of the preview. A textureStrength of 0.4 reaches
    // addGrainColor as 0.35 in the preview and as 0.175 at full size.
    const float strength = fullSize ? look.textureStrength * 0.5f : look.textureStrength;
    addGrainColor(image, &grain, 0.0f, 1.0f, 0, 0.875f * strength);
}

SxHeldImage<SxImageAlphaByte> hdr::makeVignetteMask(int w, int h, const HdrSettings& look)
{
    // Callers must expect null: there is no mask to lay when the strength is zero or the size is
    // empty.
    if (look.vignetteStrength == 0.0f || w <= 0 || h <= 0)
        return nullptr;
    EllipseShape ellipse;
    ellipse.centre = { (float) w * 0.5f, (float) h * 0.5f };
    ellipse.radii = { (float) w, (float) h };
    // A higher vignette gives a softer ellipse: the hardness falls from 0.55 at 0 to 0.2 at 1.
    ellipse.hardness = 0.2 + 0.35 * (1.0 - look.vignette);
    ellipse.update();
    SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(w, h));
    renderEllipseMask(ellipse, *mask, true, false);
    // Inverted, then with a gain that reaches full darkness before the falloff ends.
    sx::forEachRowBandOf(h, w, [&](int first, int end) {
        // A band covers the rows from first up to but not including end and writes no others, so
        // bands do not touch each other's pixels.
        for (int y = first; y < end; ++y)
        {
            uint8_t* v = mask->getLinePointer(y);
            for (int x = 0; x < w; ++x)
            {
                const int inverted = 255 - v[x];
                // The clamp must come before the narrowing to a byte, or large values would wrap.
                // A mask value of 155 inverts to 100 and becomes 175; from an inverted 146 upwards
                // the result is 255.
                v[x] = (uint8_t) (inverted == 0 ? 0 : std::min(255, (int) (1.75f * (float) inverted)));
            }
        }
    });
    // Blurred after the gain, so the crease left where values hit the clamp is smoothed too.
    gaussianBlurAlphaInPlace(*mask, 2.5f);
    return mask;
}

void hdr::applyVignette(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, const HdrSettings& look)
{
    // The strength becomes the alpha of a black layer, rounded down: 0.5 gives 127. The mask
    // itself carries no strength, which is why it can be cached without it.
    compositeColorThroughMask(image, packed::make((uint8_t) (int) (255.0f * look.vignetteStrength), 0, 0, 0), mask);
}

void hdr::applyHdrTone(SxImageRgbaBytes& image, const HdrSettings& look, float termShare)
{
    // Maps the sliders to working ranges that do not start at zero, so even a zero strength keeps
    // some effect. With radius 0.25, strength 0.5 and termShare 0.8 the three values are 0.3875,
    // 0.6 and 0.6.
    equalizeLocalHistogram(image, image, 0.25f + 0.55f * look.radius, 0.2f + 0.8f * look.strength,
                           0.2f + termShare * look.strength, 0.0f, 0.0f);
}

//==============================================================================
BrushAwayState& SingleHDR::family()
{
    // Constructed on first use, so it exists by the time the first layer's constructor hands it to
    // the tool strip.
    static BrushAwayState state;
    return state;
}

std::mutex& SingleHDR::renderLock()
{
    static std::mutex lock;
    return lock;
}

SingleHDR::SingleHDR() : toolStrip(*this, *this, family(), hdr::toolStripLook())
{
    // The family's brush values are the document's: a preview copy leaves them.
    if (! isPreviewCopy())
        family().resetBrush();
    // Named with its class because no derived part exists yet. A style with its own fields has to
    // reset again in its own constructor, or those fields keep their initial values.
    SingleHDR::resetToDefaults();
}

// Sets all the shared fields, so nothing of the former look survives. It takes no lock itself:
// when the target is the live settings, the caller must hold settingsLock, as randomize does.
void SingleHDR::drawLook(HdrSettings& s)
{
    s.backGroundFileName = packEntries::randomEntryName(hdr::grainPack);
    s.colorFileName = packEntries::randomEntryName(hdr::colorPack);
    s.vignette = randomBetween(0.0f, 0.65f);
    s.vignetteStrength = randomBetween(0.0f, 0.5f);
    s.radius = randomBetween(0.1f, 0.25f);
    s.strength = randomBetween(0.45f, 0.3f);
    s.smoothing = randomBetween(0.1f, 0.2f);
    s.textureStrength = randomBetween(0.0f, 0.5f);
    s.colorStrength = randomBetween(0.05f, 0.25f);
    s.colorShift = randomBetween(0.0f, 0.25f);
    // A "none" pick means none, as loading the look gives: a look and its reload render alike.
    hdr::normaliseLoadedNames(s);
}

void SingleHDR::resetToDefaults()
{
    {
        // The block ends the lock before randomize, which takes it again for its own changes and
        // updates the controls without it.
        const juce::ScopedLock lock(settingsLock);
        HdrSettings::table().reset(settings, HdrSettings());
        settings.backGroundFileName = packEntries::randomEntryName(hdr::grainPack);
        settings.colorFileName = packEntries::randomEntryName(hdr::colorPack);
        resetOwnFields();
    }
    randomize(); // a reset always ends random
}

void SingleHDR::randomize()
{
    {
        const juce::ScopedLock lock(settingsLock);
        // Own fields and shared look change under one lock, so a render that copies the settings
        // cannot pick up a half-drawn shared look.
        drawOwnFields();
        drawLook(settings);
    }
    // Called after the lock is released, so a render waiting to copy the settings is not held up
    // by work on the controls.
    updateControls();
    setNeedsRender(true);
}

void SingleHDR::installBuiltInPresets() { installPresetBundle(*this); }

void SingleHDR::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    // The shared brushing is saved with the layer, since the brush mask is not part of
    // HdrSettings. This runs before settingsLock is taken.
    family().saveForUndo(*this, set);
    const juce::ScopedLock lock(settingsLock);
    HdrSettings::table().save(settings, set);
    saveOwnFields(set);
}

void SingleHDR::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    // Marked before the settings change, because the kept pictures belong to the look that is
    // about to be replaced.
    markRenderStale();
    {
        const juce::ScopedLock lock(settingsLock);
        loadOwnFields(set);
        HdrSettings::table().load(settings, set);
        // Done under the same lock as the load; otherwise a render could copy a "none" name
        // together with its stored strength and draw that entry as a real picture.
        hdr::normaliseLoadedNames(settings);
    }
    family().loadFromUndo(*this, set);
    updateControls();
    Layer::loadProperties(set, options);
}

void SingleHDR::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    // The finishing caches are keyed by size and settings, but the two products carry no such key
    // here, so a new source has to mark them outright.
    markRenderStale();
    if (image != nullptr)
        family().newSource(*this, image->width, image->height);
}

// No render runs now (the base frees the result too): the images go at once, not at a next
// render that may never come.
void SingleHDR::releaseImageData()
{
    Layer::releaseImageData();
    // Only the two products are freed directly; the wash, grain and vignette caches are just
    // marked by the call below.
    processedImage.release();
    unbrushedImage.release();
    markRenderStale();
}

SingleHDR::Products SingleHDR::productsFor(const SxImageRgbaBytes& input)
{
    // Without a mask there is nothing to reveal. Releasing both pictures makes peek return null in
    // getResult, which is its sign that the finished image is already in result.
    if (! fullSizeBrushing.hasMask(family(), *this))
    {
        processedImage.release();
        unbrushedImage.release();
        return {};
    }
    // Both pictures are handed out together or not at all, and renderEffect relies on that when it
    // tests only one of them.
    return { &keptOfSize(processedImage, input.width, input.height),
             &keptOfSize(unbrushedImage, input.width, input.height) };
}

void SingleHDR::applyToneStep(const SxImageRgbaBytes& input, SxImageRgbaBytes& processed,
                              SxImageRgbaBytes* unbrushed, const HdrSettings& look)
{
    if (unbrushed != nullptr)
        unbrushed->copyPixelsFrom(input);
    // The tone step works in place, so the input is copied first and stays unchanged. The target
    // may be the layer's result itself when no brush mask exists.
    processed.copyPixelsFrom(input);
    hdr::applyHdrTone(processed, look, 0.8f);
}

void SingleHDR::renderEffect(RenderRequest& renderRequest)
{
    // Taken before anything is allocated or drawn, and held to the end on each return path.
    const std::lock_guard<std::mutex> held(renderLock());
    allocateResultImage(renderRequest);
    const SxImageRgbaBytes* input = renderRequest.input;
    if (result == nullptr || input == nullptr)
        return;
    // Everything below reads this copy. A slider moved during the render changes the settings for
    // the next one and cannot mix two looks in one picture.
    HdrSettings look;
    {
        const juce::ScopedLock lock(settingsLock);
        look = settings;
    }
    const Products products = productsFor(*input);
    SxImageRgbaBytes& processed = products.processed != nullptr ? *products.processed : *result;
    // Tone comes before finish, so wash, grain and vignette lie on top of the toned picture and
    // are not altered by it.
    applyToneStep(*input, processed, products.unbrushed, look);
    finish(processed, products.unbrushed, look, renderRequest.fullSize != 0);
    if (products.unbrushed != nullptr)
    {
        // Both products take on the input's alpha, so a brushed spot and an untouched one have the
        // same transparency.
        products.unbrushed->multiplyAlphaByImage(*input);
        products.processed->multiplyAlphaByImage(*input);
    }
}

namespace
{
    // The cached image for the key, or one made now: kept by the cache for a preview, by `own`
    // for a full-size render.
    template <typename Image, typename Make>
    const Image* cachedOrMade(EffectImageCache<Image>& cache, int width, int height, const juce::String& key,
                              bool fullSize, SxHeldImage<Image>& own, Make make)
    {
        // A full-size render does not even look in the cache, so preview pictures are neither used
        // nor pushed out by it.
        if (! fullSize)
            if (const Image* cached = cache.find(width, height, key))
                return cached;
        SxHeldImage<Image> made = make();
        if (made == nullptr || fullSize)
        {
            // A failed make also ends here, with null in own and null returned, so a failure is
            // never stored. For a full-size image the returned pointer lives only as long as own,
            // which the caller must keep until it has finished drawing.
            own = std::move(made);
            return own.get();
        }
        // Ownership passes to the cache; the caller gets a borrowed pointer and leaves own empty.
        return cache.store(made.release(), key);
    }
}

const SxImageRgbaBytes* SingleHDR::washFor(int width, int height, const HdrSettings& look, bool fullSize,
                                           SxHeldImage<SxImageRgbaBytes>& own)
{
    // The key must name each setting that makeWash reads, since a value missing from it would let
    // an old wash be reused. Width and height are passed separately.
    const juce::String key = look.colorFileName + "/" + exactCacheKey(look.colorShift) + "/"
                             + exactCacheKey(look.colorStrength);
    return cachedOrMade(washCache, width, height, key, fullSize, own, [&]() -> SxHeldImage<SxImageRgbaBytes> {
        const auto picture = loadEntry(hdr::colorPack, look.colorFileName);
        return picture != nullptr ? hdr::makeWash(width, height, *picture, look) : nullptr;
    });
}

const SxImageAlphaByte* SingleHDR::grainFor(int width, int height, const HdrSettings& look, bool fullSize,
                                            SxHeldImage<SxImageAlphaByte>& own)
{
    // The picture name is key enough: textureStrength is applied later in applyGrain, so moving
    // that slider reuses the same grain.
    return cachedOrMade(grainCache, width, height, look.backGroundFileName, fullSize, own,
                        [&]() -> SxHeldImage<SxImageAlphaByte> {
                            const auto picture = loadEntry(hdr::grainPack, look.backGroundFileName);
                            if (picture == nullptr)
                                return nullptr;
                            // Area-averaged, the grain picture stretched to the image.
                            SxHeldImage<SxImageAlphaByte> grain(new SxImageAlphaByte(width, height));
                            drawImageAsGrey(*grain, *picture, SxRectF::ofImage(picture->width, picture->height),
                                            SxRectF::ofImage(width, height), 3);
                            return grain;
                        });
}

const SxImageAlphaByte* SingleHDR::vignetteFor(int width, int height, const HdrSettings& look, bool fullSize,
                                               SxHeldImage<SxImageAlphaByte>& own)
{
    // The mask's shape follows the vignette alone; its strength is the colour laid through it.
    return cachedOrMade(vignetteCache, width, height, exactCacheKey(look.vignette), fullSize, own,
                        [&] { return hdr::makeVignetteMask(width, height, look); });
}

void SingleHDR::markRenderStale() noexcept
{
    processedImage.markStale();
    unbrushedImage.markStale();
    washCache.markStale();
    grainCache.markStale();
    vignetteCache.markStale();
}

void SingleHDR::finish(SxImageRgbaBytes& processed, SxImageRgbaBytes* unbrushed, const HdrSettings& look,
                       bool fullSize)
{
    const int width = processed.width, height = processed.height;
    // One wash, grain and vignette for both products, so the brush reveals the same finish.
    if (look.colorStrength != 0.0f && look.colorFileName.isNotEmpty())
    {
        // Declared inside the block so that a full-size wash is freed before the grain is made,
        // which keeps the peak memory down.
        SxHeldImage<SxImageRgbaBytes> own;
        if (const SxImageRgbaBytes* wash = washFor(width, height, look, fullSize, own))
        {
            blendOverlay(processed, processed, *wash);
            if (unbrushed != nullptr)
                blendOverlay(*unbrushed, *unbrushed, *wash);
        }
    }
    if (look.textureStrength != 0.0f && look.backGroundFileName.isNotEmpty())
    {
        SxHeldImage<SxImageAlphaByte> own;
        if (const SxImageAlphaByte* grain = grainFor(width, height, look, fullSize, own))
        {
            hdr::applyGrain(processed, *grain, look, fullSize);
            if (unbrushed != nullptr)
                hdr::applyGrain(*unbrushed, *grain, look, fullSize);
        }
    }
    // Last in order, so the darkening also covers the wash and the grain.
    if (look.vignetteStrength != 0.0f)
    {
        SxHeldImage<SxImageAlphaByte> own;
        if (const SxImageAlphaByte* vignette = vignetteFor(width, height, look, fullSize, own))
        {
            hdr::applyVignette(processed, *vignette, look);
            if (unbrushed != nullptr)
                hdr::applyVignette(*unbrushed, *vignette, look);
        }
    }
}

SxImageRgbaBytes* SingleHDR::getResult(RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* input = renderRequest.input;
    const bool sizeMatches = result != nullptr && input != nullptr && result->width == input->width
                             && result->height == input->height;
    // Renders when a change was marked or when the result does not fit the current input;
    // otherwise the kept products are reused and only the region is put together.
    if (needsRender() || ! sizeMatches)
    {
        // Cleared before rendering: a change made while this render runs marks the layer again.
        setNeedsRender(false);
        renderEffect(renderRequest);
    }
    const SxImageRgbaBytes* processed = processedImage.peek();
    const SxImageRgbaBytes* unbrushed = unbrushedImage.peek();
    // No kept product means the render wrote straight into result, or that there is no result at
    // all.
    if (result == nullptr || processed == nullptr)
        return result;

    SxRectF rect = renderRequest.region;
    rect.clipTo(SxRectF::ofImage(result->width, result->height)); // an empty region is the whole image
    // Starts again from the unbrushed-over product, so strokes since removed from the mask
    // disappear from the region instead of staying in the result.
    result->copyRegion(*processed, rect, { rect.left, rect.top });
    // Preset thumbnails show the style without the user's brushing.
    const bool thumbnail = renderRequest.arg != 0 || renderRequest.presetThumbnail != 0;
    if (unbrushed == nullptr || thumbnail)
        return result;
    fullSizeBrushing.composite(family(), *this, *result, *unbrushed, rect);
    showHostSelection(renderRequest, rect);
    return result;
}

void SingleHDR::showHostSelection(const RenderRequest& renderRequest, const SxRectF& rect)
{
    const LayerCallback* callback = getLayerCallback();
    const SxImageAlphaByte* selection = callback != nullptr ? callback->getHostSelectionMask() : nullptr;
    // A full-size render takes the host's pixels from base, a preview from its input.
    SxImageRgbaBytes* source = renderRequest.fullSize != 0 ? renderRequest.base : renderRequest.input;
    if (selection == nullptr || source == nullptr || selection->isEmpty())
        return;
    // Outside the host's selection the host's own pixels show, after the brushing.
    SxHeldImage<SxImageAlphaByte> scaled(selection->clone());
    scaled->resize(source->width, source->height, 1);
    // The blend needs matching pixel grids; with a source of another size the result stays as
    // brushed.
    if (source->width == result->width && source->height == result->height)
        compositeImageOverThroughMask(*result, *source, *scaled, &rect);
}
