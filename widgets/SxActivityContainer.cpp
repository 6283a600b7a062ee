/*
 * Lays a title and a spinner over a window picture shown at half its pixel size, and passes the
 * spinner's controls on to it. Those controls are independent of each other: choosing the still
 * picture or hiding the spinner leaves its timer running until stopIndicator.
 */
#include "SxActivityContainer.h"

#include "ActivityIndicator.h"
#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxUiImages.h"
#include "SxWidgetStyle.h"

SxActivityContainer::SxActivityContainer() : title(new juce::Label("SxActivityContainerTitleLabel")),
                                              indicator(new ActivityIndicator())
{
    const auto window = getUiJuceImage("activity-window2");
    setSize(window.getWidth() / 2, window.getHeight() / 2);

    // Added first, so the title and the spinner lie above it.
    auto* backdrop = new SxImageComponent({});
    backdrop->setImage(window, juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(backdrop);
    setBoundsExpression(*backdrop, "0, 0, left + parent.width, top + parent.height");

    title->setColour(juce::Label::textColourId, sxstyle::captionText);
    title->setJustificationType(juce::Justification::centred);
    addAndMakeVisible(title);
    title->setSize(300, 23);
    // A relative centre is worked out from the parent's size, so the container must be sized and
    // the title added before this.
    title->setCentreRelative(0.5f, 0.8f);

    addAndMakeVisible(indicator);
    indicator->setBounds(65, 15, 100, 100);
}

void SxActivityContainer::setTitle(const juce::String& text)
{
    title->setText(text, juce::sendNotification);
}

juce::String SxActivityContainer::getTitle() const
{
    return title->getText();
}

void SxActivityContainer::setIndicatorImage(int index)
{
    // Any index other than indicatorIdle selects the turning picture.
    indicator->setStopped(index == indicatorIdle);
}

void SxActivityContainer::startIndicator()
{
    indicator->start();
}

void SxActivityContainer::stopIndicator()
{
    indicator->stop();
}

void SxActivityContainer::hideIndicator()
{
    indicator->setVisible(false);
}

void SxActivityContainer::showIndicator()
{
    indicator->setVisible(true);
}
