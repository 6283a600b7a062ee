/*
 * Keeps the stored look of a grunge picture and renders it. Randomizing, loading, old text presets
 * and the pickers change settings under settingsLock and mark stretched textures stale, while a
 * render takes one copy through takeSnapshot and works from that. The chain fills result with the
 * sharpened or plain input, then darkens, tones, textures and edges it in place. Derived styles
 * reuse the steps in chains of their own, which must open with beginRender, because the later
 * steps count on a result of the input's size.
 */
#include "Grunge.h"

#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxUnsharpMask.h"
#include "pickers/SxImageListSliders.h"

// The length 49 is repeated as the bound of both draws in randomize, so a longer or shorter list
// has to change there and in the header too.
const int Grunge::overlayPicks[49] = { 8,  10, 11, 16, 17, 18, 20, 27, 28, 29, 30, 31, 33, 34, 35, 36, 45,
                                       46, 47, 48, 50, 51, 52, 53, 54, 55, 56, 60, 61, 62, 64, 67, 68, 69,
                                       70, 71, 72, 74, 75, 77, 80, 83, 84, 85, 87, 89, 90, 94, 95 };
// The length 14 is likewise the bound of the draw in pickRandomBorder.
const int Grunge::borderPicks[14] = { 1, 3, 4, 5, 7, 8, 9, 10, 25, 26, 27, 28, 29, 30 };

namespace
{
    using scuffora::randomBelow;
    using scuffora::randomChannels;

    // Replaces the colour's own alpha with amount, which must lie in 0 to 1: 0.5 gives 127.5, cut
    // to 127, while 1.1 would give 280 and wrap round to 24 in the byte.
    PackedColor withAlphaOf(PackedColor colour, float amount)
    {
        return packed::make((uint8_t) (int) (255.0f * amount), packed::red(colour), packed::green(colour),
                            packed::blue(colour));
    }
}

const EffectParameterTable<GrungeSettings>& GrungeSettings::table()
{
    using S = GrungeSettings;
    using namespace effectRanges;
    constexpr auto caps = ColourKeys::capitalised;
    // Reset, save and load all go through this one table, so a field without an entry takes part
    // in none of them. The key strings are what saved sets hold; renaming one would lose its value
    // in sets already stored.
    static const EffectParameterTable<S> parameters {
        { "imageFadeOut", &S::imageFadeOut, unit },
        { "enhance", &S::enhance, unit },
        { "toneColor", &S::toneColor, {}, 0.0, false, caps },
        { "toneColorStrength", &S::toneColorStrength, unit },
        { "agedColor", &S::agedColor, {}, 0.0, false, caps },
        { "strength", &S::strength, unit },
        { "grunge2Color", &S::grunge2Color, {}, 0.0, false, caps },
        { "grunge2Strength", &S::grunge2Strength, unit },
        { "paperColor", &S::paperColor, {}, 0.0, false, caps },
        { "borderStrength", &S::borderStrength, unit, 1.0 }, // older sets have no edge strength: full
        { "grungeFileName", &S::grungeFileName },
        { "grunge2FileName", &S::grunge2FileName },
        { "borderFileName", &S::borderFileName },
    };
    return parameters;
}

//==============================================================================
Grunge::Grunge() { randomize(); }

// Leaves the settings alone and needs no settingsLock, so callers run it outside their locked
// part.
void Grunge::dropTextures() noexcept
{
    grungeCache.markStale();
    grunge2Cache.markStale();
    borderCache.markStale();
}

// The defaults go in first because randomize keeps the alpha of the colours it finds. As randomize
// is virtual, a derived style draws its own values here too, even when its constructor makes the
// call.
void Grunge::resetToDefaults()
{
    dropTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        GrungeSettings::table().reset(settings, GrungeSettings());
    }
    randomize();
}

