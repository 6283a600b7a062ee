#include "GrungeWornPop.h"

#include "widgets/SxControlTabs.h"

// The paper's colour starts empty (its alpha stays 0: randomize draws only red, green and
// blue); the reset randomises with this class's randomize and starts on the first paper.
GrungeWornPop::GrungeWornPop()
{
    paperSettings.agedPaperColor = 0;
    resetToDefaults();
}

void GrungeWornPop::randomize()
{
    randomizePaper(true, false);
    PopArtGrunge::randomize();
}

const EffectParameterTable<AgedPaperSettings>& GrungeWornPop::paperTable() const { return AgedPaperSettings::table(); }

const std::vector<LegacyPresetLine<GrungeSettings>>& GrungeWornPop::legacyLayout() const
{
    // No tone lines: an old preset keeps the tone it finds.
    using S = GrungeSettings;
    static const std::vector<LegacyPresetLine<S>> layout {
        { 0, &S::strength },         { 2, &S::imageFadeOut },    { 5, &S::grungeFileName },
        { 6, &S::grunge2FileName },  { 7, &S::agedColor },       { 11, &S::paperColor },
        { 15, &S::grunge2Strength }, { 16, &S::grunge2Color },   { 31, &S::borderFileName },
    };
    return layout;
}

const std::vector<LegacyPresetLine<PopSettings>>& GrungeWornPop::popLegacyLayout() const
{
    using P = PopSettings;
    static const std::vector<LegacyPresetLine<P>> layout {
        { 1, &P::colorDetail }, { 4, &P::posterizeColors }, { 26, &P::toneLightColor },
    };
    return layout;
}

const std::vector<LegacyPresetLine<AgedPaperSettings>>& GrungeWornPop::paperLegacyLayout() const
{
    using P = AgedPaperSettings;
    static const std::vector<LegacyPresetLine<P>> layout {
        { 20, &P::agedPaperStrength }, { 21, &P::agedTintPaperStrength }, { 22, &P::agedPaperColor },
    };
    return layout;
}

void GrungeWornPop::createControls()
{
    auto& tab = beginAdjustTab();
    addColourRow(tab);
    addColourCountRows(tab, "Move slider right to increase detail in the color areas.");
    addWornRows(tab);
    tab.relayout();
    updateControls();
}

void GrungeWornPop::renderEffect(RenderRequest& renderRequest)
{
    if (! beginRender(renderRequest))
        return;
    renderHook();
    const GrungeSettings look = takeSnapshot();
    SxImageRgbaBytes& work = *result;
    work.copyPixelsFrom(*renderRequest.input);
    reduceColours(work, renderRequest);
    applyPopColours(work, look);

    SxHeldImage<SxImageRgbaBytes> worn(work.clone());
    // The paper replaces the picture under the worn copy; without one the two-colour picture
    // itself shows through.
    if (const SxImageRgbaBytes* paper = tintedPaper(work.width, work.height))
        work.copyPixelsFrom(*paper);
    wearTextures(*worn, look);
    compositeImageOver(work, *worn);
    worn = nullptr;
    applyEdge(work, look);
    finishRender(work, renderRequest);
}
