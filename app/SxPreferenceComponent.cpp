/*
 * Builds the preferences panel and stores each choice in the owner's settings as soon as it is
 * made. The constructor lays down a backdrop and then the controls, whose state comes from the
 * stored values or from defaults. Checkboxes and the colour chip report to controlChanged, which
 * stores the value, saves the file and repaints the owner; the push buttons report to
 * buttonClicked, which calls the owner. The settings may be null: the panel then shows the
 * defaults and stores nothing.
 */
#include "SxPreferenceComponent.h"

#include "GenericAppComponent.h"

#include "widgets/SxColorPickerRows.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxMenuButtons.h"
#include "widgets/SxUiImages.h"

namespace
{
    const juce::Colour captionColour { 250, 250, 250 };

    // Returns a bare pointer, so the caller settles ownership: the title is deleted with the
    // panel's children, while the rebuild caption goes into a smart pointer.
    juce::Label* makeCaption(const juce::String& name, const juce::String& text, juce::Justification justification)
    {
        auto* label = new juce::Label(name, text);
        label->setFont(juce::Font(12.0f, juce::Font::plain));
        label->setColour(juce::Label::textColourId, captionColour);
        label->setJustificationType(justification);
        label->setSize(190, 23);
        return label;
    }

    // The four settings of the canvas background, in the order they are written.
    struct ColourKey
    {
        const char* key;
        uint8_t (*channel)(PackedColor);
    };
    // These keys must match the ones addBackgroundColorChip reads, or a saved colour would not
    // come back.
    constexpr ColourKey colourKeys[] = {
        { "backgroundColor.red", packed::red },
        { "backgroundColor.blue", packed::blue },
        { "backgroundColor.green", packed::green },
        { "backgroundColor.alpha", packed::alpha },
    };

    // The fallback serves when there are no settings or the key is absent. Clamping comes before
    // the narrowing cast: a stored 300 becomes 255, where the cast alone would wrap it to 44.
    uint8_t storedChannel(juce::PropertiesFile* settings, const char* key, int fallback)
    {
        const int value = settings != nullptr ? settings->getIntValue(key, fallback) : fallback;
        return (uint8_t) juce::jlimit(0, 255, value);
    }
}

SxPreferenceComponent::SxPreferenceComponent(GenericAppComponent& mainComponent)
    : SxComponent("preferenceDialog"), owner(mainComponent)
{
    setSize(panelWidth, panelHeight);
    auto* settings = owner.getSettings();

    // The backdrop goes in first because later siblings are painted in front of earlier ones;
    // added last, it would cover the controls.
    addBackdrop();
    addSaveLocationRows(settings);
    addTooltipRow(settings);
    addBackgroundColorChip(settings);
    addRebuildButton();
    addDoneButton();
}

SxPreferenceComponent::~SxPreferenceComponent()
{
    // A JUCE component does not delete its children by itself, so the controls made with new are
    // freed here. The rebuild caption is a child of its button, not of the panel, so this call
    // leaves it to its smart pointer.
    deleteAllChildren();
}

void SxPreferenceComponent::addBackdrop()
{
    auto* border = new SxColorComponent();
    border->setColour(packed::make(255, 45, 45, 45));
    addAndMakeVisible(border);
    setBoundsExpression(*border, "0, 0, left + parent.width, top + parent.height");

    auto* face = new SxColorComponent();
    face->setColour(packed::make(255, 65, 65, 65));
    addAndMakeVisible(face);
    // Leaves 4 pixels of the border showing at the left, right and bottom, and none at the top: in
    // a panel 300 wide the face runs from 4 to 296.
    setBoundsExpression(*face, "4, 0, left + parent.width - 8, top + parent.height - 4");

    auto* title = makeCaption("SxPreferenceComponentLabel", "Save Info:", juce::Justification::centredLeft);
    addAndMakeVisible(title);
    setBoundsExpression(*title, "5, 30, left + 190, top + 23");
}

void SxPreferenceComponent::addSaveLocationRows(juce::PropertiesFile* settings)
{
    // The image location is the default. The second box takes the opposite value, so exactly one
    // of the two starts checked.
    const bool imageLocation = settings == nullptr || settings->getBoolValue("useImageLocation", true);

    useImageLocationBox = new SxCheckbox("useImageLocationCheckbox", "Use Image Location", this);
    useImageLocationBox->setBounds(25, 55, 180, 15);
    useImageLocationBox->setChecked(imageLocation);
    addAndMakeVisible(useImageLocationBox);

    lastSavedLocationBox = new SxCheckbox("useSaveLocationCheckbox", "Last Saved Location", this);
    lastSavedLocationBox->setBounds(25, 73, 180, 15);
    lastSavedLocationBox->setChecked(! imageLocation);
    addAndMakeVisible(lastSavedLocationBox);
}

void SxPreferenceComponent::addTooltipRow(juce::PropertiesFile* settings)
{
    showTooltipsBox = new SxCheckbox("showTooltips", "Show Tooltips", this);
    showTooltipsBox->setBounds(25, 100, 180, 15);
    showTooltipsBox->setChecked(settings == nullptr || settings->getBoolValue("showToolTips", true));
    addAndMakeVisible(showTooltipsBox);
}

