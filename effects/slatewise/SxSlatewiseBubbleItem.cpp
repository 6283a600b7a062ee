/*
 * Draws a typed text in white into a picture of its own and hands that picture to the inherited
 * chalk rendering, which turns it into masks. An edit that changes the picture follows one path:
 * the handler writes the member under the edit lock, renderWithOwnerScale draws picture and chalk
 * again, the touched region is repainted, and the undo state is saved last so that it holds the
 * new value. The panel's controls are reached through plain pointers that are null while no panel
 * exists, so the refreshing code tests them first. notifyChanged carries the stored text and font
 * back into those controls.
 */
#include "SxSlatewiseBubbleItem.h"

#include "effects/items/SxItemPictures.h"
#include "app/Layer.h"
#include "app/RenderRequest.h"
#include "foundation/SxFunStuffUiImages.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "foundation/SxStoredNumber.h"
#include "pickers/SxImageListSliders.h"
#include "pickers/SxScroller.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxWidgetStyle.h"

#include <algorithm>

const char* const SxSlatewiseBubbleItem::defaultTexts[SxSlatewiseBubbleItem::defaultTextCount] = {
    "Menu", "Things To Do:", "Back In A Bit", "Went Shopping", "Out With Friends", "Dinner Is In The Oven", "Call Me",
    "Back Soon",
};

namespace
{
    // Truncation gives an index from 0 to count - 1: with 8 texts a draw of 0.99 gives 7.92, so 7.
    // The limit also holds a draw of exactly 1 to the last index, and a count of 0 yields 0.
    int randomBelow(int count) { return juce::jlimit(0, std::max(0, count - 1), (int) (systemRandomFloat() * (float) count)); }

    // The caller keeps the returned pointer, since segmentSelected tells the rows apart by
    // comparing its source with it. The segment order is the stored value: segment 0 stands for
    // mode 0.
    SegmentController* makeSegmentRow(SxComponent& panel, SegmentControllerCallback& callback, const char* name,
                                      juce::Rectangle<int> bounds, int count, int selected,
                                      std::initializer_list<const char*> tooltips)
    {
        auto* row = new SegmentController(true);
        row->setName(name);
        row->setBounds(bounds);
        row->callback = &callback;
        row->addSegments(" ", count);
        row->buildButtons();
        row->setSelectedSegment(selected);
        for (const char* tooltip : tooltips)
            row->addTooltip(tooltip);
        panel.addAndMakeVisible(row);
        return row;
    }

    juce::Justification justificationFor(int alignmentMode)
    {
        switch (alignmentMode)
        {
            case 0: return juce::Justification::left;
            case 1: return juce::Justification::centred;
            case 2: return juce::Justification::right;
            default: return juce::Justification::centredTop;
        }
    }
}

//==============================================================================
SxSlatewiseBubbleItem::SxSlatewiseBubbleItem() : installedFonts(SxComboBoxLookAndFeel::getInstalledFonts())
{
    // Draws 0, 1 or 2, the modes justificationFor knows, and replaces the default given in the
    // class.
    alignmentMode = (int) (3.0f * systemRandomFloat());
    text = defaultTexts[randomBelow(defaultTextCount)];
    // Number 0 can come up and means the default font: with 10 installed fonts a draw of 0.05
    // gives 9 × 0.05 = 0.45, so 0. An empty font list ends at the default font too, because
    // getFont turns down every number outside the list.
    fontNumber = (int) (systemRandomFloat() * (float) (installedFonts.size() - 1));
    editorStyle = (int) (2.0f * systemRandomFloat());
    // The picture is always drawn from the text, never stored.
    savePlacementImageToPreset = false;
}

// editorLookAndFeel is a member of this class, so it is destroyed before the base destructor
// deletes the panel with the editor in it. textEditor is null if the panel went earlier, because
// editPanelDeleted clears it.
SxSlatewiseBubbleItem::~SxSlatewiseBubbleItem()
{
    // The editor goes with the panel, after its look-and-feel would: detach it first.
    if (textEditor != nullptr)
        textEditor->setLookAndFeel(nullptr);
}

