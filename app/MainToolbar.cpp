/*
 * Maps a host code to the toolbar's choices and puts named components into a parent by bounds
 * expression. The host functions keep no state and share one group of host codes, so adding a host
 * to that group changes the apply test, the corner radius and the bar height together.
 */
#include "MainToolbar.h"

#include "HostDetection.h"

#include "widgets/SxComponentTree.h"
#include "widgets/SxMenuButtons.h"
#include "widgets/SxUiImages.h"

namespace maintoolbar
{
    namespace
    {
        // Hosts whose hand-over has no category row in the preset bar.
        bool isSquareCornerHost(int hostCode)
        {
            return hostCode == HostCode::photoshop || hostCode == HostCode::paintShop
                   || hostCode == HostCode::affinityRozev || hostCode == HostCode::otherHandOverHost;
        }
    }

    bool appliesToHost(int hostCode)
    {
        return isSquareCornerHost(hostCode) || hostCode == HostCode::aperture || hostCode == HostCode::lightroom
               || hostCode == HostCode::photos;
    }

    juce::String applyTooltip(int hostCode)
    {
        // Hosts without a case get the general wording, even those for which appliesToHost is
        // false.
        switch (hostCode)
        {
            case HostCode::lightroom: return "Apply your image back to Lightroom.";
            case HostCode::aperture: return "Apply your image back to Aperture.";
            case HostCode::photos: return "Apply your image back to Photos.";
            default: return "Apply your image back to Host.";
        }
    }

    int applyCornerRadius(int hostCode)
    {
        return isSquareCornerHost(hostCode) ? 0 : 1;
    }

    int presetBarHeight(int categoryCount, int hostCode)
    {
        // The whole || test picks the height: three categories give 185 in Photos but 155 in
        // Photoshop.
        return categoryCount < 2 || isSquareCornerHost(hostCode) ? 155 : 185;
    }

    juce::String middleButtonBounds(const juce::String& offset)
    {
        // The offset is spliced in as text after the division, so it must bring its own operator
        // and is not halved: with "+ 40" and a parent 1000 wide, left is 307 + 40 = 347.
        return "(parent.width - 256 - 130)/2 " + offset + ", 1, left + 50, top + 30";
    }

    void place(juce::Component& parent, juce::Component& child, const juce::String& name, const juce::String& bounds)
    {
        child.setName(name);
        child.setComponentID(name);
        parent.addAndMakeVisible(child);
        setBoundsExpression(child, bounds);
    }

    SxMainMenuButton* addMenuButton(juce::Component& parent, const juce::String& name, const juce::String& icon,
                                    const juce::String& tooltip, const juce::String& bounds,
                                    juce::Button::Listener* listener)
    {
        // Adding a child does not pass ownership to the parent, so the button has to be deleted
        // elsewhere.
        auto* button = new SxMainMenuButton(name, getUiJuceImage(icon), tooltip);
        place(parent, *button, name, bounds);
        if (listener != nullptr)
            button->addListener(listener);
        return button;
    }
}
