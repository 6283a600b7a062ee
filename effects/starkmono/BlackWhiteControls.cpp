// The black-and-white styles' control tab and their spotlight tool panel.
#include "BlackWhite.h"

#include "EffectPageRows.h"
#include "pickers/SxImageListSliders.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxSpecialSliders.h"
#include "widgets/SxUiImages.h"

namespace
{
    // Returns the row under its own type, so callers can go on configuring it. The row keeps a
    // pointer to the value and edits it directly, so the value must outlive the row; here the
    // values are members of the layer's settings.
    template <typename Row>
    Row* bindRow(Row* row, BlackWhite& owner, float& value, const juce::String& tooltip)
    {
        row->setValuePointer(&value);
        row->addSliderListener(&owner);
        row->getSlider().setTooltip(tooltip);
        return row;
    }

    SxLabelSlider* makeSlider(BlackWhite& owner, const char* name, const char* caption, float& value,
                              const juce::String& tooltip)
    {
        return bindRow(new SxLabelSlider(name, nullptr, caption), owner, value, tooltip);
    }

    // For settings from -1 to 1, with a caption for each end instead of one name.
    SxNegativeToOneLabelSlider* makeSignedSlider(BlackWhite& owner, const char* name, const char* low, const char* high,
                                                 float& value, const juce::String& tooltip)
    {
        return bindRow(new SxNegativeToOneLabelSlider(name, nullptr, low, high), owner, value, tooltip);
    }
}

void BlackWhite::createControls()
{
    Layer::createControls();
    // front() needs at least one control page, so the base call above has to come first.
    auto* tab = &effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);

    auto& s = settings;
    // controlChanged recognises this name and the same name with "Green" or "Blue" appended. A
    // renamed row would still edit the weights, but they would no longer be rebalanced.
    rgbRow = new SxRGBSlider("redGreenBlueSlider", nullptr, "RGB", false);
    rgbRow->setRedValuePointer(&s.redColorOutsideStrength);
    rgbRow->setGreenValuePointer(&s.greenColorOutsideStrength);
    rgbRow->setBlueValuePointer(&s.blueColorOutsideStrength);
    rgbRow->addLayerListener(this);
    tab->addFullWidthControl(rgbRow, false);

    tab->addFullWidthControl(makeSlider(*this, "saturationOutsideSlider", "Black and White Strength",
                                        s.saturationOutsideStrength,
                                        "Move slider right to increase the opacity of the Black and White effect or left "
                                        "to blend the original color back in."),
                             false);

    auto* tone = new SxColorChipSelectionSlider("toneStrengthSlider", nullptr, "Tone", &s.toneColor, false);
    bindRow(tone, *this, s.toneColorStrength,
            "Create a mood or add depth using the tone slider. Select a color then move slider right to tone the image.");
    tone->getChip().setTooltip("Select a tone color");
    tone->listener = this;
    tab->addFullWidthControl(tone, false);

    // Leaving the row out hides only the control: brightnessStrength stays in the parameter table,
    // so it is still saved and loaded.
    if (hasBrightnessRow())
        tab->addFullWidthControl(makeSignedSlider(*this, "brightnessSlider", "Darken", "Brighten", s.brightnessStrength,
                                                  "Enhances the lighter tones in the image."),
                                 false);
    tab->addFullWidthControl(makeSlider(*this, "contrastOutsideSlider", "Contrast", s.contrastOutsideStrength,
                                        "Increase highlights in the image and darken shadows. Move slider right to "
                                        "increase contrast strength."),
                             false);
    tab->addFullWidthControl(makeSignedSlider(*this, "blurOutsideSlider", "Soften", "Sharpen", s.blurOutsideStrength,
                                              "Move slider left to for a dreamy feel or right to bring out details in "
                                              "the image."),
                             false);
    tab->addFullWidthControl(makeSlider(*this, "brightnessOutsideSlider", "Spotlight", s.brightnessOutsideStrength,
                                        "Fade black in and around the placed spotlight. Move slider right to increase "
                                        "spotlight opacity."),
                             false);

    grainRow = new SxLabelImageListSlider("grainImageListSlider", nullptr, "Grain Strength",
                                          SxImageListThumbnails::fromPack(starkmono::grainThumbnailPack), "Grain", false,
                                          false, "0, 0, left + parent.width, top + parent.height", true, true);
    grainRow->setValuePointer(&s.grainStrength);
    grainRow->addLayerListener(this);
    grainRow->getSlider().setTooltip("Add interest to the image by choosing a darkroom-style grain. Move slider right "
                                     "to increase  grain opacity.");
    // Picks in the list arrive through imageListItemSelected, apart from the strength slider,
    // which writes its value through the pointer set above.
    if (auto* list = grainRow->getList())
        list->listener = this;
    tab->addFullWidthControl(grainRow, false);

    tab->relayout();
    // The grain list is not bound to the file name, so the current entry has to be selected once
    // the row exists.
    updateControls();
}

