/*
 * Draws and runs a drop-down list whose height can be capped and whose selected text can appear in
 * the typeface it names, with a captioned row around it. The box owns its look-and-feel, which
 * paints both the closed box and the open list. Opening copies the root menu, ticks the current
 * entry and shows the copy asynchronously; the outcome arrives in popupFinished, which selects
 * through the box's own setSelectedId. That call records the id and font, and the font is applied
 * again whenever the toolkit lays out or rebuilds the text label. The row forwards the box's
 * change messages to one callback.
 */
#include "SxComboBox.h"

#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

namespace
{
    const juce::Colour listFill { 65, 65, 65 };
    const juce::Colour listHighlight { 119, 119, 119 };
    const juce::Colour arrowColour { 180, 180, 180 };
    constexpr float listFontHeight = 13.0f;
    constexpr float selectedFontHeight = 17.0f;

    juce::Path triangle(float x1, float y1, float x2, float y2, float x3, float y3)
    {
        juce::Path path;
        path.addTriangle(x1, y1, x2, y2, x3, y3);
        return path;
    }
}

SxComboBoxLookAndFeel::SxComboBoxLookAndFeel(bool isFontList) : fontList(isFontList)
{
    setColour(juce::PopupMenu::backgroundColourId, listFill);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, listHighlight);
    setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    setColour(juce::ComboBox::arrowColourId, arrowColour);
}

// The list is built on the first call and kept until the program ends, so a typeface installed
// meanwhile does not appear in it.
const juce::Array<juce::Font>& SxComboBoxLookAndFeel::getInstalledFonts()
{
    // Enumerating the system's typefaces is slow; a font list asks for them on every paint.
    static const juce::Array<juce::Font> fonts = []
    {
        juce::Array<juce::Font> all;
        juce::Font::findFonts(all);
        return all;
    }();
    return fonts;
}

void SxComboBoxLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent& bubble,
                                       const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    // The corner shrinks with a small body: 200 by 60 gives the smallest of 15, 40 and 12, so 12.
    const auto corner = juce::jmin(15.0f, body.getWidth() * 0.2f, body.getHeight() * 0.2f);
    juce::Path path;
    // The allowed area is the body stretched to take in the tip, which gives the arrow room to
    // reach it.
    path.addBubble(body.reduced(0.5f), body.getUnion(juce::Rectangle<float>(tip.x, tip.y, 1.0f, 1.0f)), tip,
                   corner, 5.0f);

    g.setColour(bubble.findColour(juce::BubbleComponent::backgroundColourId));
    g.fillPath(path);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(path, juce::PathStrokeType(2.0f));
}

void SxComboBoxLookAndFeel::drawComboBox(juce::Graphics& g, int, int, bool, int buttonX, int buttonY, int buttonW,
                                         int buttonH, juce::ComboBox& box)
{
    g.fillAll(box.findColour(juce::ComboBox::backgroundColourId));

    // A disabled box shows its plain background, without arrows.
    if (!box.isEnabled())
        return;

    const auto x = (float) buttonX, y = (float) buttonY, w = (float) buttonW, h = (float) buttonH;
    g.setColour(box.findColour(juce::ComboBox::arrowColourId));
    // In a 20 by 20 button the upper arrow has its tip at (10, 5) and its base at y 9, the lower
    // one its base at y 11 and its tip at (10, 15).
    g.fillPath(triangle(x + 0.5f * w, y + 0.25f * h, x + 0.7f * w, y + 0.45f * h, x + 0.3f * w, y + 0.45f * h));
    g.fillPath(triangle(x + 0.5f * w, y + 0.75f * h, x + 0.7f * w, y + 0.55f * h, x + 0.3f * w, y + 0.55f * h));
}

juce::Font SxComboBoxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return juce::Font(listFontHeight);
}

juce::Label* SxComboBoxLookAndFeel::createComboBoxTextBox(juce::ComboBox&)
{
    return new juce::Label({}, {});
}

void SxComboBoxLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // For a box 200 by 24 the label is 179 wide and ends at x 180, leaving a strip of 20 at the
    // right for the arrows.
    label.setBounds(1, 1, box.getWidth() + 3 - box.getHeight(), box.getHeight() - 2);
    // This resets the label to the small list font, which is why the box puts its selected font
    // back after each layout.
    label.setFont(getComboBoxFont(box));
    label.setColour(juce::Label::textColourId, box.findColour(juce::ComboBox::textColourId));
}

void SxComboBoxLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

// In a font list an entry is drawn in the typeface it names, matched by exact name; an entry
// without a match gets the default font. The height is capped to fit the item: an area 26 high
// allows at most 20.
juce::Font SxComboBoxLookAndFeel::entryFont(const juce::String& text, int areaHeight)
{
    if (!fontList)
        return getPopupMenuFont();

    juce::Font font;

    for (auto& installed : getInstalledFonts())
        if (installed.getTypefaceName() == text)
        {
            font = installed;
            break;
        }

    const auto limit = (float) areaHeight / 1.3f;

    if (font.getHeight() > limit)
        font.setHeight(limit);

    return font;
}

void SxComboBoxLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String&,
                                              const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        auto r = area.reduced(5, 0);
        // Leaves a dark line with a light one directly below it, near the middle: in an area 12
        // high they fall on rows 5 and 6.
        r.removeFromTop(r.getHeight() / 2 - 1);
        g.setColour(juce::Colours::black.withAlpha(0.2f));
        g.fillRect(r.removeFromTop(1));
        g.setColour(juce::Colours::white.withAlpha(0.4f));
        g.fillRect(r.removeFromTop(1));
        return;
    }

    auto r = area.reduced(1);
    // An item's own colour replaces the standard one, but a highlighted item takes the highlight
    // text colour regardless.
    auto colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);

    if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour(colour.withMultipliedAlpha(isActive ? 1.0f : 0.3f));
    g.setFont(entryFont(text, area.getHeight()));

    // This column is cut off whether or not there is an icon or tick, so all texts start at the
    // same x. An area 24 high gives r a height of 22 and a column 27 wide. An icon takes
    // precedence over the tick.
    const auto iconArea = r.removeFromLeft(juce::jmin(r.getWidth(), r.getHeight() * 5 / 4)).reduced(3).toFloat();

    if (icon != nullptr)
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
    else if (isTicked)
        g.fillPath(getTickShape(1.0f), getTickShape(1.0f).getTransformToScaleToFit(iconArea, true));

    if (hasSubMenu)
    {
        const auto arrowHeight = 0.6f * getPopupMenuFont().getAscent();
        // Cut from the right before the text is drawn, so a long text cannot run into the arrow.
        const auto arrowArea = r.removeFromRight((int) arrowHeight).toFloat();
        const auto top = arrowArea.getCentreY() - arrowHeight / 2.0f;
        g.fillPath(triangle(arrowArea.getX(), top, arrowArea.getRight(), arrowArea.getCentreY(), arrowArea.getX(),
                            top + arrowHeight));
    }

    r.removeFromRight(3);
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1, 0.7f);
}

juce::Font SxComboBoxLookAndFeel::getPopupMenuFont()
{
    return juce::Font(listFontHeight);
}

void SxComboBoxLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    const auto w = (float) width, h = (float) height;
    // The two heights swap with the direction: at height 20 the up arrow has its base at 12 and
    // its tip at 6, the down arrow the reverse.
    const auto baseY = isScrollUpArrow ? 0.6f * h : 0.3f * h;
    const auto tipY = isScrollUpArrow ? 0.3f * h : 0.6f * h;

    g.setColour(juce::Colour(0, 255, 255));
    g.fillPath(triangle(w / 2 - 0.3f * h, baseY, w / 2 + 0.3f * h, baseY, w / 2, tipY));
}

void SxComboBoxLookAndFeel::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator,
                                                      int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();

    if (standardMenuItemHeight > 0 && font.getHeight() > (float) standardMenuItemHeight / 1.3f)
        font.setHeight((float) standardMenuItemHeight / 1.3f);

    // Without a standard height the 13 point font gives round(16.9) = 17, and the width becomes
    // the text plus 34. The two extra heights cover the icon column and margins. Text is measured
    // in the menu font even for a font list, so an entry in a wider typeface relies on the
    // squeezing in drawPopupMenuItem.
    idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight : juce::roundToInt(font.getHeight() * 1.3f);
    idealWidth = font.getStringWidth(text) + idealHeight * 2;
}

