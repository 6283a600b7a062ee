/*
 * Keeps the look shared by the vintage styles and runs the common parts of their renders. Presets,
 * property sets, list picks and random looks change settings under settingsLock and mark the
 * texture caches stale. A render starts with beginRender, which copies the settings once; the
 * later steps work on that copy. Textures are loaded before the photograph is aged and laid over
 * the paper, and finishRender has to come last because it can free the cached images the earlier
 * steps point to.
 */
#include "PatinaraStyle.h"

#include "VintageRender.h"
#include "app/LayerCallback.h"
#include "app/RenderRequest.h"
#include "effects/EffectPackEntries.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxResourcePack.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxUnsharpMask.h"

// The rules are in place before the body runs, which the reset needs. During construction the
// virtual calls inside it reach this class's versions, not those of a derived style.
PatinaraStyle::PatinaraStyle(const PatinaraStyleRules& styleRules) : rules(styleRules) { resetToDefaults(); }

const EffectParameterTable<VintageSettings>& PatinaraStyle::table() const noexcept
{
    return rules.withPaperAge ? VintageSettings::tableWithPaperAge() : VintageSettings::tableWithoutPaperAge();
}

// The edge mask cache is left out: it depends on no texture, and its key holds the fade-out value,
// so a new value misses the old mask by itself.
void PatinaraStyle::markTexturesStale() noexcept
{
    paperCache.markStale();
    textureGreyCache.markStale();
    coverageCache.markStale();
}

void PatinaraStyle::resetLook()
{
    const juce::ScopedLock lock(settingsLock);
    settings = VintageSettings();
    settings.paperColor = packed::make(rules.resetPaperAlpha, 255, 255, 255);
}

void PatinaraStyle::resetToDefaults()
{
    markTexturesStale();
    // Resetting before the random draw matters: the draw leaves paperStrength, outlineStrength and
    // paperAge alone, so they keep the defaults from here.
    resetLook();
    randomize();
}

void PatinaraStyle::randomize()
{
    markTexturesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        vintage::randomizeLook(settings, rules.ageTints, rules.withPaperAge);
    }
    refreshControlsAfter(rules.refreshAfterRandomizeOnlyWithPage);
}

void PatinaraStyle::refreshControlsAfter(bool onlyWithPage)
{
    // Without the flag the refresh runs even with no page, where updateControls stops after the
    // Layer part.
    if (! onlyWithPage || ! controlComponents.empty())
        updateControls();
}

void PatinaraStyle::installBuiltInPresets() { installPresetBundle(*this); }

void PatinaraStyle::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Layer::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    table().save(settings, set);
}

void PatinaraStyle::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    markTexturesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        table().load(settings, set);
        // The names are reduced while the lock is still held, so no render can copy them in their
        // stored form.
        settings.backGroundFileName = packEntries::bareEntryName(settings.backGroundFileName);
        settings.borderFileName = packEntries::bareEntryName(settings.borderFileName);
    }
    updateControls();
    Layer::loadProperties(set, options);
}

void PatinaraStyle::invalidate(const juce::StringArray& lines)
{
    markTexturesStale();
    {
        const juce::ScopedLock lock(settingsLock);
        vintage::readPresetLines(lines, settings, rules.presetTail);
    }
    refreshControlsAfter(rules.refreshAfterPresetLinesOnlyWithPage);
    Layer::invalidate(lines);
}

void PatinaraStyle::releaseImageData()
{
    Layer::releaseImageData();
    markTexturesStale();
}

void PatinaraStyle::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Layer::setSourceImage(image, flag);
    releaseImageData();
}

void PatinaraStyle::pickEntry(juce::String VintageSettings::*name, const char* pack, int index)
{
    const juce::StringArray names = getResourcePackEntryNames(pack, false);
    // An index outside the names, such as -1 or 12 of 12, leaves the choice as it was.
    if (index >= 0 && index < names.size())
    {
        const juce::ScopedLock lock(settingsLock);
        settings.*name = names[index];
    }
    markTexturesStale();
}

