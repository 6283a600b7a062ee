// Building and tearing down the list's scroller, frame, grid and slide-in thumbnail.
#include "GenericImageList.h"

#include "ImageListButton.h"
#include "ImageListParts.h"
#include "SxImageListSettings.h"
#include "SxScroller.h"

#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxMenuButtons.h"
#include "SxPanelComponent.h"
#include "SxUiImages.h"

namespace
{
    // Where an embedded list's scroller lies in its frame: below the title, above the close controls.
    constexpr int embeddedScrollerTop = 30, embeddedScrollerBelow = 73;
}

namespace imagelistparts
{
    // ImageListParts.h declares this extern, which gives the constant external linkage; a
    // namespace-scope const would otherwise be visible in this file alone.
    const juce::Colour captionColour(250, 250, 250);

    // The component comes back without a parent. A plain JUCE parent does not delete its children,
    // so the caller must add it to something that does, or delete it itself.
    juce::ImageComponent* makePicture(const juce::String& name, const juce::String& picture,
                                      juce::RectanglePlacement placement)
    {
        auto* component = new juce::ImageComponent(name);
        component->setImage(getUiJuceImage(picture), placement);
        component->setInterceptsMouseClicks(false, false);
        return component;
    }

    SxColorComponent* makeFill(const juce::String& id, juce::uint8 red, juce::uint8 green, juce::uint8 blue)
    {
        auto* fill = new SxColorComponent();
        fill->setComponentID(id);
        fill->setColour(packed::make(255, red, green, blue));
        return fill;
    }

    juce::Label* makeTitleLabel(const juce::String& title)
    {
        auto* label = new juce::Label("presetEffectTitleLabel", title);
        label->setFont(juce::Font(14.0f, juce::Font::plain));
        label->setColour(juce::Label::textColourId, captionColour);
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        return label;
    }

    // The child joins the parent before its bounds are set, because expressions such as "left +
    // parent.width" need a parent to be measured against.
    void addAt(juce::Component& parent, juce::Component* child, const juce::String& bounds)
    {
        parent.addAndMakeVisible(child);
        setBoundsExpression(*child, bounds);
    }

    // For example, "0, 0, left+parent.width + %d, top+30" with 50 becomes "0, 0, left+parent.width
    // + 50, top+30".
    juce::String withExtra(const char* format, int extra)
    {
        return juce::String(format).replace("%d", juce::String(extra));
    }
}

using namespace imagelistparts;

//==============================================================================
ImageListGrid ImageListGrid::compute(int scrollerWidth, int scrollerHeight, int columns, int rows, int itemCount,
                                     bool shadowAroundItems)
{
    ImageListGrid grid;
    // One column together with a row count means a strip that scrolls sideways. One column with a
    // row count of 0 is still a vertical list.
    grid.horizontalStrip = columns == 1 && rows != 0;
    grid.columnCount = juce::jmax(1, columns);
    grid.rowCount = rows;

    if (grid.horizontalStrip)
    {
        // A scroller 92 high gives items of 80; ten of them in one row need 10 * (80 + 15) + 15 =
        // 965 of content width.
        grid.itemSize = scrollerHeight - 12;
        grid.gap = 15;
        grid.contentWidth = (itemCount / juce::jmax(1, rows)) * (grid.itemSize + grid.gap) + grid.gap;
    }
    else
    {
        // A scroller 316 wide with 3 columns gives items of (316 - 16) / 3 - 12 = 88 and a gap of
        // (316 - 264) / 4 = 13, so the space left over is shared out between and beside the
        // columns.
        grid.itemSize = (scrollerWidth - 16) / grid.columnCount - 12;
        grid.gap = (scrollerWidth - grid.itemSize * grid.columnCount) / (grid.columnCount + 1);
        grid.contentWidth = scrollerWidth;
    }

    // With shadows, buildItems moves each button 4 to the right of its position. Starting 4
    // earlier puts the first button itself back at the gap.
    grid.firstX = shadowAroundItems ? grid.gap - 4 : grid.gap;
    grid.placeItems(itemCount);
    return grid;
}

