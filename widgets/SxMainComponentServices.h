#pragma once
// What the widgets use of the one main component of the application. The main component
// implements this and registers itself when it is constructed; widgets reach it through
// getMainComponentServices(). Tests register a small stand-in.
#include "SxBinding.h"

namespace juce
{
    class Component;
}
class SxDocumentCanvas;

class SxMainComponentServices : public SxControlChangedCallback
{
public:
    // The main component itself: the default parent of value bubbles and pop-ups.
    virtual juce::Component& getMainComponent() = 0;

    // Puts the panel into the modal state without taking keyboard focus and disables the main
    // component's own controls. Call-out boxes pass false, the naming dialogs true.
    virtual void showModalPanel(juce::Component* panel, bool flag) = 0;

    // Ends the panel's modal state; the main component's controls are enabled again only when
    // no other modal component is left.
    virtual void hideModalPanel(juce::Component* panel) = 0;

    // Set as the first step of quitting; dismissed call-out boxes then touch nothing.
    virtual bool isQuitRequested() const = 0;

    // The document canvas, or null while there is none.
    virtual SxDocumentCanvas* getDocumentCanvas() { return nullptr; }

protected:
    ~SxMainComponentServices() = default;
};

// The registered main component, or null when there is none (a widget shown on its own).
SxMainComponentServices* getMainComponentServices();
void setMainComponentServices(SxMainComponentServices* services);
