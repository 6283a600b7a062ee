#pragma once
// The first-run hints and the settings panel run over the same main component as the mask
// wizard's tests: a watercolour style on a photograph.
#include "masks/tests/gui/MaskWizardTestSupport.h"

#include <vector>

namespace hintstest
{
    using maskwizardtest::HostSuite;
    using maskwizardtest::keepScreenshot;
    using maskwizardtest::runFor;
    using maskwizardtest::waitUntil;

    // The parent's children of one type, topmost last.
    template <typename T>
    std::vector<T*> childrenOfType(const juce::Component& parent)
    {
        std::vector<T*> found;
        for (auto* child : parent.getChildren())
            if (auto* typed = dynamic_cast<T*>(child))
                found.push_back(typed);
        return found;
    }

    template <typename T>
    T* onlyChildOfType(const juce::Component& parent)
    {
        const auto found = childrenOfType<T>(parent);
        return found.size() == 1 ? found.front() : nullptr;
    }

    inline juce::MouseEvent pressOn(juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> at(5.0f, 5.0f);
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                &component, now, at, now, 1, false);
    }

    // A picture with a frame and a diagonal, so its scaling shows in a screenshot.
    inline juce::Image hintPicture(int width, int height, juce::Colour colour)
    {
        juce::Image picture(juce::Image::ARGB, width, height, true);
        juce::Graphics g(picture);
        g.fillAll(colour);
        g.setColour(juce::Colours::white);
        g.drawRect(picture.getBounds(), 8);
        g.drawLine(0.0f, 0.0f, (float) width, (float) height, 8.0f);
        return picture;
    }
}