// Reads itemSize, gap, firstX and contentWidth, so compute must set them before calling this.
void ImageListGrid::placeItems(int itemCount)
{
    positions.clear();
    int x = firstX, y = 5;

    for (int i = 0; i < itemCount; ++i)
    {
        positions.push_back({ x, y });

        // The left side is where the right edge of the next item would fall. With size 88, gap 13
        // and width 316, the items at x 13 and 114 give 202 and 303, which fit; the one at 215
        // gives 404, so the fourth item starts a new row at y 106.
        if (gap + 2 * itemSize + x > contentWidth)
        {
            x = firstX;
            y += itemSize + gap;
        }
        else
        {
            x += itemSize + gap;
        }
    }

    // After a full row y has already moved on to the next one, so it is the height needed. With no
    // items it stays at 5.
    contentHeight = y;

    // A last row that is only partly filled has not advanced y, so its height is added here. With
    // the sizes above, 3 items give 106 and 4 items give 106 + 88 + 13 = 207.
    if (! positions.empty() && positions.back().y >= contentHeight)
        contentHeight = y + itemSize + gap;
}

//==============================================================================
void GenericImageList::createScroller()
{
    // The list itself lets clicks through, while its children still receive them.
    setInterceptsMouseClicks(false, true);
    scroller = new SxScroller("ImageListScroller");
    scroller->setComponentID("scrollerComponent");
    // The second argument passes on events from components nested in the scroller too, not just
    // those on the scroller itself.
    scroller->addMouseListener(this, true);
    scroller->setInterceptsMouseClicks(true, true);
}

// Tells where the close controls go: the slide panel if there is one, the list itself when it is
// embedded, and null for inline and call-out lists. The const_cast is needed because the caller
// adds children to the result.
juce::Component* GenericImageList::frameComponent() const
{
    if (panel != nullptr)
        return panel;

    return embeddedPanel && ! slideInMode ? const_cast<GenericImageList*>(this) : nullptr;
}

void GenericImageList::buildThumbnailButton(const juce::Image& firstPicture)
{
    // destroyPanel leaves the thumbnail in place, so a rebuild after it must not add a second one.
    if (thumbnailButton != nullptr)
        return;

    auto* shadow = makePicture("shadow-image-list", "shadow-image-list");
    addAt(*this, shadow, "2, 2, left + parent.width - 2, top + parent.height - 2");
    auto* border = new WhiteTurquoiseBorderComponent();
    border->setName("TempImageComp");
    border->setInterceptsMouseClicks(false, false);
    addAt(*this, border, "0, 0, left + parent.width, top + parent.height");

    // The name is what click handlers use to tell this button from the items, whose names are
    // their indexes. It is added after the shadow and border so that it lies on top of them.
    thumbnailButton = new juce::ImageButton(closedName);
    addAt(*this, thumbnailButton, "2, 2, left + parent.width - 4, top + parent.height - 4");
    setThumbnailPicture(firstPicture);
    thumbnailButton->addListener(this);
}

void GenericImageList::sizeCallOutContent()
{
    // The bounds string is resolved against the main component once: kept as a live
    // expression, the content would follow the box that holds it and the box the content.
    auto* main = getMainComponent();

    if (main == nullptr || callOutContent == nullptr)
        return;

    // The content may already sit in a box. Its parent is remembered so that the stay in the main
    // component can be undone at the end.
    auto* previousParent = callOutContent->getParentComponent();

    if (previousParent != nullptr)
        previousParent->removeChildComponent(callOutContent);

    // Added without being made visible, since it is here just long enough for its bounds to be
    // worked out.
    main->addChildComponent(callOutContent);
    setBoundsExpression(*callOutContent, boundsString);
    // Dropping the expression leaves the plain pixel bounds behind, which no longer depend on any
    // parent.
    removeBoundsExpression(*callOutContent);
    main->removeChildComponent(callOutContent);

    if (previousParent != nullptr)
        previousParent->addAndMakeVisible(callOutContent);
}

