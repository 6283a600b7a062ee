/*
 * Keeps a speech bubble's text and style, offers the panel that edits them, and draws the text
 * onto a copy of the bubble picture. Edits change the model fields first, then renderBubbleImage
 * builds a new picture and swaps it in under a lock. The widgets on the panel exist only while it
 * does, so their pointers are tested before use. The font list is the exception: the item owns it,
 * lends it to each panel and must take it back before that panel is destroyed.
 */
#include "SxBubbleItem.h"
#include "SxItemPictures.h"

#include "app/GenericAppComponent.h"

#include "foundation/SxFunStuffUiImages.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "foundation/SxStoredNumber.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComboBox.h"
#include "widgets/SxDisplayComponents.h"
#include "widgets/SxImageButtons.h"
#include "widgets/SxPanelComponent.h"
#include "widgets/SxUiImages.h"

#include <algorithm>
#include <cstdint>

const char* const SxBubbleItem::defaultTexts[SxBubbleItem::defaultTextCount] = {
    "Aha!", "Yes!", "Huh?", "Hey", "Hi", "Whats Up?", "Cool Beans", "Sup?",
};

namespace
{
    const juce::Colour captionColour(250, 250, 250);

    SxImageComponent* addPicture(juce::Component& parent, const juce::Image& picture, juce::Rectangle<int> bounds)
    {
        auto* component = new SxImageComponent({});
        component->setImage(picture, juce::RectanglePlacement::stretchToFit);
        // Clicks pass through the picture and its children, so it can lie over or beside working
        // controls without blocking them.
        component->setInterceptsMouseClicks(false, false);
        component->setBounds(bounds);
        parent.addAndMakeVisible(component);
        return component;
    }

    void addCaption(juce::Component& parent, const char* name, const char* text, juce::Rectangle<int> bounds)
    {
        auto* label = new SxLabel(name, text);
        label->setFont(juce::Font(12.0f));
        label->setColour(juce::Label::textColourId, captionColour);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setBounds(bounds);
        parent.addAndMakeVisible(label);
    }

    // Anything but 0 and 2 is centred, so 1 and an unexpected stored value such as 7 give the same
    // layout.
    juce::Justification justificationFor(int alignmentMode)
    {
        if (alignmentMode == 0)
            return juce::Justification::topLeft;
        if (alignmentMode == 2)
            return juce::Justification::topRight;
        return juce::Justification::centredTop;
    }

    uint8_t storedChannel(const SxPropertySet& set, const char* key)
    {
        // Clamped before the cast: a stored 300 becomes 255, where a bare cast would wrap to 44. A
        // missing key reads as 0.
        return (uint8_t) juce::jlimit(0, 255, set.getIntValue(key, 0));
    }
}

//==============================================================================
SxBubbleItem::SxBubbleItem() : installedFonts(SxComboBoxLookAndFeel::getInstalledFonts())
{
    const int fontCount = installedFonts.size();
    // Without installed fonts the index is 0, which getFont finds out of range and answers with
    // the default font. With 41 fonts and a draw of 0.5 the index is 20.
    fontIndex = fontCount > 0 ? (int) (systemRandomFloat() * (float) (fontCount - 1)) : 0;
    // The clamp keeps the index on the last text should the draw be exactly 1, which would
    // otherwise point one past the end.
    bubbleText = defaultTexts[juce::jlimit(0, defaultTextCount - 1, (int) (systemRandomFloat() * (float) defaultTextCount))];

    fontList = std::make_unique<SxComboBox>("textFontComboBox", 250, true);
    for (int i = 0; i < fontCount; ++i)
        fontList->addItem(installedFonts.getReference(i).getTypefaceName(), i + 1);
    fontList->setSelectedId(fontIndex + 1, juce::dontSendNotification);
}

SxBubbleItem::~SxBubbleItem()
{
    // Must come before the panel is discarded, or the panel would delete a list that the
    // unique_ptr deletes again. Removing the listener keeps late messages away from a dying item.
    detachFontList();
    discardEditPanel();
    releaseRenderedImage();
}

