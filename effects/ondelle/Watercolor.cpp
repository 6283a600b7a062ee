/*
 * Paints a picture as watercolour on tinted paper and handles the edits to the settings that steer
 * it. A render copies the settings once under settingsLock and then works on the result image in a
 * fixed order: colour pre-pass, painting, white mix, paper texture, bloom, and last the input's
 * own alpha. Paper, wash, tinted texture, its grey and the bloom sit in caches looked up by size
 * and by a key built from the settings that shaped them. Edits change the settings under the lock,
 * mark caches stale where needed, then save an undo state and request a render.
 */
#include "Watercolor.h"

#include <algorithm>
#include <cstring>
#include "colour/SxBlendModes.h"
#include "colour/SxToneAdjust.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"
#include "imaging/SxHueSaturation.h"
#include "effects/EffectPackEntries.h"
#include "imaging/SxToneMaps.h"
#include "imaging/SxWatercolorBase.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxLabelSegmentController.h"

namespace
{
    constexpr PackedColor opaqueWhite = 0xffffffffu;

    // What a wash or bloom image is made from.
    juce::String flippedImageKey(const juce::String& file, bool horizontal, bool vertical)
    {
        // The bar stays even without a flip, so the forms cannot be confused: "A10" gives "A10|",
        // "A10|h", "A10|v" or "A10|hv".
        return file + (horizontal ? "|h" : "|") + (vertical ? "v" : "");
    }

    // Works on the image in place and hands the same pointer back, so ownership stays with whoever
    // receives it. A null image passes straight through, which lets callers wrap a load without
    // checking it first.
    template <typename Image>
    Image* loadSizedAndFlipped(Image* image, int width, int height, bool horizontal, bool vertical)
    {
        if (image == nullptr)
            return nullptr;
        image->resize(width, height, 4);
        if (horizontal)
            image->flip(true);
        if (vertical)
            image->flip(false);
        return image;
    }
}

// Reset, save and load of the settings run through this table, so a new field of
// WatercolorSettings needs a row here to take part in them. It is built on the first call and
// shared by every instance.
const EffectParameterTable<WatercolorSettings>& WatercolorSettings::table()
{
    using S = WatercolorSettings;
    using namespace effectRanges;
    // The sliders' range; the paper and bloom styles' segments.
    static const EffectParameterTable<S> parameters {
        { "overallStrength", &S::overallStrength, unit, 1.0 },
        { "paintAreaSize", &S::paintAreaSize, unit },
        { "saturation", &S::saturation, unit },
        { "wetEdgeStrength", &S::wetEdgeStrength, unit },
        { "wetEdgeDetail", &S::wetEdgeDetail, unit },
        { "textureStyle", &S::textureStyle, { 0, ondelle::plainPaperStyle } },
        { "washFile", &S::washFile },
        { "washHueShift", &S::washHueShift, unit },
        { "washStrength", &S::washStrength, unit },
        { "washFlippedHorizontal", &S::washFlippedHorizontal, flag, 0.0, true },
        { "washFlippedVerticle", &S::washFlippedVerticle, flag, 0.0, true },
        { "bloomFile", &S::bloomFile },
        { "bloomStrength", &S::bloomStrength, unit },
        { "bloomStyle", &S::bloomStyle, { 0, 1 } },
        { "bloomFlippedHorizontal", &S::bloomFlippedHorizontal, flag, 0.0, true },
        { "bloomFlippedVerticle", &S::bloomFlippedVerticle, flag, 0.0, true },
    };
    return parameters;
}

//==============================================================================
SxImageRgbaBytes* ondelle::makePaper(int textureStyle, int width, int height)
{
    // Stays null for a style outside 0 to 6; the render then lays down neither paper nor wash.
    SxImageRgbaBytes* paper = nullptr;
    // Styles count from 0 and the pack's names from 1, so style 2 loads "paper-03".
    if (textureStyle >= 0 && textureStyle < plainPaperStyle)
        paper = loadResourceImage(texturePack, juce::String::formatted("paper-%02d", textureStyle + 1));
    else if (textureStyle == plainPaperStyle)
    {
        paper = new SxImageRgbaBytes(width, height);
        paper->fill(packed::make(255, 220, 220, 220));
    }
    // Loaded papers come in their own size. The plain one was made at the wanted size and skips
    // this.
    if (paper != nullptr && (paper->width != width || paper->height != height))
        paper->resize(width, height, 4);
    return paper;
}

