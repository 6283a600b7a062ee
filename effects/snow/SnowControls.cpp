// The snow style's "Adjust" page, its two texture rows, the brush tool strip and the keys.
#include "Snow.h"

#include "foundation/SxResourcePack.h"
#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

namespace
{
    // Returns the row without adding it to the page, so createControls can keep the pointer that
    // updateControls and imageListItemSelected need later.
    SxLabelImageListSlider* makeTextureRow(Snow& owner, const char* name, const char* caption, float& value,
                                           const char* thumbnails, const char* listName, const char* tooltip)
    {
        return effectPage::makeImageListSliderRow(owner, owner, name, caption, value, thumbnails, listName, tooltip);
    }
}

void Snow::createControls()
{
    // The base call has to come first: the next line takes the front of controlComponents, which
    // must not be empty by then.
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);

    auto& s = settings;
    effectPage::addSliderRow(tab, *this, "saturationSlider", "Image Color", s.saturationStrength,
                             "Move this slider right to add more of the original color back into the image.");
    effectPage::addSliderRow(tab, *this, "brightnessSlider", "Whiten Scene", s.brightnessStrength,
                             "Adjust how frosty the picture appears by moving this slider right.");
    effectPage::addSliderRow(tab, *this, "contrastSlider", "Contrast", s.contrastStrength,
                             "Deepens the dark areas in the image.");
    snowListRow = makeTextureRow(*this, "snowStrengthImageListSlider", "Snow Strength", s.strength,
                                 snow::snowThumbnailPack, "Snow", "Adjusts the opacity of the snow.");
    tab.addFullWidthControl(snowListRow, false);
    effectPage::addSliderRow(tab, *this, "fadeStrengthSlider", "Snow Fade", s.rainFade,
                             "Choose how much of your image is covered by snow. Move the slider right to "
                             "bring falling snow closer to the ground.");
    cloudListRow = makeTextureRow(*this, "cloudStrengthImageListSlider", "Cloud Strength", s.textureStrength,
                                  snow::cloudThumbnailPack, "Cloud", "Adjusts the opacity of the clouds.");
    tab.addFullWidthControl(cloudListRow, false);

    tab.relayout();
    // Runs last, when both list pointers are set, so the stored texture names get selected in the
    // new rows.
    updateControls();
}

void Snow::updateControls()
{
    Layer::updateControls();
    juce::String snowName, cloudName;
    {
        // The names are copied out so that the lock is released before the lists are touched.
        const juce::ScopedLock lock(settingsLock);
        snowName = settings.snowFileName;
        cloudName = settings.grungeFileName;
    }
    // Both row pointers are null without a page, as after deactivate, so each is tested on its
    // own.
    if (snowListRow != nullptr)
        snowListRow->selectItemByName(snowName);
    if (cloudListRow != nullptr)
        cloudListRow->selectItemByName(cloudName);
}

void Snow::imageListItemSelected(GenericImageList* list, int index)
{
    // One callback serves both lists, so the sender is told apart by comparing pointers; a list
    // from neither row leaves the names alone.
    const bool isSnow = snowListRow != nullptr && list == snowListRow->getList();
    const bool isCloud = cloudListRow != nullptr && list == cloudListRow->getList();
    if (isSnow || isCloud)
    {
        // The index is used directly on the pack's names, so the thumbnails must be in the same
        // order as the pack's entries.
        const juce::StringArray names = getResourcePackEntryNames(isSnow ? snow::snowPack : snow::cloudPack, false);
        // A thumbnail beyond the pack's entries changes nothing.
        if (index >= 0 && index < names.size())
        {
            (isSnow ? snowFlakeImage : cloudImage).markStale();
            const juce::ScopedLock lock(settingsLock);
            (isSnow ? settings.snowFileName : settings.grungeFileName) = names[index];
        }
    }
    // The lock's scope has ended here, so neither the undo callback nor the render request runs
    // while settingsLock is held.
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

void Snow::controlChanged(juce::Component* control)
{
    // A control the brush strip handles ends here, without the settings refresh, undo step and
    // render request below.
    if (control == nullptr || family().handleStripControl(toolStrip, *this, control))
        return;
    updateControls();
    if (layerCallback != nullptr)
        layerCallback->saveUndoState();
    requestRender(nullptr);
}

juce::Component* Snow::createToolPanel()
{
    Layer::createToolPanel();
    return toolStrip.create();
}

bool Snow::keyPressed(const juce::KeyPress& key) { return toolStrip.keyPressed(key); }

void Snow::deactivate()
{
    Layer::deactivate();
    toolStrip.deactivate();
    // Dropping the pointers makes updateControls and imageListItemSelected skip the rows once the
    // page is closed.
    snowListRow = cloudListRow = nullptr;
}
