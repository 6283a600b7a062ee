/*
 * Smooths the picture, maps it onto a gradient of five colours and enhances the result, in two
 * steps so that the base can keep the smoothed halves while the palette changes. Edits go to
 * palette under settingsLock; the base's snapshot has them copied to renderPalette, which
 * recolorHalf and recolorKey read. Besides the pickers and loaded settings, pickPaletteFromImage
 * supplies colours on randomize, on a new source image and on the random button.
 */
#include "RezOruz.h"

#include <algorithm>
#include "ZeppikControls.h"
#include "colour/SxPaletteReduction.h"
#include "colour/SxToneAdjust.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxCImgBridge.h"
#include "imaging/SxHueSaturation.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxToneMaps.h"
#include "imaging/SxUnsharpMask.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxLayoutComponent.h"

namespace
{
    // Serves to order the picked colours; the fraction is cut off, so pure blue gives 28 and pure
    // green 150.
    int luma(PackedColor c) noexcept
    {
        return (int) (0.3f * packed::red(c) + 0.59f * packed::green(c) + 0.11f * packed::blue(c));
    }

    // The sampled colours a palette is drawn from: the work image at 200 × 200, saturated twice.
    std::vector<PackedColor> candidateColors(const SxImageRgbaBytes& work)
    {
        SxImageRgbaBytes thumbnail(200, 200);
        // Nearest sampling takes colours that occur in the picture, where blending neighbours
        // would bring in mixtures.
        thumbnail.drawImage(work, SxRectF::ofImage(work.width, work.height), SxRectF::ofImage(200, 200),
                            ResampleQuality::nearest);
        adjustSaturationColor(thumbnail, thumbnail, 1.0f);
        adjustSaturationColor(thumbnail, thumbnail, 1.0f);
        // Asks for 5 to 19 colours, or 20 if the draw is exactly 1.
        return extractPalette(thumbnail, (int) (systemRandomFloat() * 15.0f + 5.0f), false, 3);
    }
}

const EffectParameterTable<RezOruzSettings>& RezOruzSettings::table()
{
    using S = RezOruzSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "edgeSmoothing", &S::edgeSmoothing, unit },
        { "color1", &S::color1 },
        { "color2", &S::color2 },
        { "color3", &S::color3 },
        { "color4", &S::color4 },
        { "color5", &S::color5 },
        { "brightness", &S::brightness, unit },
    };
    return parameters;
}

RezOruz::RezOruz() { resetToDefaults(); }

void RezOruz::resetToDefaults()
{
    {
        const juce::ScopedLock lock(settingsLock);
        RezOruzSettings::table().reset(palette, RezOruzSettings());
    }
    // The base ends its reset in the virtual randomize, so edgeSmoothing and brightness are drawn
    // anew at once, and the default colours last only where no work image supplies others.
    Vectorize::resetToDefaults();
}

void RezOruz::randomize()
{
    {
        const juce::ScopedLock lock(settingsLock);
        palette.edgeSmoothing = systemRandomFloat() * 0.5f + 0.125f;
    }
    // Called outside the lock, which it takes itself just to write the colours, so the settings
    // are not locked while the image is read.
    pickPaletteFromImage();
    {
        const juce::ScopedLock lock(settingsLock);
        palette.brightness = systemRandomFloat() * 0.5f + 0.125f;
    }
    Vectorize::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        // Replaces the saturation of 0.15 to 0.7 that the base has just drawn, so it must come
        // after it; the controls were updated with the old value and need the second update below.
        settings.saturation = systemRandomFloat() * 0.5f + 0.5f;
    }
    updateControls();
}

void RezOruz::pickPaletteFromImage()
{
    SxImageRgbaBytes* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
    if (work == nullptr || work->isEmpty())
        return;

    std::vector<PackedColor> left = candidateColors(*work);
    std::vector<PackedColor> picked;
    for (int i = 0; i < 5 && ! left.empty(); ++i)
    {
        // With 8 colours left, a draw of 0.6 takes index 4; a draw of 1 would give 8 and is held
        // at 7. Erasing the pick keeps the same entry from being drawn twice.
        const auto index = std::min(left.size() - 1, (size_t) (systemRandomFloat() * (float) left.size()));
        picked.push_back(left[index]);
        left.erase(left.begin() + (std::ptrdiff_t) index);
    }
    std::stable_sort(picked.begin(), picked.end(), [](PackedColor a, PackedColor b) { return luma(a) < luma(b); });

    // A flat picture gives fewer than five: those found replace the first colours.
    const juce::ScopedLock lock(settingsLock);
    PackedColor* colours[] = { &palette.color1, &palette.color2, &palette.color3, &palette.color4, &palette.color5 };
    for (size_t i = 0; i < picked.size(); ++i)
        *colours[i] = picked[i];
}