void SxBubbleItem::detachFontList()
{
    fontList->removeListener(this);
    if (auto* parent = fontList->getParentComponent())
        parent->removeChildComponent(fontList.get());
}

void SxBubbleItem::releaseRenderedImage() { replaceRenderedImage(nullptr); }

// Takes over the caller's reference to the new picture, or accepts null to leave none. It is the
// one place here that assigns renderedImage.
void SxBubbleItem::replaceRenderedImage(SxImageRgbaBytes* picture)
{
    SxImageRgbaBytes* old = nullptr;
    {
        // The shared lock is used when one has been set, the item's own otherwise. Just the
        // pointer swap happens inside, so a reader waits very briefly.
        const juce::ScopedLock lock(imageLock != nullptr ? *imageLock : ownImageLock);
        old = renderedImage;
        renderedImage = picture;
    }
    // A render that took the old picture holds a reference of its own.
    if (old != nullptr)
        old->release();
}

void SxBubbleItem::copyFrom(const SxFunItem& other)
{
    SxFunItem::copyFrom(other);
    const auto* bubble = dynamic_cast<const SxBubbleItem*>(&other);
    // An item of another kind passes on only what the base class copies.
    if (bubble == nullptr)
        return;

    bubbleText = bubble->bubbleText;
    fontIndex = bubble->fontIndex;
    textColor = bubble->textColor;
    alignmentMode = bubble->alignmentMode;
    textInsetLeftTop = bubble->textInsetLeftTop;
    textInsetRightBottom = bubble->textInsetRightBottom;
    textArea = bubble->textArea;
    // The clone gives this item a picture of its own, so releasing either one leaves the other
    // intact. It is made before the old picture goes, so even copying an item onto itself works.
    replaceRenderedImage(bubble->renderedImage != nullptr ? bubble->renderedImage->clone() : nullptr);
    syncEditorFromModel();
    selectAlignmentSegment();
}

PathPoint SxBubbleItem::getDefaultItemSize() const { return sizeAtDocumentScale(defaultBubbleHeight); }

//==============================================================================
void SxBubbleItem::createEditPanel()
{
    // The old panel would take the font list down with it.
    detachFontList();
    // These widgets go with the old panel. Null pointers make the sync methods skip them until
    // buildEditControls has set new ones.
    textEditor = nullptr;
    colorPicker = nullptr;
    dateButton = nullptr;
    alignmentRow = nullptr;
    SxFunItem::createEditPanel();
}

void SxBubbleItem::buildEditControls(SxComponent& container)
{
    addTextEditor(container);
    // Added before the colour, date and alignment controls, because later children are drawn in
    // front and these sit on the bar.
    addPicture(container, getUiJuceImage("ui_butn-bar"), { 0, 194, 320, 44 });
    addCaption(container, "textFontLabel", "Text Font : ", { 5, 245, 72, 17 });

    // The font list draws each entry in its own typeface with its own look-and-feel.
    fontList->setBounds(74, 240, 240, 26);
    fontList->addListener(this);
    container.addAndMakeVisible(fontList.get());

    addCaption(container, "SxLabelColorPickerLabel", "Text Color : ", { 5, 205, 80, 17 });
    colorPicker = new SxColorPicker("SxBubbleItemColorPicker", juce::Colours::white, juce::Colours::white, false, false);
    colorPicker->setBounds(74, 201, 26, 25);
    colorPicker->listener = this;
    container.addAndMakeVisible(colorPicker);

    dateButton = new SxThreeImageButton("SxBubbleItemDateButton", {});
    dateButton->setBounds(134, 201, 59, 25);
    dateButton->addListener(this);
    container.addAndMakeVisible(dateButton);
    itemPictures::addPictureOver(container, *dateButton, "butn_calender", 25, 20, 0.5f, 0.5f);

    addAlignmentRow(container);
    // Comes last, as it writes the model's values into the widgets created above.
    syncEditorFromModel();
}

