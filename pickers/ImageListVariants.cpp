/*
 * Adapts the generic image list in three ways: with a colour picker above the grid, with several
 * items chosen at once, and as a strip that scrolls sideways. The first two let GenericImageList
 * build the panel and handle clicks, and do their own work around the base calls. The strip
 * builds, opens and closes its panel itself, and passes only item clicks to the base. They work on
 * the base's own pointers and ownership flags, so whatever they create or delete must leave these
 * in a state that the base's destroyPanel can handle.
 */
#include "ImageListVariants.h"

#include "ImageListButton.h"
#include "ImageListParts.h"
#include "SxScroller.h"

#include "SxCallOutBox.h"
#include "SxColorPickerRows.h"
#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxMainComponentServices.h"
#include "SxMenuButtons.h"
#include "SxPanelComponent.h"

using namespace imagelistparts;

// The colour is kept as a pointer and handed to the picker, so it has to stay valid for as long as
// the picker uses it.
SxColorPickerImageList::SxColorPickerImageList(const juce::String& listTitle, const juce::String& pickerCaption,
                                               PackedColor* colour, bool isFullWindow, bool isCallOut,
                                               const juce::String& bounds)
    : GenericImageList(isFullWindow, isCallOut, bounds, false), colorPointer(colour), caption(pickerCaption)
{
    title = listTitle;
}

void SxColorPickerImageList::buildPanel(bool withoutItems)
{
    // The grid and the picker are built once and kept.
    buildPanelOnOpen = false;
    GenericImageList::buildPanel(withoutItems);

    if (colorPicker == nullptr && scroller != nullptr)
    {
        // The base has already placed the scroller by an expression. That one is dropped so that a
        // new one can start lower and leave room for the picker.
        removeBoundsExpression(*scroller);
        colorPicker = new SxLabelColorPicker("colorPicker", caption, colorPointer, false, false);

        if (! callOutMode && panel != nullptr)
        {
            // The top moves from 35 to 70, and the picker fills the 35 in between. The bottom
            // stays 71 above the panel's, and the grid is not computed again.
            setBoundsExpression(*scroller, fullWindow ? "2, 70, left + parent.width - 0, parent.height - 71"
                                                      : "2, 70, left + parent.width - 52, parent.height - 71");
            addAt(*panel, colorPicker, fullWindow ? "10, 35, left + parent.width-25, top + 35"
                                                  : "10, 35, left + parent.width-25 - 50, top + 35");
        }
        else if (callOutContent != nullptr)
        {
            // Moving the top from 27 to 62 and taking 76 instead of 41 off the height keeps the
            // bottom edge 14 above the content's.
            setBoundsExpression(*scroller, "0, 62, left + parent.width, top + parent.height - 76");
            addAt(*callOutContent, colorPicker, "10, 35, left + parent.width-25, top + 35");

            // Closing the box then arrives in controlChanged, which recognises the box and
            // reports.
            if (callOutBox != nullptr)
                callOutBox->closeListener = this;
        }
        else
        {
            // An inline list has no panel to hold a picker.
            delete colorPicker;
            colorPicker = nullptr;
        }
    }

    // Outside the block above, so a picker that already exists is also brought up to date.
    if (colorPicker != nullptr)
        colorPicker->update();
}

void SxColorPickerImageList::destroyPanel()
{
    // Only the pointer is dropped, because the picker sits in the panel or call-out content that
    // the base call deletes. A null pointer makes the next buildPanel create a new one.
    colorPicker = nullptr;
    GenericImageList::destroyPanel();
}

void SxColorPickerImageList::buttonClicked(juce::Button* button)
{
    // A copy, so that the test after the base call does not have to touch the button again.
    const auto name = button->getName();

    // The model may have changed the colour since the last opening.
    if (name == closedName && colorPicker != nullptr)
        colorPicker->update();

    GenericImageList::buttonClicked(button);

    if (name == cancelName)
        reportAsynchronously();
}

