/*
 * Sharpens the photograph, then turns it into a toned grey except for one range of hues, which a
 * blurred mask lets through in its own colour. The picture's colours come from a job started by
 * setSourceImage. A hue picked before that job's result is taken is held as an index, which
 * takeFoundPalette resolves, waiting if it must. copyStyleSettings gives the render its own
 * settings, job and index, so renderedHue can wait without touching the members that the controls
 * edit.
 */
#include "NoirComics.h"

#include "effects/EffectPageRows.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxSpecialSliders.h"

#include <algorithm>
#include <array>
#include "colour/SxPaletteReduction.h"
#include "effects/SaturatedPalette.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxRowBands.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxColorConversionsInt.h"
#include "imaging/SxColorMasks.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxLuminanceTint.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"

namespace
{
    constexpr int sourcePaletteSize = 12;

    // h is the weight of the pixel's own colour, and the sum is truncated: toned 100 and own 200
    // at mask 128 (h about 0.502) give 150.
    uint8_t mixByte(int toned, int own, float h)
    {
        return (uint8_t) std::clamp((int) ((float) toned * (1.0f - h) + (float) own * h), 0, 255);
    }

    // A pixel's grey, half green and a quarter each of red and blue: the float sum of those exact
    // quarters, truncated, is the integer quotient.
    int greyOf(int r, int g, int b) noexcept { return (2 * g + r + b) >> 2; }

    // The toned colour of each grey: the tint depends on the grey alone, and keeps the alpha.
    std::array<PackedColor, 256> tonedGreys(PackedColor tone, float strength) noexcept
    {
        std::array<PackedColor, 256> toned {};
        for (int grey = 0; grey < 256; ++grey)
        {
            PackedColor colour = packed::make(255, (uint8_t) grey, (uint8_t) grey, (uint8_t) grey);
            tintPixelByLuminance(colour, tone, strength);
            toned[(size_t) grey] = colour;
        }
        return toned;
    }

    // Pixels are four bytes in the order alpha, red, green, blue. The two ends of the mask skip
    // the float mix, which is left to the blurred edge between kept and toned areas.
    void toneRow(uint8_t* pixel, const uint8_t* mask, int width, const std::array<PackedColor, 256>& tonedGrey) noexcept
    {
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            const int a = pixel[0], r = pixel[1], g = pixel[2], b = pixel[3];
            if (mask[x] == 255)
                continue; // the pixel's own colour, wholly
            // The index stays within the table, as white gives 1020 >> 2 = 255. Red 200, green
            // 100, blue 40 give 440 >> 2 = 110.
            const PackedColor toned = tonedGrey[(size_t) greyOf(r, g, b)];
            if (mask[x] == 0)
            {
                pixel[1] = packed::red(toned);
                pixel[2] = packed::green(toned);
                pixel[3] = packed::blue(toned);
                continue;
            }
            const float h = (float) mask[x] / 255.0f;
            pixel[0] = mixByte(a, a, h);
            pixel[1] = mixByte(packed::red(toned), r, h);
            pixel[2] = mixByte(packed::green(toned), g, h);
            pixel[3] = mixByte(packed::blue(toned), b, h);
        }
    }
}

const EffectParameterTable<NoirSettings>& NoirSettings::table()
{
    using S = NoirSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "colorHue", &S::colorHue, unit },
        { "colorVariance", &S::colorVariance, unit },
        { "sepiaColor", &S::sepiaColor },
        { "sepiaStrength", &S::sepiaStrength, unit },
    };
    return parameters;
}

PackedColor comic::noirTone(int index) noexcept
{
    static const PackedColor tones[] = {
        packed::make(255, 225, 175, 55),  packed::make(255, 215, 186, 186), packed::make(255, 200, 215, 186),
        packed::make(255, 215, 215, 186), packed::make(255, 185, 215, 215), packed::make(255, 215, 125, 186),
        packed::make(255, 125, 215, 185), packed::make(255, 175, 136, 175), packed::make(255, 215, 155, 86),
        packed::make(255, 185, 215, 185),
    };
    // An index outside 0 to 9 takes the nearest end, so 12 gives the last tone.
    return tones[std::clamp(index, 0, 9)];
}

void comic::toneOutsideMask(SxImageRgbaBytes& image, const SxImageAlphaByte& mask, PackedColor tone, float strength)
{
    // toneRow reads one mask byte per image pixel, so a mask of another size would be read out of
    // step or past its end. The image is then left as it was.
    if (mask.width != image.width || mask.height != image.height)
        return;
    const std::array<PackedColor, 256> tonedGrey = tonedGreys(tone, strength);
    sx::forEachRowBandOf(image.height, image.width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            toneRow(image.getLinePointer(y), mask.data + (size_t) y * (size_t) mask.width, image.width, tonedGrey);
    });
}

