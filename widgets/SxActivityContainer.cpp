#include "SxActivityContainer.h"

#include "ActivityIndicator.h"

namespace
{
    constexpr int containerWidth = 220;
    constexpr int containerHeight = 150;
    constexpr int indicatorSize = 65;
}

SxActivityContainer::SxActivityContainer()
    : SxComponent("activityContainer"),
      title(new juce::Label("activityTitle")),
      indicator(new ActivityIndicator())
{
    title->setJustificationType(juce::Justification::centred);
    title->setColour(juce::Label::textColourId, juce::Colours::white);
    title->setFont(juce::Font(15.0f, juce::Font::bold));
    addAndMakeVisible(title);
    addAndMakeVisible(indicator);
    setSize(containerWidth, containerHeight);
}

void SxActivityContainer::setTitle(const juce::String& text)
{
    title->setText(text, juce::dontSendNotification);
}

juce::String SxActivityContainer::getTitle() const
{
    return title->getText();
}

void SxActivityContainer::setIndicatorImage(int index)
{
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

void SxActivityContainer::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xd0202020));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
}

void SxActivityContainer::resized()
{
    auto area = getLocalBounds().reduced(10);
    title->setBounds(area.removeFromBottom(30));
    indicator->setBounds(area.withSizeKeepingCentre(indicatorSize, indicatorSize));
}