// The toolkit's pop-up list grows to the screen height less 24. Shown inside a transparent
// area whose height is the maximum plus that margin, it stops at the maximum and scrolls.
class SxComboBox::PopupArea : public juce::Component
{
public:
    PopupArea(SxComboBox& box, juce::LookAndFeel& look, const juce::PopupMenu::Options& options)
    {
        auto* top = box.getTopLevelComponent();
        const auto border = look.getPopupMenuBorderSizeWithOptions(options);
        const auto boxArea = top->getLocalArea(&box, box.getLocalBounds());
        // The area itself lets clicks through to whatever lies beneath; the list inside it still
        // receives them.
        setInterceptsMouseClicks(false, true);
        // With a maximum of 200 and a border of 2 the area is 200 + 24 + 4 = 228 high, starting
        // level with the top of the box.
        setBounds(0, boxArea.getY(), top->getWidth(), box.getMaximumPopupHeight() + 24 + 2 * border);
        top->addAndMakeVisible(this);
    }
};

SxComboBox::SxComboBox(const juce::String& name, int maximumHeight, bool isFontList)
    : juce::ComboBox(name), lookAndFeel(std::make_unique<SxComboBoxLookAndFeel>(isFontList)),
      maximumPopupHeight(maximumHeight), fontList(isFontList)
{
    // This already calls lookAndFeelChanged, before any font has been selected; applySelectedFont
    // copes by checking for one.
    setLookAndFeel(lookAndFeel.get());
    setColour(juce::ComboBox::backgroundColourId, listFill);
    setColour(juce::ComboBox::textColourId, juce::Colours::white);
    setColour(juce::BubbleComponent::backgroundColourId, listFill);
}

// The order matters: the list is dismissed before the area holding it goes, and the look-and-feel
// is detached before the member that owns it is destroyed, as the base class would otherwise be
// left pointing at it.
SxComboBox::~SxComboBox()
{
    hidePopup();
    popupArea.reset();
    setLookAndFeel(nullptr);
}

// The base class keeps its label private, so it is looked up among the children. The label is
// replaced when the look-and-feel changes, so do not hold on to the pointer.
juce::Label* SxComboBox::getTextLabel() const
{
    for (auto* child : getChildren())
        if (auto* text = dynamic_cast<juce::Label*>(child))
            return text;

    return nullptr;
}

void SxComboBox::applySelectedFont()
{
    if (auto* text = getTextLabel(); text != nullptr && selectedFont.has_value())
        text->setFont(*selectedFont);
}

void SxComboBox::setSelectedId(int id, juce::NotificationType notification)
{
    const auto index = indexOfItemId(id);
    const auto text = index >= 0 ? getItemText(index) : juce::String();

    // Selecting the same id again does nothing unless the box shows no text, as after its list was
    // cleared; then the selection is made anew.
    if (id == lastSelectedId && getText().isNotEmpty())
        return;

    // Filling a list selects its first entry; nobody is to hear of that.
    const bool firstSelection = lastSelectedId == 0;
    // Selecting 0 resets this record, so the selection after it counts as a first one and is
    // silent again.
    lastSelectedId = id;

    // A text that names an installed typeface shows in it; any other falls back to the default.
    selectedFont = juce::Font(text, text, selectedFontHeight);
    juce::ComboBox::setSelectedId(id, firstSelection ? juce::dontSendNotification : notification);
    applySelectedFont();
    repaint();
}

void SxComboBox::resized()
{
    juce::ComboBox::resized();
    applySelectedFont();
}

// The base class builds a new text label here, which would otherwise show in the plain list font.
void SxComboBox::lookAndFeelChanged()
{
    juce::ComboBox::lookAndFeelChanged();
    applySelectedFont();
}