void SxBubbleItem::addTextEditor(SxComponent& container)
{
    textEditor = new juce::TextEditor("SxBubbleItemTextEditor");
    textEditor->setBounds(8, 10, 304, 176);
    textEditor->setTextToShowWhenEmpty("Bubble Text....", juce::Colour(105, 105, 105));
    textEditor->setMultiLine(true, true);
    // Return starts no line: the bubble breaks its text into lines itself.
    textEditor->setReturnKeyStartsNewLine(false);
    textEditor->addListener(this);
    container.addAndMakeVisible(textEditor);
    textEditor->setText(bubbleText, true);
}

void SxBubbleItem::addAlignmentRow(SxComponent& container)
{
    alignmentRow = new SegmentController(true);
    alignmentRow->setName("componentSegController");
    alignmentRow->setBounds(223, 200, 95, 27);
    alignmentRow->callback = this;
    // The segments have blank titles because pictures are laid over them. Their order fixes the
    // meaning of alignmentMode: 0 left, 1 centre, 2 right.
    alignmentRow->addSegments(" ", 3);
    alignmentRow->buildButtons();
    container.addAndMakeVisible(alignmentRow);
    itemPictures::addPictureOver(container, *alignmentRow, "align_left", 16, 16, 0.16f, 0.52f);
    itemPictures::addPictureOver(container, *alignmentRow, "align_center", 16, 16, 0.48f, 0.52f);
    itemPictures::addPictureOver(container, *alignmentRow, "align_right", 16, 16, 0.82f, 0.52f);
}

// Copies the model to the widgets, never the other way. It can be called without a panel, since
// the font list always exists and the others are tested for null.
void SxBubbleItem::syncEditorFromModel()
{
    if (colorPicker != nullptr)
        colorPicker->setColor(textColor);
    if (fontIndex >= 0 && fontIndex < installedFonts.size())
        fontList->setSelectedId(fontIndex + 1);
    else
        // The default font has no entry. Cleared past the list's own bookkeeping, which takes a
        // selection after id 0 for the list being filled and would not report the user's next
        // choice.
        fontList->juce::ComboBox::setSelectedId(0, juce::dontSendNotification);
    if (textEditor != nullptr)
    {
        // TextEditor ignores setText when the text is the same, so the round trip through
        // textChanged and back here comes to an end.
        textEditor->setText(bubbleText, true);
        applyEditorFont();
    }
}

// Needs an existing textEditor; both callers check for it first.
void SxBubbleItem::applyEditorFont()
{
    const juce::Font font = getFont(fontIndex, editorFontHeight);
    textEditor->setFont(font);
    // setFont alone affects text entered later, so the text already there is restyled separately.
    textEditor->applyFontToAllText(font);
}

juce::Font SxBubbleItem::getFont(int index, float height) const
{
    // Covers -1 from a cleared list as well as a stored index from a machine with more fonts. The
    // default font is returned at the asked height.
    if (index < 0 || index >= installedFonts.size())
        return juce::Font(height);
    return installedFonts.getReference(index).withHeight(height);
}

void SxBubbleItem::selectAlignmentSegment()
{
    if (alignmentRow != nullptr)
        alignmentRow->setSelectedSegment(alignmentMode);
}

//==============================================================================
void SxBubbleItem::textChanged(juce::TextEditor& editor)
{
    // Line breaks can still arrive by pasting. They are removed without a space, so "Hi" and
    // "there" on two lines become "Hithere".
    bubbleText = editor.getText().removeCharacters("\r\n");
    renderBubbleImage();
    notifyChanged();
    // Puts the cleaned text back into the editor, so that it shows what the bubble draws.
    syncEditorFromModel();
}

