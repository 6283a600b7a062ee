/*
 * Builds a small panel of components and returns its outer box. show adds the box to the main
 * component, fills it with a rounded panel and sets the icon and two text labels in front. No
 * pointer is kept here, so later access goes through the returned box or its component ID.
 */
#include "AboutBox.h"

#include "foundation/SxResourceBundleLookups.h"
#include "widgets/SxComponent.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxRoundedComponent.h"

namespace aboutbox
{
    namespace
    {
        // The large application icon, decoded once through the toolkit's image cache.
        juce::Image applicationIcon()
        {
            int32_t size = 0;
            const auto* data = findEmbeddedResourceByHash("icon_png", size);
            // A missing or empty resource gives a null image; the box is still built with its
            // labels.
            return data != nullptr && size > 0 ? juce::ImageCache::getFromMemory(data, size) : juce::Image();
        }

        void addLabel(juce::Component& box, const juce::String& name, const juce::String& text,
                      const juce::String& bounds)
        {
            auto* label = new SxLabel(name, text);
            label->setComponentID(name);
            label->setFont(juce::Font(15.0f, juce::Font::plain));
            label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
            label->setJustificationType(juce::Justification::centredLeft);
            box.addAndMakeVisible(label);
            setBoundsExpression(*label, bounds);
        }
    }

    SxInputCloseComponent* show(juce::Component& mainComponent, const juce::String& appName)
    {
        auto* box = new SxInputCloseComponent("aboutBox");
        box->setComponentID("aboutBox");
        mainComponent.addAndMakeVisible(box);
        // The offsets 200 and 98 are about half of the 400 by 197 size, so the box is centred on
        // half of each named edge. With effectControlComponent.left at 1000 it spans 300 to 700.
        setBoundsExpression(*box, "((effectControlComponent.left) / 2) - 200, ((presetControlComponent.top) / 2) - 98, "
                                  "left + 400, top + 197");

        auto* rounded = new SxRoundedComponent("aboutBoxRounded", 4.5f, false, false, false, false);
        box->addAndMakeVisible(rounded);
        setBoundsExpression(*rounded, "0, 0, left + parent.width, top + parent.height");

        auto* icon = new SxImageComponent("aboutBoxIcon");
        icon->setImage(applicationIcon(), juce::RectanglePlacement::stretchToFit);
        rounded->addAndMakeVisible(icon);
        setBoundsExpression(*icon, "34, 33, left + 130, top + 130");

        // Added after the rounded panel, the labels are drawn in front of it. They start 10 pixels
        // right of the icon, which ends at 34 + 130 = 164.
        addLabel(*box, "AboutBoxNameLabel", appName + " - x64", "174, 53, left + 190, top + 20");
        addLabel(*box, "AboutBoxVersionLabel", "Version : " + versionText, "174, 89, left + 190, top + 20");
        return box;
    }
}
