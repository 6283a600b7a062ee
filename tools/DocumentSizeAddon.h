#pragma once
#include "foundation/SxPathPoint.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DocumentSizeAddon;
class SxCallOutBox;
class SxComponent;
class SxLabel;

// The owner of a document-size label: asked before the size may be edited, told the size the
// user typed. It resizes the document itself and then tells the add-on the size to show.
class DocumentSizeAddonCallback
{
public:
    virtual void documentSizeChanged(DocumentSizeAddon* addon, const PathPoint& size) = 0;
    virtual bool canEditDocumentSize(DocumentSizeAddon* addon) = 0;

protected:
    ~DocumentSizeAddonCallback() = default;
};

// A "Doc Size: W x H" label between two dividers at the right edge of a parent; a click on it
// opens a popover in which a new width and height are typed and applied. The container belongs
// to its parent; the add-on keeps the popover content between openings and releases it, with
// any box still showing it, when it goes.
class DocumentSizeAddon : public juce::MouseListener, public juce::Button::Listener
{
public:
    // The editors take at most this many of these characters; signs reach the owner as typed.
    static constexpr int maxDigits = 4;
    static constexpr const char* editorCharacters = "0123456789+-";

    explicit DocumentSizeAddon(DocumentSizeAddonCallback* owner);
    ~DocumentSizeAddon() override;

    // Places the label at the parent's right edge, or refreshes it there.
    void attachTo(juce::Component* parent);
    // Shows the size, in the parent last attached to.
    void setDocumentSize(const PathPoint& size);

    // A release on the label opens the popover, when the owner allows it.
    void mouseUp(const juce::MouseEvent& event) override;
    // "Apply": the typed size goes to the owner.
    void buttonClicked(juce::Button* button) override;

    const PathPoint& getDocumentSize() const noexcept { return documentSize; }
    SxComponent* getContainer() const noexcept;
    SxLabel* getSizeLabel() const noexcept;
    SxComponent* getPopoverContent() const noexcept { return popoverContent.get(); }
    SxCallOutBox* getPopover() const noexcept;
    juce::TextEditor* getWidthEditor() const noexcept { return widthEditor; }
    juce::TextEditor* getHeightEditor() const noexcept { return heightEditor; }

private:
    void addDivider(const juce::String& bounds);
    void buildPopoverContent();
    juce::TextEditor* addSizeEditor(const juce::String& caption, const juce::String& captionBounds, const juce::String& name,
                                    const juce::String& editorBounds, float value);
    void showPopover();
    // Takes the content out of the box, closes it if it still shows and deletes it later: the
    // press that closed it may still be inside the box's own event handling.
    void releasePopover();

    DocumentSizeAddonCallback* const owner;
    PathPoint documentSize { 0.0f, 0.0f, 1.0f };
    // Both belong to the parent, which may delete them first.
    juce::Component::SafePointer<SxComponent> container;
    juce::Component::SafePointer<SxLabel> sizeLabel;
    juce::Component::SafePointer<juce::Component> parent;
    std::unique_ptr<SxComponent> popoverContent;
    juce::TextEditor* widthEditor = nullptr;
    juce::TextEditor* heightEditor = nullptr;
    juce::Component::SafePointer<SxCallOutBox> popover;
};
