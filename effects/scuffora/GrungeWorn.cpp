/*
 * Builds the worn look from two layers: the input with the tinted paper laid over it, and a copy
 * of the input that is worn, toned and composited back on top, so the lower layer can show where
 * the copy lost opacity. The paper's settings are kept apart from the grunge settings, with their
 * own table and their own lines of an old preset.
 */
#include "GrungeWorn.h"

#include "widgets/SxControlTabs.h"

// The paper's colour starts empty; the reset randomises with this class's randomize and starts
// on the first paper.
GrungeWorn::GrungeWorn()
{
    paperSettings.agedPaperColor = 0;
    resetToDefaults();
}

void GrungeWorn::randomize()
{
    // The paper is drawn first, so a change of order would hand the shared generator's numbers to
    // different settings.
    randomizePaper(false, true);
    Grunge::randomize();
}

const EffectParameterTable<AgedPaperSettings>& GrungeWorn::paperTable() const
{
    // The worn paper has no strength of its own.
    using S = AgedPaperSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "agedTintPaperStrength", &S::agedTintPaperStrength, unit },
        { "papersFileName", &S::papersFileName },
        { "agedPaperColor", &S::agedPaperColor, {}, 0.0, false, ColourKeys::capitalised },
    };
    return parameters;
}

const std::vector<LegacyPresetLine<GrungeSettings>>& GrungeWorn::legacyLayout() const
{
    // No tone lines: an old preset keeps the tone it finds.
    using S = GrungeSettings;
    static const std::vector<LegacyPresetLine<S>> layout {
        { 0, &S::strength },         { 2, &S::imageFadeOut },    { 5, &S::grungeFileName },
        { 6, &S::grunge2FileName },  { 7, &S::agedColor },       { 11, &S::paperColor },
        { 15, &S::grunge2Strength }, { 16, &S::grunge2Color },   { 27, &S::borderFileName },
    };
    return layout;
}

const std::vector<LegacyPresetLine<AgedPaperSettings>>& GrungeWorn::paperLegacyLayout() const
{
    using P = AgedPaperSettings;
    // Read from the same list of lines as legacyLayout, so the two layouts must not claim the same
    // line.
    static const std::vector<LegacyPresetLine<P>> layout { { 21, &P::agedTintPaperStrength }, { 22, &P::agedPaperColor } };
    return layout;
}

void GrungeWorn::createControls()
{
    auto& tab = beginAdjustTab();
    addToneRow(tab, "Move slider right to increase tone strength.", "Choose a color to tone the image.");
    addWornRows(tab);
    tab.relayout();
    updateControls();
}

void GrungeWorn::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    renderHook();
    const GrungeSettings look = takeSnapshot();
    const SxImageRgbaBytes& input = *renderRequest.input;
    SxImageRgbaBytes& work = *result;
    work.copyPixelsFrom(input);
    // Without a paper the plain input stays underneath, and worn areas show the untoned
    // photograph.
    if (const SxImageRgbaBytes* paper = tintedPaper(work.width, work.height))
        compositeImageOver(work, *paper);

    // Cloned from the input rather than from work, which already carries the paper.
    SxHeldImage<SxImageRgbaBytes> worn(input.clone());
    wearTextures(*worn, look);
    tone(*worn, look.toneColor, look.toneColorStrength);
    compositeImageOver(work, *worn);
    // Lets the full-size copy go before the remaining steps run.
    worn = nullptr;
    // Comes after compositing, so the edge acts on paper and photograph together.
    applyEdge(work, look);
    finishRender(work, renderRequest);
}
