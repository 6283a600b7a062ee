/*
 * Builds and runs a small settings panel whose one stored value is the image quality. buildUI
 * reads that value from the main component's settings and creates the children; the quality row
 * and the two buttons then report back through controlChanged and buttonClicked. A changed quality
 * is written at once, while both buttons, and Escape by way of the close button, end in finish,
 * which writes it once more and tells closeListener. Size the controller first, since the bounds
 * are worked out from its current width and height.
 */
#include "SxPreferenceController.h"

#include "app/GenericAppComponent.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxUiImages.h"

namespace
{
    // Null when there is no main component; both callers test the result before using it.
    juce::PropertiesFile* settingsFile()
    {
        auto* main = getGenericAppComponent();
        return main != nullptr ? main->getSettings() : nullptr;
    }

    // An image button drawn at half the pictures' size, slightly dimmed until hovered.
    juce::ImageButton* makeImageButton(const juce::String& name, const char* normal, const char* down)
    {
        const auto idle = getUiJuceImage(normal), pressed = getUiJuceImage(down);
        auto* button = new juce::ImageButton(name);
        // The picture is rescaled with the button and keeps its proportions. The closing 0.0f is
        // the alpha threshold for hits: at zero the transparent pixels of the picture take clicks
        // too.
        button->setImages(false, true, true, idle, 0.9f, {}, idle, 1.0f, {}, pressed, 1.0f, {}, 0.0f);
        return button;
    }

    // The caption drawn on a button: clicks go through to the button.
    void addCaption(juce::Component& button, const juce::String& name, const juce::String& text)
    {
        auto* caption = new juce::Label(name, text);
        caption->setFont(juce::Font(12.0f));
        caption->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        caption->setJustificationType(juce::Justification::centred);
        caption->setInterceptsMouseClicks(false, false);
        // The expression below centres the caption with half of these numbers (95 and 11.5), so
        // size and expression must change together. On a button 200 wide the caption starts at 100
        // - 95 = 5.
        caption->setSize(190, 23);
        button.addAndMakeVisible(caption);
        // The button may not be sized yet; the caption follows it.
        setBoundsExpression(*caption, "(parent.width * 0.5) - 95, (parent.height * 0.45) - 11.5, left + 190, top + 23");
    }
}

SxPreferenceController::SxPreferenceController() : SxComponent(juce::String()) {}

void SxPreferenceController::buildUI()
{
    auto* panel = new SxPanelComponent(false, false);
    addAndMakeVisible(panel);
    panel->setBounds(0, 0, getWidth(), getHeight());
    panel->setComponentID("preferenceControllerPanelComponent");
    panel->setTitle("Settings");
    panel->buildPanel();
    panel->modalInputCallback = this;

    // Without settings the default of 2 is used. The limit turns a stored 7 into 2 and a stored -1
    // into 0.
    auto* settings = settingsFile();
    // A value written by another version or by hand must still select one of the three.
    imageQuality = juce::jlimit(0, 2, settings != nullptr ? settings->getIntValue(imageQualityKey, defaultImageQuality)
                                                          : defaultImageQuality);

    // The row receives the address of imageQuality, so the field must already hold its limited
    // value here. storeImageQuality later reads the field, not the row.
    qualityRow = new SxLabelSegmentController("imageQualitySegmentController", "Image Quality", &imageQuality, false,
                                              false);
    qualityRow->setBounds(10, 35, getWidth() - 20, 50);
    for (const char* text : { "Low", "Medium", "High" })
        qualityRow->addSegments(text, 1);
    qualityRow->listener = this;
    qualityRow->buildButtons();
    qualityRow->update();
    addAndMakeVisible(qualityRow);

    rebuildButton = makeImageButton("rebuildButton", "butn_blk-dialog-long", "butn_blk-dialog-long-down");
    rebuildButton->setBounds(10, 95, getWidth() - 20, 31);
    rebuildButton->setTooltip("Click to rebuild the default presets, will not overwrite custom ones.");
    rebuildButton->addListener(this);
    addAndMakeVisible(rebuildButton);
    addCaption(*rebuildButton, "rebuildLabel", "Rebuild Default Presets");

    const auto doneImage = getUiJuceImage("butn_blu-dialog-r");
    // The pictures are shown at half their pixel size: one of 160 by 60 gives a button of 80 by
    // 30, whose top lies 30 + 20 = 50 above the parent's bottom edge.
    const int width = doneImage.getWidth() / 2, height = doneImage.getHeight() / 2;
    closeButton = makeImageButton("sxPreferenceControllerCloseButton", "butn_blu-dialog-r", "butn_blu-dialog-r-down");
    closeButton->addListener(this);
    addAndMakeVisible(closeButton);
    setBoundsExpression(*closeButton, "(parent.width / 2) - (width / 2), parent.height - " + juce::String(height)
                                          + " - 20, left + " + juce::String(width) + ", top + " + juce::String(height));
    addCaption(*closeButton, "doneLabel", "Done");

    // Escape reaches keyPressed only through the keyboard focus, which the panel has to accept
    // before it can ask for it.
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
}

void SxPreferenceController::storeImageQuality()
{
    if (auto* settings = settingsFile())
    {
        settings->setValue(imageQualityKey, imageQuality);
        // A failed save leaves the value in memory; there is nobody to tell.
        settings->saveIfNeeded();
    }
}

void SxPreferenceController::finish(juce::Button* button)
{
    // Stored before the listener is told, because the listener may remove this panel. Nothing
    // after that call touches a member.
    storeImageQuality();
    if (closeListener != nullptr)
        closeListener->controlChanged(button);
}

void SxPreferenceController::controlChanged(juce::Component*)
{
    storeImageQuality();
}

void SxPreferenceController::buttonClicked(juce::Button* button)
{
    // The names are those given in buildUI and must match them. A null button yields an empty
    // name, which fits neither branch.
    const auto name = button != nullptr ? button->getName() : juce::String();
    if (name == "sxPreferenceControllerCloseButton")
    {
        finish(button);
    }
    else if (name == "rebuildButton")
    {
        // Without a main component the rebuild is skipped, but the panel still ends.
        if (auto* main = getGenericAppComponent())
            main->reinstallBuiltInPresets();
        finish(button);
    }
}

bool SxPreferenceController::keyPressed(const juce::KeyPress& key)
{
    if (! key.isKeyCode(juce::KeyPress::escapeKey))
        return false;
    // Takes the same path as a click on "Done". Before buildUI the pointer is null and nothing
    // ends, though the key still counts as handled.
    buttonClicked(closeButton);
    return true;
}