// The panel is closed at once, but the report waits for the timer.
void SxColorPickerImageList::dismissFromOutside()
{
    closePanel();
    startTimer(reportTimer, reportDelayMilliseconds);
}

void SxColorPickerImageList::controlChanged(juce::Component* control)
{
    // The null test matters: with no box open, callOutBox may be null too, and a null control
    // would then count as the box closing.
    if (control != nullptr && control == callOutBox)
        reportAsynchronously();

    GenericImageList::controlChanged(control);
}

//==============================================================================
MultiSelectionImageList::MultiSelectionImageList(const juce::String&, bool isFullWindow, bool isCallOut,
                                                 const juce::String& bounds)
    : GenericImageList(isFullWindow, isCallOut, bounds, false)
{
}

void MultiSelectionImageList::dismissFromOutside()
{
    closePanel();
}

void MultiSelectionImageList::buildPanel(bool withoutItems)
{
    GenericImageList::buildPanel(withoutItems);

    // The base call creates the check box, and it is removed here. Clearing the pointer and the
    // flag keeps destroyPanel from deleting it again, and lets repeated calls pass over this
    // block.
    if (autoCloseCheckbox != nullptr)
    {
        delete autoCloseCheckbox;
        autoCloseCheckbox = nullptr;
        checkboxInList = false;
    }
}

void MultiSelectionImageList::buttonClicked(juce::Button* button)
{
    // The button's place in itemButtons is its item index. The thumbnail and close buttons are not
    // found there and go straight to the base.
    const auto found = std::find(itemButtons.begin(), itemButtons.end(), button);

    if (found != itemButtons.end())
    {
        const int index = (int) std::distance(itemButtons.begin(), found);
        const auto& name = itemNames[index];
        const int at = selectedNames.indexOf(name);

        // A click toggles the item: clicking A, B and A again leaves only B. The choice is kept by
        // name, so items with equal names are switched together.
        if (at >= 0)
            selectedNames.remove(at);
        else
            selectedNames.add(name);
    }

    // Called last, so the base handles the click with selectedNames already up to date.
    GenericImageList::buttonClicked(button);
}

//==============================================================================
SxHorizontalMobileImageList::SxHorizontalMobileImageList(const juce::String&)
    : GenericImageList(false, false, {}, false)
{
}

// Uses plain pixel bounds taken from the list's current size, so the list must be sized before
// this runs and the thumbnail does not follow later changes.
void SxHorizontalMobileImageList::buildStripThumbnail()
{
    if (thumbnailButton != nullptr)
        return;

    const auto area = juce::Rectangle<int>(2, 2, getWidth() - 4, getHeight() - 4);
    auto* shadow = makePicture("shadow-image-list", "shadow-image-list");
    addAndMakeVisible(shadow);
    shadow->setBounds(area);
    auto* border = makePicture("TempImageComp", "ImageListBorder");
    addAndMakeVisible(border);
    border->setBounds(getLocalBounds());

    thumbnailButton = new juce::ImageButton(closedName);
    addAndMakeVisible(thumbnailButton);
    thumbnailButton->setBounds(area);
    setThumbnailPicture(hasItem(0) ? getDataBlockImage(0, true) : juce::Image());
    thumbnailButton->addListener(this);
}