// Builds the panel with the scroller inside it. The panel is made wider than its home by extra,
// and the scroller and title are narrowed by the same amount, so they stay within the home's
// width.
void GenericImageList::buildSlidePanel(int extra)
{
    auto* main = getMainComponent();
    juce::Component* home = fullWindow ? main : getEffectControlComponent();

    if (fullWindow)
        panel = new SxDeleteChildrenComponent("slideComponent");
    else
        panel = new ImageListModalContainer("slideComponent", *this);

    if (home != nullptr)
    {
        home->addAndMakeVisible(panel);
        panel->toFront(true);
        // The left edge lies one pixel past the home's right edge, so the panel has a real size
        // for its children to be laid out in but is out of view.
        setBoundsExpression(*panel, withExtra("parent.width + 1, 0, left + parent.width + %d, top+parent.height", extra));
    }
    else
    {
        // Without a main component the panel keeps the size it would open with.
        panel->setBounds(0, panelTop, panelWidth + extra, panelWidth);
        panel->setVisible(true);
    }

    // The dark body goes in first, because the lower bar and the title bar added next must cover
    // parts of it.
    addAt(*panel, makeFill("titleBar", 34, 34, 34), withExtra("0, 29, left+parent.width + %d, top+parent.height", extra));
    addAt(*panel, makeFill("titleBar", 65, 65, 65),
          withExtra("0, parent.height - 70, left+parent.width + %d, top+parent.height", extra));
    addAt(*panel, makeFill("titleBar", 65, 65, 65), withExtra("0, 0, left+parent.width + %d, top+30", extra));
    addAt(*panel, makePicture("bar_top-shadow", "bar_top-shadow"), "0, 0, left + parent.width, top+8");
    // The third and fourth terms are the right and bottom edges. The scroller thus ends 71 above
    // the panel's bottom, just clear of the lower bar, which is 70 high.
    addAt(*panel, scroller, withExtra("2, 35, left + parent.width - %d - 2, parent.height - 71", extra));
    addAt(*panel, makeTitleLabel(title), withExtra("0, 3, left + parent.width-%d-5, top + 23", extra));
}

// The children are added from back to front: the tiled background, the insets and dark fill, then
// the title and scroller. Changing the order would hide the later ones.
void GenericImageList::buildEmbeddedFrame(int extra)
{
    addAt(*this, new HorizontalTileComponent("ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right"),
          withExtra("0, 0, left+parent.width + %d, top+27", extra));
    addAt(*this, new HorizontalTileComponent("ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right"),
          withExtra("0, 27, left + parent.width + %d, top + parent.height - 27 - 27", extra));
    addAt(*this,
          new HorizontalTileComponent("ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right"),
          withExtra("0, parent.height - 27, left + parent.width + %d, top+27", extra));

    auto* topInset = makePicture("topInsetImgComp", "ui_inset-rpanel-top");
    // An opaque component spares JUCE from painting what lies behind it, which holds only as long
    // as its picture fills its whole bounds.
    topInset->setOpaque(true);
    addAt(*this, topInset, "3, 30, left+parent.width - 6, top+27");
    auto* centreInset = makePicture("centerInsetImgComp", "ui_inset-rpanel-center");
    centreInset->setOpaque(true);
    addAt(*this, centreInset, "3, 27, left+parent.width - 6, parent.height - 27 - 71");
    auto* fill = makeFill({}, 32, 32, 32);
    fill->setOpaque(true);
    addAt(*this, fill, "4, 27, left+parent.width - 7, parent.height - 27 - 71");
    addAt(*this, makePicture("bottomInsetImgComp", "ui_inset-rpanel-bottom"),
          "3, parent.height - 27 - 71, left+parent.width - 6, top+27");
    addAt(*this, makeTitleLabel(title), "0, 3, left + parent.width, top + 23");
    // Without "top +", the last term is the bottom edge itself: in a list 400 high the scroller
    // runs from 30 to 327. heightShowingRows uses the same two constants, so the two must change
    // together.
    addAt(*this, scroller, "0, " + juce::String(embeddedScrollerTop) + ", left + parent.width-2, parent.height - "
                               + juce::String(embeddedScrollerBelow));
}

