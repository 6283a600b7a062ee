#include "VintageRain.h"

#include <algorithm>
#include "app/LayerCallback.h"
#include "app/PresetFiles.h"
#include "app/RenderRequest.h"
#include "effects/EffectPresetBundle.h"
#include "effects/vintage/Vintage.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxSystemRandom.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxDisplayComponents.h"

namespace
{
    constexpr const char* lookKey = "vintagePreset";

    // The tone is a tint: its alpha means nothing to the user. The vintage chain fills its
    // paper with the age colour it becomes, so a see-through tone (a look read from no lines
    // zeroes it) would make the whole picture see-through.
    PackedColor opaqueTone(PackedColor tone) noexcept
    {
        return packed::make(255, packed::red(tone), packed::green(tone), packed::blue(tone));
    }
}

VintageRain::VintageRain() : innerVintageLayer(std::make_unique<Vintage>())
{
    innerVintageLayer->setLayerCallback(layerCallback);
    VintageRain::resetToDefaults();
}

VintageRain::~VintageRain() = default;

juce::Array<juce::File> VintageRain::listVintagePresetFiles(const juce::String& folderName)
{
    const juce::File folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets").getChildFile(folderName);
    juce::Array<juce::File> files = folder.findChildFiles(juce::File::findFiles, true, "*.pre");
    // Sorted, so a random index picks the same look whatever order the file system lists.
    std::sort(files.begin(), files.end(), [](const juce::File& a, const juce::File& b) {
        const int byName = a.getFileName().compare(b.getFileName());
        return byName != 0 ? byName < 0 : a.getFullPathName() < b.getFullPathName();
    });
    return files;
}

void VintageRain::chooseFirstLook()
{
    const juce::Array<juce::File> looks = listVintagePresetFiles(lookFolderName);
    presetImageChosen(looks.isEmpty() ? juce::File() : looks.getFirst());
}

void VintageRain::chooseRandomLook()
{
    const juce::Array<juce::File> looks = listVintagePresetFiles(lookFolderName);
    const int index = (int) ((float) looks.size() * systemRandomFloat());
    presetImageChosen(index < looks.size() ? looks[index] : juce::File());
}

void VintageRain::resetToDefaults()
{
    RainScreen::resetToDefaults(); // ends in this class's randomize
    innerVintageLayer->resetToDefaults();
    chooseFirstLook();
    randomize();
}

void VintageRain::randomize()
{
    RainScreen::randomize();
    if (innerVintageLayer == nullptr) // the base's construction
        return;
    chooseRandomLook();
    PackedColor tone;
    {
        const juce::ScopedLock lock(settingsLock);
        tone = settings.toneColor;
    }
    {
        auto& inner = *innerVintageLayer;
        const juce::ScopedLock lock(inner.settingsLock);
        inner.settings.strength = inner.settings.imageFadeOut = inner.settings.imageFade = 1.0f;
        inner.settings.textureStrength = 1.0f;
        inner.settings.ageColor = opaqueTone(tone);
    }
    updateControls();
}

void VintageRain::presetImageChosen(juce::File preset)
{
    // A missing file or an XML preset gives no lines.
    const juce::StringArray lines = preset.existsAsFile() ? PresetFiles::readPresetLines(preset) : juce::StringArray();
    innerVintageLayer->invalidate(lines);
    adoptInnerLook();
    setNeedsRender(true);
    if (controlComponents.empty())
        return;
    updateControls();
    saveUndoState();
    requestRender(nullptr);
}

void VintageRain::adoptInnerLook()
{
    auto& inner = *innerVintageLayer;
    PackedColor age;
    float strength;
    {
        const juce::ScopedLock lock(inner.settingsLock);
        inner.settings.imageFadeOut = inner.settings.imageFade = inner.settings.textureStrength = 1.0f;
        age = opaqueTone(inner.settings.ageColor);
        strength = inner.settings.strength;
    }
    const juce::ScopedLock lock(settingsLock);
    settings.toneColor = age;
    settings.toneColorStrength = strength;
}