namespace
{
    void bloomRow(uint8_t* pixel, const uint8_t* shade, int width, float amount, bool inverse) noexcept
    {
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            // The three variables carry red, green and blue into the conversion and hue,
            // saturation and lightness out of it; the way back reverses that. pixel[0] is the
            // alpha and is not touched.
            int h = pixel[1], s = pixel[2], l = pixel[3];
            rgbToHslInt(h, s, l);
            // With a shade of 27 and an amount of 0.175, normal gives v = 100 and a lightness of
            // 100 becomes 117 (117.5 cut down); inverse gives v = -101 and 82. The clamp keeps the
            // sum in the byte range before it is converted back and stored.
            const int v = inverse ? shade[x] - 128 : 127 - shade[x];
            l = std::clamp((int) ((float) v * amount + (float) l), 0, 255);
            hslToRgbInt(h, s, l);
            pixel[1] = (uint8_t) h;
            pixel[2] = (uint8_t) s;
            pixel[3] = (uint8_t) l;
        }
    }

    // The painting keeps the picture's own transparency (the white mix and the opaque paper
    // blends raise the alpha).
    void copyAlphaFrom(SxImageRgbaBytes& image, const SxImageRgbaBytes& source) noexcept
    {
        // Only the area both images share is visited, so a size difference cannot lead to reads or
        // writes past the end of a row.
        const int width = std::min(image.width, source.width);
        sx::forEachRowBandOf(std::min(image.height, source.height), width, [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y)
            {
                uint8_t* out = image.getLinePointer(y);
                const uint8_t* in = source.getLinePointer(y);
                // Byte 0 of each four-byte pixel is the alpha; the painted colours in bytes 1 to 3
                // stay.
                for (int x = 0; x < width; ++x)
                    out[4 * x] = in[4 * x];
            }
        });
    }
}

void ondelle::applyBloom(SxImageRgbaBytes& image, const SxImageAlphaByte& bloom, float amount, bool inverse) noexcept
{
    // Pixels beyond the smaller of the two images keep their lightness. The bloomRow called below
    // is the free function above, not the control row of that name in Watercolor.
    const int width = std::min(image.width, bloom.width), height = std::min(image.height, bloom.height);
    sx::forEachRowBandOf(height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            bloomRow(image.getLinePointer(y), bloom.getLinePointer(y), width, amount, inverse);
    });
}

//==============================================================================
Watercolor::Watercolor() { randomize(); }

// Marks the images without letting them go; releaseCaches does that, on the render thread.
void Watercolor::markCachesStale() noexcept
{
    paperCache.markStale();
    washCache.markStale();
    textureCache.markStale();
    greyTextureCache.markStale();
    bloomCache.markStale();
}

// Of the values reset here, only overallStrength and the four flip flags can outlast the call,
// because randomize then draws the other eleven settings anew. The lock's scope ends first, so the
// refresh of the controls inside randomize runs without it.
void Watercolor::resetToDefaults()
{
    markCachesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        WatercolorSettings::table().reset(settings, WatercolorSettings());
    }
    randomize();
}

// Also runs from the constructor. There the virtual call resolves to this version even while a
// TwoTone is being built, and updateControls finds the row pointers still null.
void Watercolor::randomize()
{
    markCachesStale();
    {
        // One lock spans all the draws, so a render's snapshot cannot pair a new wash with the old
        // paper.
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        s.washFile = packEntries::randomEntryName(ondelle::washPack);
        s.bloomFile = packEntries::randomEntryName(ondelle::bloomPack);
        s.textureStyle = packEntries::randomIndex(ondelle::plainPaperStyle); // plain paper is never drawn
        // For draws between 0 and 1 the scale and offset keep each value inside the sliders' unit
        // range and away from extremes: the paint area lands in 0.25 to 0.75, the wet edge
        // strength in 0.35 to 0.9. A draw of 0.5 gives a saturation of 0.5 * 0.5 + 0.125 = 0.375.
        s.paintAreaSize = systemRandomFloat() * 0.5f + 0.25f;
        s.saturation = systemRandomFloat() * 0.5f + 0.125f;
        s.wetEdgeStrength = systemRandomFloat() * 0.55f + 0.35f;
        s.wetEdgeDetail = systemRandomFloat() * 0.4f + 0.35f;
        s.washHueShift = systemRandomFloat() * 0.5f;
        s.washStrength = systemRandomFloat() * 0.25f + 0.25f;
        s.bloomStrength = systemRandomFloat() * 0.5f + 0.25f;
        s.bloomStyle = systemRandomFloat() >= 0.5f ? 1 : 0;
    }
    updateControls();
}

