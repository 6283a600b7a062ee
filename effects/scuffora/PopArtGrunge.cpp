/*
 * Renders a picture in few colours, tones it in two and adds the grunge textures. Edits go to
 * popSettings under settingsLock, while the colour steps read renderPop, the values of the running
 * render. Reducing the colours is the step whose result is cached for previews, under a key made
 * from the pixels and the values that shape it; a change of source image marks that cache stale.
 * Most overrides handle the pop settings and pass the rest to Grunge, which keeps its own part.
 */
#include "PopArtGrunge.h"

#include "colour/SxPaletteReduction.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxMedianFilter.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"

namespace
{
    constexpr PackedColor opaqueBlack = packed::make(255, 0, 0, 0);
    const PopSettings popDefaults;

    // A fingerprint of the pixels, so a cached result is never reused for a changed picture of
    // the same size. Bands are hashed on all cores and combined in band order.
    uint64_t fingerprint(const SxImageRgbaBytes& image)
    {
        constexpr uint64_t start = 0x9e3779b97f4a7c15u, prime = 0x100000001b3u;
        const int bandRows = sx::rowBandHeight(image.width);
        // Rounds up so a short last band is counted: 100 rows in bands of 32 make 4 bands, the
        // last with 4 rows.
        const int bands = (image.height + bandRows - 1) / bandRows;
        std::vector<uint64_t> hashes((size_t) std::max(bands, 0));
        // Each band writes only its own slot, so the threads need no lock, and the combination
        // below does not depend on which finishes first.
        sx::forEachIndex(bands, [&](int band) {
            uint64_t h = start ^ (uint64_t) band;
            const int end = std::min(image.height, (band + 1) * bandRows);
            for (int y = band * bandRows; y < end; ++y)
            {
                // Takes a whole pixel as one word, so a change in alpha alone also changes the
                // hash.
                const auto* words = reinterpret_cast<const uint32_t*>(image.getLinePointer(y));
                for (int x = 0; x < image.width; ++x)
                    h = (h ^ words[x]) * prime;
            }
            hashes[(size_t) band] = h;
        });
        // Size goes into the hash as well, width in the upper half and height in the lower.
        uint64_t all = (uint64_t) image.width << 32 | (uint32_t) image.height;
        for (uint64_t h : hashes)
            all = (all ^ h) * prime;
        return all;
    }
}

const EffectParameterTable<PopSettings::Stored>& PopSettings::Stored::table()
{
    using S = PopSettings::Stored;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "posterizeColors", &S::posterizeColors, unit },
        { "textureStrength", &S::textureStrength, unit },
        { "toneLightColor", &S::toneLightColor, {}, 0.0, false, ColourKeys::capitalised },
    };
    return parameters;
}

void PopSettings::restore(const Stored& s) noexcept
{
    posterizeColors = s.posterizeColors;
    // The stored value is the opposite of the detail: 0.25 in a preset becomes a detail of 0.75.
    colorDetail = 1.0f - s.textureStrength;
    toneLightColor = s.toneLightColor;
}

int PopArtGrunge::paletteSize(float posterizeColors) noexcept
{
    // Gives 3 to 12 colours, truncated: 0.5 gives 7, and 12 is reached only at 1.
    return (int) (9.0f * std::clamp(posterizeColors, 0.0f, 1.0f) + 3.0f);
}

int PopArtGrunge::medianRadius(float colorDetail, float scale) noexcept
{
    // Full detail gives 0, which means no filter. The radius shrinks with the render's scale:
    // detail 0.5 gives 3 at scale 1 but 0 at scale 0.25.
    return std::max(0, (int) (7.0f * (1.0f - std::clamp(colorDetail, 0.0f, 1.0f)) * scale));
}

//==============================================================================
// The base has randomised already; the light colour starts empty as the reset draws it anew.
PopArtGrunge::PopArtGrunge()
{
    popSettings.toneLightColor = 0;
    // While this constructor runs, virtual calls stop at this class even when a derived object is
    // being built, so GrungeWornPop calls the reset again in its own constructor.
    resetToDefaults();
}

void PopArtGrunge::resetToDefaults()
{
    Grunge::resetToDefaults();
    const juce::ScopedLock lock(settingsLock);
    // Set after the base's reset, so these defaults win over whatever that left here. The colour
    // detail is not set and keeps the value it has by then.
    popSettings.posterizeColors = popDefaults.posterizeColors;
    popSettings.toneLightColor = popDefaults.toneLightColor;
}

