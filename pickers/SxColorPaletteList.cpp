/*
 * Shows the saved palettes as a two-column grid in a panel that slides in from the right, and
 * reports the one picked. showPaletteList reads the palettes, builds the panel and starts the
 * opening timer; a pick, the Close button or a press outside leads to close. Names, colours and
 * paths lie in parallel lists, and the buttons carry the common index as their name. The object
 * ends with delete this in a timer, so it must be created with new and not be used once it has
 * closed.
 */
#include "SxColorPaletteList.h"

#include "SxColorHistoryImages.h"
#include "GenericImageList.h"
#include "SxColorPaletteFiles.h"
#include "SxScroller.h"

#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxPanelComponent.h"

#include <algorithm>

namespace
{
    constexpr int slideInMilliseconds = 300;
    constexpr int slideOutMilliseconds = 500;
    // Deletion comes 400 ms after closing begins, before the 500 ms slide has run out; the
    // destructor cancels the rest of the animation.
    constexpr int deleteDelayMilliseconds = 400;

    // A thumbnail carries its delete icon as a child, which a toolkit button would leave behind.
    class ThumbnailButton : public juce::ImageButton
    {
    public:
        using juce::ImageButton::ImageButton;
        ~ThumbnailButton() override { deleteAllChildren(); }
    };

    // The child joins its parent before it gets its bounds, because the expressions refer to the
    // parent's width and height.
    void addAt(juce::Component& parent, juce::Component* child, const juce::String& bounds)
    {
        parent.addAndMakeVisible(child);
        setBoundsExpression(*child, bounds);
    }

    // Prefers the effect controls as the parent and falls back to the main component. Null when
    // there are no services; showPaletteList then uses a fixed size.
    juce::Component* findHome(SxMainComponentServices* services)
    {
        if (services == nullptr)
            return nullptr;
        auto& main = services->getMainComponent();
        if (auto* effectControls = findDescendantByName(main, "effectControlComponent"))
            return effectControls;
        return &main;
    }
}

SxColorPaletteList::SxColorPaletteList() : SxComponent(juce::String()) {}

SxColorPaletteList::~SxColorPaletteList()
{
    for (int id : { openTimer, deleteTimer, refreshTimer })
        stopTimer(id);
    // False leaves the component where it is instead of jumping to the end position.
    animator.cancelAllAnimations(false);
    if (isCurrentlyModal())
        exitModalState(0);
}

juce::Array<juce::File> SxColorPaletteList::listPaletteFiles()
{
    return sxpalettes::listPaletteFiles();
}

void SxColorPaletteList::loadPalettes()
{
    paletteColours.clear();
    paletteNames.clear();
    palettePaths.clear();

    // The three lists grow together. A palette that cannot be read still gets an entry, with no
    // colours, so the indices stay aligned.
    for (const auto& file : listPaletteFiles())
    {
        paletteColours.push_back(readPaletteFile(file));
        paletteNames.add(file.getFileNameWithoutExtension());
        palettePaths.add(file);
    }
}

std::vector<PackedColor> SxColorPaletteList::readPaletteFile(const juce::File& file)
{
    return sxpalettes::readPaletteFile(file);
}

bool SxColorPaletteList::deletePalette(int index)
{
    // The folder may have changed since the grid was built (another window saved a palette):
    // the row's own path is the palette the user pointed at.
    if (index < 0 || index >= palettePaths.size() || !sxpalettes::deletePalette(palettePaths[index]))
        return false;

    // The refresh deletes the very cross whose click led here, so it waits for a timer and lets
    // the click handler return first. If either file could not be deleted, the grid stays as it
    // is.
    startTimer(refreshTimer, 300);
    return true;
}