// Runs from the panel's destructor while the controls still exist, and forgets them before they
// go. Without this, a later notifyChanged or applyEditorFont would use deleted controls.
void SxSlatewiseBubbleItem::editPanelDeleted()
{
    SxSlatewiseImageItem::editPanelDeleted();
    textEditor = nullptr;
    fontList = nullptr;
    alignmentRow = styleRow = nullptr;
}

// A source of another type passes on just what the base copies; text, font and layout then keep
// the values this item already has.
void SxSlatewiseBubbleItem::copyFrom(const SxFunItem& other)
{
    SxSlatewiseFunItem::copyFrom(other);
    if (const auto* bubble = dynamic_cast<const SxSlatewiseBubbleItem*>(&other))
    {
        alignmentMode = bubble->alignmentMode;
        editorStyle = bubble->editorStyle;
        text = bubble->text;
        fontNumber = bubble->fontNumber;
    }
}

// The proportions match the pictures renderChalk draws, 2500 × 625 and 2500 × 1250, so the letters
// are not distorted. At scale 1 a single line is 625 × 156.25 and a paragraph 625 × 312.5.
PathPoint SxSlatewiseBubbleItem::getDefaultItemSize() const
{
    const float width = 625.0f * getDocumentScale();
    return { width, width * (editorStyle == singleLine ? 0.25f : 0.5f), 1.0f };
}

// Numbers count from 1 because they double as combo box ids, where 0 means that nothing is
// selected.
juce::Font SxSlatewiseBubbleItem::getFont(int number, float height) const
{
    if (number < 1 || number > installedFonts.size())
        return juce::Font(height);
    return installedFonts.getReference(number - 1).withHeight(height);
}

void SxSlatewiseBubbleItem::randomizeChalk()
{
    SxSlatewiseImageItem::randomizeChalk();
    if (chalkPanel != nullptr)
        notifyChanged();
}

//==============================================================================
void SxSlatewiseBubbleItem::renderChalk(const RenderRequest& request)
{
    // Must come before the base call, which asks for a smaller erase mask: ensurePaintImages keeps
    // a mask that exists, so the first request decides its size.
    ensurePaintImages(textEraseSide);

    const int height = editorStyle == singleLine ? singleLineHeight : multiLineHeight;
    juce::Image picture(juce::Image::ARGB, pictureWidth, height, true);
    {
        juce::Graphics g(picture);
        g.setOpacity(1.0f);
        g.setColour(juce::Colours::white);
        const juce::Font font = getFont(fontNumber, startFontHeight);
        if (editorStyle == singleLine)
            drawSingleLine(g, font, height);
        else
            drawParagraph(g, font, height);
    }
    setImage(new SxImageRgbaBytes(picture), true);
    replaceOutline(nullptr);
    replaceChalkAlpha(nullptr);
    // Reads the picture set above and builds both masks from it, so it has to come last.
    SxSlatewiseFunItem::renderChalk(request);
}

// Example for a height of 625, where the limits are 2250 × 562.5: a line measuring 3000 × 500 at
// size 550 gives the factors 0.75, 1.125 and 0.95. The smallest takes the size to 412, where the
// line is about 2247 wide and fits. Cutting to a whole number after a factor of at most 0.95 makes
// the size fall with every step, so the loop ends.
float SxSlatewiseBubbleItem::singleLineFontHeight(const juce::Font& font, const juce::String& text, int height)
{
    const float limitW = 2250.0f, limitH = 0.9f * (float) height;
    float size = startFontHeight;
    // Shrinks by the overflow, at least 5 % a step, until the line fits or the size would
    // fall to 7 or below.
    for (;;)
    {
        juce::GlyphArrangement line;
        line.addLineOfText(font.withHeight(size), text, 0.0f, 0.0f);
        // The count of -1 takes in all glyphs, and true includes white space, so spaces at the
        // ends use up width as well.
        const auto box = line.getBoundingBox(0, -1, true);
        const float w = box.getWidth(), h = box.getHeight();
        // An empty box, as an empty text gives, leaves the loop with the size unchanged and keeps
        // the divisions below from dividing by zero.
        if (! (h > limitH || w > limitW) || w <= 0.0f || h <= 0.0f)
            break;
        const int next = (int) (size * std::min({ limitW / w, limitH / h, 0.95f }));
        if (next <= 7)
            break;
        size = (float) next;
    }
    return size;
}