void PopArtGrunge::randomize()
{
    {
        const juce::ScopedLock lock(settingsLock);
        auto& p = popSettings;
        // At least 0.25, so never fewer than 5 colours. The light colour's channels start at 50,
        // and the detail range of 0.125 to 0.675 means a median radius of 6 down to 2 at scale 1.
        p.posterizeColors = systemRandomFloat() * 0.75f + 0.25f;
        p.toneLightColor = scuffora::randomChannels(p.toneLightColor, 155.0f, 50.0f);
        p.colorDetail = systemRandomFloat() * 0.55f + 0.125f;
    }
    // The block above has released settingsLock, so it is not held while the base does its own
    // work.
    Grunge::randomize();
}

void PopArtGrunge::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    {
        const juce::ScopedLock lock(settingsLock);
        PopSettings::Stored::table().save(popSettings.stored(), set);
    }
    Grunge::saveProperties(set, options);
}

void PopArtGrunge::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        PopSettings::Stored stored;
        PopSettings::Stored::table().load(stored, set);
        const juce::ScopedLock lock(settingsLock);
        // The set is parsed into a local first; the lock covers only the copy into the live
        // settings.
        popSettings.restore(stored);
    }
    Grunge::loadProperties(set, options);
}

const std::vector<LegacyPresetLine<GrungeSettings>>& PopArtGrunge::legacyLayout() const
{
    using S = GrungeSettings;
    // The numbers are positions in the old preset's list of lines. GrungeWornPop has its own
    // layout, with the border at 31 instead of 30, so a change here does not reach it.
    static const std::vector<LegacyPresetLine<S>> layout {
        { 0, &S::strength },          { 2, &S::imageFadeOut },     { 5, &S::grungeFileName },
        { 6, &S::grunge2FileName },   { 7, &S::agedColor },        { 11, &S::paperColor },
        { 15, &S::grunge2Strength },  { 16, &S::grunge2Color },    { 20, &S::toneColorStrength },
        { 21, &S::toneColor },        { 30, &S::borderFileName },
    };
    return layout;
}

// The detail is stored as itself here, not as its opposite.
const std::vector<LegacyPresetLine<PopSettings>>& PopArtGrunge::popLegacyLayout() const
{
    using P = PopSettings;
    static const std::vector<LegacyPresetLine<P>> layout {
        { 1, &P::colorDetail }, { 4, &P::posterizeColors }, { 25, &P::toneLightColor },
    };
    return layout;
}

void PopArtGrunge::invalidate(const juce::StringArray& lines)
{
    {
        const juce::ScopedLock lock(settingsLock);
        legacyPresetLines::readAll(lines, popSettings, popLegacyLayout());
    }
    Grunge::invalidate(lines);
}

//==============================================================================
void PopArtGrunge::addColourRow(SxMainTabComponent& tab)
{
    // The row receives the addresses of the two colours and, below, of the strength, so it works
    // on the live settings and those members must outlive it.
    colorRow = new SxTwoColorChipSelectionSlider("toneStrengthSlider", nullptr, "Color", &settings.toneColor,
                                                 &popSettings.toneLightColor, false);
    colorRow->setValuePointer(&settings.toneColorStrength);
    colorRow->addSliderListener(this);
    colorRow->listener = this;
    colorRow->getSlider().setTooltip("Choose two colors to create a pop color scheme. Use slider to adjust color strength.");
    tab.addFullWidthControl(colorRow, false);
}

void PopArtGrunge::addColourCountRows(SxMainTabComponent& tab, const char* detailTooltip)
{
    // The identifiers do not follow the settings: imageFadeSlider drives the number of colours and
    // textureStrengthSlider the colour detail.
    addSliderRow(tab, "imageFadeSlider", "Total Colors", popSettings.posterizeColors,
                 "Controls how many colors are in your image.");
    addSliderRow(tab, "textureStrengthSlider", "Color Detail", popSettings.colorDetail, detailTooltip);
}

