#pragma once
// The thumbnail picker: a set of images from data blocks, a resource pack or an image-store
// table, shown inline, in a panel that slides in over the effect controls, over the whole main
// component, or in a call-out box; a pick is reported to the listener asynchronously.
#include "SxComponent.h"
#include "SxEaseComponentAnimator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class GenericImageList;
class SxCallOutBox;
class SxCheckbox;
class SxPanelComponent;
class SxScroller;

class GenericImageListCallback
{
public:
    virtual ~GenericImageListCallback() {}
    // The user picked item index of that list; never called with an index outside the list.
    virtual void imageListItemSelected(GenericImageList* /*list*/, int /*index*/) {}
};

// A plain container whose children go with it.
class SxDeleteChildrenComponent : public juce::Component
{
public:
    explicit SxDeleteChildrenComponent(const juce::String& name);
    ~SxDeleteChildrenComponent() override;
};

// The sliding panel; a press outside it while it is the modal panel closes its list.
class ImageListModalContainer : public SxDeleteChildrenComponent, public SxModalPressOutsideTarget
{
public:
    ImageListModalContainer(const juce::String& name, GenericImageList& owner);

    void modalPressedOutside() override;

    GenericImageList& owner;
};

// Where the thumbnails of a grid go: the size and spacing that fill a scroller of a given size
// with the requested columns (or one horizontal strip of rows), and every item's top-left.
struct ImageListGrid
{
    int columnCount = 1;
    int rowCount = 0;
    bool horizontalStrip = false;
    int itemSize = 0;
    int gap = 0;
    int firstX = 0;
    int contentWidth = 0;
    int contentHeight = 0;
    std::vector<juce::Point<int>> positions;

    static ImageListGrid compute(int scrollerWidth, int scrollerHeight, int columnCount, int rowCount,
                                 int itemCount, bool shadowAroundItems);
    // Places count items from (firstX, 5), wrapping when the next one would pass contentWidth.
    void placeItems(int itemCount);
};

class GenericImageList : public SxComponent,
                         public juce::Button::Listener,
                         public juce::MultiTimer,
                         public juce::ChangeListener,
                         public juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public juce::KeyListener,
                         public juce::SettableTooltipClient
{
public:
    static constexpr int openedTimer = 100;
    static constexpr int closedTimer = 101;
    static constexpr int reportTimer = 102;
    static constexpr int modalEndTimer = 103;

    static constexpr int slideMilliseconds = 300;
    static constexpr int reportDelayMilliseconds = 350;
    static constexpr int panelWidth = 256;
    static constexpr int panelTop = 33;
    static constexpr int panelOverhang = 50;

    static constexpr const char* closedName = "ImageButtonClosed";
    static constexpr const char* openedName = "ImageButtonOpened";
    static constexpr const char* cancelName = "ImageListCancel";

    GenericImageList(bool fullWindow, bool callOutMode, const juce::String& boundsString, bool embeddedPanel);
    ~GenericImageList() override;

    virtual bool isPanelOpen();
    virtual void clickThumbnailButton();
    virtual void refreshPanel();
    virtual void reloadItems();
    virtual void resetPanel();
    virtual void setThumbnailSource(const juce::String& pack, const juce::String& storeFile);
    virtual void setColumnCount(int n);
    virtual void selectItemByName(const juce::String& name);
    virtual void setSelectedIndex(int index);
    virtual void dismissFromOutside();
    virtual void closePanel();
    virtual juce::Image getThumbnail(int index);
    virtual void buildPanel(bool withoutItems);
    virtual void destroyPanel();

    void paint(juce::Graphics&) override {}
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override;
    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void controlChanged(juce::Component* control) override;

    // The height an embedded list of this width needs to show that many whole rows of items
    // with its frame, title and close controls.
    int heightShowingRows(int rows, int width) const;

    // The panel's content: the grid's container inside the scroller.
    juce::Component* getContent() const;
    bool isAnimating() const;

    bool showSelectionFrame = true;
    bool showItemNumbers = true;
    bool shadowAroundItems = false;
    bool slideInMode = false;
    bool fullWindow, callOutMode, embeddedPanel;
    bool showItemShadows = true;
    bool hoverPreviews = false;
    bool buildPanelOnOpen = false;

    juce::String boundsString;
    juce::String title { "null" };

    SxScroller* scroller = nullptr;
    std::vector<juce::Button*> itemButtons;
    juce::Component* panel = nullptr;

    juce::StringArray itemNames;
    // Both owned by the caller and set directly, parallel, itemCount long.
    const uint8_t* const* itemData = nullptr;
    const int32_t* itemDataSizes = nullptr;
    int32_t itemCount = 0;

    juce::String packName, storeFileName;
    int32_t selectedIndex = 0;
    int32_t itemSize = 100;
    bool panelOpen = false;
    int32_t columnCount = 0, rowCount = 0;
    bool horizontalStrip = false;

    // Not owned.
    GenericImageListCallback* listener = nullptr;
    SxControlChangedCallback* closeListener = nullptr;

    juce::ImageButton* closeButton = nullptr;
    juce::Component* selectionFrame = nullptr;
    juce::ImageButton* thumbnailButton = nullptr;
    SxCheckbox* autoCloseCheckbox = nullptr;

    SxCallOutBox* callOutBox = nullptr;
    SxPanelComponent* callOutContent = nullptr;

    juce::Point<int> savedViewPosition;
    EaseComponentAnimator animator;

protected:
    // The main component the panels live in, or null when the list is shown on its own.
    static juce::Component* getMainComponent();
    static juce::Component* getEffectControlComponent();

    bool hasItem(int index) const;
    juce::Image getChoiceThumbnail(int index, bool cacheDataBlocks);
    // The image of a pack or store item from the toolkit's image cache under the key, loaded
    // and added on a miss.
    juce::Image getSourceImage(int index, const juce::String& cacheKey);
    juce::Image getDataBlockImage(int index, bool cached) const;

    void createScroller();
    void buildThumbnailButton(const juce::Image& firstPicture);
    void buildSlidePanel(int extra);
    void sizeCallOutContent();
    void buildEmbeddedFrame(int extra);
    void buildItems(const ImageListGrid& grid);
    virtual juce::ImageButton* makeItemButton(int index, const juce::Image& picture);
    void buildCloseControls();
    // The item's number on a badge centred on the component.
    static void addNumberBadge(juce::Component& onto, int index, int itemSize);
    void finishScroller(const ImageListGrid& grid);
    void showChoice(int index, bool cacheDataBlocks);
    void moveSelectionFrameTo(int index);
    void reportAsynchronously() { triggerAsyncUpdate(); }
    void openPanel();
    void openCallOut();
    void releaseCallOutBox();
    void itemClicked(juce::Button& button);
    juce::Component* frameComponent() const;
    void setThumbnailPicture(const juce::Image& picture);
    // The panel's placement just beyond the right edge of the main component.
    juce::String offscreenPanelBounds() const;
    int openingHeight() const;
    void detachPanel();
    // Remembers the panel and call-out content just built, so that one deleted by whoever held
    // it (a main component deleting its children at quit) is not deleted again.
    void trackBuiltPanels();

    juce::Component::SafePointer<juce::Component> panelAlive, callOutContentAlive;
    // Whether the Close controls lie in the list itself rather than in a frame it deletes.
    bool closeButtonInList = false, checkboxInList = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericImageList)
};

// All files matching "*.JPG" below the named sub-folder of the program's data folder (the
// installed data folder, or the build's resource folder when run from the build tree).
juce::Array<juce::File> listJpegFilesInProgramFolder(const juce::String& subfolder);
