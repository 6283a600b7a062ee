/*
 * Keeps two replaceable factory functions for the preset bar and supplies a plain bar when none is
 * set. A request for the category browser falls back from its own maker to the ordinary one, then
 * to the plain bar. Makers must be installed before a bar is requested, since installing one does
 * not replace a bar already made.
 */
#include "PresetBarArea.h"

#include "widgets/SxComponentTree.h"

namespace
{
    PresetBarMaker installedMaker = nullptr;
    PresetBarMaker installedCategoryMaker = nullptr;
}

void installPresetBarMaker(PresetBarMaker maker)
{
    installedMaker = maker;
}

PresetBarArea* createPresetBar(PresetManagerCallback& callback)
{
    return installedMaker != nullptr ? installedMaker(callback) : new PresetBarArea();
}

void installCategoryPresetBrowserMaker(PresetBarMaker maker)
{
    installedCategoryMaker = maker;
}

PresetBarArea* createCategoryPresetBrowser(PresetManagerCallback& callback)
{
    return installedCategoryMaker != nullptr ? installedCategoryMaker(callback) : createPresetBar(callback);
}

PresetBarArea::PresetBarArea()
{
    setColour(packed::make(255, 77, 77, 77));
}

void PresetBarArea::setPanelTitle(const juce::String& title)
{
    // The label is made with the first title, so later calls change only its text.
    if (titleLabel == nullptr)
    {
        titleLabel = new juce::Label("presetBarTitleLabel");
        titleLabel->setFont(juce::Font(14.0f, juce::Font::plain));
        titleLabel->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        titleLabel->setJustificationType(juce::Justification::centred);
        titleLabel->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(titleLabel);
        setBoundsExpression(*titleLabel, "0, 4, left + parent.width, top + 22");
    }
    titleLabel->setText(title, juce::dontSendNotification);
}

void PresetBarArea::animateOpen()
{
    // A second call in mid-slide would take the half-moved bounds as its start and overshoot. From
    // y = 600, a bar 155 high ends at 444.
    if (animator.isAnimating(this))
        return;
    animator.animateComponent(this, getBounds().translated(0, -getHeight() - 1), 1.0f, slideMilliseconds, false,
                              0.5, 0.5, sxeasing::sineOut);
}
