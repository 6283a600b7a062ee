#pragma once
// The three small interfaces through which widgets are refreshed from their model, report a
// user change, and learn of a press outside a modal panel.

namespace juce
{
    class Component;
}
class SxComponent;

// A widget bound to model values. update() re-reads every bound value and shows it without
// telling any listener; owners broadcast it after changing their fields themselves.
class SxUpdateComponent
{
public:
    virtual ~SxUpdateComponent() = default;
    virtual void update() {}
};

// Told that the user pressed the mouse outside the topmost modal component (the source).
class SxModelInputCallback
{
public:
    virtual ~SxModelInputCallback() = default;
    virtual void modalInputAttempted(SxComponent* /*source*/) {}
};

// The owner of a control row hears through this that the user changed the control; the
// model has already been written. The control is a juce::Component because buttons, swatches
// and call-out boxes report themselves too, not only SxComponents. Owners are never deleted
// through this interface.
class SxControlChangedCallback
{
public:
    virtual void controlChanged(juce::Component* control) = 0;

protected:
    ~SxControlChangedCallback() = default;
};
