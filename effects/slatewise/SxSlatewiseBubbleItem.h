#pragma once
// A text drawn in chalk on the board: a line or a paragraph the user types, written in white
// into a picture of its own and then chalked like any decoration. Its panel holds the text
// box, a font list showing each font in its own face, an alignment row, a single-line /
// multi-line switch and the chalk row.
#include "SxSlatewiseImageItem.h"

#include "pickers/SxSegmentController.h"
#include "widgets/SxColorPicker.h"

#include <memory>

class SxComboBox;
class SxScrollerLookAndFeel;

class SxSlatewiseBubbleItem : public SxSlatewiseImageItem,
                              public juce::ComboBox::Listener,
                              public SxColorPickerCallback,
                              public SegmentControllerCallback,
                              public juce::TextEditor::Listener
{
public:
    enum EditorStyle { multiLine = 0, singleLine = 1 };
    static constexpr int pictureWidth = 2500;
    static constexpr int singleLineHeight = 625, multiLineHeight = 1250;
    // The single line starts at this height and shrinks until it fits.
    static constexpr float startFontHeight = 550.0f;
    static constexpr int maximumLines = 8;
    static constexpr float editorFontHeight = 25.0f;
    static constexpr int defaultTextCount = 8;
    static const char* const defaultTexts[defaultTextCount];
    static constexpr int textEraseSide = 500;

    // The height the text is drawn at on one line of a picture that high: from 550 down by
    // the overflow, at least 5 % a step, until it fits 2250 × 90 % of the height (or would
    // fall to 7 or below).
    static float singleLineFontHeight(const juce::Font& font, const juce::String& text, int height);

    SxSlatewiseBubbleItem();
    ~SxSlatewiseBubbleItem() override;

    void copyFrom(const SxFunItem& other) override;
    SxFunItem* createInstance() const override { return new SxSlatewiseBubbleItem(); }
    PathPoint getEditPanelSize() const override { return { 340.0f, 320.0f, 1.0f }; }
    void buildEditControls(SxComponent& container) override;
    // 625 × the document's scale wide, a quarter or half of that high.
    PathPoint getDefaultItemSize() const override;
    void editButtonClicked(juce::Button* button) override;
    void notifyChanged() override;
    void controlChanged(juce::Component* control) override;

    using SxSlatewiseImageItem::loadProperties;
    // Without a stored text the item draws an empty, clear picture; an unknown font name
    // loads font 1.
    void loadProperties(const SxPropertySet& set, int data) override;
    void saveProperties(SxPropertySet& set) const override;
    juce::String getTypeName() const override { return "SlatewiseBubbleItem"; }

    // Draws the text into a new picture, then chalks it as a decoration.
    void renderChalk(const RenderRequest& request) override;
    void randomizeChalk() override;

    virtual void selectSegments();

    // Font number n counts from 1 in the installed fonts; outside them the default font.
    juce::Font getFont(int number, float height) const;
    int fontCount() const noexcept { return installedFonts.size(); }

    juce::TextEditor* getTextEditor() const noexcept { return textEditor; }
    SxComboBox* getFontList() const noexcept { return fontList; }
    SegmentController* getAlignmentRow() const noexcept { return alignmentRow; }
    SegmentController* getStyleRow() const noexcept { return styleRow; }

    int alignmentMode = 1; // 0 left, 1 centre, 2 right
    juce::String text;
    int fontNumber = 1;
    int editorStyle = multiLine;
    PackedColor editorTextColor = packed::make(255, 0, 0, 0);

    // The toolkit's listeners.
    void comboBoxChanged(juce::ComboBox* box) override { fontChanged(box); }
    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void segmentSelected(int index, juce::Component* source) override;
    void textEditorTextChanged(juce::TextEditor& editor) override { textChanged(editor); }
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override { textCommitted(editor); }
    void textEditorFocusLost(juce::TextEditor& editor) override { textCommitted(editor); }

protected:
    void editPanelDeleted() override;

private:
    void textChanged(juce::TextEditor& editor);
    void textCommitted(juce::TextEditor& editor);
    void fontChanged(juce::ComboBox* box);
    void renderWithOwnerScale();
    void applyEditorFont();
    void addTextEditor(SxComponent& panel);
    void addFontList(SxComponent& panel);
    void addSegmentRows(SxComponent& panel);
    void drawSingleLine(juce::Graphics& g, const juce::Font& font, int height) const;
    void drawParagraph(juce::Graphics& g, const juce::Font& font, int height) const;

    const juce::Array<juce::Font>& installedFonts;
    std::unique_ptr<SxScrollerLookAndFeel> editorLookAndFeel;
    juce::TextEditor* textEditor = nullptr;
    SxComboBox* fontList = nullptr;
    SegmentController* alignmentRow = nullptr;
    SegmentController* styleRow = nullptr;
};
