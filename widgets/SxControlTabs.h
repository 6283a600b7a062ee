#pragma once
// The tab pages of an effect's control panel, the controller that shows one page at a time,
// the bar of tab buttons above them, and the caption that floats over a picked tab.
#include "SxBoundValueLock.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxLayoutComponent.h"

#include <memory>

class SxMainTabComponent;
class SxMainTabController;

// A button of the tab bar: three pictures and the title its caption shows.
class SxTabSegmentButton : public juce::ImageButton
{
public:
    explicit SxTabSegmentButton(const juce::String& name) : juce::ImageButton(name) {}

    juce::Image normalImage, pressedImage, selectedImage;
    juce::String title;
};

class SxMainTabComponentCallback
{
public:
    virtual ~SxMainTabComponentCallback() = default;
    virtual void tabShown(SxMainTabComponent* /*tab*/) {}
};

// Where the effect whose tabs are shown remembers its selected tab (the effect layer).
class SxSelectedTabStore
{
public:
    virtual void setSelectedControlTabIndex(int index) = 0;

protected:
    ~SxSelectedTabStore() = default;
};

// One tab: a scrollable stack of rows (always the inset geometry) with the button that stands
// for it in the tab bar.
class SxMainTabComponent : public SxLayoutComponent, public SxControlChangedCallback, public SxBoundValueLockHolder
{
public:
    SxMainTabComponent(bool fullWidth, bool scrollable);
    ~SxMainTabComponent() override;

    virtual void setTabImages(const juce::Image& normal, const juce::Image& pressed, const juce::Image& selected);
    virtual void addControlDirect(juce::Component* control);
    virtual void addControlTriple(juce::Component* first, juce::Component* second, juce::Component* third,
                                  bool keepBounds);
    virtual SxSlider* findSlider(const juce::String& name);

    void resetContent(int spacing, int topMargin) override;
    void setName(const juce::String& newName) override;
    void controlChanged(juce::Component*) override {}
    void paint(juce::Graphics&) override {}
    void resized() override {}

    // The tab bar takes it over once the tab is added to a controller.
    SxTabSegmentButton* getTabButton() noexcept { return tabButton; }
    const juce::String& getTitle() const noexcept { return title; }
    // Gives the button to the tab bar, which deletes it from then on.
    SxTabSegmentButton* handOverTabButton();

    // Not owned.
    SxMainTabComponentCallback* tabCallback = nullptr;

private:
    void replaceTabButton(const juce::Image& normal, const juce::Image& pressed, const juce::Image& selected,
                          float normalOpacity);

    SxTabSegmentButton* tabButton = nullptr;
    bool buttonHandedOver = false;
    juce::String title;
};

class SxTabSegmentController;

class SxMainTabControllerCallback
{
public:
    virtual ~SxMainTabControllerCallback() = default;
    virtual void tabControllerChanged() {}
};

// Keeps the current effect's tabs stacked on each other and shows one at a time.
class SxMainTabController : public SxComponent, public juce::MultiTimer
{
public:
    SxMainTabController() : SxComponent(juce::String()) {}

    void clearTabs();
    void addTab(SxMainTabComponent* tab);
    void buildTabBar();
    void selectTab(int index, bool remember);
    void selectTabComponent(SxMainTabComponent* tab);
    void timerCallback(int) override {}

    int getSelectedIndex() const noexcept { return selectedIndex; }
    const juce::Array<SxMainTabComponent*>& getTabs() const noexcept { return tabs; }

    // Not owned; set by the main component.
    SxTabSegmentController* tabBar = nullptr;
    SxSelectedTabStore* layer = nullptr;

private:
    juce::Array<SxMainTabComponent*> tabs;
    int selectedIndex = -1;
};

// The row of tab buttons above the tabs.
class SxTabSegmentController : public SxComponent, public juce::Button::Listener
{
public:
    SxTabSegmentController();
    ~SxTabSegmentController() override;

    virtual void addButton(SxTabSegmentButton* button);
    virtual void selectIndex(int index, bool tellController, bool remember);
    virtual void clearButtons();
    virtual void buildButtons();

    void paint(juce::Graphics& g) override;
    void buttonClicked(juce::Button* button) override;

    SxComponent* getContainer() noexcept { return container; }
    SxTabSegmentButton* getSelectedButton() noexcept { return selectedButton; }
    const juce::Array<SxTabSegmentButton*>& getButtons() const noexcept { return buttons; }

    // Not owned.
    SxMainTabController* tabController = nullptr;
    bool centred = true;
    int spacing = 14;
    bool showOnlyWithSeveral = true;
    PackedColor highlightColour;  // opaque grey 52
    PackedColor backgroundColour; // transparent white

private:
    bool isBarShown() const noexcept;

    juce::Array<SxTabSegmentButton*> buttons;
    SxComponent* container = nullptr;
    SxTabSegmentButton* selectedButton = nullptr;
};

// The caption that fades in over a picked tab button for a second and then deletes itself
// together with its backdrop (which lives in the main component).
class SxTabTextAnimationComponent : public SxComponent, public juce::MultiTimer
{
public:
    static constexpr int hideTimer = 101, deleteTimer = 103;

    SxTabTextAnimationComponent();
    ~SxTabTextAnimationComponent() override;

    virtual void setText(const juce::String& text);
    virtual void show(int fadeMilliseconds);
    virtual void hide(int fadeMilliseconds);
    virtual void placeOver(juce::Component& component, int yOffset);
    void timerCallback(int timerID) override;

    juce::Component* getBackdrop() noexcept { return backdrop.getComponent(); }
    SxLabel* getLabel() noexcept { return label.get(); }
    bool isHiding() const noexcept { return hiding; }

    int displayTime = 1000;

private:
    void centreLabel();

    juce::ComponentAnimator animator;
    juce::Component::SafePointer<SxImageComponent> backdrop;
    // A child of the backdrop; held here so it goes whichever of the two is deleted first.
    std::unique_ptr<SxLabel> label;
    bool hiding = false;
};