void Watercolor::installBuiltInPresets() { installPresetBundle(*this); }

void Watercolor::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    WatercolorSettings::table().save(settings, set);
}

// The kept paper, wash, texture and bloom stay: each is keyed by the settings it was made from,
// so a load that leaves those (an undo of a slider, the layer's opacity) reuses them.
void Watercolor::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        // The loaded file names are passed through storedEntryName before the lock opens, so a
        // render does not see them in their raw stored form.
        const juce::ScopedLock lock(settingsLock);
        WatercolorSettings::table().load(settings, set);
        settings.washFile = packEntries::storedEntryName(settings.washFile, ondelle::washPack);
        settings.bloomFile = packEntries::storedEntryName(settings.bloomFile, ondelle::bloomPack);
    }
    updateControls();
    Layer::loadProperties(set, options);
}

void Watercolor::releaseImageData()
{
    Layer::releaseImageData();
    markCachesStale();
}

void Watercolor::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    markCachesStale();
}

void Watercolor::imageListItemSelected(GenericImageList* list, int index)
{
    // The rows are null while no panel exists, hence the test before getList. A list that belongs
    // to neither row is ignored.
    const bool isWash = washRow != nullptr && list == washRow->getList();
    const bool isBloom = bloomRow != nullptr && list == bloomRow->getList();
    if (! isWash && ! isBloom)
        return;

    // The list on screen is filled from the thumbnail pack, but its index is used on the names of
    // the full-size pack. Both packs therefore have to keep their entries in the same order.
    const char* pack = isWash ? ondelle::washPack : ondelle::bloomPack;
    {
        const juce::ScopedLock lock(settingsLock);
        (isWash ? settings.washFile : settings.bloomFile) = getResourcePackEntryNames(pack, false)[index];
    }
    // textureCache and greyTextureCache need no mark for a new wash, since their key contains the
    // file name and the next lookup misses.
    if (isWash)
        washCache.markStale();
    else
        bloomCache.markStale();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

void Watercolor::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    const juce::String name = control->getName();
    // A null paperStyleRow cannot match here, as a null control has already returned.
    if (control == static_cast<juce::Component*>(paperStyleRow))
        paperCache.markStale();

    // Ties a button's name to the flag it toggles and to the cache that flag affects. The names
    // must equal those createControls passes to addFlipBar, spelling included; a button whose name
    // is not found would change no flag.
    struct Flip { const char* name; bool WatercolorSettings::*flag; bool wash; };
    static constexpr Flip flips[] = {
        { "flipWashHorizontalButton", &WatercolorSettings::washFlippedHorizontal, true },
        { "flipWashVerticleButton", &WatercolorSettings::washFlippedVerticle, true },
        { "flipBloomHorizontalButton", &WatercolorSettings::bloomFlippedHorizontal, false },
        { "flipBloomVerticleButton", &WatercolorSettings::bloomFlippedVerticle, false },
    };
    for (const auto& flip : flips)
        if (name == flip.name)
        {
            {
                const juce::ScopedLock lock(settingsLock);
                // Toggled in the settings themselves, as the button holds no value of its own.
                settings.*flip.flag = ! (settings.*flip.flag);
            }
            if (flip.wash)
                washCache.markStale();
            else
                bloomCache.markStale();
        }
    // Sliders and segments come here too. They are bound to the settings by pointer or reference,
    // so their new value is already in place and needs no copying.
    changeCommitted();
}

void Watercolor::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
WatercolorSettings Watercolor::takeSnapshot()
{
    // copyStyleSettings and the copy share one lock. The returned copy is made before the lock's
    // destructor runs, so it is guarded as well. An override of copyStyleSettings holds up the
    // message thread's edits for as long as it takes.
    const juce::ScopedLock lock(settingsLock);
    copyStyleSettings();
    return settings;
}

void Watercolor::adjustColors(SxImageRgbaBytes& image, const WatercolorSettings& look)
{
    // At 0 the step is skipped and the colours pass unchanged; the default of 0.25 becomes an
    // amount of 0.1875.
    if (look.saturation > 0.0f)
        adjustSaturationColor(image, image, look.saturation * 0.75f);
}