void Grunge::randomize()
{
    dropTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        // The picks count from 1 and entryAt from 0, so pick 8 asks for entry 7.
        s.grungeFileName = scuffora::entryAt(scuffora::overlayPack, overlayPicks[randomBelow(49)] - 1);
        s.grunge2FileName = scuffora::entryAt(scuffora::overlayPack, overlayPicks[randomBelow(49)] - 1);
        // This takes settingsLock a second time; a juce::CriticalSection can be re-entered by the
        // thread that holds it, so the nesting does not block.
        pickRandomBorder();
        // With draws from 0 to 1 the threshold lands in 0 to 0.55, the enhancement in 0.15 to 0.7,
        // both grunge strengths in 0.25 to 0.7 and the tone in 0.1 to 0.55.
        s.imageFadeOut = (float) (0.55 * (double) systemRandomFloat());
        s.enhance = (float) (0.55 * (double) systemRandomFloat() + 0.15);
        s.strength = systemRandomFloat() * 0.45f + 0.25f;
        s.agedColor = randomChannels(s.agedColor, 125.0f, 0.0f);
        s.grunge2Strength = systemRandomFloat() * 0.45f + 0.25f;
        s.grunge2Color = randomChannels(s.grunge2Color, 125.0f, 0.0f);
        s.toneColorStrength = systemRandomFloat() * 0.45f + 0.1f;
        s.toneColor = randomChannels(s.toneColor, 85.0f, 30.0f);
    }
    // The constructor also comes through here, before there is a panel to refresh.
    if (! controlComponents.empty())
        updateControls();
}

void Grunge::pickRandomBorder()
{
    const juce::ScopedLock lock(settingsLock);
    settings.borderFileName = scuffora::entryAt(scuffora::borderPack, borderPicks[randomBelow(14)] - 1);
    settings.paperColor = packed::make(255, 0, 0, 0);
    // The edge starts either full or off: a draw of 0.7 gives 1, a draw of 0.5 gives 0. A name is
    // picked in both cases, so moving the slider up has an edge to show.
    settings.borderStrength = systemRandomFloat() > 0.5f ? 1.0f : 0.0f;
}

void Grunge::installBuiltInPresets() { installPresetBundle(*this); }

void Grunge::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    GrungeSettings::table().save(settings, set);
}

// Turns a name that stands for no texture into a strength of 0. It writes settings without
// locking, so the caller must hold settingsLock.
void Grunge::applyNoTextureNames(const juce::String& grunge, const juce::String& grunge2, const juce::String& border)
{
    if (grunge == scuffora::noOverlay)
        settings.strength = 0.0f;
    if (grunge2 == scuffora::noOverlay)
        settings.grunge2Strength = 0.0f;
    if (border == scuffora::noBorder)
        settings.borderStrength = 0.0f;
}

void Grunge::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    dropTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        auto& s = settings;
        GrungeSettings::table().load(s, set);
        // The comparison needs the names as they were stored, so it comes before the loop rewrites
        // them.
        applyNoTextureNames(s.grungeFileName, s.grunge2FileName, s.borderFileName);
        for (auto* name : { &s.grungeFileName, &s.grunge2FileName, &s.borderFileName })
            *name = packEntries::bareEntryName(*name);
    }
    updateControls();
    Layer::loadProperties(set, options);
}

const std::vector<LegacyPresetLine<GrungeSettings>>& Grunge::legacyLayout() const
{
    using S = GrungeSettings;
    // The numbers are line indexes from 0. enhance and borderStrength have no entry, so an old
    // preset brings no value for them, though a no-border name still sets borderStrength to 0.
    static const std::vector<LegacyPresetLine<S>> layout {
        { 0, &S::strength },          { 2, &S::imageFadeOut },     { 5, &S::grungeFileName },
        { 6, &S::grunge2FileName },   { 7, &S::agedColor },        { 11, &S::paperColor },
        { 15, &S::grunge2Strength },  { 16, &S::grunge2Color },    { 20, &S::toneColorStrength },
        { 21, &S::toneColor },        { 26, &S::borderFileName },
    };
    return layout;
}