// The text box leaves 125 pixels free on either side of the 2500 wide picture. The last two
// arguments allow one line and no horizontal squeezing, so the fitting rests on the font size
// found beforehand.
void SxSlatewiseBubbleItem::drawSingleLine(juce::Graphics& g, const juce::Font& font, int height) const
{
    g.setFont(font.withHeight(singleLineFontHeight(font, text, height)));
    g.drawFittedText(text, juce::Rectangle<int>(125, (int) (0.05f * (float) height), 2250, (int) (0.9f * (float) height)),
                     justificationFor(alignmentMode), 1, 1.0f);
}

// Needs no shrinking loop of its own: addFittedText wraps the text and lowers the font height as
// it adds lines, up to maximumLines.
void SxSlatewiseBubbleItem::drawParagraph(juce::Graphics& g, const juce::Font& font, int height) const
{
    juce::GlyphArrangement lines;
    lines.addFittedText(font, text, 125.0f, 0.05f * (float) height, 2250.0f, 0.9f * (float) height,
                        justificationFor(alignmentMode), maximumLines, 1.0f);
    lines.draw(g);
}

//==============================================================================
void SxSlatewiseBubbleItem::buildEditControls(SxComponent& container)
{
    // False means that an existing panel was shown again with its controls still in it; going on
    // would add them a second time.
    if (! beginEditPanel(container))
        return;
    SxComponent& panel = *chalkPanel;
    addTextEditor(panel);

    auto* label = new SxLabel("textFontLabel", "Font Style ");
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setBounds(5, 143, 72, 17);
    panel.addAndMakeVisible(label);

    addFontList(panel);
    addSegmentRows(panel);

    auto* row = makeChalkRow(chalkListTitle());
    panel.addAndMakeVisible(row);
    // Replaces the row's own full-width placement.
    juce::RelativeRectangle("5, 173, left + parent.width - 4, top + 60").applyToComponent(*row);
    // Has to follow makeChalkRow, because notifyChanged returns early while chalkRow is null. It
    // puts the item's own font in place of the first entry that addFontList selects.
    notifyChanged();
}

void SxSlatewiseBubbleItem::addTextEditor(SxComponent& panel)
{
    textEditor = new juce::TextEditor("SxSlatewiseBubbleItemTextEditor");
    textEditor->setBounds(0, 38, panel.getWidth() - 1, 86);
    textEditor->setTextToShowWhenEmpty("Bubble Text....", juce::Colour(105, 105, 105));
    textEditor->setMultiLine(true, true);
    textEditor->addListener(this);
    // The false suppresses the change message, so filling the box does not come back through
    // textChanged, although the listener is already attached.
    textEditor->setText(text, false);
    // Return commits the text; lines are broken by the picture's layout.
    textEditor->setReturnKeyStartsNewLine(false);
    textEditor->setColour(juce::TextEditor::textColourId, sxstyle::toColour(editorTextColor));
    // A component merely points at its look-and-feel, so the item owns it. The assignment destroys
    // the one of an earlier panel, whose editor is gone by then, as a new panel is built only when
    // none exists.
    editorLookAndFeel = std::make_unique<SxScrollerLookAndFeel>();
    textEditor->setLookAndFeel(editorLookAndFeel.get());
    textEditor->setScrollBarThickness(10);
    panel.addAndMakeVisible(textEditor);
}

void SxSlatewiseBubbleItem::addFontList(SxComponent& panel)
{
    // The font-list flavour draws each entry in its own typeface.
    fontList = new SxComboBox("textFontComboBox", 250, true);
    fontList->setBounds(panel.getWidth() - 155, 137, 150, 26);
    // The ids are the index plus 1, which makes a selected id directly usable as fontNumber.
    for (int i = 0; i < installedFonts.size(); ++i)
        fontList->addItem(installedFonts.getReference(i).getTypefaceName(), i + 1);
    fontList->setSelectedId(1);
    fontList->addListener(this);
    panel.addAndMakeVisible(fontList);
    applyEditorFont();
}

