#pragma once
// The start of a picker of effect categories in the manner of the thumbnail lists: a closed
// button that shows a category's thumbnail, and the bases of the list and of its sliding panel,
// which declare the events a concrete picker handles and leave every handler to it.
#include "widgets/SxComponent.h"

#include <vector>

class SxImageButton;

struct CategoryImageListEntry
{
    juce::String name;
    // The resource pack whose first entry is the category's thumbnail.
    juce::String packName;
};

class CategoryImageListButton : public SxComponent, public juce::Button::Listener
{
public:
    static constexpr const char* buttonName = "ImageButtonClosed";

    CategoryImageListButton();

    // An empty vector leaves the button as it is.
    virtual void setEntries(std::vector<CategoryImageListEntry> entries);
    // A new image button with the first entry's thumbnail, under a new shadow and border.
    virtual void rebuild(std::vector<CategoryImageListEntry> entries);
    // An invalid image leaves the button's pictures as they are.
    virtual void setButtonImage(juce::Image image);
    virtual void createImageButton();
    virtual void addShadowOverlay();
    virtual void addBorderOverlay();
    virtual void setThumbnailFromEntries(std::vector<CategoryImageListEntry> entries);

    // The picker that owns the button decides what a click does.
    void buttonClicked(juce::Button*) override {}

    SxImageButton* getImageButton() const noexcept { return imageButton; }

private:
    // A child, deleted with the button; null until built.
    SxImageButton* imageButton = nullptr;
};

// What both the list and its panel must handle. Children go with the component; the pending
// update and the timers are cancelled before the bases go.
class CategoryImageListBase : public SxComponent,
                              public juce::Button::Listener,
                              public juce::MultiTimer,
                              public juce::ChangeListener,
                              public juce::AsyncUpdater,
                              public SxControlChangedCallback,
                              public juce::KeyListener
{
public:
    CategoryImageListBase();
    ~CategoryImageListBase() override;

    void buttonClicked(juce::Button* button) override = 0;
    void buttonStateChanged(juce::Button*) override {}
    void timerCallback(int timerId) override = 0;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override = 0;
    void handleAsyncUpdate() override = 0;
    void controlChanged(juce::Component*) override {}
    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override = 0;
};

class CategoryImageList : public CategoryImageListBase
{
};

class CategoryImageListSlideComponent : public CategoryImageListBase
{
};
