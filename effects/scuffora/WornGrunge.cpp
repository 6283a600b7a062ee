/*
 * Adds a tinted paper and the worn texture rows to whichever grunge look is the base. Each
 * override calls the base's version and handles only the paper and its own rows. Edits go to
 * paperSettings under settingsLock, copyStyleSettings hands them to renderPaper, and tintedPaper
 * builds the image from that copy. Two caches serve it: one for the stretched paper, one for the
 * tinted result. The row pointers are set by addWornRows and cleared by deactivate, so code that
 * uses them tests for null first.
 */
#include "WornGrunge.h"

#include "effects/EffectPackEntries.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "imaging/SxLuminanceTint.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxControlTabs.h"

// Both caches go together, because the tinted image is made from the stretched one.
template <typename Base>
void WornGrunge<Base>::dropPaper() noexcept
{
    paperCache.markStale();
    tintedPaperCache.markStale();
}

// Only the paper's file name returns to its default here; its strength, tint and colour keep their
// values.
template <typename Base>
void WornGrunge<Base>::resetToDefaults()
{
    Base::resetToDefaults();
    dropPaper();
    const juce::ScopedLock lock(this->settingsLock);
    paperSettings.papersFileName = AgedPaperSettings().papersFileName;
}

// With draws from 0 to 1 the paper strength lands in 0.4 to 0.9 and the tint in 0.1 to 0.45.
// Without withStrength the old paper strength stays. opaqueColour forces alpha to 255 and takes
// only red, green and blue from the drawn colour.
template <typename Base>
void WornGrunge<Base>::randomizePaper(bool withStrength, bool opaqueColour)
{
    dropPaper();
    const juce::ScopedLock lock(this->settingsLock);
    auto& p = paperSettings;
    p.papersFileName = packEntries::randomEntryName(scuffora::backgroundPack);
    if (withStrength)
        p.agedPaperStrength = systemRandomFloat() * 0.5f + 0.4f;
    p.agedTintPaperStrength = systemRandomFloat() * 0.35f + 0.1f;
    const PackedColor drawn = scuffora::randomChannels(p.agedPaperColor, 125.0f, 0.0f);
    p.agedPaperColor = opaqueColour ? packed::make(255, packed::red(drawn), packed::green(drawn), packed::blue(drawn)) : drawn;
}

// The base call must stay: over the pop look it is what fills renderPop.
template <typename Base>
void WornGrunge<Base>::copyStyleSettings()
{
    Base::copyStyleSettings();
    renderPaper = paperSettings;
}

template <typename Base>
void WornGrunge<Base>::releaseImageData()
{
    Base::releaseImageData();
    dropPaper();
}

template <typename Base>
void WornGrunge<Base>::releaseCaches()
{
    Base::releaseCaches();
    paperCache.release();
    tintedPaperCache.release();
}

template <typename Base>
void WornGrunge<Base>::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    Base::saveProperties(set, options);
    const juce::ScopedLock lock(this->settingsLock);
    paperTable().save(paperSettings, set);
}

// The paper is loaded before the base, so anything the base sets off while loading already sees
// the new paper. The lock is released before that call.
template <typename Base>
void WornGrunge<Base>::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    dropPaper();
    {
        const juce::ScopedLock lock(this->settingsLock);
        paperTable().load(paperSettings, set);
        // Done under the same lock as the load, so no other holder of the lock sees the name in
        // its stored form.
        paperSettings.papersFileName = packEntries::bareEntryName(paperSettings.papersFileName);
    }
    Base::loadProperties(set, options);
}

// Keeps the order of loadProperties: paper first under the lock, then the base without it.
template <typename Base>
void WornGrunge<Base>::invalidate(const juce::StringArray& lines)
{
    dropPaper();
    {
        const juce::ScopedLock lock(this->settingsLock);
        legacyPresetLines::readAll(lines, paperSettings, paperLegacyLayout());
    }
    Base::invalidate(lines);
}

//==============================================================================
template <typename Base>
void WornGrunge<Base>::imageListItemSelected(GenericImageList* list, int index)
{
    // The sender is recognised by its address. A list that is none of these three falls through to
    // the base, as the three also do after their own step.
    auto& s = this->settings;
    if (wornRow != nullptr && list == wornRow->getList())
        this->pickEntry(s.grungeFileName, scuffora::overlayPack, index, nullptr); // the caches go by name
    else if (worn2Row != nullptr && list == worn2Row->getList())
        this->pickEntry(s.grunge2FileName, scuffora::overlayPack, index, nullptr);
    else if (paperRow != nullptr && list == &paperRow->getList())
    {
        const juce::String entry = scuffora::entryAt(scuffora::backgroundPack, index);
        const juce::ScopedLock lock(this->settingsLock);
        paperSettings.papersFileName = entry;
        dropPaper();
    }
    Base::imageListItemSelected(list, index); // the edge list, then the undo step and the render
}