void SxHorizontalMobileImageList::buildStripFrame()
{
    if (callOutMode)
    {
        callOutContent = new SxPanelComponent(false, false);
        setBoundsExpression(*callOutContent, boundsString);
        callOutContent->buildPanel();
        addAt(*callOutContent, scroller, "0, 27, left + parent.width, top + parent.height");
        return;
    }

    auto* main = getMainComponent();
    juce::Component* home = fullWindow ? main : getEffectControlComponent();
    panel = new ImageListModalContainer("slideComponent", *this);

    if (home != nullptr)
    {
        home->addAndMakeVisible(panel);
        panel->toFront(true);
        // Places the panel just past the home's right edge with a height of 120. It is out of view
        // there, but gives the children and the scroller a real size to be laid out in.
        setBoundsExpression(*panel, "parent.width + 1, 0, left + parent.width, top+120");
    }
    else
    {
        panel->setBounds(0, 0, panelWidth, stripPanelHeight);
        panel->setVisible(true);
    }

    addAt(*panel, new HorizontalTileComponent("ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right"),
          "0, 0, left+parent.width, top+27");
    addAt(*panel, new HorizontalTileComponent("ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right"),
          "0, 27, left + parent.width, top + parent.height - 27 - 27");
    addAt(*panel,
          new HorizontalTileComponent("ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right"),
          "0, parent.height - 27, left + parent.width, top+27");
    addAt(*panel, makePicture("topInsetImgComp", "ui_inset-rpanel-top"), "3, 30, left+parent.width - 6, top+27");
    auto* fill = new ColorComponent();
    fill->colour = juce::Colour(32, 32, 32);
    addAt(*panel, fill, "3, 27, left+parent.width - 6, top + parent.height - 5");
    addAt(*panel, makeTitleLabel(title), "0, 3, left + parent.width-5, top + 23");
    addAt(*panel, scroller, "3, 27, left+parent.width - 6, top + parent.height - 27 - 5");
}

