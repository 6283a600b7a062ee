/*
 * Shows a picture as a modal panel over the main component and removes itself when dismissed. The
 * constructor does the whole setup: it asks firstRunHost for a host, places the picture, starts
 * the optional fade, marks the name as shown and goes modal. A click and a press outside both end
 * in close.
 */
#include "SxSingleWizardController.h"

#include "SxFirstRun.h"

#include "app/GenericAppComponent.h"
#include "widgets/SxComponentTree.h"

namespace
{
    // Returns the bounds as an expression of the parent's size. For a height of 200 and a bottom
    // offset of 20 the top is parent.height - 220; a centred picture ignores the offset.
    juce::String boundsFor(int width, int height, int bottomOffset, bool centred)
    {
        const auto left = "(parent.width / 2) - (" + juce::String(width) + " / 2 )";
        const auto size = ", left + " + juce::String(width) + " , top + " + juce::String(height);
        if (centred)
            return left + " , (parent.height -" + juce::String(height) + ") / 2" + size;
        return left + " , parent.height -" + juce::String(bottomOffset + height) + size;
    }
}

SxSingleWizardController::SxSingleWizardController(const juce::Image& image, const juce::String& name, bool force,
                                                   bool fadeIn, int bottomOffset, bool centred)
{
    const auto key = keyPrefix + name;
    auto* main = firstRunHost(key, force);
    if (main == nullptr)
    {
        delete this;
        return;
    }

    picture = image;
    main->addAndMakeVisible(this);
    setBoundsExpression(*this, boundsFor(picture.getWidth() / 2, picture.getHeight() / 2, bottomOffset, centred));
    if (fadeIn)
    {
        setAlpha(0.0f);
        animator.fadeIn(this, fadeInMilliseconds);
    }
    // A forced showing is marked as well.
    markFirstRunShown(key);
    main->showModalPanel(this, true);
}

SxSingleWizardController::~SxSingleWizardController()
{
    // The picture can be dismissed before the 700 ms fade has ended.
    animator.cancelAllAnimations(false);
}

void SxSingleWizardController::paint(juce::Graphics& g)
{
    g.drawImage(picture, getLocalBounds().toFloat());
}

void SxSingleWizardController::mouseUp(const juce::MouseEvent&)
{
    close();
}

void SxSingleWizardController::modalPressedOutside()
{
    close();
}

void SxSingleWizardController::close()
{
    // The panel is taken off the main component while it still exists; deletion comes last.
    if (auto* main = getGenericAppComponent())
        main->hideModalPanel(this);
    delete this;
}
