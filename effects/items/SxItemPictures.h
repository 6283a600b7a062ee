#pragma once
// Pictures of the placed items' bundle laid over the controls of an item's edit panel.
#include <juce_gui_basics/juce_gui_basics.h>

namespace itemPictures
{
    // The bundle entry, or an invalid image when the bundle lacks it.
    juce::Image funStuffPicture(const char* name);

    // A width × height picture of the bundle over a control of the container, centred on a point
    // given as fractions of the control's size, letting clicks through to the control. It
    // belongs to the container, which deletes its children; the buttons and segment rows beneath
    // it delete none of theirs.
    void addPictureOver(juce::Component& container, const juce::Component& control, const char* name, int width,
                        int height, float x, float y);
}
