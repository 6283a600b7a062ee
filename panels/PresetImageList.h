#pragma once
// The scrolling grid of preset thumbnails under the style tabs: the presets of one folder, the
// user's favourites first, chosen with a click, deleted and favoured in an edit mode, and shown
// with previews rendered from the current photo once they arrive.
#include "pickers/SxScroller.h"
#include "widgets/SxComponent.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxMenuButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <vector>

class PresetImageList;
class SxImageRgbaBytes;

// What the grid tells its owner (the preset bar or an effect's panel).
class PresetImageListCallback
{
public:
    virtual void presetImageChosen(juce::File preset) = 0;
    virtual void presetFilesChanged(juce::File deletedPreset) = 0;

protected:
    ~PresetImageListCallback() = default;
};

// A preview rendered for one preset from the current photo.
struct PresetRenderedCacheImage
{
    virtual ~PresetRenderedCacheImage() = default;
    juce::Image image;
    juce::String presetPath;
};

class PresetImageListButton : public SxScaleToFillImageButton, public juce::MultiTimer
{
public:
    static constexpr int hoverTimer = 1;
    static constexpr int hoverMilliseconds = 10000;

    PresetImageListButton(const juce::String& name, PresetImageList& owner);
    ~PresetImageListButton() override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent& e) override;
    void timerCallback(int timerID) override;

    // Closes the one open hover preview of all grids, if any.
    static void closeHoverPreview();
    static bool isHoverPreviewOpen();

    PresetImageList* ownerList;
    juce::Label* nameLabel = nullptr;
    juce::File presetFile;
    juce::Image normalImage;

private:
    void openHoverPreview();
};

// The enlarged thumbnail and its name shown while the pointer rests on a thumbnail. It holds
// its button weakly: a grid rebuild may delete the button while the preview is still shown.
class PresetImageButtonHoverOverComponent : public SxComponent
{
public:
    explicit PresetImageButtonHoverOverComponent(PresetImageListButton& button);
    void paint(juce::Graphics& g) override;

    juce::Component::SafePointer<PresetImageListButton> button;

private:
    juce::Image image;
    juce::Label* label;
};

class PresetImageList : public juce::Component, public juce::Button::Listener, public juce::MultiTimer
{
public:
    static constexpr int longPressTimer = 100, rebuildTimer = 200;
    static constexpr int longPressMilliseconds = 1000, rebuildMilliseconds = 350;
    static constexpr int fadeMilliseconds = 300;
    static constexpr int dragThreshold = 9;
    static constexpr const char* favouritesKey = "presetFavString";

    PresetImageList(const juce::String& folderName, bool verticalLayout);
    ~PresetImageList() override;

    virtual juce::Array<juce::File> listEffectPresetFiles(const juce::String& subFolder);
    virtual juce::Array<juce::File> listEffectPresetThumbnails(const juce::String& subFolder);
    virtual juce::Array<juce::File> listLayerPresetFiles(const juce::String& subFolder);
    virtual juce::Array<juce::File> listLayerPresetThumbnails(const juce::String& subFolder);
    // Also called by the preview thread: it reads the folder name through a copy taken under
    // a lock, never the member the GUI thread changes.
    virtual juce::Array<juce::File> listAllPresetFiles();
    virtual void addRenderedPreview(const juce::String& presetPath, const SxImageRgbaBytes& image);
    virtual void toggleEditMode();
    virtual void buildGrid();
    virtual void buildItem(int index, int x, int y);
    virtual juce::String getEffectPresetFolder(const juce::String& subFolder);
    virtual juce::String getLayerPresetFolder(const juce::String& subFolder);
    // The order the grid shows the listed files in, before the favourites go first.
    virtual void orderPresetFiles(juce::Array<juce::File>& files);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics&) override {}
    void resized() override;
    void inputAttemptWhenModal() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;

    bool isInEditMode() const;
    bool isSelectionShown() const;
    void clearSelection();
    void resetPreviews();
    void scrollToSelectedPreset();

    static int gridRowHeightFor(int size) { return size - 52 > 40 ? size - 13 : 79; }
    static int gridItemSizeFor(int size) { return juce::jmax(size - 52, 40); }
    static int gridColumnsFor(int width, int size) { return juce::jmax(1, (width - 22) / (size - 52 > 40 ? size - 36 : 56)); }

    void saveFavourites();
    bool isLayerPresetFile(const juce::File& file) const;

    void setFolderName(const juce::String& name);
    juce::String getFolderName() const;

    bool suppressNextClick = false, pressPending = false, showsHoverPreview = true;
    std::unique_ptr<SxScroller> imageListScroller;
    juce::ComponentAnimator animator;
    WhiteTurquoiseThickBorderComponent* selectionBorder = nullptr;
    juce::Component* insideComponent = nullptr;
    bool editMode = false, verticalLayout, showsSelectionBorder = true;
    int columnCount = 1;
    bool gridLayout = false;
    int gridSize = 128;
    juce::File selectedPreset;
    bool rebuildPending = false, ignoreNextMouseUp = false;
    std::vector<PresetImageListButton*> itemButtons;
    std::vector<std::unique_ptr<PresetRenderedCacheImage>> renderedPreviews;
    juce::Array<SxImageButton*> deleteButtons;
    bool editModeFromRemoveButton = false;
    juce::Array<SxImageButton*> heartButtons;
    juce::Array<SxImageComponent*> layerBadges;
    std::vector<juce::String> favourites;
    PresetImageListCallback* callback = nullptr;
    juce::Array<juce::File> presetFiles, thumbnailFiles, layerPresetFiles, layerThumbnailFiles;
    float itemSize = 100.0f;
    int labelHeight = 10;

protected:
    // Whether the main component holds a photo: deleting, favouring and the long press need one.
    virtual bool hasWorkImage() const;

private:
    // The chrome pictures, drawn once and shared by every item: the shadow's blur is the
    // dearest part of building an item.
    struct ChromeImages
    {
        ChromeImages();
        juce::Image shadow, cross, heartFilled, heartOutline, layerBadge;
    };
    const ChromeImages chrome;

    juce::String folderName;
    mutable std::mutex folderNameLock;

    void clearItems();
    void listFolders();
    void layOutStrip(const juce::Array<juce::File>& placed);
    void layOutGrid(const juce::Array<juce::File>& placed);
    void centreStripIfNarrow();
    juce::Image imageForPreset(const juce::File& preset) const;
    const PresetRenderedCacheImage* findPreview(const juce::String& path) const;
    void showPreviewOn(PresetImageListButton& button, const juce::Image& preview);
    void addNameLabel(PresetImageListButton& button, const juce::File& preset);
    void addItemButtons(PresetImageListButton& button, const juce::File& preset);
    void enterEditMode();
    void leaveEditMode();
    void fade(juce::Component* c, float alpha);
    void deleteClicked(int index);
    void heartClicked(SxImageButton& heart, int index);
    void thumbnailClicked(PresetImageListButton& button);
    juce::File presetAt(int index) const;
    juce::Point<int> pressPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetImageList)
};