void SxBubbleItem::fontChanged(juce::ComboBox* box)
{
    // Id 0, no selection, becomes -1, which getFont draws in the default font.
    fontIndex = box->getSelectedId() - 1;
    if (textEditor != nullptr)
        applyEditorFont();
    renderBubbleImage();
}

void SxBubbleItem::colorChanged(SxColorPicker*, PackedColor colour)
{
    // A colour that is already set ends here, which saves a redraw and stops a report caused by
    // the sync below from going round again.
    if (colour == textColor)
        return;
    textColor = colour;
    syncEditorFromModel();
    renderBubbleImage();
}

void SxBubbleItem::alignmentChanged(int index, juce::Component* row)
{
    if (row == alignmentRow)
        alignmentMode = index;
    renderBubbleImage();
}

void SxBubbleItem::editButtonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    // The date button is known by its pointer; the close button is not created in this class's
    // panel code, so it is matched by name.
    if (button == dateButton)
        insertDate();
    else if (button->getName() == "sxSlatewiseFunCloseButton")
        closeEditor();
}

void SxBubbleItem::insertDate()
{
    if (textEditor == nullptr)
        return;
    const juce::Time today = clock();
    // Month, day, year: 7 March 2024 is 3-7-2024.
    textEditor->insertTextAtCaret(juce::String::formatted("%d-%d-%d", today.getMonth() + 1, today.getDayOfMonth(), today.getYear()));
}

//==============================================================================
void SxBubbleItem::openEditor(const juce::MouseEvent*)
{
    selectAlignmentSegment();
    // Only an item that has no picture yet is drawn; opening the editor again keeps the existing
    // one.
    if (renderedImage == nullptr)
        renderBubbleImage();
    openEditCallOut();
}

void SxBubbleItem::closeEditor()
{
    notifyChanged();
    syncEditorFromModel();
    // Closing the box tells editCallOutClosed; without one it is told here.
    if (auto* box = getEditCallOut())
        box->dismiss();
    else
        editCallOutClosed();

    auto* main = getGenericAppComponent();
    // The panel is removed only when it sits directly in the main component; inside another parent
    // it is left alone.
    if (auto* panel = getEditPanel(); main != nullptr && panel != nullptr && panel->getParentComponent() == main)
        main->removeChildComponent(panel);
}

void SxBubbleItem::editCallOutOpened()
{
    // Snapshot for editCallOutClosed to compare with, so that opening and closing without a change
    // is not reported as an edit.
    lookWhenOpened = currentLook();
}

void SxBubbleItem::editCallOutClosed()
{
    SxFunItem::editCallOutClosed();
    // Compares end states, not steps: changing the colour and then changing it back counts as no
    // edit. Without a snapshot nothing is reported.
    const bool changed = lookWhenOpened && ! (*lookWhenOpened == currentLook());
    // Cleared before the delegate is called, so a second close, or one caused by the delegate,
    // does not report the same edit twice.
    lookWhenOpened.reset();
    if (changed && delegate != nullptr)
        delegate->funItemEdited(this);
}

void SxBubbleItem::renderBubbleImage()
{
    if (image == nullptr || image->width <= 0 || image->height <= 0)
    {
        // With no usable bubble picture, an earlier rendering would be out of date, so it is
        // dropped.
        releaseRenderedImage();
        return;
    }

    // Drawn aside, then swapped in: a render never sees a half-drawn bubble.
    SxImageRgbaBytes* drawn = image->clone();
    drawText(*drawn);
    replaceRenderedImage(drawn);

    // Asked for after the swap, so the redrawn region shows the new picture.
    if (auto* main = getGenericAppComponent())
        main->renderRegion(getBoundingBox(), 0);
}