void SxSlatewiseBubbleItem::addSegmentRows(SxComponent& panel)
{
    const int width = panel.getWidth();
    alignmentRow = makeSegmentRow(panel, *this, "componentSegController", { width - 126, 3, 124, 27 }, 3, alignmentMode,
                                  { "Left align the text.", "Center align the text.", "Right align the text." });
    itemPictures::addPictureOver(panel, *alignmentRow, "align_left", 16, 16, 0.15f, 0.5f);
    itemPictures::addPictureOver(panel, *alignmentRow, "align_center", 16, 16, 0.49f, 0.5f);
    itemPictures::addPictureOver(panel, *alignmentRow, "align_right", 16, 16, 0.81f, 0.5f);
    styleRow = makeSegmentRow(panel, *this, "editorStyleSegmentController", { 3, 3, 100, 27 }, 2, editorStyle,
                              { "Multi-Line text", "Single line of text." });
    itemPictures::addPictureOver(panel, *styleRow, "tool_text_wrap", 16, 16, 0.26f, 0.5f);
    itemPictures::addPictureOver(panel, *styleRow, "tool_text", 16, 16, 0.77f, 0.5f);
}

// setFont and setColour govern text entered from now on, and the two apply calls restyle what is
// already in the box; both are needed for old and new text to match.
void SxSlatewiseBubbleItem::applyEditorFont()
{
    if (textEditor == nullptr)
        return;
    const juce::Font font = getFont(fontNumber, editorFontHeight);
    textEditor->setFont(font);
    textEditor->applyFontToAllText(font);
    textEditor->setColour(juce::TextEditor::textColourId, sxstyle::toColour(editorTextColor));
    textEditor->applyColourToAllText(sxstyle::toColour(editorTextColor));
}

// chalkRow exists only with a built panel, so without one the refresh stops after the base call.
// This is what lets loadProperties call it at any time.
void SxSlatewiseBubbleItem::notifyChanged()
{
    SxSlatewiseFunItem::notifyChanged();
    if (chalkRow == nullptr)
        return;
    if (fontList != nullptr)
        fontList->setSelectedId(fontNumber);
    if (textEditor != nullptr)
    {
        textEditor->setText(text, false);
        applyEditorFont();
    }
}

void SxSlatewiseBubbleItem::selectSegments()
{
    if (alignmentRow != nullptr)
        alignmentRow->setSelectedSegment(alignmentMode);
    if (styleRow != nullptr)
        styleRow->setSelectedSegment(editorStyle);
}

//==============================================================================
void SxSlatewiseBubbleItem::renderWithOwnerScale()
{
    // Without an owner the request keeps its default values, and the base falls back to a scale of
    // 1 if the scale in it is not usable.
    RenderRequest request;
    if (owner != nullptr)
        request = *owner->getRenderRequest();
    // The picture and its chalk are replaced: not while a render composites them.
    const juce::ScopedLock lock(editLock());
    renderChalk(request);
}

// Runs on every change in the box and only stores the text; the picture waits for textCommitted.
// Line breaks are removed, not replaced by spaces, so pasting "Back" and "Soon" on two lines gives
// "BackSoon".
void SxSlatewiseBubbleItem::textChanged(juce::TextEditor& editor)
{
    const juce::String typed = editor.getText();
    const juce::String plain = typed.removeCharacters("\r\n");
    if (plain != typed)
        editor.setText(plain, false);
    const juce::ScopedLock lock(editLock());
    text = plain;
}

// Both Return and the loss of focus lead here, so one edit may be committed twice. The lock covers
// the assignment alone, and renderWithOwnerScale takes it again for the drawing.
void SxSlatewiseBubbleItem::textCommitted(juce::TextEditor& editor)
{
    {
        const juce::ScopedLock lock(editLock());
        text = editor.getText().removeCharacters("\r\n");
    }
    renderWithOwnerScale();
    renderBoundingBox();
    // The committed text is one undo step (a commit that changed nothing is none).
    saveUndoState();
}