const std::vector<LegacyPresetLine<GrungeSettings>>& Grunge::layoutWithLineAtFive()
{
    using S = GrungeSettings;
    // Compared with legacyLayout, strength and imageFadeOut stay at 0 and 2, and the rest move by
    // one: grungeFileName from 5 to 6, borderFileName from 26 to 27.
    static const std::vector<LegacyPresetLine<S>> layout {
        { 0, &S::strength },          { 2, &S::imageFadeOut },     { 6, &S::grungeFileName },
        { 7, &S::grunge2FileName },   { 8, &S::agedColor },        { 12, &S::paperColor },
        { 16, &S::grunge2Strength },  { 17, &S::grunge2Color },    { 21, &S::toneColorStrength },
        { 22, &S::toneColor },        { 27, &S::borderFileName },
    };
    return layout;
}

void Grunge::invalidate(const juce::StringArray& lines)
{
    dropTextures();
    {
        const juce::ScopedLock lock(settingsLock);
        // legacyLayout is virtual, so a style whose lines sit elsewhere overrides the layout and
        // still uses this reading code.
        legacyPresetLines::readAll(lines, settings, legacyLayout());
        applyNoTextureNames(settings.grungeFileName, settings.grunge2FileName, settings.borderFileName);
    }
    Layer::invalidate(lines);
}

void Grunge::releaseImageData()
{
    Layer::releaseImageData();
    dropTextures();
}

void Grunge::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    dropTextures();
}

// name must be a field guarded by settingsLock. The entry is looked up before locking, so a render
// waiting for its snapshot is held up only by the assignment. A null cache just skips the marking.
void Grunge::pickEntry(juce::String& name, const char* pack, int index, EffectImageCache<SxImageAlphaByte>* cache)
{
    const juce::String entry = scuffora::entryAt(pack, index);
    {
        const juce::ScopedLock lock(settingsLock);
        name = entry;
    }
    if (cache != nullptr)
        cache->markStale();
}

void Grunge::imageListItemSelected(GenericImageList* list, int index)
{
    // The rows are null without a panel, hence the checks before getList. A list that belongs to
    // none of the three changes no field here but still leads to the undo step and the render.
    if (grungeRow != nullptr && list == &grungeRow->getList())
        pickEntry(settings.grungeFileName, scuffora::overlayPack, index, &grungeCache);
    else if (grunge2Row != nullptr && list == &grunge2Row->getList())
        pickEntry(settings.grunge2FileName, scuffora::overlayPack, index, &grunge2Cache);
    else if (borderRow != nullptr && list == &borderRow->getList())
    {
        pickEntry(settings.borderFileName, scuffora::borderPack, index, &borderCache);
        {
            // Choosing an edge while it is switched off means the user wants to see it.
            const juce::ScopedLock lock(settingsLock);
            if (settings.borderStrength == 0.0f)
                settings.borderStrength = 1.0f;
        }
        // The strength may just have gone from 0 to 1, and the slider has to show it.
        updateControls();
    }
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

// Every row, chip and slider of the panel: the same answer whatever the control.
void Grunge::controlChanged(juce::Component*) { changeCommitted(); }

// Takes no value, because the rows are bound to the fields by pointer; only the follow-up is left
// to do.
void Grunge::changeCommitted()
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
GrungeSettings Grunge::takeSnapshot()
{
    // The returned copy is made before the lock is let go, so one lock covers both the style's own
    // copy and this one.
    const juce::ScopedLock lock(settingsLock);
    copyStyleSettings();
    return settings;
}

bool Grunge::beginRender(RenderRequest& renderRequest)
{
    // The Layer part has to run before result is looked at. Equal sizes are required, not just a
    // result: an 800 by 600 input with a 400 by 300 result ends the render here.
    Layer::renderEffect(renderRequest);
    return result != nullptr && renderRequest.input != nullptr && result->width == renderRequest.input->width
           && result->height == renderRequest.input->height;
}

void Grunge::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    const GrungeSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;

    // Both branches fill work, since the steps after this change it in place. The radius follows
    // the render scale, 80 at scale 1 and 40 at 0.5, so a preview resembles the full size.
    if (look.enhance > 0.0f)
        unsharpMaskColor(work, input, 80.0 * renderRequest.scale, 0.95 * look.enhance);
    else
        work.copyPixelsFrom(input);
    darkenShadows(work, look.imageFadeOut);
    tone(work, look.toneColor, look.toneColorStrength);
    renderHook();
    applyTextures(work, renderRequest, look);
    finishRender(work, renderRequest);
}