namespace
{
    // rgbToHsvInt works in place: red, green and blue go in, and the hue comes back in the first
    // variable. A hue of 90 returns 0.25.
    float hueOf(PackedColor colour)
    {
        int h = packed::red(colour), s = packed::green(colour), v = packed::blue(colour);
        rgbToHsvInt(h, s, v);
        return (float) h / 360.0f;
    }

    // An index past the end takes the last entry: 11 in a palette of 8 gives entry 7. The palette
    // must not be empty, as size() - 1 would wrap round; both callers check.
    PackedColor entryOf(const std::vector<PackedColor>& palette, size_t index)
    {
        return palette[std::min(index, palette.size() - 1)];
    }
}

NoirComics::NoirComics() { NoirComics::resetToDefaults(); }

void NoirComics::resetToDefaults()
{
    Comic::resetToDefaults();
    {
        const juce::ScopedLock lock(settingsLock);
        NoirSettings::table().reset(noir, NoirSettings());
        settings.contrast = 0.25f;
    }
    // Draws new values over the contrast, tone, strength and variance set above. The hue stays 0
    // until there are picture colours to pick from.
    randomize();
}

void NoirComics::randomize()
{
    Comic::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        // A draw of 0.5 makes the strength 0.875 and, with the next one, the contrast 0.625.
        // Reordering the draws would change the look a seed gives.
        noir.sepiaStrength = 0.75f + 0.25f * systemRandomFloat();
        settings.contrast = 0.25f + 0.75f * systemRandomFloat();
    }
    randomizePalette();
    {
        const juce::ScopedLock lock(settingsLock);
        noir.sepiaColor = comic::noirTone((int) (10.0f * systemRandomFloat()));
    }
    // If the pick above is still pending, this waits for the colours, so the controls show the new
    // hue.
    updateControls();
}

void NoirComics::randomizePalette()
{
    const juce::ScopedLock lock(settingsLock);
    // Both numbers are drawn now, whenever the colours are found, so a seed gives one look.
    noir.colorVariance = 0.25f + 0.4f * systemRandomFloat();
    const auto index = (size_t) (12.0f * systemRandomFloat());
    // While a job is held, even a finished one, the index is parked, and a later call replaces it.
    // takeFoundPalette turns it into a hue.
    if (paletteSearch != nullptr)
        pendingHuePick = index;
    else
        pickKeptHue(index);
}

// Needs settingsLock held by the caller. With no colours the hue stays as it was.
void NoirComics::pickKeptHue(size_t index)
{
    if (! sourcePalette.empty())
        noir.colorHue = hueOf(entryOf(sourcePalette, index));
}

void NoirComics::takeFoundPalette()
{
    std::shared_ptr<PaletteSearchJob> search;
    {
        const juce::ScopedLock lock(settingsLock);
        // Without a pending pick an unfinished search is left running, so a call waits only when a
        // hue depends on the result.
        if (paletteSearch == nullptr || (! pendingHuePick && ! paletteSearch->isDone()))
            return;
        search = paletteSearch;
    }
    // The wait happens outside settingsLock, so other threads can use the settings meanwhile. The
    // local pointer keeps the job alive.
    const std::vector<PackedColor>& found = search->palette();
    const juce::ScopedLock lock(settingsLock);
    if (paletteSearch != search)
        return; // taken meanwhile on another thread
    sourcePalette = found;
    paletteSearch.reset();
    if (pendingHuePick)
        pickKeptHue(*pendingHuePick);
    pendingHuePick.reset();
}

void NoirComics::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    // The last picture's pick first: the hue it sets decides whether this picture picks one.
    takeFoundPalette();
    // Searched on another core while the render begins.
    std::shared_ptr<PaletteSearchJob> search;
    // A null or empty picture gets no job, so a later pick finds no colours and leaves the hue
    // alone.
    if (image != nullptr && ! image->isEmpty())
        search = std::make_shared<PaletteSearchJob>(
            *image, [](SxImageRgbaBytes& drawing) { return extractPalette(drawing, sourcePaletteSize, true, 3); });
    bool pickHue;
    {
        const juce::ScopedLock lock(settingsLock);
        sourcePalette.clear();
        paletteSearch = std::move(search);
        // A hue of exactly 0 counts as none chosen.
        pickHue = noir.colorHue == 0.0f;
    }
    Comic::setSourceImage(image, flag);
    if (pickHue)
        randomizePalette();
}

void NoirComics::updateControls()
{
    takeFoundPalette();
    Comic::updateControls();
}

