#pragma once
#include <optional>
// A placed speech bubble: the comic effects give it an empty bubble picture (the template) and
// the area of that picture that takes the text; the bubble draws the user's text into a copy of
// it. Its editor, shown in a call-out box beside the bubble, holds a text box, a font list, a
// text colour picker, a button that inserts today's date and a three-way alignment row; every
// change draws the bubble again at once.
#include "tools/SxFunItem.h"

#include "foundation/SxImageTypes.h"
#include "pickers/SxSegmentController.h"
#include "widgets/SxColorPicker.h"

#include <memory>

class SxComboBox;
class SxThreeImageButton;

class SxBubbleItem : public SxFunItem,
                     public juce::ComboBox::Listener,
                     public SxColorPickerCallback,
                     public juce::Button::Listener,
                     public SegmentControllerCallback,
                     public juce::TextEditor::Listener
{
public:
    static constexpr float defaultBubbleHeight = 200.0f;
    // The text is laid out from this height down until its lines fit.
    static constexpr float renderFontHeight = 225.0f;
    static constexpr int maximumTextLines = 8;
    static constexpr float editorFontHeight = 40.0f;
    static constexpr int defaultTextCount = 8;
    static const char* const defaultTexts[defaultTextCount];

    // A random one of the default texts in a random installed font, centred, in opaque black.
    SxBubbleItem();
    ~SxBubbleItem() override;

    void copyFrom(const SxFunItem& other) override;
    SxFunItem* createInstance() const override { return new SxBubbleItem(); }
    PathPoint getEditPanelSize() const override { return { 340.0f, 330.0f, 1.0f }; }
    void createEditPanel() override;
    void buildEditControls(SxComponent& container) override;
    // defaultBubbleHeight × the document's scale factor high, the template's aspect wide
    // (square without one).
    PathPoint getDefaultItemSize() const override;
    void editButtonClicked(juce::Button* button) override;
    // Opens the editor in a call-out box beside the bubble; the edit panel must exist.
    void openEditor(const juce::MouseEvent* event) override;

    using SxFunItem::loadProperties;
    // Does not draw: the owner sets the template and the text area first, then renders.
    void loadProperties(const SxPropertySet& set, int data) override;
    void saveProperties(SxPropertySet& set) const override;
    juce::String getTypeName() const override { return "BubbleItem"; }
    // The bubble with its text once drawn, else the template. Each redraw releases the old
    // picture: a render thread retains what it takes from here in its snapshot.
    SxImageRgbaBytes* getImage() const override { return renderedImage != nullptr ? renderedImage : image; }

    virtual void selectAlignmentSegment();
    // The template with the text fitted into 90 % of textArea, then the main component asked
    // to render the bubble's box again. A template whose text area is still empty is drawn
    // without text.
    virtual void renderBubbleImage();
    virtual void closeEditor();
    // An edit in the call-out is one undo step, told to the delegate when the box closes having
    // changed the text, font, colour or alignment.
    void editCallOutOpened() override;
    void editCallOutClosed() override;

    // Shows the model in the controls that exist: colour, font, text (with notification).
    void syncEditorFromModel();

    // The font at that position of the installed fonts, the toolkit's default one outside it.
    juce::Font getFont(int index, float height) const;
    const juce::Array<juce::Font>& getInstalledFonts() const noexcept { return installedFonts; }

    juce::TextEditor* getTextEditor() const noexcept { return textEditor; }
    SxComboBox* getFontList() const noexcept { return fontList.get(); }
    SxColorPicker* getColorPicker() const noexcept { return colorPicker; }
    SxThreeImageButton* getDateButton() const noexcept { return dateButton; }
    SegmentController* getAlignmentRow() const noexcept { return alignmentRow; }

    SxImageRgbaBytes* renderedImage = nullptr;
    // Not owned. The lock under which the owner's renders take the picture: a new drawing is
    // swapped in, and the old one let go, only while holding it. None: no render reads it.
    juce::CriticalSection* imageLock = nullptr;
    int fontIndex = 0;
    int alignmentMode = 1;   // 0 left, 1 centre, 2 right
    PackedColor textColor = packed::make(255, 0, 0, 0);   // its alpha is stored, never drawn
    juce::String bubbleText;
    // Set and copied for the creating effect; the bubble does not read them.
    PathPoint textInsetLeftTop, textInsetRightBottom;
    // The area of the template, in its pixels, that receives the text.
    SxRectF textArea;

    // Where the date button reads today from.
    juce::Time (*clock)() = &juce::Time::getCurrentTime;

    // The toolkit's listeners.
    void comboBoxChanged(juce::ComboBox* box) override { fontChanged(box); }
    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void buttonClicked(juce::Button* button) override { editButtonClicked(button); }
    void segmentSelected(int index, juce::Component* source) override { alignmentChanged(index, source); }
    void textEditorTextChanged(juce::TextEditor& editor) override { textChanged(editor); }

private:
    void addTextEditor(SxComponent& container);
    void addAlignmentRow(SxComponent& container);
    void fontChanged(juce::ComboBox* box);
    void alignmentChanged(int index, juce::Component* row);
    void textChanged(juce::TextEditor& editor);
    void applyEditorFont();
    void insertDate();
    void drawText(SxImageRgbaBytes& picture) const;
    void releaseRenderedImage();
    // Puts the picture (taken over, may be null) in place of the rendered one, under the lock.
    void replaceRenderedImage(SxImageRgbaBytes* picture);
    // The font list lives in the panel while it is shown but belongs to the bubble.
    void detachFontList();

    // What the editor may change, as the box opened it.
    struct EditedLook
    {
        juce::String text;
        int font = 0, alignment = 0;
        PackedColor colour = 0;
        bool operator==(const EditedLook& other) const
        {
            return text == other.text && font == other.font && alignment == other.alignment && colour == other.colour;
        }
    };
    EditedLook currentLook() const { return { bubbleText, fontIndex, alignmentMode, textColor }; }
    std::optional<EditedLook> lookWhenOpened;

    const juce::Array<juce::Font>& installedFonts;
    juce::CriticalSection ownImageLock; // when the owner gives none
    std::unique_ptr<SxComboBox> fontList;
    juce::TextEditor* textEditor = nullptr;
    SxColorPicker* colorPicker = nullptr;
    SxThreeImageButton* dateButton = nullptr;
    SegmentController* alignmentRow = nullptr;
};