// One draw of the shared generator a render; the noise itself comes from the position.
uint32_t Grunge::drawNoiseSeed() { return (uint32_t) ((double) systemRandomFloat() * 4294967296.0); }

void Grunge::darkenShadows(SxImageRgbaBytes& image, float threshold)
{
    // A new seed is drawn at each call, so two renders of the same settings differ in their noise.
    scuffora::darkenShadows(image, threshold, drawNoiseSeed());
}

void Grunge::tone(SxImageRgbaBytes& image, PackedColor colour, float strength)
{
    // Strength 0 still tints with 0.125, 0.5 gives 0.5625 and 1 gives 1.
    tintColorByLuminance(image, colour, 0.875f * strength + 0.125f);
}

void Grunge::applyTextures(SxImageRgbaBytes& image, const RenderRequest&, const GrungeSettings& look)
{
    // The edge comes second so that it lies over the grunge textures.
    applyGrungeTextures(image, look, &compositeThroughTexture);
    applyEdge(image, look);
}

void Grunge::compositeThroughTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, PackedColor colour)
{
    compositeColorThroughMask(image, colour, texture);
}

void Grunge::applyGrungeTextures(SxImageRgbaBytes& image, const GrungeSettings& look, TextureBlend blend)
{
    struct Layout { EffectImageCache<SxImageAlphaByte>& cache; juce::String GrungeSettings::*name; PackedColor colour; float amount; };
    // Colours and amounts come from the snapshot. The name goes along as a member pointer too, so
    // stretchedTexture can write a replacement name into the live settings.
    const Layout textures[] = {
        { grungeCache, &GrungeSettings::grungeFileName, look.agedColor, look.strength },
        { grunge2Cache, &GrungeSettings::grunge2FileName, look.grunge2Color, look.grunge2Strength },
    };
    // The second texture is blended over the first, and one that cannot be had is skipped. An
    // amount of 0 is no shortcut: the texture is still fetched and blended at alpha 0.
    for (const auto& t : textures)
        if (const auto* texture = stretchedTexture(t.cache, scuffora::overlayPack, settings, t.name, look.*t.name,
                                                   image.width, image.height))
            blend(image, *texture, withAlphaOf(t.colour, t.amount));
}

void Grunge::applyEdge(SxImageRgbaBytes& image, const GrungeSettings& look)
{
    if (const auto* edge = stretchedTexture(borderCache, scuffora::borderPack, settings, &GrungeSettings::borderFileName,
                                            look.borderFileName, image.width, image.height))
        scuffora::compositeEdge(image, *edge, look.paperColor, look.borderStrength);
}

void Grunge::finishRender(SxImageRgbaBytes& image, const RenderRequest& renderRequest)
{
    // Where the input is fully transparent the result becomes so too, whatever the textures and
    // edge painted there.
    image.multiplyAlphaByImage(*renderRequest.input);
    // The textures of a full-size save are the size of the whole picture, and the next preview
    // needs its own size anyway.
    if (renderRequest.fullSize != 0)
        releaseCaches();
}

// Virtual, so that finishRender also reaches the caches a derived style adds.
void Grunge::releaseCaches()
{
    grungeCache.release();
    grunge2Cache.release();
    borderCache.release();
}