void PopArtGrunge::createControls()
{
    auto& tab = beginAdjustTab();
    addColourRow(tab);
    addSliderRow(tab, "imageFadeOutSlider", "Black Threshold", settings.imageFadeOut,
                 "Move slider right to darken color in shadow areas.");
    addColourCountRows(tab, "Move slider right to increase detail in color areas.");
    addTextureRows(tab);
    tab.relayout();
    updateControls();
}

void PopArtGrunge::deactivate()
{
    Grunge::deactivate(); // the panel goes, and the colour row with it
    colorRow = nullptr;
}

//==============================================================================
void PopArtGrunge::flattenColours(SxImageRgbaBytes& image, const SxImageRgbaBytes& sample, float scale) const
{
    // The palette comes first and the median smooths the areas it leaves.
    remapToPalette(image, paletteSize(renderPop.posterizeColors), false, sample);
    const int radius = medianRadius(renderPop.colorDetail, scale);
    if (radius > 0)
        medianFilterColorThreaded(image, radius);
}

void PopArtGrunge::reduceColours(SxImageRgbaBytes& image, const RenderRequest& renderRequest)
{
    const SxImageRgbaBytes* fullSize = layerCallback != nullptr ? layerCallback->getFullSizeImage() : nullptr;
    // A picture without pixels counts as absent; the image then serves as its own sample.
    if (fullSize != nullptr && fullSize->data == nullptr)
        fullSize = nullptr;
    // Previews and saves sample the same full-size picture when there is one, so the palette does
    // not hinge on the size being rendered.
    const SxImageRgbaBytes& sample = fullSize != nullptr ? *fullSize : image;
    if (renderRequest.fullSize != 0) // a save renders once; its caches are let go at the end
    {
        flattenColours(image, sample, renderRequest.scale);
        return;
    }
    // The full-size picture is the main component's; it changes only with a new source image,
    // which drops the cache, so its size stands for it.
    const juce::String key = juce::String::toHexString((juce::int64) fingerprint(image)) + "|"
                             + juce::String(paletteSize(renderPop.posterizeColors)) + "|"
                             + juce::String(medianRadius(renderPop.colorDetail, renderRequest.scale)) + "|"
                             + (fullSize != nullptr ? juce::String(fullSize->width) + "x" + juce::String(fullSize->height)
                                                    : juce::String("own"));
    // The key holds the palette size and radius rather than the slider values, so a move from 0.50
    // to 0.55, 7 colours both times, still finds the kept image. The tone colours are left out
    // because they are applied afterwards.
    if (const SxImageRgbaBytes* kept = flatCache.find(image.width, image.height, key))
    {
        image.copyPixelsFrom(*kept);
        return;
    }
    flattenColours(image, sample, renderRequest.scale);
    // A copy is stored because the later steps go on changing image in place.
    flatCache.store(image.clone(), key);
}

void PopArtGrunge::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Grunge::setSourceImage(image, flag);
    // Needed because the key knows the full-size picture only by its dimensions; another picture
    // of the same size could otherwise match an old entry.
    flatCache.markStale();
}

void PopArtGrunge::releaseImageData()
{
    Grunge::releaseImageData();
    flatCache.markStale();
}

void PopArtGrunge::releaseCaches()
{
    Grunge::releaseCaches();
    flatCache.release();
}

void PopArtGrunge::applyPopColours(SxImageRgbaBytes& image, const GrungeSettings& look) const
{
    // The slider's 0 to 1 becomes 0.125 to 1, so some of the two-colour scheme remains even at 0.
    scuffora::applyDuotone(image, look.toneColor, 0.875f * look.toneColorStrength + 0.125f, renderPop.toneLightColor);
}

void PopArtGrunge::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    const GrungeSettings look = takeSnapshot();
    SxImageRgbaBytes& work = *result;
    work.copyPixelsFrom(*renderRequest.input);

    // The shadows are found on the photograph, before the colours flatten them.
    SxImageAlphaByte shadows(work.width, work.height);
    scuffora::shadowMask(work, shadows, look.imageFadeOut, drawNoiseSeed());
    reduceColours(work, renderRequest);
    // Laid on after the reduction, so the black stays out of the cached image and the median
    // cannot blur it. The two-colour step that follows maps black to black, so full shadows
    // survive it.
    compositeColorThroughMask(work, opaqueBlack, shadows);
    applyPopColours(work, look);
    renderHook();
    applyTextures(work, renderRequest, look);
    finishRender(work, renderRequest);
}