juce::Component* BlackWhite::createToolPanel()
{
    Layer::createToolPanel();
    deleteEllipseTool(); // a panel built again replaces the last one's tool
    auto* panel = new ColorComponent();
    panel->setSize(370, 28);
    effectPage::addToolLabel(*panel, "Spotlight", "Spotlight:", 0, 2, 62);

    auto* tool = effectPage::addEllipseTool(*panel, { 43, 0, 60, 27 }, "Show or hide the spotlight(s) placed on the image.");
    // Two separate links: ellipseCallback hands the tool the shared list and takes its edit
    // reports, while callback brings its other reports to controlChanged. Both point into this
    // layer, so the tool must not outlive it.
    tool->ellipseCallback = &toolEllipses;
    tool->callback = this;
    // A safe pointer, which turns null by itself if the panel deletes the tool first.
    ellipseTool = tool;
    if (layerCallback != nullptr)
        layerCallback->setActiveTool(tool);

    effectPage::addToolLabel(*panel, "Add Spotlight", "Add Spotlight:", 98, 2, 90);
    // The names of this button and the delete button are what controlChanged compares, so a change
    // here needs the same change there.
    addButton = effectPage::addToolButton(*panel, *this, "addEllipseTool", "tool_ellipseadd", 170, 0,
                              "Add a spotlight to the image - use multiple ones for a creative look. Resize the "
                              "spotlight using anchor points on ellipses place on top of the image.");
    effectPage::addToolLabel(*panel, "Delete Spotlight", "Delete Spotlight:", 221, 2, 99);
    deleteButton = effectPage::addToolButton(*panel, *this, "removeEllipseTool", "tool_ellipsedelete", 304, 0,
                                 "Delete spotlight(s) placed on the image.");
    toolPanelContent = panel;
    // Needs both buttons, so it runs after the second one is made.
    updateSpotlightButtons();
    restoreActiveTool();
    return panel;
}

void BlackWhite::restoreActiveTool()
{
    if (layerCallback == nullptr)
        return;
    // None first: the canvas ignores a request for the tool it already has, and the tool must
    // be selected anew to show its outlines.
    layerCallback->setActiveTool(nullptr);
    // The flag starts out true, so the first panel opens with the spotlight tool active. As it is
    // static, the choice carries over when the user moves between the styles.
    if (ellipseToolWasSelected)
        layerCallback->setActiveTool(ellipseTool.getComponent());
}

void BlackWhite::deleteEllipseTool() { effectPage::deleteEllipseTool(ellipseTool, layerCallback); }

void BlackWhite::deactivate()
{
    // Has to be read before the tool is deleted; afterwards the pointer is null and the flag would
    // come out false every time.
    ellipseToolWasSelected = ellipseTool != nullptr && ellipseTool->isSelected();
    deleteEllipseTool();
    // The panels go with it, and their rows and buttons.
    Layer::deactivate();
    // These pointed into panels that are now gone. Null tells updateControls,
    // updateSpotlightButtons and imageListItemSelected that there is nothing to touch.
    rgbRow = nullptr;
    grainRow = nullptr;
    toolPanelContent = nullptr;
    addButton = deleteButton = nullptr;
}

void BlackWhite::updateControls()
{
    Layer::updateControls();
    // Loads and new source images come through here too, with or without a panel, hence the test.
    if (grainRow != nullptr)
        grainRow->selectItemByName(settings.grainFileName);
    updateSpotlightButtons();
}

void BlackWhite::updateSpotlightButtons()
{
    if (addButton == nullptr || deleteButton == nullptr)
        return;
    // Counts the list this layer renders. With none left only adding is possible, at the maximum
    // only deleting, and in between both buttons work.
    const size_t count = getEllipses().snapshot()->ellipses.size();
    addButton->setEnabled(count < (size_t) spotlights::maxEllipses);
    deleteButton->setEnabled(count > 0);
}

void BlackWhite::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // Controls are told apart by name alone, and the ellipse tool's reports arrive here as well
    // through toolChanged.
    const juce::String name = control->getName();
    if (name == "addEllipseTool")
    {
        addSpotlight();
        // The add and delete paths commit their own changes; going on to the end would save a
        // second undo state for one click.
        return;
    }
    if (name == "removeEllipseTool")
    {
        removeSelectedSpotlights();
        return;
    }

    // Member pointers let one loop serve all three channels: the first is the weight the user
    // moved, the other two are those that make room for it.
    struct Weight { const char* name; float BlackWhiteSettings::*changed, BlackWhiteSettings::*a, BlackWhiteSettings::*b; };
    using S = BlackWhiteSettings;
    // After red is moved to 0.5, for example, green and blue have to share the remaining 0.5 to
    // keep the sum at 1.
    static constexpr Weight weights[] = {
        { "redGreenBlueSlider", &S::redColorOutsideStrength, &S::greenColorOutsideStrength, &S::blueColorOutsideStrength },
        { "redGreenBlueSliderGreen", &S::greenColorOutsideStrength, &S::redColorOutsideStrength, &S::blueColorOutsideStrength },
        { "redGreenBlueSliderBlue", &S::blueColorOutsideStrength, &S::redColorOutsideStrength, &S::greenColorOutsideStrength },
    };
    for (const auto& weight : weights)
        if (name == weight.name)
        {
            // Covers the whole rebalancing, so a render cannot copy weights that are only partly
            // adjusted.
            const juce::ScopedLock lock(settingsLock);
            starkmono::rebalanceWeights(settings.*weight.changed, settings.*weight.a, settings.*weight.b);
        }
    // Reached by every other control too: a bound slider has already written its value, so only
    // the commit is left. The lock above is released by now.
    changeCommitted();
}