// The look reads the picture and renders into its own result, copied back after: the picture
// needs no copy of its own as the look's input (a full-size one is 48 MB at the save's peak).
void VintageRain::applyVintageLayer(SxImageRgbaBytes& picture, const RenderRequest& renderRequest)
{
    RenderRequest innerRequest = renderRequest;
    innerRequest.input = &picture;
    auto& inner = *innerVintageLayer;
    inner.setNeedsRender(true);
    {
        const juce::ScopedLock lock(inner.settingsLock);
        inner.settings.ageColor = opaqueTone(renderLook.toneColor);
        inner.settings.strength = renderLook.toneColorStrength;
    }
    const SxImageRgbaBytes* aged = inner.getResult(innerRequest);
    if (aged != nullptr && aged != &picture && aged->width == picture.width && aged->height == picture.height)
        picture.copyPixelsFrom(*aged);
}

void VintageRain::installBuiltInPresets()
{
    installPresetBundle(*this);
    // The vintage looks are the user's once their folder exists: only a missing one gets them.
    if (! innerVintageLayer->presetFolderExists())
        innerVintageLayer->installBuiltInPresets();
    chooseRandomLook();
}

void VintageRain::saveProperties(SxPropertySet& set, const SaveOptions* options) const
{
    RainScreen::saveProperties(set, options);
    SxPropertySet look;
    innerVintageLayer->saveProperties(look, nullptr);
    // The look's tint and strength are the tone row's: a render hands them over, so the look
    // is stored with them, whether or not a render came between a change and the save.
    PackedColor tone;
    float toneStrength;
    {
        const juce::ScopedLock lock(settingsLock);
        tone = settings.toneColor;
        toneStrength = settings.toneColorStrength;
    }
    look.setFloatValue("strength", toneStrength);
    look.setFloatValue("ageColor.red", (float) packed::red(tone));
    look.setFloatValue("ageColor.green", (float) packed::green(tone));
    look.setFloatValue("ageColor.blue", (float) packed::blue(tone));
    look.setFloatValue("ageColor.alpha", (float) packed::alpha(tone));
    set.setPropertySetValue(lookKey, look);
}

void VintageRain::loadProperties(const SxPropertySet& set, const SaveOptions* options)
{
    RainScreen::loadProperties(set, options);
    SxPropertySet look = set.getPropertySetValue(lookKey);
    if (look.getAllProperties().size() == 0)
    {
        chooseRandomLook(); // a preset without its look, or with one that is not a plist
        return;
    }
    innerVintageLayer->loadProperties(look, nullptr);
    setNeedsRender(true);
}

void VintageRain::setSourceImage(SxImageRgbaBytes* image, bool flag)
{
    RainScreen::setSourceImage(image, flag);
    VintageRain::releaseImageData();
}

void VintageRain::releaseImageData()
{
    RainScreen::releaseImageData();
    innerVintageLayer->releaseImageData();
}

void VintageRain::addAdjustRows(SxMainTabComponent& tab)
{
    tab.addControlPair(makeToneRow(), makeVignetteRow(), false);
    tab.addFullWidthControl(makeContrastRow(), false);
    tab.addFullWidthControl(makeRainStrengthRow(), false);
    tab.addFullWidthControl(makeLengthAndAngleRow(), false);
    tab.addControlPair(makeThicknessRow(), makeFadeRow(), false);
    tab.addFullWidthControl(makeCloudRow(), false);
    // Room below the rows for the grid of looks, which lies outside the layout.
    auto* spacer = new ColorComponent();
    spacer->colour = juce::Colours::transparentBlack;
    spacer->setSize(tab.getController().getWidth(), 70);
    tab.addControl(spacer, false);

    auto* holder = new ColorComponent();
    holder->colour = juce::Colours::black;
    holder->setOpaque(true);
    holder->setSize(253, 150);
    tab.addAndMakeVisible(holder);
    juce::RelativeRectangle("0, 320, left + parent.width, parent.height").applyToComponent(*holder);

    auto* grid = new PresetImageList(lookFolderName, true);
    grid->setName("presetImageList");
    grid->columnCount = 2;
    grid->showsSelectionBorder = false;
    grid->callback = this;
    holder->addAndMakeVisible(grid);
    juce::RelativeRectangle("0, 0, parent.width-3, parent.height").applyToComponent(*grid);
    grid->buildGrid();
    presetGrid = grid;
}

void VintageRain::deactivate()
{
    RainScreen::deactivate();
    presetGrid = nullptr;
}