// Every slider, chip and segment: the same answer whatever the control.
void PatinaraStyle::controlChanged(juce::Component*)
{
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

//==============================================================================
VintageSettings PatinaraStyle::takeSnapshot()
{
    // A full copy lets the long render go on without the lock while the controls keep editing.
    const juce::ScopedLock lock(settingsLock);
    return settings;
}

SxImageRgbaBytes* PatinaraStyle::loadEntry(const char* pack, juce::String VintageSettings::*name, VintageSettings& look)
{
    const juce::String wanted = look.*name;
    if (wanted.isEmpty())
        return nullptr;
    SxImageRgbaBytes* image = loadResourceImage(pack, wanted);
    if (image == nullptr)
    {
        look.*name = {};
        const juce::ScopedLock lock(settingsLock);
        if (settings.*name == wanted)
            settings.*name = {};
    }
    return image;
}

PatinaraStyle::Textures PatinaraStyle::loadTextures(VintageSettings& look, int width, int height)
{
    // Computed anew at each call because loadEntry may empty a name: with overlay a and a failed
    // border b the lookup uses a|b, but the store uses a|, which matches the emptied settings.
    const auto keyOf = [&look] { return look.backGroundFileName + "|" + look.borderFileName; };
    Textures found;
    found.paper = paperCache.find(width, height, keyOf());
    found.textureGrey = textureGreyCache.find(width, height, keyOf());
    found.coverage = coverageCache.find(width, height, look.borderFileName);
    const bool paperReady = usesTextureGrey() ? found.textureGrey != nullptr : found.paper != nullptr;
    if (paperReady && (look.borderFileName.isEmpty() || found.coverage != nullptr))
        return found;

    const SxHeldImage<SxImageRgbaBytes> overlay(loadEntry(vintage::overlayPack, &VintageSettings::backGroundFileName, look));
    const SxHeldImage<SxImageRgbaBytes> border(loadEntry(vintage::borderPack, &VintageSettings::borderFileName, look));
    SxHeldImage<SxImageRgbaBytes> paper(vintage::makePaperBase(overlay.get(), border.get(), width, height));
    // The stores below may replace the images these pointers refer to, so they are dropped first.
    found = {};
    if (usesTextureGrey() && paper != nullptr)
    {
        // With no border the grey comes straight from the overlay, stretched to the render size;
        // this relies on a non-null paper meaning that at least one of the two loaded.
        auto* grey = new SxImageAlphaByte(width, height);
        if (border == nullptr)
            drawImageAsGrey(*grey, *overlay, { 0.0f, 0.0f, (float) overlay->width, (float) overlay->height },
                            { 0.0f, 0.0f, (float) width, (float) height }, ResampleQuality::bilinear);
        else
            grey->copyFromRgbaImage(*paper);
        found.textureGrey = textureGreyCache.store(grey, keyOf());
        // Once this is emptied, the store below puts null in the paper cache; the faded style
        // reads just the grey.
        paper.reset();
    }
    found.paper = paperCache.store(paper.release(), keyOf());
    found.coverage = border != nullptr
                         ? coverageCache.store(vintage::makeBorderCoverage(*border, width, height), look.borderFileName)
                         : coverageCache.store(nullptr, {});
    return found;
}

bool PatinaraStyle::beginRender(RenderRequest& renderRequest, VintageSettings& look)
{
    // Runs first, as the checks below test the result it leaves. Equal sizes matter because
    // finishRender multiplies the alpha of the result by the input's.
    Layer::renderEffect(renderRequest);
    if (result == nullptr || renderRequest.input == nullptr || result->width != renderRequest.input->width
        || result->height != renderRequest.input->height || result->isEmpty())
        return false;
    look = takeSnapshot();
    return true;
}

SxHeldImage<SxImageRgbaBytes> PatinaraStyle::agedPhotograph(const RenderRequest& renderRequest, const VintageSettings& look)
{
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxHeldImage<SxImageRgbaBytes> photograph(new SxImageRgbaBytes(input.width, input.height));
    if (look.contrast > 0.0f)
        unsharpMaskColor(*photograph, input, 80.0 * renderRequest.scale, look.contrast);
    else
        photograph->copyPixelsFrom(input);

    // The mask depends on nothing but size and fade-out, so moving other sliders reuses it.
    const juce::String maskKey = exactCacheKey(look.imageFadeOut);
    const SxImageAlphaByte* edgeMask = edgeMaskCache.find(input.width, input.height, maskKey);
    if (edgeMask == nullptr)
    {
        auto* mask = new SxImageAlphaByte(input.width, input.height);
        vintage::renderEdgeMask(*mask, look.imageFadeOut);
        edgeMask = edgeMaskCache.store(mask, maskKey);
    }
    vintage::agePhotograph(*photograph, look, *edgeMask);
    return photograph;
}

void PatinaraStyle::renderOnTintedPaper(const RenderRequest& renderRequest, VintageSettings& look,
                                        const PaperTint& paperTint)
{
    SxImageRgbaBytes& work = *result;
    const Textures textures = loadTextures(look, work.width, work.height);
    SxHeldImage<SxImageRgbaBytes> photograph = agedPhotograph(renderRequest, look);
    if (textures.paper == nullptr)
        work.fill(look.ageColor);
    else
    {
        work.copyPixelsFrom(*textures.paper);
        tintColorByLuminance(work, paperTint.tint, paperTint.amount);
        // Full texture strength leaves the tinted paper as it is, 0.75 mixes in about 21 % of the
        // flat colour and 0 mixes in 85 %.
        work.mixWithColor(paperTint.flatColor, 0.85f * (1.0f - look.textureStrength));
    }
    vintage::mergePhotograph(work, *photograph, look.mergeStyle);
    photograph.reset();
    addGrain(work, 0.175f, renderRequest);
    finishRender(work, textures, look, renderRequest);
}

void PatinaraStyle::addGrain(SxImageRgbaBytes& image, float strength, const RenderRequest& renderRequest)
{
    grain.apply(image, vintage::supportPack, vintage::grainEntry, strength, renderRequest.fullSize != 0);
}

void PatinaraStyle::finishRender(SxImageRgbaBytes& image, const Textures& textures, const VintageSettings& look,
                                 const RenderRequest& renderRequest)
{
    if (textures.coverage != nullptr)
        vintage::cutOutBorder(image, *textures.coverage, look.paperColor);
    // Done after the border cut, so transparent parts of the input stay transparent even where the
    // cut put the paper colour.
    image.multiplyAlphaByImage(*renderRequest.input);
    // The images of a full-size save are the size of the whole picture, and the next preview
    // needs its own size anyway.
    if (renderRequest.fullSize != 0)
        releaseCaches();
}

// Pointers in a Textures taken earlier are dead after this, so nothing may read them later in the
// same render.
void PatinaraStyle::releaseCaches()
{
    paperCache.release();
    textureGreyCache.release();
    coverageCache.release();
    edgeMaskCache.release();
}
