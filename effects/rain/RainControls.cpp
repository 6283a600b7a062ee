// The rain styles' "Adjust" page, their cloud choice, the brush tool strip and the keys.
#include "RainScreen.h"

#include "app/LayerCallback.h"
#include "effects/EffectPageRows.h"
#include "foundation/SxResourcePack.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"

namespace
{
    // The thumbnails come from a pack of their own, while the name a click stores is looked up in
    // rain::cloudPack; imageListItemSelected ties the two together by index alone.
    constexpr const char* cloudThumbnailPack = "Thumbnail_RainBackground";

    // The row keeps the addresses of left and right, so both must outlive it; the callers here
    // pass fields of the style's own settings.
    SxLabelTwoSliders* makeTwoSliderRow(Layer& style, const char* name, const char* leftCaption, float& left,
                                        const char* leftTooltip, const char* rightCaption, float& right,
                                        const char* rightTooltip)
    {
        auto* row = new SxLabelTwoSliders(name, nullptr, leftCaption, rightCaption);
        row->setValuePointer(&left);
        row->setSecondValuePointer(&right);
        row->addLayerListener(&style);
        row->getSlider().setTooltip(leftTooltip);
        row->getSecondSlider().setTooltip(rightTooltip);
        return row;
    }
}

juce::Component* RainScreen::makeToneRow()
{
    return effectPage::makeColourChipRow(*this, "toneStrengthSlider", "Tone", settings.toneColor, settings.toneColorStrength,
                                         "Add a color tone to your image by moving the slider right. Use the color box "
                                         "to choose a custom color.",
                                         "Choose a color tone to add to your image.");
}

juce::Component* RainScreen::makeSaturationRow()
{
    return effectPage::makeSliderRow(*this, "saturationSlider", "Saturation", settings.saturationStrength,
                                     "Move this slider right to add more of the original color back into the image.");
}

juce::Component* RainScreen::makeContrastRow()
{
    // Both values meet again in toneInto: brightness sets how far the picture is darkened,
    // contrast increases that darkening and also drives the sharpening.
    return makeTwoSliderRow(*this, "contrastAndBrightnessSliders", "Contrast", settings.contrastStrength,
                            "Deepens the dark areas and sharpens the detail of your picture.", "Darken Scene",
                            settings.brightnessStrength, "Adds a dark rainy day feel to your picture.");
}

juce::Component* RainScreen::makeVignetteRow()
{
    // The slider edits spotlightStrength, which laySpotlight turns into the opacity of the chosen
    // colour.
    return effectPage::makeColourChipRow(*this, "spotlightStrengthSlider", "Vignette", settings.vingetteColor,
                                         settings.spotlightStrength,
                                         "Shades off the edges of your image with the chosen color. Use the color box "
                                         "to choose a custom color.",
                                         "Choose a color to use for the Vignette.");
}

juce::Component* RainScreen::makeRainStrengthRow()
{
    // With the slider at 0 the rain still keeps an opacity of 0.125, see rain::opacityOf, so a
    // light drizzle remains.
    return effectPage::makeColourChipRow(*this, "rainColorChip", "Rain Strength", settings.rainColor, settings.strength,
                                         "Increase the rains opacity by moving the slider right. Move the slider left to "
                                         "create a light drizzle.",
                                         "Choose a color of rain.");
}

juce::Component* RainScreen::makeLengthAndAngleRow()
{
    auto* row = makeTwoSliderRow(*this, "lengthAndAngleSliders", "Rain Length", settings.rainLength,
                                 "Move the slider right to make the drops long and streaky.", "Rain Direction",
                                 settings.rainAngle,
                                 "Use this slider to rotate the rain drops right, left or straight down with several "
                                 "variations in between.");
    // The angle is signed, unlike the other values, and the bounds match those of its entry in
    // RainSettings::table(). The render picks one of five stored directions from it: 0.0 gives
    // index 2 and 0.2 gives index 1.
    row->getSecondSlider().setRange(-0.5, 0.5, 0.01);
    return row;
}

juce::Component* RainScreen::makeThicknessRow()
{
    // The value picks one of five stored densities, so small moves may show no change: 0.45 and
    // 0.55 both give index 2.
    return effectPage::makeSliderRow(*this, "thicknessSlider", "Rain Thickness", settings.rainThickness,
                                     "Move this slider right to add more rain drops to the image.");
}

