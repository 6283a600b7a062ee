/*
 * Lays an aged paper under a grunge render: the paper comes from a pack, is stretched to the
 * picture's size, tinted and faded, then blended in overlay mode between the textures and the
 * edge. Edits go to paperSettings, which settingsLock guards, while a render works from its copy
 * in renderPaper. Two caches are chained, the stretched paper feeding the tinted one, so moving a
 * strength slider can reuse the stretched paper.
 */
#include "AgedPaperGrunge.h"

#include "effects/EffectPackEntries.h"
#include "foundation/SxResourcePack.h"
#include "foundation/SxSystemRandom.h"
#include "colour/SxBlendModes.h"
#include "imaging/SxColorMasks.h"
#include "imaging/SxLuminanceTint.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxControlTabs.h"

// Saving and loading both go through this one table, so changing a key string leaves values stored
// under the old key unread.
const EffectParameterTable<AgedPaperSettings>& AgedPaperSettings::table()
{
    using S = AgedPaperSettings;
    using namespace effectRanges;
    static const EffectParameterTable<S> parameters {
        { "agedPaperStrength", &S::agedPaperStrength, unit },
        { "agedTintPaperStrength", &S::agedTintPaperStrength, unit },
        { "papersFileName", &S::papersFileName },
        { "agedPaperColor", &S::agedPaperColor, {}, 0.0, false, ColourKeys::capitalised },
    };
    return parameters;
}

void AgedPaperGrunge::resetToDefaults()
{
    Grunge::resetToDefaults();
    paperCache.markStale();
    tintedPaperCache.markStale();
    const juce::ScopedLock lock(settingsLock);
    // The name is put back after the base's reset, because a randomize run from there may draw
    // another paper. The randomized fields keep what they drew.
    paperSettings.papersFileName = AgedPaperSettings().papersFileName;
}

void AgedPaperGrunge::randomizePaper(float strengthOffset)
{
    paperCache.markStale();
    tintedPaperCache.markStale();
    const juce::ScopedLock lock(settingsLock);
    auto& p = paperSettings;
    p.papersFileName = packEntries::randomEntryName(scuffora::backgroundPack);
    // A draw of 0.5 with an offset of 0.2 gives 0.5 * 0.35 + 0.2 = 0.375.
    p.agedPaperStrength = systemRandomFloat() * 0.35f + strengthOffset;
    p.agedTintPaperStrength = systemRandomFloat() * 0.35f + 0.1f;
    // Keeps each channel in the darker half of its range: a draw of 0.5 gives 62.5, cut to 62.
    const auto draw = [] { return (uint8_t) (int) (125.0f * systemRandomFloat()); };
    // Drawn as separate variables to fix the order red, green, blue; as arguments of one call they
    // could be evaluated in any order.
    const uint8_t r = draw(), g = draw(), b = draw();
    p.agedPaperColor = packed::make(255, r, g, b);
}

void AgedPaperGrunge::savePaper(SxPropertySet& set) const
{
    const juce::ScopedLock lock(settingsLock);
    AgedPaperSettings::table().save(paperSettings, set);
}

void AgedPaperGrunge::loadPaper(const SxPropertySet& set)
{
    paperCache.markStale();
    tintedPaperCache.markStale();
    const juce::ScopedLock lock(settingsLock);
    AgedPaperSettings::table().load(paperSettings, set);
    // Done under the same lock as the load, so no other holder of the lock sees the name in its
    // raw form.
    paperSettings.papersFileName = packEntries::bareEntryName(paperSettings.papersFileName);
}

// No cache is marked stale here: both strengths are part of the tinted paper's key, and the
// stretched paper depends on neither.
void AgedPaperGrunge::readLegacyPaperStrengths(const juce::StringArray& lines, int strengthLine, int tintLine)
{
    const juce::ScopedLock lock(settingsLock);
    legacyPresetLines::read(lines, paperSettings.agedPaperStrength, strengthLine, effectRanges::unit);
    legacyPresetLines::read(lines, paperSettings.agedTintPaperStrength, tintLine, effectRanges::unit);
}

void AgedPaperGrunge::releaseImageData()
{
    Grunge::releaseImageData();
    paperCache.markStale();
    tintedPaperCache.markStale();
}

void AgedPaperGrunge::imageListItemSelected(GenericImageList* list, int index)
{
    // The list is compared before the index is used, since an index from another list would name
    // the wrong paper.
    if (paperRow != nullptr && list == paperRow->getList())
    {
        const juce::String entry = scuffora::entryAt(scuffora::backgroundPack, index);
        const juce::ScopedLock lock(settingsLock);
        paperSettings.papersFileName = entry;
        paperCache.markStale();
        tintedPaperCache.markStale();
    }
    // Runs for the paper list too, and after the block has ended, so this method's lock is no
    // longer held.
    Grunge::imageListItemSelected(list, index);
}