void SxBubbleItem::drawText(SxImageRgbaBytes& picture) const
{
    // Both edges count as inside the area: left 10 and right 109 give a width of 100.
    const float width = (float) (int) (textArea.right - textArea.left + 1.0f);
    const float height = (float) (int) (textArea.bottom - textArea.top + 1.0f);
    // The effect sets the area from its picture's text mask; until then there is nowhere to write.
    if (textArea.isEmpty() || ! (width > 0.0f && height > 0.0f) || bubbleText.isEmpty())
        return;

    // The layout lowers the height only to split text into lines; a short word stays one line
    // at the height it is given, so that never exceeds the area.
    const float fontHeight = std::min(renderFontHeight, 0.9f * height);
    juce::GlyphArrangement text;
    // A margin of five percent is kept on each side: an area 100 wide starting at 10 gets text
    // from 15 over a width of 90. The final 1.0 forbids squeezing the letters sideways.
    text.addFittedText(getFont(fontIndex, fontHeight), bubbleText, textArea.left + 0.05f * width,
                       textArea.top + 0.05f * height, 0.9f * width, 0.9f * height, justificationFor(alignmentMode),
                       maximumTextLines, 1.0f);
    if (text.getNumGlyphs() == 0)
        return;

    // The glyphs are drawn as coverage over the box they take (with room for outlines that
    // reach past their cells) and the colour laid through it: the template's own pixels stay
    // exact, and only that box is touched.
    const auto glyphs = text.getBoundingBox(0, -1, true);
    // Taken from the height of the first glyph: 40 high gives 2 + 10, so 12 pixels of room around
    // the text.
    const int overhang = 2 + (int) (text.getGlyph(0).getBounds().getHeight() * 0.25f);
    // Cut to the picture, so text lying wholly outside it leaves an empty box and nothing is
    // drawn.
    const auto box = glyphs.getSmallestIntegerContainer().expanded(overhang).getIntersection({ picture.width, picture.height });
    if (box.isEmpty())
        return;

    juce::Image coverage(juce::Image::SingleChannel, box.getWidth(), box.getHeight(), true);
    {
        juce::Graphics g(coverage);
        // Glyph positions are in picture coordinates; moving the origin makes the box's top left
        // corner land on pixel 0, 0 of the small coverage image.
        g.setOrigin(-box.getPosition());
        g.setColour(juce::Colours::white);
        text.draw(g);
    }
    // Opaque whatever the stored alpha.
    const PackedColor ink = packed::make(255, packed::red(textColor), packed::green(textColor), packed::blue(textColor));
    picture.compositeColorThroughMaskAt(ink, SxImageAlphaByte(coverage), box.getX(), box.getY());
}

//==============================================================================
void SxBubbleItem::saveProperties(SxPropertySet& set) const
{
    SxFunItem::saveProperties(set);
    set.setIntValue("currentSelectedFont", fontIndex);
    set.setIntValue("alignmentMode", alignmentMode);
    set.setStringValue("text", bubbleText);
    set.setIntValue("textColorRed", packed::red(textColor));
    set.setIntValue("textColorGreen", packed::green(textColor));
    set.setIntValue("textColorBlue", packed::blue(textColor));
    // Alpha is stored although the drawing ignores it, so a loaded value survives being saved
    // again.
    set.setIntValue("textColorAlpha", packed::alpha(textColor));
}

void SxBubbleItem::loadProperties(const SxPropertySet& set, int data)
{
    SxFunItem::loadProperties(set, data);
    // Any whole number: an unknown font draws the default one, an unknown alignment centres.
    fontIndex = readStoredInt(set, "currentSelectedFont", INT32_MIN, INT32_MAX, 0);
    alignmentMode = readStoredInt(set, "alignmentMode", INT32_MIN, INT32_MAX, 0);
    // A missing text keeps the present one, unlike the numbers, which fall back to 0. A set
    // without colour keys therefore gives black text.
    bubbleText = set.getValue("text", bubbleText);
    textColor = packed::make(storedChannel(set, "textColorAlpha"), storedChannel(set, "textColorRed"),
                             storedChannel(set, "textColorGreen"), storedChannel(set, "textColorBlue"));
    // Follows all the assignments, so an open panel shows the complete loaded state.
    syncEditorFromModel();
    notifyChanged();
}
