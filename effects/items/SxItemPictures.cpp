/*
 * Fetches bundle pictures by name through JUCE's image cache and lays them over controls that
 * already have their bounds.
 */
#include "SxItemPictures.h"

#include "foundation/SxFunStuffUiImages.h"
#include "widgets/SxImageButtons.h"

namespace itemPictures
{
    juce::Image funStuffPicture(const char* name)
    {
        const ResourceEntry entry = getFunStuffUiImageData(name);
        return entry.size > 0 ? juce::ImageCache::getFromMemory(entry.data, entry.size) : juce::Image();
    }

    void addPictureOver(juce::Component& container, const juce::Component& control, const char* name, int width,
                        int height, float x, float y)
    {
        // These bounds are relative to the control's parent, so the control must be a direct child
        // of the container and already laid out; the picture does not follow later moves. A
        // control at 10, 200 wide, with x 0.25 centres it at 60.
        const auto area = control.getBounds().toFloat();
        const auto centre = juce::Point<float>(area.getX() + x * area.getWidth(), area.getY() + y * area.getHeight());
        auto* picture = new SxImageComponent({});
        picture->setImage(funStuffPicture(name), juce::RectanglePlacement::stretchToFit);
        picture->setInterceptsMouseClicks(false, false);
        picture->setBounds(juce::Rectangle<int>(width, height).withCentre(centre.roundToInt()));
        container.addAndMakeVisible(picture);
    }
}
