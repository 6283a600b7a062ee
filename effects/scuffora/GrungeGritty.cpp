/*
 * Sharpens the photograph strongly, then softens or sharpens its fine detail, before the inherited
 * tone, texture and edge steps. The two strengths are edited in grittySettings under settingsLock
 * and reach adjustDetail through renderGritty, which takeSnapshot fills. Old text presets have a
 * line layout of their own here, read partly by this class and partly by the base.
 */
#include "GrungeGritty.h"

#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxRadiusFilters.h"
#include "imaging/SxUnsharpMask.h"
#include "widgets/SxControlTabs.h"

namespace
{
    // What an old text preset may give the grit: its sign softens.
    constexpr EffectParameterRange legacyGrit { -1.0, 1.0 };
}

// The unit range here is narrower than legacyGrit, so a softening grit from an old text preset
// does not survive being saved and loaded again.
const EffectParameterTable<GrittySettings>& GrittySettings::table()
{
    using S = GrittySettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "aceStrength", &S::aceStrength, unit },
        { "softenSharpen", &S::softenSharpen, unit }, // a stored negative grit loads as 0
    };
    return parameters;
}

// The reset randomises with this class's randomize, then starts on the first paper.
GrungeGritty::GrungeGritty() { resetToDefaults(); }

void GrungeGritty::copyStyleSettings()
{
    // The parent's settings join the same snapshot, under the lock takeSnapshot already holds.
    AgedPaperGrunge::copyStyleSettings();
    renderGritty = grittySettings;
}

void GrungeGritty::randomize()
{
    randomizePaper(0.15f);
    {
        const juce::ScopedLock lock(settingsLock);
        // Both values land in 0.25 to 1, so a random look sharpens and never softens.
        grittySettings.softenSharpen = systemRandomFloat() * 0.75f + 0.25f;
        grittySettings.aceStrength = systemRandomFloat() * 0.75f + 0.25f;
    }
    // Comes last so that its refresh of the controls finds all the new values in place.
    Grunge::randomize();
}

void GrungeGritty::createControls()
{
    auto& tab = beginAdjustTab();
    auto& g = grittySettings;
    addToneRow(tab, "Move slider right to increase tone strength.", "Choose a color to tone the image.");
    addSliderRow(tab, "imageFadeOutSlider", "Contrast", g.aceStrength,
                 "Increase the ambient light and brightness in the image. Move slider right to increase contrast strength.");
    addSliderRow(tab, "softSharpenSlider", "Grit", g.softenSharpen, "Move slider right to sharpen detail in the image.");
    addTextureRows(tab);
    addPaperRows(tab, "int paper by choosing a color.");
    tab.relayout();
    updateControls();
}

void GrungeGritty::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    {
        const juce::ScopedLock lock(settingsLock);
        // Neither key is in the base's table, so saving the base afterwards overwrites nothing
        // written here.
        GrittySettings::table().save(grittySettings, set);
    }
    savePaper(set);
    Grunge::saveProperties(set, options);
}

void GrungeGritty::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    {
        const juce::ScopedLock lock(settingsLock);
        GrittySettings::table().load(grittySettings, set);
    }
    loadPaper(set);
    Grunge::loadProperties(set, options);
}

const std::vector<LegacyPresetLine<GrungeSettings>>& GrungeGritty::legacyLayout() const
{
    using S = GrungeSettings;
    static const std::vector<LegacyPresetLine<S>> layout {
        { 0, &S::strength },        { 5, &S::grungeFileName },  { 6, &S::grunge2FileName },
        { 7, &S::agedColor },       { 11, &S::paperColor },     { 15, &S::grunge2Strength },
        { 16, &S::grunge2Color },   { 22, &S::toneColor },      { 27, &S::borderFileName },
    };
    return layout;
}

void GrungeGritty::invalidate(const juce::StringArray& lines)
{
    {
        const juce::ScopedLock lock(settingsLock);
        // The wider range lets a negative grit through, which adjustDetail turns into a blur.
        legacyPresetLines::read(lines, grittySettings.softenSharpen, 2, legacyGrit);
        legacyPresetLines::read(lines, grittySettings.aceStrength, 3, effectRanges::unit);
    }
    readLegacyPaperStrengths(lines, 20, 21);
    Grunge::invalidate(lines);
}

void GrungeGritty::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    renderHook();
    // Must precede adjustDetail, which takes its strengths from renderGritty and not from look.
    const GrungeSettings look = takeSnapshot();
    SxImageRgbaBytes& work = *result;

    adjustDetail(work, *renderRequest.input, renderRequest.scale);
    tone(work, look.toneColor, look.toneColorStrength);
    applyTextures(work, renderRequest, look);
    finishRender(work, renderRequest);
}

// The strong sharpening over a wide Gaussian, then the grit: a negative one mixes towards a
// blur, a positive one sharpens the fine detail of the sharpened picture.
void GrungeGritty::adjustDetail(SxImageRgbaBytes& image, const SxImageRgbaBytes& input, float scale) const
{
    // Read from the render's copy, so a slider moved meanwhile cannot change the strengths
    // halfway.
    const float ace = renderGritty.aceStrength, grit = renderGritty.softenSharpen;
    // A strength of 0.5 sharpens by 0.475. At 0 the input is copied instead, because the grit step
    // and the tone work on what is in image.
    if (ace > 0.0f)
        gaussianUnsharpMaskColor(image, input, 80.0 * scale, 0.95 * ace);
    else
        image.copyPixelsFrom(input);

    // A grit of exactly 0 takes neither branch and leaves the picture as it is.
    if (grit < 0.0f)
    {
        // The blur needs an image of its own, since the mix reads both the sharp and the blurred
        // picture.
        SxImageRgbaBytes blurred(image.width, image.height);
        blurColor(image, blurred, 18.0f * scale);
        // The minus sign makes the share positive: a grit of -1 mixes in 0.35 of the blur, -0.4
        // mixes in 0.14.
        image.mixWith(blurred, -0.35f * grit);
    }
    else if (grit > 0.0f)
        gaussianUnsharpMaskColor(image, image, 4.0 * scale, 0.7 * grit);
}