// The render and takeFoundPalette apply the same index to the same job's palette, so both arrive
// at the same hue whichever comes first.
void NoirComics::copyStyleSettings()
{
    renderNoir = noir;
    renderSearch = paletteSearch;
    renderHuePick = pendingHuePick;
}

// The hue picked among the picture's colours, waited for only where the mask needs it: the
// render's other branches go on meanwhile.
float NoirComics::renderedHue()
{
    float hue = renderNoir.colorHue;
    if (renderSearch != nullptr && renderHuePick)
    {
        if (const std::vector<PackedColor>& found = renderSearch->palette(); ! found.empty())
            hue = hueOf(entryOf(found, *renderHuePick));
    }
    // Good for one call per copyStyleSettings: once the job is dropped, a second call would return
    // the stored hue without the pick.
    renderSearch.reset();
    return hue;
}

void NoirComics::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    // Settles a pending pick first, so the set gets the picked hue. The cast is needed because
    // that changes members of a const object.
    const_cast<NoirComics*>(this)->takeFoundPalette();
    {
        const juce::ScopedLock lock(settingsLock);
        NoirSettings::table().save(noir, set);
    }
    Comic::saveProperties(set, options);
}

void NoirComics::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        pendingHuePick.reset(); // the loaded hue stands over one still to be picked
        NoirSettings::table().load(noir, set, NoirSettings());
    }
    Comic::loadProperties(set, options);
}

void NoirComics::reduceColors(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look,
                              const std::function<void()>& beside)
{
    sx::runSideBySide({ [&] { reduceToNoir(image, renderRequest, look); }, beside });
}

void NoirComics::reduceToNoir(SxImageRgbaBytes& image, const RenderRequest& renderRequest, const ComicSettings& look)
{
    const float scale = renderRequest.scale;
    // Fills image from the input. Sizes are multiplied by the scale, so at 0.5 the 80 becomes 40
    // and the mask's blur 1.5.
    unsharpMaskColor(image, *renderRequest.input, scale * 80.0f, look.contrast);
    adjustSaturationColor(image, image, 1.0f);
    const SxHeldImage<SxImageAlphaByte> mask(new SxImageAlphaByte(image.width, image.height));
    // The hue is looked for in the untouched input, so sharpening and saturation can't shift it.
    // Hue 0.25 becomes 90, and variance 0.4 becomes 32 in a range of 20 to 50.
    maskHueRange(*renderRequest.input, *mask, (int) (renderedHue() * 360.0f),
                 (int) (renderNoir.colorVariance * 30.0f + 20.0f), 255);
    blurAlpha(*mask, *mask, scale * 3.0f);
    comic::toneOutsideMask(image, *mask, renderNoir.sepiaColor, renderNoir.sepiaStrength);
    comic::sharpenInPlace(image, scale, look.contrast);
}

void NoirComics::createControls()
{
    takeFoundPalette();
    Comic::createControls();
    removeRow("numColorsSlider");
    auto* tab = adjustTab();
    if (tab == nullptr)
        return;
    auto& controller = tab->getController();

    auto* hue = new SxHueSelectionSlider("colorHueSlider", nullptr, "Select Color");
    // The slider gets the address of the setting, so noir must not move while the page exists.
    hue->setValuePointer(&noir.colorHue);
    hue->addSliderListener(this);
    hue->listener = this;
    hue->getSlider().setTooltip("Choose a color to stand out in your image. The rest of the image will become black and white.");
    tab->insertControlAfter(hue, controller.findControl("dotSizeSegment"), false);

    effectPage::addSliderRow(*tab, *this, "colorVarianceSlider", "Color Variance", noir.colorVariance,
                             "Moving the slider right brings out more colors close to the selected color in your photo. "
                             "If you notice areas of color you do not want move the slider left to reduce these areas.");

    auto* tone = new SxColorChipDualSelectionSlider("contrastAndSepiaStrengthSliders", nullptr, "Contrast", "Tone",
                                                    &noir.sepiaColor, false);
    tone->setValuePointer(&settings.contrast);
    tone->setSecondValuePointer(&noir.sepiaStrength);
    tone->addLayerListener(this);
    tone->listener = this;
    tone->getSlider().setTooltip("Adjust the difference between the lightest and darkest tones in the image. ");
    tone->getSecondSlider().setTooltip("Change the opacity of the color overlaying your image. Use the Color Box to "
                                       "choose which color to use.");
    tone->getChip().setTooltip("Choose a color tone to overlay your image.");
    // Looks up the variance row by name, so that row has to be added first.
    tab->insertControlAfter(tone, controller.findControl("colorVarianceSlider"), false);
    relayoutPage();
}