juce::ImageButton* SxHorizontalMobileImageList::makeStripItem(int index, int x, int y)
{
    // The shadow, picture and badge are drawn once into a double-scale image.
    const int edge = itemSize + 8;
    // The container lives on the stack and does not own the children put in it, hence the explicit
    // deleteAllChildren once the picture has been taken.
    juce::Component container;
    container.setSize(edge, edge);
    auto* shadow = makePicture({}, "shadow-preset", juce::RectanglePlacement::fillDestination);
    container.addAndMakeVisible(shadow);
    shadow->setBounds(container.getLocalBounds());

    auto* picture = new SxImageListItemButton(juce::String(index));
    const auto image = getDataBlockImage(index, true);
    picture->setImages(true, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
    container.addAndMakeVisible(picture);
    const int offset = shadowAroundItems ? 4 : 0;
    picture->setBounds(offset, offset, itemSize, itemSize);

    if (showItemNumbers)
        addNumberBadge(*picture, index, itemSize);

    // With an item size of 80 the container is 88 across and the image 176, which the button shows
    // at 88.
    const auto rendered = container.createComponentSnapshot(container.getLocalBounds(), true, 2.0f);
    container.deleteAllChildren();

    auto* button = new juce::ImageButton(juce::String(index));
    button->setImages(true, true, true, rendered, 1.0f, {}, rendered, 0.7f, {}, rendered, 0.7f, {});
    button->setBounds(x, y, edge, edge);
    return button;
}

void SxHorizontalMobileImageList::buildStripItems()
{
    auto* content = getContent();
    int x = stripGap, y = 5;

    for (int i = 0; i < itemCount; ++i)
    {
        // Stops at the first item without data. There may then be fewer buttons than itemCount,
        // but each button's place still equals its index.
        if (! hasItem(i))
            break;

        auto* button = makeStripItem(i, x, y);
        button->addListener(this);
        itemButtons.push_back(button);
        content->addAndMakeVisible(button);

        if (i == 0)
        {
            selectionFrame = makePicture("selectionFrame", "ImageListBorder");
            selectionFrame->setBounds(x - 3, y - 3, itemSize + 6, itemSize + 6);
            content->addChildComponent(selectionFrame);
            selectionFrame->setVisible(showSelectionFrame);
        }

        // Asks whether the next item would pass the content's right edge. The content is
        // (itemCount / rowCount) items wide, so 10 items in 2 rows wrap after the fifth, and in a
        // single row none wraps before the last.
        if (x + 2 * itemSize + stripGap > content->getWidth())
        {
            x = stripGap;
            y += itemSize + stripGap;
        }
        else
        {
            x += itemSize + stripGap;
        }
    }
}

void SxHorizontalMobileImageList::buildPanel(bool withoutItems)
{
    // Unlike the base version, a call on a strip that is already built does nothing at all, not
    // even applying the selection.
    if (scroller != nullptr || ! itemButtons.empty())
        return;

    createScroller();

    if (! slideInMode)
    {
        addAt(*this, scroller, "0,0, parent.width, parent.height");
        rowCount = 1;
    }
    else
    {
        buildStripThumbnail();
        buildStripFrame();
    }

    columnCount = juce::jmax(1, (int) columnCount);
    // A slide-in strip whose owner left the row count at 0 still shows one row.
    rowCount = juce::jmax(1, (int) rowCount);
    horizontalStrip = true;
    // The size comes from the scroller's height as first laid out, before the row count enlarges
    // it below: a scroller 100 high gives items of 80.
    itemSize = scroller->getHeight() - 20;

    auto* content = new SxDeleteChildrenComponent("insideComponent");
    // rowCount has been raised to at least 1 above, so the division cannot be by zero.
    content->setBounds(0, 0, (itemCount / rowCount) * (itemSize + stripGap) + stripGap, scroller->getHeight());
    content->setVisible(true);
    scroller->setViewedComponent(content, true);

    if (! withoutItems)
        buildStripItems();

    scroller->setScrollBarsShown(false, true);
    scroller->horizontalDragScroll = true;
    scroller->setScrollBarThickness(10);
    // Makes room for all rows, each an item and a gap, plus 30. This has to come after itemSize is
    // taken from the old height.
    scroller->setSize(scroller->getWidth(), (itemSize + stripGap) * rowCount + 30);
    savedViewPosition = scroller->getViewPosition();
    content->addMouseListener(scroller, true);

    if (panel != nullptr)
    {
        // Removing the expression first leaves the panel with its current pixel size once it is
        // detached. openStrip reads that height and sets a new expression.
        removeBoundsExpression(*panel);
        panel->toFront(false);

        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent(panel);
    }

    trackBuiltPanels();
    setSelectedIndex(selectedIndex);
}

void SxHorizontalMobileImageList::openStrip()
{
    auto* services = getMainComponentServices();

    // A strip that is still moving ignores the click, and so does one without a panel.
    if (services == nullptr || panel == nullptr || isAnimating())
        return;

    auto& main = services->getMainComponent();

    if (scroller != nullptr)
        scroller->setViewPosition(savedViewPosition);

    const int height = panel->getHeight();
    main.addAndMakeVisible(panel);
    // In a main component of 800 by 600, a panel 120 high goes to "0, 470, left + 800, top + 120",
    // ending 10 above the bottom. The numbers are fixed at opening, so the panel does not follow a
    // later resize.
    setBoundsExpression(*panel, "0, " + juce::String(main.getHeight() - 10 - height) + ", left + "
                                    + juce::String(main.getWidth()) + ", top + " + juce::String(height));
    services->showModalPanel(panel, false);
    panelOpen = true;
}

void SxHorizontalMobileImageList::buttonClicked(juce::Button* button)
{
    const auto name = button->getName();

    // Opening and closing are handled here because the strip has its own placement; the remaining
    // buttons are left to the base.
    if (name == closedName)
        openStrip();
    else if (name == cancelName)
        closePanel();
    else
        GenericImageList::buttonClicked(button);
}

// The panel is taken off the screen but not deleted, so the next openStrip can show it again
// without a rebuild.
void SxHorizontalMobileImageList::closePanel()
{
    if (panel != nullptr)
    {
        if (auto* services = getMainComponentServices())
            services->hideModalPanel(panel);

        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent(panel);
    }

    panelOpen = false;
}
