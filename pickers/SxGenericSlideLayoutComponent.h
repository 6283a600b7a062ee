#pragma once
// A control row that opens a panel of arbitrary controls rather than a thumbnail grid: a wide
// button with a caption; a click slides the panel in from the right edge of the main window,
// from just below the top bar down to the preset area, with the rows of a layout controller in
// a scroller, a title, a Close button and the image lists' auto-close option.
#include "GenericImageList.h"
#include "SxComponent.h"
#include "SxEaseComponentAnimator.h"
#include "SxModalInput.h"
#include "widgets/SxBoundValueLock.h"

#include <memory>

class SxCheckbox;
class SxGenericSlideLayoutComponent;
class SxLayoutController;
class SxScroller;
class SxThreeImageButton;

// The sliding panel; a press outside it while it is the modal panel closes it. Its children go
// with it, whether its row deletes it or the main component does (at quit, while it is open).
// It is shown in the main component, outside its row's tab: its controls write under the lock
// found from the row.
class SxGenericSlideLayoutComponentModalContainer : public SxDeleteChildrenComponent,
                                                    public SxModalPressOutsideTarget,
                                                    public SxBoundValueLockHolder
{
public:
    SxGenericSlideLayoutComponentModalContainer(const juce::String& name, SxGenericSlideLayoutComponent& owner);

    void modalPressedOutside() override;

    SxGenericSlideLayoutComponent& owner;
};

class SxGenericSlideLayoutComponent : public SxComponent,
                                      public juce::Button::Listener,
                                      public juce::MultiTimer,
                                      public juce::ChangeListener,
                                      public juce::AsyncUpdater,
                                      public SxControlChangedCallback
{
public:
    static constexpr int openedTimer = 100;
    static constexpr int closedTimer = 101;
    static constexpr int reportTimer = 102;
    static constexpr int modalEndTimer = 103;

    static constexpr int slideMilliseconds = 300;
    static constexpr int reportDelayMilliseconds = 350;
    static constexpr int panelWidth = 256;
    static constexpr int panelTop = 34;
    static constexpr int panelOverhang = 50;

    static constexpr const char* closedName = "ImageButtonClosed";
    static constexpr const char* openedName = "ImageButtonOpened";
    static constexpr const char* cancelName = "ImageListCancel";

    SxGenericSlideLayoutComponent(const juce::String& name, const juce::String& caption);
    ~SxGenericSlideLayoutComponent() override;

    // Builds the row's button and the panel around layoutController; call it once, after the
    // rows have been added.
    void buildPanel();

    bool isPanelOpen() const noexcept { return panelOpen; }
    // As a user's click on the row's button: opens or closes the panel.
    void clickOpenButton();
    // Slides the panel out; nothing while it moves.
    void closePanel();
    bool isAnimating() const;

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;
    void controlChanged(juce::Component* control) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override {}
    void handleAsyncUpdate() override {}
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}

    // The owner adds its rows here before buildPanel; owned by the panel's content once built.
    SxLayoutController* layoutController;
    // The content fills the scroller instead of taking the rows' height.
    bool fillViewport = false;
    juce::String panelTitle { "null" };

    SxScroller* scroller = nullptr;
    juce::Component* content = nullptr;
    SxGenericSlideLayoutComponentModalContainer* panel = nullptr;
    SxThreeImageButton* openButton = nullptr;
    juce::ImageButton* closeButton = nullptr;
    SxCheckbox* autoCloseCheckbox = nullptr;

    juce::Point<int> savedViewPosition;
    EaseComponentAnimator animator;

private:
    void buildOpenButton();
    void buildFrame();
    void buildContent();
    void buildCloseControls();
    void finishScroller();
    void openPanel();
    // The panel's bounds from the left edge expression, down to the preset area.
    juce::String panelBounds(const juce::String& left) const;

    const juce::String caption;
    bool panelOpen = false;
    // The captions lie on toolkit buttons, which leave their children alone when they go.
    std::unique_ptr<juce::Label> openButtonCaption, closeButtonCaption;
    // The main component may delete the panel with its children (at quit) while it is open.
    juce::Component::SafePointer<juce::Component> panelAlive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxGenericSlideLayoutComponent)
};