void SxComboBox::showPopup()
{
    // A copy, so the ticks and the placeholder entry below never reach the box's own menu.
    auto menu = *getRootMenu();
    const auto selectedId = getSelectedId();

    for (juce::PopupMenu::MenuItemIterator iterator(menu, true); iterator.next();)
        if (auto& item = iterator.getItem(); item.itemID != 0)
            item.isTicked = item.itemID == selectedId;

    // An empty list still opens, with one disabled entry that cannot be chosen.
    if (menu.getNumItems() == 0)
        menu.addItem(1, getTextWhenNoChoicesAvailable(), false, false);

    auto& lf = getLookAndFeel();
    auto options = lf.getOptionsForComboBoxPopupMenu(*this, *getTextLabel());

    // A maximum of 0 or less leaves the height to the toolkit. A box that is itself the top-level
    // component has no parent to hold the area.
    if (maximumPopupHeight > 0 && getTopLevelComponent() != this)
    {
        popupArea = std::make_unique<PopupArea>(*this, lf, options);
        options = options.withParentComponent(popupArea.get());
    }

    menu.setLookAndFeel(&lf);
    menu.showMenuAsync(options, juce::ModalCallbackFunction::forComponent(popupFinished, this));
}

juce::Component* SxComboBox::getPopupArea() const noexcept
{
    return popupArea.get();
}

// Runs after the list closes. The box is null when it was deleted while the list was open.
void SxComboBox::popupFinished(int result, SxComboBox* box)
{
    if (box == nullptr)
        return;

    // The list may still be finishing inside the area.
    deleteAsynchronously(box->popupArea.release());
    // Clears the base class's note that a list is open; while that stands, a click does not open
    // the list again.
    box->hidePopup();

    // Through this class's selection, so the chosen entry shows in its own typeface.
    if (result != 0)
        box->setSelectedId(result);
}

SxLabelComboBox::SxLabelComboBox(const juce::String& name, const juce::String& captionText,
                                 SxComboBoxCallback* listener, int maximumPopupHeight)
    : SxComponent(name), callback(listener)
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + 20");

    caption = new SxLabel("SxLabelSliderLabel", captionText);
    caption->setFont(juce::Font(sxstyle::captionFontHeight));
    caption->setColour(juce::Label::textColourId, sxstyle::captionText);
    caption->setBounds(0, 1, 190, 23);
    caption->setJustificationType(juce::Justification::centredLeft);
    caption->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(caption);
    // Measured once, after the font is set. A caption of 80 in a row 300 wide puts the box from 85
    // to 300; changing the caption later does not move it.
    const int textWidth = caption->getTextWidth();

    comboBox = new SxComboBox(name, maximumPopupHeight, false);
    comboBox->setColour(juce::PopupMenu::backgroundColourId, listFill);
    addAndMakeVisible(comboBox);
    setBoundsExpression(*comboBox, "0, 0, left + parent.width, top + 24");
    comboBox->addListener(this);
    // From just beyond the caption's text to the row's right edge.
    setBoundsExpression(*comboBox, juce::String(textWidth) + " + 5, 0, left + parent.width - left, top + parent.height");
}

// Unregisters while the box still exists, so no change message can reach a row that is being
// destroyed.
SxLabelComboBox::~SxLabelComboBox()
{
    comboBox->removeListener(this);
}

// Id 0 means no selection to the toolkit, so such an item is dropped, as is one without text.
void SxLabelComboBox::addItem(const juce::String& text, int id)
{
    if (text.isNotEmpty() && id != 0)
        comboBox->addItem(text, id);
}

// The callback is told later from the message loop, not before this returns, and not at all for
// the first selection.
void SxLabelComboBox::setSelectedId(int id)
{
    comboBox->setSelectedId(id, juce::sendNotificationAsync);
}

// The position in the list counted from 0, not the id; -1 while nothing is selected.
int SxLabelComboBox::getSelectedItemIndex()
{
    return comboBox->getSelectedItemIndex();
}

// Hands on the inner box rather than the row; both carry the same name, by which a callback
// serving several rows can tell them apart.
void SxLabelComboBox::comboBoxChanged(juce::ComboBox* box)
{
    if (callback != nullptr)
        callback->comboBoxChanged(box);
}