int GenericImageList::heightShowingRows(int rows, int width) const
{
    // The width less 2 is what the embedded scroller gets, and a row count of 0 selects the
    // vertical grid, for which the scroller height of 0 does not matter.
    const auto grid = ImageListGrid::compute(width - 2, 0, columnCount, 0, rows * juce::jmax(1, columnCount), shadowAroundItems);
    const int lastRowBottom = grid.positions.empty() ? 0 : grid.positions.back().y + grid.itemSize + (shadowAroundItems ? 8 : 0);
    // With width 318, 3 columns, 2 rows and no shadows, the last row starts at 106 and ends at
    // 194, giving 30 + 194 + 6 + 73 = 303. Shadows add 8, making it 311.
    return embeddedScrollerTop + lastRowBottom + grid.gap / 2 + embeddedScrollerBelow;
}

// Centres a circle and a number on the component, which must already have its final size. Neither
// takes clicks, so these still reach the button below, and both become its children.
void GenericImageList::addNumberBadge(juce::Component& onto, int index, int size)
{
    // For a size of 88 the circle is 26 across and the label 30 wide; the extra 4 gives longer
    // numbers some room before the text is squeezed.
    const int s = (int) (size * 0.3);
    const auto centre = onto.getLocalBounds().getCentre();
    auto* badge = makePicture({}, "Thumbnail_Number-Circle");
    onto.addAndMakeVisible(badge);
    badge->setBounds(juce::Rectangle<int>(s, s).withCentre(centre));

    auto* number = new juce::Label("numberLabel", juce::String(index + 1));
    number->setFont(juce::Font(9.0f, juce::Font::plain));
    number->setColour(juce::Label::textColourId, captionColour);
    number->setMinimumHorizontalScale(0.65f);
    number->setJustificationType(juce::Justification::centred);
    number->setInterceptsMouseClicks(false, false);
    onto.addAndMakeVisible(number);
    number->setBounds(juce::Rectangle<int>((int) (size * 0.3 + 4), s).withCentre(centre));
}

juce::ImageButton* GenericImageList::makeItemButton(int index, const juce::Image& picture)
{
    juce::ImageButton* button = hoverPreviews ? new ImageListButton(juce::String(index))
                                              : new SxImageListItemButton(juce::String(index));
    // The first flag resizes the button to its picture, so the caller sets the bounds afterwards.
    // Hovering changes nothing, and pressing dims the picture to 0.7.
    button->setImages(true, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 0.7f, {});
    button->setBufferedToImage(true);
    return button;
}

void GenericImageList::buildItems(const ImageListGrid& grid)
{
    auto* content = getContent();
    const int offset = shadowAroundItems ? 4 : 0;

    for (int i = 0; i < (int) grid.positions.size(); ++i)
    {
        const auto at = grid.positions[(size_t) i];

        // The shadow is added before its button so that it lies underneath, and is 8 larger so
        // that it shows 4 on every side when the button is offset by 4.
        if (showItemShadows)
        {
            auto* shadow = makePicture({}, "shadow-preset", juce::RectanglePlacement::fillDestination);
            content->addAndMakeVisible(shadow);
            shadow->setBounds(at.x, at.y, grid.itemSize + 8, grid.itemSize + 8);
        }

        auto* button = makeItemButton(i, getThumbnail(i));
        button->setBounds(at.x + offset, at.y + offset, grid.itemSize, grid.itemSize);
        button->addListener(this);

        if (showItemNumbers)
            addNumberBadge(*button, i, grid.itemSize);

        // Buttons are stored in item order, so a button's place in this vector is its item index.
        itemButtons.push_back(button);
        content->addAndMakeVisible(button);

        // One frame serves the whole grid and is made around the first item, 3 wider on each side.
        // An empty grid has none, and selectionFrame stays null.
        if (i == 0)
        {
            auto* frame = makePicture("selectionFrame", "ImageListBorder");
            frame->setBounds(at.x - 3, at.y - 3, grid.itemSize + 6, grid.itemSize + 6);
            selectionFrame = frame;
            // Kept in the content even when hidden, so that it goes with the grid.
            content->addChildComponent(frame);
            frame->setVisible(showSelectionFrame);
        }
    }
}