void RezOruz::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Vectorize::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    RezOruzSettings::table().save(palette, set);
}

void RezOruz::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        RezOruzSettings::table().load(palette, set);
    }
    // Last, because it updates the controls, which by then need the loaded palette.
    Vectorize::loadProperties(set, options);
}

void RezOruz::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    Vectorize::setSourceImage(image, flag);
    pickPaletteFromImage();
    updateControls();
}

void RezOruz::simplifyColors(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                             const SxImageRgbaBytes& source, const VectorizeSettings& look)
{
    // The filter works in place, so the source is copied first. A colorSmoothing of 1 gives e =
    // 0.75: a distance of 9 at scale 1 and a range of 6.3.
    destination.copyPixelsInRowBandsFrom(source);
    const float e = (look.colorSmoothing * 0.55f + 0.45f) * 0.75f;
    bilateralFilterColor(destination, e * 12.0f * renderRequest.scale, e * 8.4f,
                         (float) zeppik::bilateralGrid(destination.width, destination.height), 6);
}

// The palette and its enhancement come after the kept smoothing, so their controls do not
// smooth again.
void RezOruz::recolorHalf(const RenderRequest& renderRequest, SxImageRgbaBytes& destination,
                          const VectorizeSettings& look)
{
    const float s = renderRequest.scale;
    const auto& p = renderPalette;
    gradientMapColor(destination, p.palette());
    // The base has already saturated the input by this setting; here 0.65 is the turning point, so
    // 0.5 passes -0.15 and 1 passes 0.35.
    adjustSaturationColor(destination, destination, look.saturation - 0.65f);
    if (p.brightness != 0.0f)
    {
        adjustBrightnessContrast(destination, destination, p.brightness * 0.2f, 0.0f);
        unsharpMaskColor(destination, destination, s * 80.0f, p.brightness * 0.6f);
    }
    blurColor(destination, destination, s * 0.375f);
}

juce::String RezOruz::recolorKey() const
{
    // Holds what recolorHalf reads beyond the smoothing key, which covers saturation and scale. A
    // palette value used there but missing here would bring back merged halves in the old look;
    // edgeSmoothing is absent because it changes no pixel.
    juce::String key;
    for (const PackedColor c : renderPalette.palette())
        key << juce::String::toHexString((int) c) << "|";
    return key << exactCacheKey(renderPalette.brightness);
}

void RezOruz::createControls()
{
    Vectorize::createControls();
    auto& tab = zeppik::firstTab(controlComponents);

    auto* row = new SxLayoutComponent(false, false);
    row->setSize(tab.getWidth(), 31);
    randomButton = new SxThreeImageButton("randomButton", "Randomize Colors");
    randomButton->setBounds(5, 0, tab.getWidth() - 5, 27);
    randomButton->setTooltip("Randomizes the five Color Palette colors. Color Palette works best when the colors go "
                             "from dark to light.");
    randomButton->addListener(this);
    row->addAndMakeVisible(randomButton);
    tab.addFullWidthControl(row, true);

    auto& p = palette;
    palettePickers = new SxLabelFiveColorPickers("colorPickersComponent", "Color Palette", &p.color1, &p.color2,
                                                 &p.color3, &p.color4, &p.color5, false);
    palettePickers->listener = this;
    for (int i = 0; i < palettePickers->getNumPickers(); ++i)
        palettePickers->getPicker(i).setTooltip(juce::String::formatted("Change color %d.", i + 1));
    tab.addFullWidthControl(palettePickers, true);

    tab.addFullWidthControl(zeppik::makeSlider(*this, "brightnessSlider", "Enhance Image", p.brightness,
                                               "Adjust the vibrancy of the image in the darker areas."),
                            false);
    tab.relayout();
    updateControls();
}

void RezOruz::deactivate()
{
    Vectorize::deactivate(); // the panel goes, and its rows with it
    randomButton = nullptr;
    palettePickers = nullptr;
}

void RezOruz::controlChanged(juce::Component* control)
{
    // Without a panel randomButton is null, and a null control would match it but for the first
    // test. The colours are picked before the base handles the change.
    if (control != nullptr && control == randomButton)
        pickPaletteFromImage();
    Vectorize::controlChanged(control);
}
