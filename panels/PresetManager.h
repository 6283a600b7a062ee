#pragma once
// The preset bar along the bottom of the main window: the app tabs (with several apps), the
// scrolling row of the current app's style tabs and the thumbnail grid of the selected style,
// with the save, delete and randomize buttons at its top right. It slides up into view after
// start-up and drives the main component only through PresetManagerCallback. A main component
// that asks for it docks the bar instead, and the bar then expands upwards over the canvas.
#include "PresetBarPictures.h"
#include "PresetImageList.h"
#include "PresetRowEdgeArrow.h"
#include "PresetSegmentController.h"
#include "SxExpandTabButton.h"

#include "app/PresetBarArea.h"
#include "pickers/SxScroller.h"

#include <vector>

class Layer;
class SxImageButton;

class PresetManager : public PresetBarArea,
                      public PresetImageListCallback,
                      public PresetSegmentControllerCallback,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public SxScrollerCallback,
                      public juce::ComponentListener
{
public:
    // Every timer but 360 stops itself when it fires.
    static constexpr int closedTimer = 200, openedTimer = 201, pendingStyleTimer = 350, pendingAppTimer = 351,
                         expandStepTimer = 360, expandSettleTimer = 361, pendingPresetTimer = 362;
    static constexpr int tabRowHeight = 28, appRowHeight = 30, tabChoiceDelayMs = 400, expandStepMs = 16;
    static constexpr int appRowArrowWidth = 26;
    static constexpr int listTop = 28, listHeight = 128;
    static constexpr const char* openedSettingKey = "PresetManagerOpened";

    explicit PresetManager(PresetManagerCallback* owner);
    ~PresetManager() override;

    void selectCategoryIndex(int index) override;
    // A name that matches no style tab changes nothing.
    void selectEffectName(const juce::String& name) override;
    virtual juce::String getEffectPresetsRoot();
    // Where the main component writes new presets of the current style.
    juce::String getCurrentPresetFolder() override;
    virtual juce::String getLayerPresetFolder();
    void addRenderedPreview(const juce::String& presetPath, const SxImageRgbaBytes& image) override;
    // The display names of the current app's styles, in order.
    virtual std::vector<juce::String> getEffectNames();
    void rebuildStyleTabs() override;
    // Builds the bar once; afterwards it only rebuilds the grid of the selected style.
    void buildUi() override;
    virtual void selectEffectIndex(int index);
    virtual void arrangeStyleTabs();
    // Nothing without a photo.
    virtual void loadPreset(juce::File preset);

    // The tabs and buttons follow; the grid stays usable (its edit mode is a modal panel that
    // switches the main controls off).
    void setControlsEnabled(bool shouldBeEnabled) override;
    void resized() override;
    void inputAttemptWhenModal() override;

    void presetImageChosen(juce::File preset) override;
    void presetFilesChanged(juce::File deletedPreset) override;
    void presetSegmentSelected(int index, PresetSegmentController* source, juce::Button* tab) override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;
    void scrollerVisibleAreaChanged(SxScroller* scroller, const juce::Rectangle<int>& area) override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted(juce::Component& component) override;

    bool showsAppSelection();
    void animateOpen() override;
    void animateClosed();
    // The plain bar has no title bar: nothing shows the title.
    void setPanelTitle(const juce::String& title) override;
    void clearPresetImages() override;
    void reloadPresetList() override;
    void installInDock() override;
    void collapseOnOutsideClick(juce::Component* component) override;

    void updateArrowButtons();
    // The dock while there is one, else the bar.
    juce::Component* getDockComponent();
    void setExpanded(bool expand, bool animate);
    void bringExpandTabToFront();
    int getStyleTabRowCount();
    void arrangeStyleTabGrid();
    void arrangeStyleTabRow();
    void layoutPresetList();
    void positionInDock();
    void finishExpandAnimation();
    void applyExpanded(bool expand);
    void restoreZOrder();
    int getExpandedHeight();
    bool hasPendingPreset() const { return pendingPreset != juce::File(); }
    void relayoutIfExpanded();
    void advanceExpandAnimation();
    void toggleGridEditMode();
    void raiseAboveDock();
    bool isPresetListInEditMode() const;
    bool isPresetSelectionShown() const;
    void clearPresetSelection();
    int getMainInsideTop() const;

    // Inner pictures for every tab but the last, end pictures for the last.
    static void fillTabs(PresetSegmentController& tabs, const presetbarpictures::TabSet& images,
                         const std::vector<juce::String>& titles);

    // z-order helpers on any component with a parent.
    static void placeAbove(juce::Component& component, juce::Component* target, juce::Component* except);
    static void setHeightKeepingMargins(juce::Component& component, int height);
    static juce::Component* findSiblingBelow(juce::Component& component, juce::Component* except);

    juce::Component* background = nullptr;
    SxComponent* scrollerParent = nullptr;
    SxScroller* presetScroller = nullptr;
    juce::Component* styleTabHolder = nullptr;
    SxImageButton* leftArrowButton = nullptr;
    SxImageButton* rightArrowButton = nullptr;
    PresetManagerCallback* callback = nullptr;
    PresetImageList* presetImageList = nullptr;
    PresetSegmentController* styleTabs = nullptr;
    PresetSegmentController* appTabs = nullptr;
    SxColorComponent* appScrollerParent = nullptr;
    SxScroller* appScroller = nullptr;
    // At the app row's ends while more apps lie beyond them.
    PresetRowEdgeArrow* appLeftArrow = nullptr;
    PresetRowEdgeArrow* appRightArrow = nullptr;
    // Only the category browser makes it.
    juce::Button* changeAppButton = nullptr;
    // A child of the main component.
    juce::Component::SafePointer<SxImageButton> upArrowButton;
    SxImageButton* addPresetButton = nullptr;
    SxImageButton* removePresetButton = nullptr;
    SxImageButton* randomizeEffectButton = nullptr;
    bool enabled = true;

    juce::Component::SafePointer<juce::Component> dock;
    juce::Component::SafePointer<SxExpandTabButton> expandTab;
    juce::Component::SafePointer<juce::Component> zOrderBelowBar, zOrderBelowTab;
    bool expandTarget = false, expanded = false, zOrderRaised = false;
    float expandProgress = 0.0f, expandStartValue = 0.0f;
    double expandStartTime = 0.0, expandDuration = 200.0;
    int lastExpandWidth = 0;
    int savedListTop = listTop, savedListHeight = listHeight;
    juce::File pendingPreset;

    // The tab chosen while its row scrolls to it, until timer 350 or 351 gives it on.
    int pendingStyle = 0, pendingApp = 0;

protected:
    // What a variant of the bar builds in place of the bar's own grid, style tabs and app row.
    virtual PresetImageList* createPresetImageList();
    virtual void makeStyleTabs();
    virtual void buildAppSelection() { buildAppRow(); }

    juce::Component* mainInside() const;
    presetbarpictures::StyleRow styleRowKind();
    void relayoutRows();
    bool scrollTabToCentre(SxScroller& scroller, juce::Button& tab, juce::Component& content);

private:
    void centreRow(SxScroller& scroller, juce::Component& frame, int contentWidth);
    void refreshGrid();
    Layer* styleAt(int index);
    void buildAppRow();
    void buildCornerButtons(bool besideApps);
    void setPointsUp(bool up);
    void collapseAtOnce();
    void storeOpened(bool opened);
    void settleSlide(bool opened);
    void scrollRowByPage(SxScroller& scroller, int contentWidth, bool left);
    void updateAppRowArrows();
    void scrollSelectedAppIntoView();
    void scrollSelectedStyleIntoView();
    void startCollapseForPreset();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManager)
};

// Makes the main component show this bar under its canvas (call once at start-up).
void installPresetManager();
