/*
 * Renders a bleached picture, darkens its shadows, tones it and then applies the grunge textures.
 * The bleach amount is kept apart from the base's settings, so randomizing, saving, loading and
 * reading old text presets each handle it first under settingsLock, then let go of the lock and
 * pass on to Grunge.
 */
#include "Bleach.h"

#include "foundation/SxSystemRandom.h"
#include "widgets/SxControlTabs.h"

const EffectParameterTable<BleachSettings>& BleachSettings::table()
{
    static const EffectParameterTable<BleachSettings> parameters {
        { "bleach", &BleachSettings::bleach, effectRanges::unit },
    };
    return parameters;
}

// The base's reset randomises with this class's randomize.
Bleach::Bleach() { Grunge::resetToDefaults(); }

void Bleach::randomize()
{
    {
        const juce::ScopedLock lock(settingsLock);
        // The floor of 0.65 keeps random looks strongly bleached: a draw of 0.5 gives 0.825.
        bleachSettings.bleach = systemRandomFloat() * 0.35f + 0.65f;
    }
    Grunge::randomize();
}

void Bleach::createControls()
{
    auto& tab = beginAdjustTab();
    addToneRow(tab, "Move slider right to increase tone strength.", "Choose a color to tone the image.");
    addSliderRow(tab, "imageFadeOutSlider", "Black Threshold", settings.imageFadeOut, "Darken the shadows in the image.");
    addSliderRow(tab, "bleachSlider", "Bleach", bleachSettings.bleach, "Wash the color out of the image.");
    addTextureRows(tab);
    tab.relayout();
    // Comes last, once the rows exist to take the current values.
    updateControls();
}

void Bleach::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    {
        const juce::ScopedLock lock(settingsLock);
        BleachSettings::table().save(bleachSettings, set);
    }
    Grunge::saveProperties(set, options);
}

void Bleach::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        BleachSettings::table().load(bleachSettings, set);
    }
    Grunge::loadProperties(set, options);
}

void Bleach::invalidate(const juce::StringArray& lines)
{
    {
        const juce::ScopedLock lock(settingsLock);
        legacyPresetLines::read(lines, bleachSettings.bleach, 5, effectRanges::unit);
    }
    Grunge::invalidate(lines);
}

void Bleach::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    renderHook();
    // A copy by value, so one run uses the same base settings from start to end.
    const GrungeSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;

    work.copyPixelsFrom(input);
    // Bleaches even at 0, where the amount is 0.35; 1 gives 0.8. The input is passed beside the
    // working copy and stays unchanged.
    scuffora::bleachOverlay(work, input, 0.45f * renderBleach.bleach + 0.35f);
    darkenShadows(work, look.imageFadeOut);
    tone(work, look.toneColor, look.toneColorStrength);
    applyTextures(work, renderRequest, look);
    finishRender(work, renderRequest);
}
