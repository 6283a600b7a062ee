/*
 * Fades the photograph with a grey overlay, tones it and hands it to the inherited texture steps.
 * The fade lives beside the base's settings: edits go to distressedSettings under settingsLock,
 * and takeSnapshot copies it to renderDistressed for the render.
 */
#include "GrungeDistressed.h"

#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxControlTabs.h"

const EffectParameterTable<DistressedSettings>& DistressedSettings::table()
{
    static const EffectParameterTable<DistressedSettings> parameters {
        { "imageFadeOut", &DistressedSettings::fadeStrength, effectRanges::unit },
    };
    return parameters;
}

// The reset randomises with this class's randomize, then starts on the first paper.
GrungeDistressed::GrungeDistressed() { resetToDefaults(); }

void GrungeDistressed::copyStyleSettings()
{
    // Runs inside takeSnapshot with settingsLock held; the parent's copy must be kept, or its own
    // settings would miss the snapshot.
    AgedPaperGrunge::copyStyleSettings();
    renderDistressed = distressedSettings;
}

void GrungeDistressed::randomize()
{
    randomizePaper(0.25f);
    {
        const juce::ScopedLock lock(settingsLock);
        // Gives a fade from 0.25 to 0.9.
        distressedSettings.fadeStrength = systemRandomFloat() * 0.65f + 0.25f;
    }
    // Last, because it ends by refreshing the controls, which should then show the new fade and
    // paper as well.
    Grunge::randomize();
}

void GrungeDistressed::createControls()
{
    auto& tab = beginAdjustTab();
    const char* toneTooltip = "Choose a color to tone the image. Move slider right to increase tone strength.";
    addToneRow(tab, toneTooltip, toneTooltip);
    addSliderRow(tab, "bleachSlider", "Fade", distressedSettings.fadeStrength, "Move slider right to fade color from image.");
    addTextureRows(tab);
    addPaperRows(tab, "Tint paper by choosing a color.");
    tab.relayout();
    updateControls();
}

// The fade replaces the base's black threshold under "imageFadeOut".
void GrungeDistressed::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    // The base must save first: both write "imageFadeOut", and the later fade is the one to keep.
    Grunge::saveProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        DistressedSettings::table().save(distressedSettings, set);
    }
    savePaper(set);
}

// The base then reads the same "imageFadeOut" into its black threshold as well.
void GrungeDistressed::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        DistressedSettings::table().load(distressedSettings, set);
    }
    loadPaper(set);
    Grunge::loadProperties(set, options);
}

void GrungeDistressed::invalidate(const juce::StringArray& lines)
{
    {
        const juce::ScopedLock lock(settingsLock);
        // Index 5 is the line that layoutWithLineAtFive leaves free.
        legacyPresetLines::read(lines, distressedSettings.fadeStrength, 5, effectRanges::unit);
    }
    Grunge::invalidate(lines);
}

void GrungeDistressed::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    renderHook();
    // Needed before renderDistressed is read below, since this call fills it.
    const GrungeSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;

    work.copyPixelsFrom(input);
    // A fade of 0 still overlays at 0.25, 0.5 gives 0.625 and 1 gives 1.
    scuffora::bleachOverlay(work, input, 0.75f * renderDistressed.fadeStrength + 0.25f);
    tone(work, look.toneColor, look.toneColorStrength);
    applyTextures(work, renderRequest, look);
    finishRender(work, renderRequest);
}