void SxSlatewiseBubbleItem::fontChanged(juce::ComboBox* box)
{
    {
        const juce::ScopedLock lock(editLock());
        fontNumber = box->getSelectedId();
    }
    applyEditorFont();
    renderWithOwnerScale();
    renderBoundingBox();
    saveUndoState();
}

// The colour tints the typing box alone, as the picture is written in white. That is why no chalk
// is rendered here.
void SxSlatewiseBubbleItem::colorChanged(SxColorPicker*, PackedColor colour)
{
    if (colour == editorTextColor)
        return;
    editorTextColor = colour;
    notifyChanged();
    renderBoundingBox();
}

void SxSlatewiseBubbleItem::segmentSelected(int index, juce::Component* source)
{
    // Taken before the change, so that the area the item leaves is repainted too.
    SxRectF region = lockedBoundingBox();
    {
        const juce::ScopedLock lock(editLock());
        if (source == alignmentRow)
            alignmentMode = index;
        else if (source == styleRow)
        {
            region = grownByCanvasMargin(region);
            editorStyle = index;
            // Keeps the width the user has set and derives the height from it: a single line of
            // 600 × 150 becomes a paragraph of 600 × 300. The corners must be updated before the
            // new bounding box is read.
            scale.y = scale.x * (index != multiLine ? 0.25f : 0.5f);
            updateCorners();
            region.expandToInclude(grownByCanvasMargin(getBoundingBox()));
        }
    }
    renderWithOwnerScale();
    renderRegion(region);
    saveUndoState();
}

void SxSlatewiseBubbleItem::editButtonClicked(juce::Button* button)
{
    if (button != nullptr && button->getName() == "sxSlatewiseFunCloseButton")
        controlChanged(button);
}

// The names passed on are the ones the base handles before its last branch. That branch would mark
// the chalk for rendering, which a change of strength does not need.
void SxSlatewiseBubbleItem::controlChanged(juce::Component* control)
{
    const juce::String name = control != nullptr ? control->getName() : juce::String();
    if (name == "sxSlatewiseFunCloseButton" || name == "chalkColorPicker" || name == "chalkColorPickerColor")
    {
        SxSlatewiseFunItem::controlChanged(control);
        return;
    }
    // Strength is applied while compositing: the chalk images stay.
    notifyChanged();
    saveUndoState();
    renderBoundingBox();
}

//==============================================================================
void SxSlatewiseBubbleItem::saveProperties(SxPropertySet& set) const
{
    SxSlatewiseFunItem::saveProperties(set);
    set.setIntValue("alignmentMode", alignmentMode);
    set.setIntValue("currentSelectedEditorStyle", editorStyle);
    set.setStringValue("textEditorString", text);
    // Stored by name because a number would mean another font wherever the installed list differs.
    set.setStringValue("currentFontName", getFont(fontNumber, editorFontHeight).getTypefaceName());
}

// The base drops the picture and marks the chalk for rendering, so the new text is drawn by the
// next chalk render. The base also calls notifyChanged before the fields below are read, hence the
// second call at the end.
void SxSlatewiseBubbleItem::loadProperties(const SxPropertySet& set, int data)
{
    SxSlatewiseFunItem::loadProperties(set, data);
    text = set.getValue("textEditorString", {});
    alignmentMode = readStoredInt(set, "alignmentMode", 0, 2, 0); // left, centre, right
    editorStyle = set.getIntValue("currentSelectedEditorStyle", 0) == singleLine ? singleLine : multiLine;
    const juce::String fontName = set.getValue("currentFontName", {});
    // The toolkit's default font (a new item may draw it) is stored by its own name, and
    // comes back as itself rather than as the first installed font.
    fontNumber = fontName.isNotEmpty() && fontName == juce::Font(editorFontHeight).getTypefaceName() ? 0 : 1;
    // A match in the list wins over the choice made above, so a default font that is also
    // installed gets its list number. A name found third gives 3; a name not found leaves 0 or 1
    // standing.
    for (int i = 0; i < installedFonts.size(); ++i)
        if (installedFonts.getReference(i).getTypefaceName() == fontName)
        {
            fontNumber = i + 1;
            break;
        }
    notifyChanged();
}