juce::Component* RainScreen::makeFadeRow()
{
    // The clouds move with this slider too, since renderClouds fades them over the same
    // rain::reachOf as the rain.
    return effectPage::makeSliderRow(*this, "fadeStrengthSlider", "Fade", settings.rainFade,
                                     "Choose how much of your image is covered by rain. Move the slider right to bring "
                                     "the rain closer to the ground.");
}

juce::Component* RainScreen::makeCloudRow()
{
    // The row is remembered because updateControls and imageListItemSelected need its list later.
    // The style takes part both as the layer and as the receiver of the list's selections.
    cloudListRow = effectPage::makeImageListSliderRow(*this, *this, "canvasStrengthColorImageList", "Cloud Strength",
                                                      settings.textureStrength, cloudThumbnailPack, "Cloud",
                                                      "Adjusts the opacity of the clouds.");
    if (auto* list = cloudListRow->getList())
        list->setTooltip("Choose a cloud style to use on your image.");
    return cloudListRow;
}

void RainScreen::addAdjustRows(SxMainTabComponent& tab)
{
    // A style that overrides this method picks its own rows. If it leaves out makeCloudRow,
    // cloudListRow stays null, and the methods that use it test for that.
    tab.addControlPair(makeToneRow(), makeSaturationRow(), false);
    tab.addFullWidthControl(makeContrastRow(), false);
    tab.addFullWidthControl(makeVignetteRow(), false);
    tab.addFullWidthControl(makeRainStrengthRow(), false);
    tab.addFullWidthControl(makeLengthAndAngleRow(), false);
    tab.addControlPair(makeThicknessRow(), makeFadeRow(), false);
    tab.addFullWidthControl(makeCloudRow(), false);
}

void RainScreen::createControls()
{
    // The base has to run first: the next line takes the front of controlComponents, which must
    // hold a component by then.
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
    addAdjustRows(tab);
    tab.relayout();
    // Comes after the rows exist, as it marks the current cloud in the list that makeCloudRow has
    // just made.
    updateControls();
}

void RainScreen::updateControls()
{
    Layer::updateControls();
    // The constructor gets here through resetToDefaults and randomize, before there is a page, so
    // a missing row is a normal case.
    if (controlComponents.empty() || cloudListRow == nullptr)
        return;
    juce::String cloudName;
    {
        // The name is copied so that the lock is released before the list is touched; a render
        // waiting to take its snapshot is not held up by widget work.
        const juce::ScopedLock lock(settingsLock);
        cloudName = settings.grungeFileName;
    }
    cloudListRow->selectItemByName(cloudName);
}

void RainScreen::imageListItemSelected(GenericImageList* list, int index)
{
    // A selection in another list leaves the cloud as it is, but still records an undo state and
    // asks for a render.
    if (cloudListRow != nullptr && list == cloudListRow->getList())
    {
        // The thumbnails are in the pack's order; one beyond its entries changes nothing.
        const juce::StringArray names = getResourcePackEntryNames(rain::cloudPack, false);
        if (index >= 0 && index < names.size())
        {
            cloudCache.markStale();
            const juce::ScopedLock lock(settingsLock);
            // The key of the cloud mask contains this name, so the next render builds a new mask
            // after the change.
            settings.grungeFileName = names[index];
        }
    }
    saveUndoState();
    requestRender(nullptr);
}

void RainScreen::controlChanged(juce::Component* control)
{
    // The brush strip sees the control first. What it handles ends here, without the undo state
    // and the render request that follow for a settings change.
    if (control == nullptr || family().handleStripControl(toolStrip, *this, control))
        return;
    updateControls();
    saveUndoState();
    requestRender(nullptr);
}

juce::Component* RainScreen::createToolPanel()
{
    Layer::createToolPanel();
    // The strip's component is what the caller gets; the base call above is made for its effects
    // and its return value is not used.
    return toolStrip.create();
}

// Without the strip there is no size slider to step: the key is left to others.
bool RainScreen::keyPressed(const juce::KeyPress& key) { return toolStrip.keyPressed(key); }

SxImageAlphaByte* RainScreen::getBrushMask() { return family().maskForTools(*this); }

void RainScreen::stampIntoMask(const std::function<void(SxImageAlphaByte&)>& dab) { family().paint(*this, dab); }

void RainScreen::deactivate()
{
    Layer::deactivate();
    toolStrip.deactivate();
    // The page owns the row, so the pointer must not be kept past this point. Until makeCloudRow
    // sets it again, updateControls returns early and no list selection changes the cloud.
    cloudListRow = nullptr;
}
