/*
 * Covers the main component with a dark layer and a framed picture until the next press. The
 * constructor finds the host, stretches over it, marks the name as shown and goes modal; mouseDown
 * undoes this and deletes the object.
 */
#include "SxWizardController.h"

#include "SxFirstRun.h"

#include "app/GenericAppComponent.h"
#include "widgets/SxComponentTree.h"

SxWizardController::SxWizardController(const juce::Image& image, const juce::String& name, bool force)
    : SxComponent(juce::String())
{
    const auto key = keyPrefix + name;
    auto* main = firstRunHost(key, force);
    if (main == nullptr)
    {
        delete this;
        return;
    }

    main->addAndMakeVisible(this);
    setBoundsExpression(*this, "0, 0, left + parent.width, top + parent.height");
    repaint();
    picture = image;
    markFirstRunShown(key);
    main->showModalPanel(this, false);
}

juce::Rectangle<int> SxWizardController::getPictureArea() const
{
    // A quarter of the pixel size is half of the drawn size. In a component of 900 by 700, a 400
    // by 200 picture gets left 350, top 300 and a size of 200 by 100.
    return { getWidth() / 2 - picture.getWidth() / 4, getHeight() / 2 - picture.getHeight() / 4,
             picture.getWidth() / 2, picture.getHeight() / 2 };
}

void SxWizardController::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(dimAlpha));
    const auto area = getPictureArea();
    // Images are drawn with the context's current opacity, so it is set to full here.
    g.setOpacity(1.0f);
    g.drawImage(picture, area.toFloat());
    g.setColour(juce::Colour(150, 150, 150));
    g.drawRoundedRectangle(area.toFloat(), 7.0f, 5.0f);
}

void SxWizardController::mouseDown(const juce::MouseEvent&)
{
    if (auto* main = getGenericAppComponent())
        main->hideModalPanel(this);
    delete this;
}
