#pragma once
// A decoration placed on the document image: a picture with a placement over the working
// image, the flags that tell the placement tool which buttons to draw around it, an optional
// edit panel shown in a call-out box beside it, and its own stored keys. The effects that own
// such items draw them into their results; their render threads only read the geometry and
// the picture. Everything else runs on the message thread.
#include "foundation/SxPlacement.h"
#include "widgets/SxBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class GenericAppDocument;
class SxCallOutBox;
class SxComponent;
class SxFunItem;
class SxImageRgbaBytes;
class SxPanelComponent;
class SxPropertySet;
class SxUpdateComponent;

// What an effect that owns placed items answers to them.
class FunStuffDelegate
{
public:
    virtual ~FunStuffDelegate() = default;
    // The image the items are drawn for.
    virtual SxImageRgbaBytes* getWorkingImage() { return nullptr; }
    // The size of the picture the items are laid out on, stored with each item so that a
    // preset or project fits another picture; 0 × 0 when the owner has none (the main
    // component's work image is taken then).
    virtual PathPoint getItemFrame() { return { 0.0f, 0.0f, 1.0f }; }
    // A control of an item's edit panel changed.
    virtual void funItemControlChanged(juce::Component* /*control*/) {}
    // The item's own edit (its text, font, colours) is done and changed it: one undo step.
    virtual void funItemEdited(SxFunItem* /*item*/) {}
};

class SxFunItem : public SxPlacement, public SxControlChangedCallback
{
public:
    // The default height of a new item at document scale 1, and the room the main component
    // must have above an edit panel's height.
    static constexpr float defaultItemHeight = 150.0f;
    static constexpr int editPanelMargin = 150;

    SxFunItem();
    ~SxFunItem() override;

    // Geometry, selection, links, file name and flags of the other item; its picture cloned
    // when it owns it, else shared. The copy gets an edit panel of its own.
    virtual void copyFrom(const SxFunItem& other);
    virtual SxFunItem* createInstance() const;

    void loadProperties(const SxPropertySet& set) { loadProperties(set, 0); }
    // The stored picture fitted into the owner's frame (else the current working image) and
    // centred. A set whose stored image size is missing, not positive or not finite loads its
    // geometry unscaled. The corners are not updated: owners call updateCorners before they use
    // the item.
    virtual void loadProperties(const SxPropertySet& set, int data);
    virtual void saveProperties(SxPropertySet& set) const;

    // Builds the panel, its content area and the controls; it replaces an earlier panel.
    virtual void createEditPanel();
    virtual PathPoint getEditPanelSize() const { return { 320.0f, 320.0f, 1.0f }; }
    virtual void buildEditControls(SxComponent& /*container*/) {}
    // defaultItemHeight × the document's scale factor high, the picture's aspect wide.
    virtual PathPoint getDefaultItemSize() const;

    virtual void editButtonClicked(juce::Button* /*button*/) {}
    // A click on the item that hardly moved it; the event may be null.
    virtual void openEditor(const juce::MouseEvent* /*event*/) {}
    virtual void editValueChanged() {}
    // Opens the edit call-out on the message thread. An item deleted before then is skipped.
    virtual void openEditMenu();
    // Opens the edit panel in a call-out box pointing at the item; nothing without a panel or
    // while a box is open.
    virtual void showEditCallOut();
    virtual bool toggleLocked();
    virtual bool hasRoomForEditPanel() const;
    virtual void editCallOutClosed() {}
    // The edit call-out has just opened.
    virtual void editCallOutOpened() {}
    // Every edit control re-reads its value; a missing document becomes the main component's.
    virtual void notifyChanged();

    virtual juce::String getTypeName() const { return "FunItem"; }
    virtual SxImageRgbaBytes* getImage() const { return image; }

    // The edit call-out reports its dismissal here.
    void controlChanged(juce::Component* control) override;

    // The picture shown. An owned one hands its reference over to the item, which releases it
    // when it goes; a shared one stays its owner's.
    void setImage(SxImageRgbaBytes* newImage, bool owned);

    SxPanelComponent* getEditPanel() const noexcept { return editPanel.get(); }
    SxCallOutBox* getEditCallOut() const noexcept;

    // Not owned.
    FunStuffDelegate* delegate = nullptr;
    GenericAppDocument* document = nullptr;

    juce::String placementImageFileName;
    SxImageRgbaBytes* image = nullptr;
    bool ownsImage = true;
    bool hasEditPanel = false;
    bool showsEditHandle = false;
    bool showsLockHandle = false;
    bool showsDeleteHandle = true;
    bool showsCloneHandle = false;
    bool showsResetHandle = false;
    bool isCurrentlyLocked = false;
    bool editPanelHasTitle = true;
    bool isFreeFormAspect = false;

    // The controls notifyChanged refreshes; they live in the edit panel.
    std::vector<SxUpdateComponent*> editControls;

protected:
    // Shows the edit panel in a new call-out box pointing at the item's box on the canvas.
    void openEditCallOut();
    // The item's document, or the main component's when the item has none yet.
    GenericAppDocument* findDocument() const;
    // The document's scale factor (the larger image side / 1024), 1 without a document.
    float getDocumentScale() const;
    // That many pixels at document scale 1 high, the picture's aspect wide (square without one).
    PathPoint sizeAtDocumentScale(float height) const;

    // Takes the box and the panel off their parents and deletes them.
    void discardEditPanel();

private:
    void releaseImage();
    void discardEditCallOut();

    std::unique_ptr<SxPanelComponent> editPanel;
    juce::Component::SafePointer<SxCallOutBox> editCallOut;

    JUCE_DECLARE_WEAK_REFERENCEABLE(SxFunItem)
    JUCE_DECLARE_NON_COPYABLE(SxFunItem)
};
