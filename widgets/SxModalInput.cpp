#include "SxModalInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Watches every press; the toolkit hands global listeners the presses it blocks too.
    class ModalPressRouter : public juce::MouseListener
    {
    public:
        void mouseDown(const juce::MouseEvent& event) override
        {
            auto* pressed = event.eventComponent;
            auto* modal = juce::Component::getCurrentlyModalComponent();

            if (pressed == nullptr || modal == nullptr || ! pressed->isCurrentlyBlockedByAnotherModalComponent())
                return;

            if (auto* target = dynamic_cast<SxModalPressOutsideTarget*>(modal))
                target->modalPressedOutside();
        }
    };

    ModalPressRouter& router()
    {
        static ModalPressRouter instance;
        return instance;
    }

    // Targets are components, so this is touched on the message thread only.
    int liveTargets = 0;
    bool routerInstalled = false;
}

// A process without a message manager (the render harness, the preset tools) shows no window
// and takes no press, so it never reaches the desktop: that would open the X display, and an
// empty or stale DISPLAY would end the process.
SxModalPressOutsideTarget::SxModalPressOutsideTarget()
{
    ++liveTargets;
    if (! routerInstalled && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        juce::Desktop::getInstance().addGlobalMouseListener(&router());
        routerInstalled = true;
    }
}

SxModalPressOutsideTarget::~SxModalPressOutsideTarget()
{
    if (--liveTargets == 0 && routerInstalled)
    {
        juce::Desktop::getInstance().removeGlobalMouseListener(&router());
        routerInstalled = false;
    }
}