void GenericImageList::buildCloseControls()
{
    auto* frame = frameComponent();
    const auto normal = getUiJuceImage("butn_iphone-dialog");
    const auto down = getUiJuceImage("butn_iphone-dialog-down");

    // This button type deletes its children, so the caption added to it below needs no owner of
    // its own.
    closeButton = new SxImageListItemButton(cancelName);
    closeButton->setImages(true, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
    auto* caption = new juce::Label("cancelImageListLabel", "Close");
    caption->setFont(juce::Font(12.0f, juce::Font::plain));
    caption->setColour(juce::Label::textColourId, captionColour);
    caption->setJustificationType(juce::Justification::centred);
    caption->setInterceptsMouseClicks(false, false);
    closeButton->addListener(this);

    autoCloseCheckbox = SxImageListSettings::makeAutoCloseCheckbox(this);

    if (frame == nullptr)
    {
        // Inline lists show neither; they stay owned by the list until it goes.
        addChildComponent(closeButton);
        addChildComponent(autoCloseCheckbox);
        closeButton->addChildComponent(caption);
        // These flags tell destroyPanel that the controls hang on the list and must be deleted one
        // by one.
        closeButtonInList = checkboxInList = true;
        return;
    }

    if (fullWindow)
        addAt(*frame, closeButton,
              "(parent.width / 2) - (width / 2), parent.height - 31 - 17, left + " + juce::String(normal.getWidth() / 2)
                  + ", top + " + juce::String(normal.getHeight() / 2));
    else
        addAt(*frame, closeButton, "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");

    closeButton->addAndMakeVisible(caption);
    // The caption is centred in the button's actual bounds, so the button has to be placed first.
    caption->setBounds(juce::Rectangle<int>(190, 23).withCentre(closeButton->getLocalBounds().getCentre()));

    // A full-window list does not show the check box. It is kept hidden in the list, so the flag
    // leaves its deletion to destroyPanel.
    if (fullWindow)
    {
        addChildComponent(autoCloseCheckbox);
        checkboxInList = true;
    }
    else
        addAt(*frame, autoCloseCheckbox, "(parent.width / 2) - (width / 2) + 4, parent.height - 31 + 7, left + 160, top + 14");
}

void GenericImageList::finishScroller(const ImageListGrid& grid)
{
    auto* content = getContent();

    // A strip fixes the content's width and keeps its height; a grid does the opposite, replacing
    // the provisional height from buildPanel.
    if (grid.horizontalStrip)
    {
        content->setSize(grid.contentWidth, content->getHeight());
        scroller->setScrollBarsShown(false, true);
        scroller->horizontalDragScroll = true;
        // One row of items of 80 with a gap of 15 makes the scroller 3 * 15 + 80 = 125 high.
        scroller->setSize(scroller->getWidth(), (grid.rowCount + 2) * grid.gap + grid.rowCount * grid.itemSize);
        scroller->setScrollBarThickness(5);
    }
    else
    {
        content->setSize(content->getWidth(), grid.contentHeight);
        scroller->setScrollBarsShown(true, false);
        scroller->horizontalDragScroll = false;
        scroller->setScrollBarThickness(10);
    }

    savedViewPosition = scroller->getViewPosition();
    // Lets the scroller see mouse events that begin on the items, so that a drag over a button can
    // still scroll.
    content->addMouseListener(scroller, true);
}

void GenericImageList::buildPanel(bool withoutItems)
{
    // Building happens only when nothing is built. destroyPanel resets both the scroller and the
    // buttons, which makes the next call build again.
    if (scroller == nullptr && itemButtons.empty())
    {
        createScroller();
        const int extra = fullWindow ? 0 : panelOverhang;

        if (slideInMode)
        {
            // With neither item data nor a pack name there is no first item to show, so the
            // thumbnail gets a placeholder picture.
            const bool hasData = itemDataSizes != nullptr || packName.isNotEmpty();
            buildThumbnailButton(hasData ? getChoiceThumbnail(0, true) : getUiJuceImage("drag-image-here_smaller"));

            if (callOutMode)
            {
                embeddedPanel = false;
                callOutContent = new SxPanelComponent(false, false);
                callOutContent->setName("callOutContent");
                // The content needs its size now, because the scroller placed in it below supplies
                // the width from which the grid is computed.
                sizeCallOutContent();
                callOutContent->setTitle(title);
                callOutContent->buildPanel();
                panel = nullptr;
                addAt(*callOutContent, scroller, "0, 27, left + parent.width, top + parent.height - 41");
            }
            else
            {
                buildSlidePanel(extra);
            }
        }
        else if (embeddedPanel)
        {
            buildEmbeddedFrame(extra);
        }
        else
        {
            addAt(*this, scroller, "0, 0, left + parent.width, top +parent.height");
        }

        // The scroller must have its final parent and bounds by this point. Without items the
        // sizes are still worked out, but no positions are made.
        const auto grid = ImageListGrid::compute(scroller->getWidth(), scroller->getHeight(), columnCount, rowCount,
                                                 withoutItems ? 0 : itemCount, shadowAroundItems);
        horizontalStrip = grid.horizontalStrip;
        // Stores the corrected value: a column count of 0 becomes 1.
        columnCount = grid.columnCount;
        itemSize = grid.itemSize;

        auto* content = new SxDeleteChildrenComponent("insideComponent");
        content->setBounds(0, 0, grid.horizontalStrip ? grid.contentWidth : scroller->getWidth(),
                           itemSize * itemCount * 2);
        content->setVisible(true);
        // Passing true makes the scroller the content's owner, so deleting the scroller deletes
        // the content as well.
        scroller->setViewedComponent(content, true);

        if (! withoutItems)
        {
            buildItems(grid);
            buildCloseControls();
        }

        finishScroller(grid);

        // The panel was attached only so that its expressions could be resolved. It is kept
        // detached until the list is opened.
        if (panel != nullptr && panel->getParentComponent() != nullptr)
            panel->getParentComponent()->removeChildComponent(panel);

        trackBuiltPanels();
    }

    // Runs even when nothing was built, so that a call on an existing panel still applies the
    // current selection.
    setSelectedIndex(selectedIndex);
}

// Must follow each build. destroyPanel takes a raw pointer that is set while its tracker is null
// to mean that the component was deleted elsewhere, and forgets it instead of deleting it again.
void GenericImageList::trackBuiltPanels()
{
    panelAlive = panel;
    callOutContentAlive = callOutContent;
}

void GenericImageList::destroyPanel()
{
    if (panel != nullptr && panelAlive == nullptr)
        panel = nullptr;

    if (callOutContent != nullptr && callOutContentAlive == nullptr)
        callOutContent = nullptr;

    if (slideInMode)
    {
        // The box refers to the content, so it is let go before the content is deleted below.
        releaseCallOutBox();

        if (panel != nullptr)
        {
            // Passing false stops a running slide where it is, without moving the panel to its
            // target first.
            animator.cancelAllAnimations(false);

            // The false argument also counts a panel that is modal but has another modal component
            // in front of it.
            if (auto* services = getMainComponentServices(); services != nullptr && panel->isCurrentlyModal(false))
                services->hideModalPanel(panel);

            if (auto* parent = panel->getParentComponent())
                parent->removeChildComponent(panel);

            delete panel;
            panel = nullptr;
        }

        if (callOutContent != nullptr)
        {
            if (auto* parent = callOutContent->getParentComponent())
                parent->removeChildComponent(callOutContent);

            delete callOutContent;
            callOutContent = nullptr;
        }
    }
    else if (scroller != nullptr)
    {
        delete scroller;
    }

    // Close controls in a panel went with it; those the list holds itself go here.
    if (closeButtonInList)
        delete closeButton;

    if (checkboxInList)
        delete autoCloseCheckbox;

    // Clearing the flags and pointers makes a second call harmless and lets buildPanel start
    // afresh.
    closeButtonInList = checkboxInList = false;

    closeButton = nullptr;
    autoCloseCheckbox = nullptr;
    selectionFrame = nullptr;
    scroller = nullptr;
    itemButtons.clear();
}
