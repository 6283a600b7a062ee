/*
 * Grades a woodblock print's colours between five that the layer holds, and leaves the rest of the
 * look to GraphicNovel. Loaded presets, random picks and the panel's pickers change palette;
 * copyStyleSettings copies it to renderPalette, the copy choosePalette works from. Saving, loading
 * and deactivating call the base first and then see to the palette or its widgets, while
 * controlChanged picks colours before the base reacts. A reset runs the base's reset, this style's
 * own defaults and a fresh randomize, in that order.
 */
#include "PaletteColors.h"

#include "app/LayerCallback.h"
#include "colour/SxPaletteReduction.h"
#include "effects/EffectPresetBundle.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxColorPickerRows.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxImageButtons.h"

const EffectParameterTable<WoodblockPalette>& WoodblockPalette::table()
{
    using P = WoodblockPalette;
    static const EffectParameterTable<P> parameters {
        { "color1", &P::color1 }, { "color2", &P::color2 }, { "color3", &P::color3 },
        { "color4", &P::color4 }, { "color5", &P::color5 },
    };
    return parameters;
}

PaletteColors::PaletteColors() { resetToDefaults(); }

void PaletteColors::writeOwnDefaults()
{
    const juce::ScopedLock lock(settingsLock);
    WoodblockSettings defaults;
    defaults.paperTintStrength = 0.0f;
    defaults.paperTintColor = packed::make(255, 128, 128, 50);
    // The names stay as the base's reset and randomize left them.
    defaults.backgroundFileName = settings.backgroundFileName;
    defaults.edgeImagePath = settings.edgeImagePath;
    defaults.seed = settings.seed;
    // Starts from the fields kept above, so resetting through the table cannot wipe the names and
    // seed just drawn.
    WoodblockSettings::table().reset(settings, defaults);
    WoodblockPalette::table().reset(palette, WoodblockPalette());
}

void PaletteColors::resetToDefaults()
{
    GraphicNovel::resetToDefaults(); // ends in this style's randomize
    writeOwnDefaults();
    // Needed again: writeOwnDefaults has just overwritten the look and palette that the base's
    // reset drew.
    randomize();
}

void PaletteColors::randomize()
{
    GraphicNovel::randomize();
    {
        const juce::ScopedLock lock(settingsLock);
        WoodblockSettings::randomizeLook(settings);
    }
    pickRandomPalette();
    // Also reached from the constructor through resetToDefaults, when there are no controls to
    // refresh.
    if (! controlComponents.empty())
        updateControls();
}

void PaletteColors::pickRandomPalette()
{
    SxImageRgbaBytes* picture = layerCallback != nullptr ? layerCallback->getFullSizeImage() : nullptr;
    if (picture == nullptr || picture->isEmpty())
        return;
    // The draw sets how many colours to ask for: 0 gives 5, 0.5 gives 10. The extraction runs
    // before settingsLock is taken, so it does not hold up other users of the settings.
    std::vector<PackedColor> left = extractPalette(*picture, (int) (systemRandomFloat() * 10.0f + 5.0f), false, 3);
    std::vector<PackedColor> picked;
    for (int i = 0; i < 5 && ! left.empty(); ++i)
    {
        // With 8 colours left, a draw of 0.5 takes index 4. The min keeps a draw that rounds up to
        // the size inside the list, and erasing the pick stops the same entry being taken twice.
        const size_t index = std::min(left.size() - 1, (size_t) (systemRandomFloat() * (float) left.size()));
        picked.push_back(left[index]);
        left.erase(left.begin() + (std::ptrdiff_t) index);
    }
    // A picture of fewer colours than five: the colours past those found keep their values.
    const juce::ScopedLock lock(settingsLock);
    PackedColor* colours[] = { &palette.color1, &palette.color2, &palette.color3, &palette.color4, &palette.color5 };
    for (size_t i = 0; i < picked.size(); ++i)
        *colours[i] = picked[i];
}

void PaletteColors::installBuiltInPresets() { installPresetBundle(*this); }

void PaletteColors::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    GraphicNovel::saveProperties(set, options);
    const juce::ScopedLock lock(settingsLock);
    WoodblockPalette::table().save(palette, set);
}

void PaletteColors::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    GraphicNovel::loadProperties(set, options);
    {
        const juce::ScopedLock lock(settingsLock);
        WoodblockPalette::table().load(palette, set);
    }
    // The base's load ran before the palette was read, so the controls are refreshed once more,
    // outside the lock.
    updateControls();
}

void PaletteColors::controlChanged(juce::Component* control)
{
    // The null test matters: without a panel randomButton is null too, and a null control would
    // match it.
    if (control != nullptr && control == randomButton)
        pickRandomPalette();
    GraphicNovel::controlChanged(control);
}

std::vector<PackedColor> PaletteColors::choosePalette(const WoodblockSettings& look, const SxImageRgbaBytes&)
{
    // Reads the render's own copy, so a picker moved meanwhile cannot mix old and new colours in
    // one print.
    const auto& p = renderPalette;
    const PackedColor colours[5] = { p.color1, p.color2, p.color3, p.color4, p.color5 };
    return kirepo::gradedPalette(colours, look.numberColors);
}

//==============================================================================
void PaletteColors::createControls()
{
    auto& tab = beginAdjustTab();
    auto& s = settings;
    addSlider(tab, "saturationSlider", "Color Vibrancy", s.saturation,
              "Enriches color in the image making them more vibrant.");
    addSlider(tab, "imageStrengthSlider", "Color Strength", s.imageStrength, "Changes the opacity of the color.");
    addOutlineRows(tab);
    addBlackBoostRow(tab);

    randomButton = new SxThreeImageButton("randomButton", "Randomize Colors");
    randomButton->setSize(tab.getWidth() - 10, 27);
    randomButton->setTooltip("Randomly picks five colors from the original image and uses them in the palette below.");
    randomButton->addListener(this);
    tab.addFullWidthControl(randomButton, true);

    auto& p = palette;
    // The pickers get pointers into palette itself, so its five fields must stay in place while
    // the panel exists.
    colorPickers = new SxLabelFiveColorPickers("colorPickersComponent", "Palette Colors", &p.color1, &p.color2,
                                               &p.color3, &p.color4, &p.color5, false);
    colorPickers->listener = this;
    for (int i = 0; i < colorPickers->getNumPickers(); ++i)
        colorPickers->getPicker(i).setTooltip("Change this color.");
    tab.addFullWidthControl(colorPickers, true);

    addSlider(tab, "numberColorsSlider", "Color Smoothing", s.numberColors,
              "Blends the five palette colors by increasing colored areas for each one.");
    addPaperAndEdgeRows(tab);
    tab.relayout();
    updateControls();
}

void PaletteColors::deactivate()
{
    GraphicNovel::deactivate(); // the panel goes, and its rows with it
    randomButton = nullptr;
    colorPickers = nullptr;
}
