#pragma once
#include "SxBinding.h"
#include "SxModalInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GenericImageList;

// The base component of the program's widgets. It owns its children: whatever is still
// attached when it goes is deleted with it (last child first), so subclasses keep their
// children as plain pointers into the tree, never as members by value. A press outside it
// while it is the topmost modal component goes to modalInputCallback.
class SxComponent : public juce::Component, public SxUpdateComponent, public SxModelInputCallback,
                    public SxModalPressOutsideTarget
{
public:
    explicit SxComponent(const juce::String& name = {});
    ~SxComponent() override;

    void update() override {}
    void modalInputAttempted(SxComponent*) override {}
    void modalPressedOutside() override;

    // Not owned; the owner of a panel sets it directly.
    SxModelInputCallback* modalInputCallback = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxComponent)
};

// What a side panel reports to the effect or wizard that shows it.
class SxUIComponentCallback
{
public:
    virtual ~SxUIComponentCallback() = default;
    virtual void uiControlChanged(SxComponent* /*control*/) {}
    virtual void uiImageListItemSelected(GenericImageList* /*list*/, int /*index*/) {}
};

// A side panel; update() reaches every descendant that is bound to the model.
class SxUIComponent : public SxComponent
{
public:
    explicit SxUIComponent(const juce::String& name = {});

    void update() override;

    // Not owned.
    SxUIComponentCallback* uiCallback = nullptr;
};

class SxPaintComponent;

class SxPaintComponentCallback
{
public:
    virtual ~SxPaintComponentCallback() = default;
    virtual void paintComponent(SxPaintComponent* component, juce::Graphics& g) = 0;
};

// A component painted by someone else.
class SxPaintComponent : public SxComponent
{
public:
    SxPaintComponent(const juce::String& name, SxPaintComponentCallback* callback);

    void paint(juce::Graphics& g) override;

    // Not owned.
    SxPaintComponentCallback* paintCallback;
};

// A transparent overlay that is the main component's modal panel from its construction until
// the user presses outside it; then it leaves the modal state, tells modalInputCallback and
// deletes itself, so its owner must not delete it after that.
class SxInputCloseComponent : public SxComponent
{
public:
    explicit SxInputCloseComponent(const juce::String& name);

    void modalPressedOutside() override;
};