void Watercolor::renderEffect(RenderRequest& renderRequest)
{
    // The base class runs first, and result is tested only after it.
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr)
        return;

    // The controls may change the settings while this runs: render one consistent look.
    const WatercolorSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;
    // Work goes on in a copy because the input is needed unchanged later, for its alpha.
    work.copyPixelsFrom(input);

    adjustColors(work, look);

    // Preset thumbnails are painted at their own small size; every other render paints at the
    // capped working size, so previews and full-size saves share one look.
    SxHeldImage<SxImageAlphaByte> wetEdges;
    // Without a paint tip the picture stays unpainted and wetEdges stays null, so applyTexture
    // leaves out the edge darkening. The remaining steps still run.
    if (const SxImageAlphaByte* tip = getWatercolorPaintTip())
        renderWatercolorBase(work, wetEdges, *tip, look.wetEdgeDetail, look.wetEdgeStrength, look.paintAreaSize,
                             renderRequest.scale, renderRequest.presetThumbnail == 0);
    work.multiplyAlphaByImage(input);

    // A strength of 0.6 mixes in white at 0.4 * 0.75 = 0.3, and 0 stops at 0.75, so the painting
    // never fades out fully. Paper and bloom follow later and are not weakened by it.
    if (look.overallStrength != 1.0f)
        work.mixWithColor(opaqueWhite, (1.0f - look.overallStrength) * 0.75f);

    applyTexture(work, wetEdges.get(), renderRequest, look);

    if (const SxImageAlphaByte* bloom = refreshBloom(input.width, input.height, look))
        ondelle::applyBloom(work, *bloom, look.bloomStrength * 0.35f, look.bloomStyle == 1);

    // Has to come after the white mix and the paper blends, or the alpha they raise would remain
    // in the result.
    copyAlphaFrom(work, input);

    if (renderRequest.fullSize != 0)
        releaseCaches();
}

void Watercolor::releaseCaches()
{
    // The pointers returned by refreshTexture, refreshGreyTexture and refreshBloom belong to these
    // caches, so this must wait until the render has finished with them.
    paperCache.release();
    washCache.release();
    textureCache.release();
    greyTextureCache.release();
    bloomCache.release();
}

void Watercolor::applyTexture(SxImageRgbaBytes& image, const SxImageAlphaByte* wetEdges,
                              const RenderRequest& renderRequest, const WatercolorSettings& look)
{
    const SxImageRgbaBytes* texture = refreshTexture(image, renderRequest, look);
    if (texture == nullptr)
        return;
    // The grey is looked up under the texture's own key, so it follows every change of the
    // coloured version. It darkens the painting first and the coloured texture is overlaid on
    // that; swapping the two blends would change the look.
    blendMultiply(image, image, *refreshGreyTexture(*texture, textureKey(look)));
    blendOverlay(image, image, *texture);
    if (wetEdges != nullptr)
        blendMultiplyThroughMask(image, image, *wetEdges, 0.75f);
}

// Style 2 with wash "A10" flipped horizontally starts "2|A10|h|", followed by the keys of hue
// shift and strength. Any further setting that alters the tinted paper must be added here, or an
// outdated texture would be reused.
juce::String Watercolor::textureKey(const WatercolorSettings& look)
{
    return juce::String(look.textureStyle) + "|"
           + flippedImageKey(look.washFile, look.washFlippedHorizontal, look.washFlippedVerticle) + "|"
           + exactCacheKey(look.washHueShift) + "|" + exactCacheKey(look.washStrength);
}

// The tinted paper changes only with the paper and wash settings: a slider move that leaves
// them keeps it, and the render then copies no full-size image.
const SxImageRgbaBytes* Watercolor::refreshTexture(const SxImageRgbaBytes& image, const RenderRequest& renderRequest,
                                                   const WatercolorSettings& look)
{
    const juce::String key = textureKey(look);
    if (const SxImageRgbaBytes* texture = textureCache.find(image.width, image.height, key))
        return texture;
    SxHeldImage<SxImageRgbaBytes> texture = buildTextureImage(image, renderRequest, look);
    if (texture == nullptr)
        return nullptr;
    // The texture is built at the input's size, while the blends and the cache lookup go by the
    // work image's.
    if (texture->width != image.width || texture->height != image.height)
        texture->resize(image.width, image.height, 1);
    // release gives the image up to the cache, and the caller merely borrows the returned pointer.
    return textureCache.store(texture.release(), key);
}