void SxColorPaletteList::showPaletteList(SxColorPaletteListCallback* newCallback)
{
    callback = newCallback;
    loadPalettes();

    auto* services = getMainComponentServices();
    if (auto* home = findHome(services))
    {
        home->addAndMakeVisible(this);
        // Starts one full width to the right: in a parent 300 wide the list spans 300 to 600, out
        // of view until the opening timer slides it to 0.
        setBoundsExpression(*this, "parent.width, 0, left + parent.width, top+parent.height");
    }
    else
    {
        setBounds(0, 0, 256, 512);
    }

    auto* panel = new SxPanelComponent(false, true);
    addAt(*this, panel, "0, 0, left + parent.width, top + parent.height");
    panel->setTitle("Color Palette Presets");
    panel->buildPanel();

    inside = new SxDeleteChildrenComponent("PanelInsideComponent");
    // The content area ends 33 pixels above the bottom, which leaves room for the Close button
    // placed at 30 above it.
    addAt(*this, inside, "0, 0, left + parent.width, top + parent.height - 33");
    buildGrid();

    auto* close = new SxThreeImageButton("closeButton", "Close", false);
    addAt(*this, close, "(parent.width / 2) - (100 / 2), parent.height - 30, left + 100, top + 23");
    close->addListener(this);
    closeButton = close;

    startTimer(openTimer, 100);
    if (services != nullptr)
        services->showModalPanel(this, false);
}

void SxColorPaletteList::refreshPalettes()
{
    // buildGrid scrolls back to this position, so deleting a palette does not throw the user to
    // the top.
    if (scroller != nullptr)
        savedScrollY = scroller->getViewPositionY();

    // This deletes the scroller with the thumbnails and crosses in it. The pointer and both button
    // lists are emptied next, before anything can use the dead addresses.
    if (inside != nullptr)
        inside->deleteAllChildren();
    scroller = nullptr;
    thumbnailButtons.clear();
    deleteButtons.clear();

    loadPalettes();
    buildGrid();
}

void SxColorPaletteList::buildGrid()
{
    // The list itself lets presses through; its children still receive them.
    setInterceptsMouseClicks(false, true);
    if (inside == nullptr)
        return;

    scroller = new SxScroller("ImageListScroller");
    scroller->setComponentID("scrollerComponent");
    addAt(*inside, scroller, "3, 27, left+parent.width - 6, top + parent.height - 27 - 5");
    scroller->setInterceptsMouseClicks(true, true);

    // The width is read only after the bounds are set, as the whole grid derives from it. A width
    // of 250 gives half 117, thumbnails of 105 and a gap of 13: two thumbnails and three gaps take
    // 249.
    const int width = scroller->getWidth();
    const int half = (width - 16) / 2;
    thumbnailSize = half - 12;
    const int gap = (width - 2 * half + 24) / 3;

    auto* content = new SxDeleteChildrenComponent("insideComponent");
    content->setSize(width, 0);

    juce::Point<int> position(gap, 10);
    int lastRowTop = -1;
    for (int i = 0; i < palettePaths.size(); ++i)
    {
        // A skipped palette keeps its index, so the buttons that follow still match the lists.
        if (!sxpalettes::thumbnailFileFor(palettePaths[i]).existsAsFile())
            continue;

        addThumbnail(i, *content, { position.x, position.y, thumbnailSize, thumbnailSize });
        lastRowTop = position.y;
        // Wraps when no second thumbnail fits to the right. With the numbers above, x = 13 needs
        // 236 of 250 and moves on to 131; there 354 is too much, so the next row starts at y = 10
        // + 105 + 13 + 15 = 143.
        if (content->getWidth() < position.x + 2 * thumbnailSize + gap)
            position = { gap, position.y + thumbnailSize + gap + 15 };
        else
            position.x += thumbnailSize + gap;
    }
    // The height comes from the last row that holds a thumbnail, because position may already
    // point at a new, empty row. With no thumbnails it stays 0.
    if (lastRowTop >= 0)
        content->setSize(width, lastRowTop + thumbnailSize + gap + 15);

    scroller->setScrollBarsShown(true, false);
    scroller->horizontalDragScroll = false;
    scroller->setScrollBarThickness(10);
    // True hands the content over to the scroller, which deletes it.
    scroller->setViewedComponent(content, true);
    // Presses on the thumbnails reach the scroller too, so dragging anywhere scrolls.
    content->addMouseListener(scroller, true);
    // Comes after the content is in place, since a scroll position is limited by the size of what
    // is viewed.
    scroller->setViewPosition(0, savedScrollY);
}

