/*
 * Shows a row of equally sized picture buttons with a caption on each. addButton only collects
 * buttons and captions; layoutButtons then builds a fresh container and places them, so it must
 * run after the last addition and may run again.
 */
#include "SxTiledButtons.h"

#include "SxComponentTree.h"
#include "SxWidgetStyle.h"

SxTiledButtons::SxTiledButtons(bool centre) : centred(centre) {}

SxTiledButtons::~SxTiledButtons() = default;

SxImageButton* SxTiledButtons::addButton(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                                         const juce::String& caption)
{
    auto* button = buttons.add(new SxImageButton("newButton"));
    button->setImages(true, true, true, normal, 0.9f, {}, over, 1.0f, {}, down, 1.0f, {}, 0.5f);
    // Captions are matched to buttons by index, so both lists must grow together.
    captions.add(caption);
    return button;
}

void SxTiledButtons::layoutButtons()
{
    // The buttons outlive each layout: take them out before the old container goes.
    removeAllChildren();
    labels.clear();
    if (container != nullptr)
        container->removeAllChildren();

    // The first button's picture sets the size for the whole row, at half scale. Three buttons
    // with pictures of 200 by 60 become 100 by 30 each, at 0, 100 and 200, in a container 300
    // wide.
    const int w = buttons.isEmpty() ? 0 : buttons[0]->getNormalImage().getWidth();
    const int h = buttons.isEmpty() ? 0 : buttons[0]->getNormalImage().getHeight();
    const juce::String totalWidth((w / 2) * buttons.size());

    container = std::make_unique<SxComponent>();
    addAndMakeVisible(*container);
    setBoundsExpression(*container, "0, 0, left + " + totalWidth + ", top + parent.height");

    for (int i = 0; i < buttons.size(); ++i)
    {
        auto* button = buttons[i];
        // The name becomes the button's index, so a click handler can read the position from it.
        button->setName(juce::String(i));
        button->setBounds(i * w / 2, 0, w / 2, h / 2);
        button->removeListener(this);
        button->addListener(this);
        container->addAndMakeVisible(button);
        button->toFront(false);

        auto* label = labels.add(new juce::Label("SxTiledButtonsLabel", captions[i]));
        label->setColour(juce::Label::textColourId, sxstyle::captionText);
        // A caption longer than its button ("Captured Moments") is squeezed to fit inside it;
        // a label wider than the button would lose both ends of it.
        label->setSize(juce::jmin(190, button->getWidth() - 4), 23);
        label->setMinimumHorizontalScale(0.7f);
        label->setCentrePosition(button->getWidth() / 2, button->getHeight() / 2);
        label->setJustificationType(juce::Justification::centred);
        // Clicks on the caption must reach the button underneath.
        label->setInterceptsMouseClicks(false, false);
        button->addAndMakeVisible(label);
    }

    // Replaces the left-aligned placement: a container 300 wide in a parent of 500 starts at 250 -
    // 150 = 100.
    if (centred)
        setBoundsExpression(*container, "(parent.width / 2) - (width / 2), 0, left + " + totalWidth + ", top + parent.height");
}