const SxImageRgbaBytes* Watercolor::refreshGreyTexture(const SxImageRgbaBytes& texture, const juce::String& key)
{
    if (const SxImageRgbaBytes* grey = greyTextureCache.find(texture.width, texture.height, key))
        return grey;
    // A clone, because the mix writes in place and the coloured texture is still needed for the
    // overlay. The weights add up to 1, so plain paper keeps its level: 55 + 110 + 55 = 220.
    SxImageRgbaBytes* grey = texture.clone();
    channelMixToGray(*grey, *grey, 0.25f, 0.5f, 0.25f, 1.0f);
    return greyTextureCache.store(grey, key);
}

SxHeldImage<SxImageRgbaBytes> Watercolor::buildTextureImage(const SxImageRgbaBytes&, const RenderRequest& renderRequest,
                                                            const WatercolorSettings& look)
{
    const int width = renderRequest.input->width, height = renderRequest.input->height;
    // A preview keeps the paper and wash, so a change of the wash's hue or strength only tints
    // again. A save renders once at its size and the next preview needs its own: it tints the
    // images it loads, and keeps neither.
    const bool keepSources = renderRequest.fullSize == 0;
    SxHeldImage<SxImageRgbaBytes> texture = tintableCopy(paperCache, width, height, juce::String(look.textureStyle),
                                                         keepSources, [&] {
                                                             return ondelle::makePaper(look.textureStyle, width, height);
                                                         });
    // No paper means no texture at all; the wash is not laid on its own.
    if (texture == nullptr)
        return nullptr;

    const juce::String washKey = flippedImageKey(look.washFile, look.washFlippedHorizontal, look.washFlippedVerticle);
    // If no wash can be had, the paper is returned untinted.
    if (SxHeldImage<SxImageRgbaBytes> tint = tintableCopy(washCache, width, height, washKey, keepSources,
                                                          [&] { return loadWash(width, height, look); }))
    {
        shiftHueInto(*tint, *tint, look.washHueShift);
        // The default strength of 0.25 gives 1 - 0.2125 = 0.7875 white, full strength still 0.15.
        // At 0 the tint is pure white, and multiplying by white leaves the paper as it was.
        tint->mixWithColor(opaqueWhite, 1.0f - look.washStrength * 0.85f);
        blendMultiply(*texture, *texture, *tint);
    }
    return texture;
}

template <typename Make>
SxHeldImage<SxImageRgbaBytes> Watercolor::tintableCopy(EffectImageCache<SxImageRgbaBytes>& cache, int width, int height,
                                                       const juce::String& key, bool keep, Make&& make)
{
    if (! keep)
    {
        // Empties the cache before make runs, so an earlier preview's image is not held beside the
        // full-size one.
        cache.store(nullptr, {});
        return SxHeldImage<SxImageRgbaBytes>(make());
    }
    const SxImageRgbaBytes* kept = cache.find(width, height, key);
    if (kept == nullptr)
        kept = cache.store(make(), key);
    // Callers shift and blend what they get in place. Handing out the kept image itself would tint
    // it again with each render. A failed make ends up as a null result.
    return SxHeldImage<SxImageRgbaBytes>(kept != nullptr ? kept->clone() : nullptr);
}

SxImageRgbaBytes* Watercolor::loadWash(int width, int height, const WatercolorSettings& look)
{
    // An empty name means no wash, and the paper then stays untinted.
    if (look.washFile.isEmpty())
        return nullptr;
    return loadSizedAndFlipped(loadResourceImage(ondelle::washPack, look.washFile), width, height,
                               look.washFlippedHorizontal, look.washFlippedVerticle);
}

SxImageAlphaByte* Watercolor::refreshBloom(int width, int height, const WatercolorSettings& look)
{
    // Strength and style are missing from the key on purpose: applyBloom applies them at render
    // time and only reads the image, so no copy is needed and those two controls reuse it.
    const juce::String key = flippedImageKey(look.bloomFile, look.bloomFlippedHorizontal, look.bloomFlippedVerticle);
    if (SxImageAlphaByte* bloom = bloomCache.find(width, height, key))
        return bloom;
    if (look.bloomFile.isEmpty())
        return nullptr;
    return bloomCache.store(loadSizedAndFlipped(loadResourceAlphaImage(ondelle::bloomPack, look.bloomFile), width,
                                                height, look.bloomFlippedHorizontal, look.bloomFlippedVerticle),
                            key);
}