void SxPreferenceComponent::addBackgroundColorChip(juce::PropertiesFile* settings)
{
    // With nothing stored this is white at alpha 0, fully transparent. The chip is given a pointer
    // to this member, and storeBackgroundColour reads the picked colour from it, so it must be
    // filled before the chip is built and stay in place while the chip exists.
    backgroundColour = packed::make(storedChannel(settings, "backgroundColor.alpha", 0),
                                    storedChannel(settings, "backgroundColor.red", 255),
                                    storedChannel(settings, "backgroundColor.green", 255),
                                    storedChannel(settings, "backgroundColor.blue", 255));

    backgroundChip = new SxLabelColorPicker("backgroundColorChip", "Background Color", &backgroundColour, false, false);
    backgroundChip->listener = this;
    // Fixed in the panel: the chip's own layout expression would follow the panel's width.
    removeBoundsExpression(*backgroundChip);
    addAndMakeVisible(backgroundChip);
    backgroundChip->setBounds(170, 52, 120, 35);
    // The caption's own place reaches past this narrow chip; it is kept inside, beside the swatch.
    if (auto* caption = findDescendantByName(*backgroundChip, "SxLabelColorPickerLabel"))
    {
        removeBoundsExpression(*caption);
        // The width is taken from the chip, so the chip's bounds must be set first: 120 - 28
        // leaves 92 pixels.
        caption->setBounds(0, 0, backgroundChip->getWidth() - 28, 23);
    }
    backgroundChip->update();
}

void SxPreferenceComponent::addRebuildButton()
{
    const auto normal = getUiJuceImage("butn_blk-dialog-long");
    const auto down = getUiJuceImage("butn_blk-dialog-long-down");
    // The button is laid out at half the image's pixel size, and the image is rescaled to fit it.
    const int width = normal.getWidth() / 2, height = normal.getHeight() / 2;

    auto* rebuild = new juce::ImageButton("rebuildButton");
    // Hovering shows the same picture at full opacity instead of 0.9; only the pressed state has
    // its own image.
    rebuild->setImages(false, true, false, normal, 0.9f, {}, normal, 1.0f, {}, down, 1.0f, {});
    rebuild->setTooltip("Click to rebuild the default presets, will not overwrite custom ones.");
    rebuild->addListener(this);
    addAndMakeVisible(rebuild);
    setBoundsExpression(*rebuild, "(parent.width / 2) - (width / 2), parent.height - 72, left + " + juce::String(width)
                                      + ", top + " + juce::String(height));

    rebuildCaption.reset(makeCaption("rebuildLabel", "Rebuild Default Presets", juce::Justification::centred));
    // Lets clicks on the text reach the button underneath; otherwise the label would take them.
    rebuildCaption->setInterceptsMouseClicks(false, false);
    rebuild->addAndMakeVisible(*rebuildCaption);
    // Sits slightly above the middle: in a button 40 high the centre is at 18, not 20.
    rebuildCaption->setCentrePosition(juce::roundToInt((float) width * 0.5f), juce::roundToInt((float) height * 0.45f));
}

void SxPreferenceComponent::addDoneButton()
{
    auto* done = new SxThreeImageButton("savePreferenceDoneButton", "Done");
    done->addListener(this);
    addAndMakeVisible(done);
    setBoundsExpression(*done, "(parent.width / 2) - (width / 2), parent.height - 33, left + 92, top + 23");
}

// Buttons are told apart by component name, so renaming one where it is built also needs a change
// here. The done button only notifies the owner, as the choices were stored when they were made.
void SxPreferenceComponent::buttonClicked(juce::Button* button)
{
    const auto name = button->getName();
    if (name == "cancelPreferenceButton" || name == "savePreferenceDoneButton")
        owner.controlChanged(button);
    else if (name == "rebuildButton")
        owner.reinstallBuiltInPresets();
}

// Controls are matched by pointer. An unknown one returns early, so nothing is saved or repainted
// for it.
void SxPreferenceComponent::controlChanged(juce::Component* control)
{
    if (control == showTooltipsBox)
        storeShowTooltips();
    else if (control == useImageLocationBox)
        chooseSaveLocation(true);
    else if (control == lastSavedLocationBox)
        chooseSaveLocation(false);
    else if (control == backgroundChip)
        storeBackgroundColour();
    else
        return;
    settingsChanged();
}

// Stores the box's state and applies it at once. Without settings the tooltips stay as they were,
// whatever the box shows.
void SxPreferenceComponent::storeShowTooltips()
{
    auto* settings = owner.getSettings();
    if (settings == nullptr)
        return;
    settings->setValue("showToolTips", showTooltipsBox->isChecked());
    if (settings->getBoolValue("showToolTips", true))
        owner.setShowToolTips();
    else
        owner.hideToolTips();
}

// The two rows are one choice: a click on the chosen row keeps it chosen.
void SxPreferenceComponent::chooseSaveLocation(bool imageLocation)
{
    useImageLocationBox->setChecked(imageLocation);
    lastSavedLocationBox->setChecked(! imageLocation);
    // Set even without settings, so the owner still follows the choice while it runs.
    owner.useImageLocation = imageLocation;
    // False is written as a void var, which is stored as empty text. The key is then present, so
    // getBoolValue reads false instead of falling back to its default of true.
    if (auto* settings = owner.getSettings())
        settings->setValue("useImageLocation", imageLocation ? juce::var(true) : juce::var());
}

void SxPreferenceComponent::storeBackgroundColour()
{
    auto* settings = owner.getSettings();
    if (settings == nullptr)
        return;
    // Writes each channel as a number from 0 to 255, the range storedChannel accepts unchanged.
    for (const auto& entry : colourKeys)
        settings->setValue(entry.key, (int) entry.channel(backgroundColour));
}

void SxPreferenceComponent::settingsChanged()
{
    // The file is written only if a value has really changed since the last save.
    if (auto* settings = owner.getSettings())
        settings->saveIfNeeded();
    // The canvas is a child: it paints the new background with the owner.
    owner.repaint();
}
