#pragma once
// The bar along the bottom of the main window where the preset browser lives: what the main
// component holds and calls of it. The real bar sits above this library (panels/), which
// installs its maker at start-up; without one the main component gets this stand-in, which
// only keeps what it is told and slides up.
#include "PresetManagerCallback.h"

#include "widgets/SxDisplayComponents.h"
#include "widgets/SxEaseComponentAnimator.h"

class SxImageRgbaBytes;

class PresetBarArea : public SxColorComponent
{
public:
    static constexpr int slideMilliseconds = 150;

    PresetBarArea();

    // Called once, after the main component has placed the bar.
    virtual void buildUi() {}
    // The current category's title, shown at the bar's top.
    virtual void setPanelTitle(const juce::String& title);
    juce::String getPanelTitle() const { return titleLabel != nullptr ? titleLabel->getText() : juce::String(); }
    virtual void selectCategoryIndex(int index) { categoryIndex = index; }
    // The category changed: its style tabs are built anew.
    virtual void rebuildStyleTabs() {}
    // The style being edited, by its display name; the bar shows its presets.
    virtual void selectEffectName(const juce::String& displayName) { styleName = displayName; }
    const juce::String& getStyleName() const noexcept { return styleName; }
    int getSelectedCategoryIndex() const noexcept { return categoryIndex; }
    // A new photo: previews rendered from the old one go.
    virtual void clearPresetImages() {}
    // A preset's preview rendered from the current photo (message thread).
    virtual void addRenderedPreview(const juce::String& /*presetPath*/, const SxImageRgbaBytes& /*image*/) {}
    // The preset files changed on disk (a preset was written).
    virtual void reloadPresetList() {}
    // Only when the main component asks for a docked bar.
    virtual void installInDock() {}
    // The category browser's: the folder of a named preset collection the main component
    // applied a preset from, and whether it keeps projects too; the plain bar ignores both.
    virtual void selectGroupName(const juce::String& /*name*/) {}
    virtual void setProjectsEnabled(bool /*enabled*/) {}
    // Where new presets go when the bar decides it (with a trailing separator); empty when the
    // current style's own folder takes them.
    virtual juce::String getCurrentPresetFolder() { return {}; }

    // The main component's controls group switched on or off.
    virtual void setControlsEnabled(bool shouldBeEnabled) { setEnabled(shouldBeEnabled); }

    // Told when another component takes the screen (a modal panel, the category browser).
    virtual void collapseOnOutsideClick(juce::Component* /*other*/) {}
    // The inner list that the category browser switches off while it is open.
    void setListEnabled(bool shouldBeEnabled) { listEnabled = shouldBeEnabled; }
    bool isListEnabled() const noexcept { return listEnabled; }

    // Slides the bar up by its height into view; nothing while it is moving already.
    virtual void animateOpen();
    bool isSliding() const { return animator.isAnimating(this); }

protected:
    EaseComponentAnimator animator;

private:
    juce::Label* titleLabel = nullptr;
    int categoryIndex = 0;
    juce::String styleName;
    bool listEnabled = true;
};

// Makes the bar the main component shows; panels/ installs the real one at start-up.
using PresetBarMaker = PresetBarArea* (*) (PresetManagerCallback& callback);
void installPresetBarMaker(PresetBarMaker maker);
// The installed maker's bar, or the stand-in when none is installed.
PresetBarArea* createPresetBar(PresetManagerCallback& callback);
// The same for the category preset browser; without one installed, the plain bar.
void installCategoryPresetBrowserMaker(PresetBarMaker maker);
PresetBarArea* createCategoryPresetBrowser(PresetManagerCallback& callback);
