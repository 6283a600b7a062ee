#include "SxColorSelector.h"

namespace
{
    const char* const channelNames[] = { "Red", "Green", "Blue", "Alpha" };

    int toolkitSections(int sections)
    {
        // The toolkit always keeps alpha here; see setAlphaShown.
        int flags = juce::ColourSelector::showAlphaChannel;

        if ((sections & SxColorSelector::previewSection) != 0)
            flags |= juce::ColourSelector::showColourAtTop;
        if ((sections & SxColorSelector::slidersSection) != 0)
            flags |= juce::ColourSelector::showSliders;
        if ((sections & SxColorSelector::colourSpaceSection) != 0)
            flags |= juce::ColourSelector::showColourspace;

        return flags;
    }
}

SxColorSelector::SxColorSelector(int sectionFlags, int gap, int colourSpaceGap)
    : juce::ColourSelector(toolkitSections(sectionFlags), gap, colourSpaceGap), edgeGap(gap),
      alphaShown((sectionFlags & alphaSection) != 0)
{
    // The toolkit adds its parts in this order: preview, the four sliders, the colour space and
    // the hue strip. The layout below needs them by role.
    int nextSlider = 0;
    juce::Array<juce::Component*> afterSliders;

    for (auto* child : getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(child); slider != nullptr && nextSlider < 4)
            sliders[nextSlider++] = slider;
        else if (nextSlider == 0)
            preview = child;
        else
            afterSliders.add(child);
    }

    colourSpace = afterSliders[0];
    hueStrip = afterSliders[1];

    for (int i = 0; i < nextSlider; ++i)
    {
        sliders[i]->setTextBoxStyle(juce::Slider::TextBoxLeft, false, 40, 20);
        // The selector writes each slider's name beside it.
        sliders[i]->setName(channelNames[i]);
    }

    if (sliders[3] != nullptr)
        sliders[3]->setVisible(alphaShown);

    // The selector sits on the dark body of a call-out box or dialog, under white labels.
    setColour(backgroundColourId, juce::Colours::transparentBlack);
}

void SxColorSelector::setAlphaShown(bool shouldShow)
{
    alphaShown = shouldShow;

    if (sliders[3] != nullptr)
        sliders[3]->setVisible(shouldShow);

    resized();
    repaint();
}

void SxColorSelector::resized()
{
    layOut();
}

// The toolkit's own arrangement, for three or four sliders.
void SxColorSelector::layOut()
{
    const bool hasSliders = sliders[0] != nullptr;
    const int numSliders = alphaShown ? 4 : 3;
    const int sliderSpace = hasSliders ? juce::jmin(22 * numSliders + edgeGap, proportionOfHeight(0.3f)) : 0;
    const int topSpace = preview != nullptr ? juce::jmin(30 + edgeGap * 2, proportionOfHeight(0.2f)) : edgeGap;

    if (preview != nullptr)
        preview->setBounds(edgeGap, edgeGap, getWidth() - edgeGap * 2, topSpace - edgeGap * 2);

    int y = topSpace;

    if (colourSpace != nullptr && hueStrip != nullptr)
    {
        const int hueWidth = juce::jmin(50, proportionOfWidth(0.15f));
        colourSpace->setBounds(edgeGap, y, getWidth() - hueWidth - edgeGap - 4,
                               getHeight() - topSpace - sliderSpace - edgeGap);
        hueStrip->setBounds(colourSpace->getRight() + 4, y, getWidth() - edgeGap - (colourSpace->getRight() + 4),
                            colourSpace->getHeight());
        y = getHeight() - sliderSpace - edgeGap;
    }

    if (! hasSliders)
        return;

    const int sliderHeight = juce::jmax(4, sliderSpace / numSliders);

    for (int i = 0; i < numSliders; ++i)
    {
        sliders[i]->setBounds(proportionOfWidth(0.2f), y, proportionOfWidth(0.72f), sliderHeight - 2);
        y += sliderHeight;
    }
}