// The row is given the address of value, so value has to outlive it; addWornRows passes fields of
// the layer's own settings.
template <typename Base>
SxLabelImageListSlider* WornGrunge<Base>::makeWornRow(const char* caption, const char* listTitle, float& value,
                                                      const char* tooltip)
{
    // Both rows share one name, so the panel's layout treats them alike.
    auto* row = new SxLabelImageListSlider("grungeStrengthImageSlider", nullptr, caption,
                                           SxImageListThumbnails::fromPack(scuffora::overlayThumbnailPack), listTitle,
                                           false, false, "0, 0, left + parent.width, top + parent.height", true, true);
    row->setValuePointer(&value);
    row->addLayerListener(this);
    row->getSlider().setTooltip(tooltip);
    // Without this listener a texture picked in the list would not reach imageListItemSelected.
    if (auto* rowList = row->getList())
        rowList->listener = this;
    return row;
}

template <typename Base>
void WornGrunge<Base>::addWornRows(SxMainTabComponent& tab)
{
    auto& s = this->settings;
    wornRow = makeWornRow("Grunge 1 Strength", "Grunge 1 Texture", s.strength,
                          "Choose a color and texture for Grunge 1. Use slider to adjust color strength.");
    worn2Row = makeWornRow("Grunge 2 Strength", "Grunge 2 Texture", s.grunge2Strength,
                           "Choose a color and texture for Grunge 2. Use slider to adjust color strength.");
    tab.addFullWidthControl(wornRow, false);
    tab.addFullWidthControl(worn2Row, false);
    this->addEdgeRow(tab);
    auto& p = paperSettings;
    paperRow = this->makeTextureRow("paperStrengthImageSlider", "Worn Tint", "Paper", scuffora::backgroundThumbnailPack,
                                    p.agedTintPaperStrength, p.agedPaperColor,
                                    "Choose a color to tint worn pattern and a paper for worn texture. Move slider "
                                    "right to increase color tint strength.");
    tab.addFullWidthControl(paperRow, false);
}

template <typename Base>
void WornGrunge<Base>::deactivate()
{
    Base::deactivate(); // the panel goes, and its rows with it
    // Cleared so that a later updateControls or list callback skips the rows instead of using
    // deleted ones.
    wornRow = worn2Row = nullptr;
    paperRow = nullptr;
}

// Selects by name, not position, so the lists follow whatever a load, reset or randomise left in
// the settings.
template <typename Base>
void WornGrunge<Base>::updateControls()
{
    Base::updateControls();
    const juce::ScopedLock lock(this->settingsLock);
    if (wornRow != nullptr)
        wornRow->selectItemByName(this->settings.grungeFileName);
    if (worn2Row != nullptr)
        worn2Row->selectItemByName(this->settings.grunge2FileName);
    if (paperRow != nullptr)
        paperRow->selectItemByName(paperSettings.papersFileName);
}

//==============================================================================
template <typename Base>
void WornGrunge<Base>::wearThroughTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, PackedColor colour)
{
    // The base hands each texture's amount over as the colour's alpha.
    scuffora::wearThrough(image, texture, (float) packed::alpha(colour) / 255.0f);
}

template <typename Base>
void WornGrunge<Base>::wearTextures(SxImageRgbaBytes& picture, const GrungeSettings& look)
{
    this->applyGrungeTextures(picture, look, &wearThroughTexture);
}

// Tinting the paper changes only with the paper's own settings: a move of any other slider
// keeps it.
template <typename Base>
const SxImageRgbaBytes* WornGrunge<Base>::tintedPaper(int width, int height)
{
    // The key joins name, red, green, blue and tint strength, for example
    // "name|200,180,150|0.300000012". Nine decimals keep close slider values apart. Alpha is left
    // out because it does not affect the tint.
    const auto& p = renderPaper;
    const juce::String key = p.papersFileName + "|" + juce::String(packed::red(p.agedPaperColor)) + ","
                             + juce::String(packed::green(p.agedPaperColor)) + "," + juce::String(packed::blue(p.agedPaperColor)) + "|"
                             + juce::String(p.agedTintPaperStrength, 9);
    if (const SxImageRgbaBytes* kept = tintedPaperCache.find(width, height, key))
        return kept;
    const auto* paper = this->stretchedTexture(paperCache, scuffora::backgroundPack, paperSettings,
                                               &AgedPaperSettings::papersFileName, p.papersFileName, width, height);
    if (paper == nullptr)
        return tintedPaperCache.store(nullptr, {});
    // The tint goes onto a clone, so the paper in paperCache stays untinted and a new colour can
    // start from it without stretching again.
    SxImageRgbaBytes* tinted = paper->clone();
    // The slider's 0 to 1 becomes 0.25 to 1, so 0.4 gives 0.55 and even 0 leaves a quarter of the
    // tint.
    tintColorByLuminance(*tinted, p.agedPaperColor, 0.75f * p.agedTintPaperStrength + 0.25f);
    return tintedPaperCache.store(tinted, key);
}

// The member bodies exist only in this file, so each base needs a line here and its extern twin in
// the header. A further base without one would fail to link.
template class WornGrunge<Grunge>;
template class WornGrunge<PopArtGrunge>;