void SxColorPaletteList::addThumbnail(int index, juce::Component& content, juce::Rectangle<int> area)
{
    // Added before the thumbnail so that it lies behind it, and 8 pixels larger so that it shows
    // at the right and bottom edges.
    auto* shadow = new juce::ImageComponent();
    shadow->setImage(colorhistoryimages::softShadow(), juce::RectanglePlacement::fillDestination);
    shadow->setInterceptsMouseClicks(false, false);
    content.addAndMakeVisible(shadow);
    shadow->setBounds(area.withSize(area.getWidth() + 8, area.getHeight() + 8));

    const auto picture = juce::ImageFileFormat::loadFrom(sxpalettes::thumbnailFileFor(palettePaths[index]));
    auto* thumbnail = new ThumbnailButton(juce::String(index));
    // The first argument resizes the button to its picture, so the setBounds further down must
    // come later.
    thumbnail->setImages(true, true, true, picture, 1.0f, {}, picture, 0.7f, {}, picture, 0.7f, {});
    thumbnail->setBufferedToImage(true);
    thumbnail->addListener(this);
    content.addAndMakeVisible(thumbnail);
    thumbnail->setBounds(area);

    const auto cross = colorhistoryimages::deleteCross();
    // The cross bears the same name as its thumbnail; membership in deleteButtons is what tells
    // the two apart.
    auto* remove = new juce::ImageButton(juce::String(index));
    remove->setImages(true, true, true, cross, 0.8f, {}, cross, 0.9f, {}, cross, 1.0f, {});
    remove->addListener(this);
    thumbnail->addAndMakeVisible(remove);
    remove->setBounds(0, 0, 23, 23);
    deleteButtons.push_back(remove);

    auto* label = new juce::Label("textLabel", paletteNames[index]);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setMinimumHorizontalScale(0.65f);
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    content.addAndMakeVisible(label);
    // The label takes 17 pixels below the thumbnail (5 + 12), which fits into the gap + 15 left
    // between rows.
    label->setBounds(area.getX(), area.getBottom() + 5, area.getWidth(), 12);

    thumbnailButtons.push_back(thumbnail);
}

void SxColorPaletteList::modalPressedOutside()
{
    close();
}

bool SxColorPaletteList::isDeleteButton(juce::Button* button) const
{
    return std::find(deleteButtons.begin(), deleteButtons.end(), button) != deleteButtons.end();
}

void SxColorPaletteList::buttonClicked(juce::Button* button)
{
    // Must be tested before the name is read as a number: "closeButton" would give 0, the index of
    // the first palette.
    if (button->getName() == "closeButton")
    {
        close();
        return;
    }

    const int index = button->getName().getIntValue();
    // Also comes before the pick, since the index alone would select the palette instead of
    // deleting it.
    if (isDeleteButton(button))
    {
        deletePalette(index);
        return;
    }
    // closing blocks a second pick while the list is sliding out.
    if (index < 0 || index >= paletteNames.size() || closing)
        return;

    if (callback != nullptr)
        callback->paletteSelected(paletteNames[index], paletteColours[(size_t) index]);
    // close only starts the slide and the timer, so the object is still alive when the click
    // handler returns.
    close();
}

void SxColorPaletteList::close()
{
    // A further click or a press outside during the slide must not restart the animation and push
    // back the deletion.
    if (closing)
        return;
    closing = true;

    // One pixel beyond its own width, so no edge of the list remains visible in the parent.
    slideTo({ getWidth() + 1, 0, getWidth(), getHeight() }, slideOutMilliseconds);
    startTimer(deleteTimer, deleteDelayMilliseconds);
    if (auto* services = getMainComponentServices())
        services->hideModalPanel(this);
}

void SxColorPaletteList::slideTo(juce::Rectangle<int> bounds, int milliseconds)
{
    animator.animateComponent(this, bounds, 1.0f, milliseconds, false, 0.5, 0.5, sxeasing::backOut);
}

void SxColorPaletteList::timerCallback(int timerID)
{
    // Timers repeat until stopped, so each is stopped first and acts once per start. This also has
    // to precede delete this, after which no member may be touched.
    stopTimer(timerID);
    switch (timerID)
    {
        case openTimer: slideTo({ 0, 0, getWidth(), getHeight() }, slideInMilliseconds); break;
        case refreshTimer: refreshPalettes(); break;
        case deleteTimer: delete this; break;
        default: break;
    }
}