//==============================================================================
void AgedPaperGrunge::addPaperRows(SxMainTabComponent& tab, const char* tintChipTooltip)
{
    auto& p = paperSettings;
    addColourChipRow(tab, "agedTintStrengthSlider", "Paper Tint", p.agedTintPaperStrength, p.agedPaperColor,
                     "Use slider to increase tint strength.", tintChipTooltip);
    paperRow = new SxLabelImageListSlider("paperStrengthImageSlider", nullptr, "Paper Strength",
                                          SxImageListThumbnails::fromPack(scuffora::backgroundThumbnailPack), "Paper",
                                          false, false, "0, 0, left + parent.width, top + parent.height", true, true);
    // The row keeps a pointer into paperSettings, so this object must outlive the row.
    paperRow->setValuePointer(&p.agedPaperStrength);
    paperRow->addLayerListener(this);
    paperRow->getSlider().setTooltip("Increase the amount of paper seen through the grunge texture and edge.");
    if (auto* list = paperRow->getList())
        list->listener = this;
    tab.addFullWidthControl(paperRow, false);
}

void AgedPaperGrunge::deactivate()
{
    Grunge::deactivate(); // the panel goes, and the paper row with it
    // Without this, updateControls and imageListItemSelected would pass their null checks and use
    // a deleted row.
    paperRow = nullptr;
}

void AgedPaperGrunge::updateControls()
{
    Grunge::updateControls();
    const juce::ScopedLock lock(settingsLock);
    if (paperRow != nullptr)
        paperRow->selectItemByName(paperSettings.papersFileName);
}

//==============================================================================
void AgedPaperGrunge::softLightThroughTexture(SxImageRgbaBytes& image, const SxImageAlphaByte& texture, PackedColor colour)
{
    softLightColorThroughMask(image, image, texture, colour);
}

// The edge comes last, so that the paper is not blended over it.
void AgedPaperGrunge::applyTextures(SxImageRgbaBytes& image, const RenderRequest&, const GrungeSettings& look)
{
    applyGrungeTextures(image, look, &softLightThroughTexture);
    applyPaper(image);
    applyEdge(image, look);
}

// The picture overlaid on the tinted paper, mixed in by the paper's alpha: half of it at full
// paper strength, none at 0.
void AgedPaperGrunge::applyPaper(SxImageRgbaBytes& image)
{
    // With no paper to be had, the picture goes on unchanged.
    if (const SxImageRgbaBytes* paper = tintedPaper(image.width, image.height))
        blendOverlay(image, *paper, image);
}

// Tinting and fading the paper changes only with the paper's own settings: a move of any other
// slider keeps it.
const SxImageRgbaBytes* AgedPaperGrunge::tintedPaper(int width, int height)
{
    const auto& p = renderPaper;
    // Every setting that shapes the result is in the key. Nine decimals keep small slider steps
    // apart: 0.25 becomes 0.250000000.
    const juce::String key = p.papersFileName + "|" + juce::String::toHexString((int) p.agedPaperColor) + "|"
                             + juce::String(p.agedTintPaperStrength, 9) + "|" + juce::String(p.agedPaperStrength, 9);
    if (const SxImageRgbaBytes* kept = tintedPaperCache.find(width, height, key))
        return kept;
    const auto* paper = stretchedTexture(paperCache, scuffora::backgroundPack, paperSettings,
                                         &AgedPaperSettings::papersFileName, p.papersFileName, width, height);
    if (paper == nullptr)
        return tintedPaperCache.store(nullptr, {});
    // Tinting and fading work in place, so they get a clone; the stretched paper must stay
    // untouched for the next colour or strength.
    SxImageRgbaBytes* tinted = paper->clone();
    // A tint strength of 0 still tints by 0.25; 0.4 gives 0.55 and 1 gives the full 1.
    tintColorByLuminance(*tinted, p.agedPaperColor, 0.75f * p.agedTintPaperStrength + 0.25f);
    // The amount runs against the strength: 0 gives 1.0, 0.2 gives 0.9 and 1 gives 0.5.
    fadeImage(*tinted, (1.0f - p.agedPaperStrength) * 0.5f + 0.5f);
    return tintedPaperCache.store(tinted, key);
}

void AgedPaperGrunge::releaseCaches()
{
    Grunge::releaseCaches();
    paperCache.release();
    tintedPaperCache.release();
}
