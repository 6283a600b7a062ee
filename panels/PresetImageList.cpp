/*
 * Lists the preset files of one or two folders and shows them as a scrolling strip, a vertical
 * list or a grid of thumbnails, each with a delete cross and a heart. buildGrid drops the old
 * items, reads the folders, puts favourites first and builds each item; a button's name is its
 * index in presetFiles, which buttonClicked turns back into a file. The grid also listens to the
 * mouse on its whole content, and suppressNextClick, pressPending and ignoreNextMouseUp settle
 * whether a press is a click, a drag or a long press that toggles edit mode. One hover preview is
 * shared by the buttons of all grids.
 */
#include "PresetImageList.h"

#include "PresetFileOrder.h"
#include "PresetThumbnails.h"

#include "app/GenericAppComponent.h"
#include "app/PresetFiles.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageAdapters.h"
#include "foundation/SxReplacingFile.h"
#include "foundation/SxResourceBundleLookups.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxMainComponentServices.h"

namespace
{
const juce::Colour labelColour(250, 250, 250);

// The pictures of the grid's chrome, drawn at twice the size they are shown.
juce::Image drawnImage(int side, const std::function<void(juce::Graphics&, float)>& draw)
{
    juce::Image image(juce::Image::ARGB, side, side, true);
    juce::Graphics g(image);
    draw(g, (float) side);
    return image;
}

// The square is inset by 12 so that the blur of radius 10 fades out inside the picture and is not
// cut off at its edge.
juce::Image shadowImage()
{
    return drawnImage(220, [](juce::Graphics& g, float s) {
        juce::Path square;
        square.addRectangle(12.0f, 12.0f, s - 24.0f, s - 24.0f);
        juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 10, {}).drawForPath(g, square);
    });
}

juce::Image crossImage()
{
    return drawnImage(46, [](juce::Graphics& g, float s) {
        g.setColour(juce::Colour(110, 110, 110));
        g.fillEllipse(1.0f, 1.0f, s - 2.0f, s - 2.0f);
        g.setColour(juce::Colours::white);
        g.drawLine(s * 0.32f, s * 0.32f, s * 0.68f, s * 0.68f, 4.0f);
        g.drawLine(s * 0.68f, s * 0.32f, s * 0.32f, s * 0.68f, 4.0f);
    });
}

// Two mirrored curves make the outline: the first runs from the bottom tip up the left side to the
// notch, the second back down the right side.
juce::Image heartImage(bool filled)
{
    return drawnImage(46, [filled](juce::Graphics& g, float s) {
        juce::Path heart;
        heart.startNewSubPath(s * 0.5f, s * 0.85f);
        heart.cubicTo(s * 0.05f, s * 0.55f, s * 0.1f, s * 0.1f, s * 0.5f, s * 0.3f);
        heart.cubicTo(s * 0.9f, s * 0.1f, s * 0.95f, s * 0.55f, s * 0.5f, s * 0.85f);
        heart.closeSubPath();
        if (filled)
        {
            g.setColour(juce::Colour(226, 36, 48));
            g.fillPath(heart);
        }
        else
        {
            g.setColour(juce::Colours::white);
            g.strokePath(heart, juce::PathStrokeType(3.0f));
        }
    });
}

juce::Image layerBadgeImage()
{
    return drawnImage(46, [](juce::Graphics& g, float s) {
        g.setColour(juce::Colour(40, 110, 220));
        g.fillRect(s * 0.1f, s * 0.1f, s * 0.55f, s * 0.55f);
        g.setColour(juce::Colour(90, 160, 250));
        g.fillRect(s * 0.35f, s * 0.35f, s * 0.55f, s * 0.55f);
    });
}

// One picture serves the normal, hovered and pressed state.
void setButtonImage(SxImageButton& button, const juce::Image& image)
{
    button.setImages(false, true, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
}

juce::String withSeparator(const juce::File& folder)
{
    return folder.getFullPathName() + juce::File::getSeparatorString();
}

// Looks in the folder itself, not below it. A folder that does not exist yet gives an empty list,
// so callers need no check of their own.
juce::Array<juce::File> filesIn(const juce::String& folderPath, const juce::String& pattern)
{
    const juce::File folder(folderPath);
    if (!folder.isDirectory())
        return {};
    auto files = folder.findChildFiles(juce::File::findFiles, false, pattern);
    // A save in progress, or one a kill interrupted, is no preset.
    files.removeIf([](const juce::File& file) { return SxReplacingFile::isTemporaryName(file.getFileName()); });
    return files;
}

// The UI bundle's picture of that role, or the drawn stand-in when the bundle lacks it.
juce::Image bundledOr(const char* name, juce::Image (*draw)())
{
    const auto block = getUiImageResourceBlock(name);
    if (block.getSize() > 0)
        if (auto image = juce::ImageFileFormat::loadFrom(block.getData(), block.getSize()); image.isValid())
            return image;
    return draw();
}

// The one open hover preview of all grids.
SxCallOutBox* activeHoverCallOut = nullptr;
} // namespace

// ---------------------------------------------------------------------------------------------

PresetImageListButton::PresetImageListButton(const juce::String& name, PresetImageList& owner)
    : SxScaleToFillImageButton(name, nullptr), ownerList(&owner)
{
}

// Closes the preview if it was opened for this button, because it would otherwise stay on screen
// after its button is gone. The comparison still works here, since safe pointers to a component
// are cleared only later, in the base class destructor. Once the application is quitting the
// preview is left alone.
PresetImageListButton::~PresetImageListButton()
{
    auto* services = getMainComponentServices();
    if (services == nullptr || !services->isQuitRequested())
        if (activeHoverCallOut != nullptr)
            if (auto* hover = dynamic_cast<PresetImageButtonHoverOverComponent*>(&activeHoverCallOut->getContent()))
                if (hover->button.getComponent() == this)
                    closeHoverPreview();
}

// Closes whichever preview is open, not just one of this button. The shared pointer is cleared
// first, so a call that comes back here during the teardown finds nothing to close. The content is
// held separately and freed last, when the function returns, so it outlives the box that refers to
// it.
void PresetImageListButton::closeHoverPreview()
{
    if (activeHoverCallOut == nullptr)
        return;
    auto* box = activeHoverCallOut;
    activeHoverCallOut = nullptr;
    std::unique_ptr<juce::Component> content(&box->getContent());
    box->dismiss();
    delete box;
}

bool PresetImageListButton::isHoverPreviewOpen()
{
    return activeHoverCallOut != nullptr;
}

// The button's area is converted to the main component's coordinates, because the call-out is
// placed in that component. Without main component services nothing opens. The timer closes the
// preview after a while even if the pointer stays on the button.
void PresetImageListButton::openHoverPreview()
{
    closeHoverPreview();
    auto* services = getMainComponentServices();
    if (services == nullptr)
        return;
    auto& main = services->getMainComponent();
    auto* content = new PresetImageButtonHoverOverComponent(*this);
    activeHoverCallOut = new SxCallOutBox(*content, main.getLocalArea(this, getLocalBounds()), &main, false);
    startTimer(hoverTimer, hoverMilliseconds);
}

void PresetImageListButton::mouseEnter(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseEnter(e);
    if (ownerList->showsHoverPreview)
        openHoverPreview();
}

void PresetImageListButton::mouseExit(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseExit(e);
    // A timer left running would later close the preview of the button the pointer has moved on
    // to, as closing works on the shared one.
    stopTimer(hoverTimer);
    closeHoverPreview();
}

void PresetImageListButton::mouseUp(const juce::MouseEvent& e)
{
    // A drag or a long press already used this press: the preview stays, and the grid drops
    // the click. The button still sees the release so it does not stay drawn pressed.
    if (!ownerList->suppressNextClick)
        closeHoverPreview();
    SxScaleToFillImageButton::mouseUp(e);
}

void PresetImageListButton::timerCallback(int timerID)
{
    // The timers of juce::MultiTimer repeat until stopped, so this makes the timeout fire once.
    stopTimer(timerID);
    if (timerID == hoverTimer)
        closeHoverPreview();
}

// Takes the button's picture and name as they are at this moment; a later change to the button
// does not reach an open preview. A button without a name label, as in the vertical list, gives an
// empty text.
PresetImageButtonHoverOverComponent::PresetImageButtonHoverOverComponent(PresetImageListButton& b)
    : SxComponent("hoverOverComponent"), button(&b), image(b.normalImage)
{
    setSize(300, 300);
    label = new juce::Label("presetHoverOverLabel", b.nameLabel != nullptr ? b.nameLabel->getText() : juce::String());
    label->setFont(juce::Font(17.0f));
    label->setColour(juce::Label::textColourId, labelColour);
    label->setMinimumHorizontalScale(1.0f);
    label->setJustificationType(juce::Justification::centredTop);
    // Centred across the 300 pixels: 150 - 125 = 25, so the label spans 25 to 275.
    label->setBounds(getWidth() / 2 - 125, 3, 250, 45);
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
}

void PresetImageButtonHoverOverComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(52, 52, 52));
    // The picture starts 22 pixels down and is stretched to 300 x 278. The label, a child and so
    // painted afterwards, lies over its top part.
    if (image.isValid())
        g.drawImage(image, getLocalBounds().withTrimmedTop(22).toFloat(), juce::RectanglePlacement::stretchToFit);
}

// ---------------------------------------------------------------------------------------------

PresetImageList::ChromeImages::ChromeImages()
    : shadow(bundledOr("shadow-preset", shadowImage)), cross(crossImage()),
      heartFilled(bundledOr("butn_favorite_active", [] { return heartImage(true); })),
      heartOutline(bundledOr("butn_favorite", [] { return heartImage(false); })), layerBadge(layerBadgeImage())
{
}

// Favourites are read once, here; without an application component or settings the list starts
// empty. Nothing is listed or built until buildGrid runs.
PresetImageList::PresetImageList(const juce::String& name, bool vertical)
    : verticalLayout(vertical), folderName(name)
{
    if (auto* main = getGenericAppComponent())
        if (auto* settings = main->getSettings())
        {
            const auto stored = settings->getValue(favouritesKey);
            if (stored.isNotEmpty())
                favourites = presetorder::parseFavourites(stored);
        }
}

PresetImageList::~PresetImageList()
{
    clearItems();
}

// The lock lets one thread change the name while another builds a folder path from it.
// getFolderName returns a copy made under the same lock, so no caller holds on to the guarded
// string.
void PresetImageList::setFolderName(const juce::String& name)
{
    std::lock_guard<std::mutex> hold(folderNameLock);
    folderName = name;
}

juce::String PresetImageList::getFolderName() const
{
    std::lock_guard<std::mutex> hold(folderNameLock);
    return folderName;
}

// A multi-layer document uses one common folder, any other document a folder named after
// folderName. With folderName "A" and subFolder "B" the path ends in EffectPresets/A/B/, or in
// EffectPresets/B/ for a multi-layer document. Both names are turned into legal file names first,
// so a separator in them cannot add a level.
juce::String PresetImageList::getEffectPresetFolder(const juce::String& subFolder)
{
    auto folder = SxAppDataFolder::getFolder().getChildFile("EffectPresets");
    auto* main = getGenericAppComponent();
    if (main == nullptr || !main->isMultiLayerDocument())
        folder = folder.getChildFile(juce::File::createLegalFileName(getFolderName()));
    if (subFolder.isNotEmpty())
        folder = folder.getChildFile(juce::File::createLegalFileName(subFolder));
    return withSeparator(folder);
}

// Follows the same folder rule as getEffectPresetFolder, under the layer presets' own root.
juce::String PresetImageList::getLayerPresetFolder(const juce::String& subFolder)
{
    auto folder = SxAppDataFolder::getFolder().getChildFile(PresetFiles::layerPresetFolderName);
    auto* main = getGenericAppComponent();
    if (main == nullptr || !main->isMultiLayerDocument())
        folder = folder.getChildFile(juce::File::createLegalFileName(getFolderName()));
    if (subFolder.isNotEmpty())
        folder = folder.getChildFile(juce::File::createLegalFileName(subFolder));
    return withSeparator(folder);
}

juce::Array<juce::File> PresetImageList::listEffectPresetFiles(const juce::String& subFolder)
{
    // The pattern takes any file whose extension starts with "pre", so the different preset kinds
    // are listed together.
    return filesIn(getEffectPresetFolder(subFolder), "*.pre*");
}

juce::Array<juce::File> PresetImageList::listEffectPresetThumbnails(const juce::String& subFolder)
{
    return filesIn(getEffectPresetFolder(subFolder), "*.jpg");
}

juce::Array<juce::File> PresetImageList::listLayerPresetFiles(const juce::String& subFolder)
{
    return filesIn(getLayerPresetFolder(subFolder), "*.pre*");
}

juce::Array<juce::File> PresetImageList::listLayerPresetThumbnails(const juce::String& subFolder)
{
    return filesIn(getLayerPresetFolder(subFolder), "*.jpg");
}

// Builds a fresh list and leaves presetFiles alone, so it can be called while a grid is shown
// without upsetting the indexes in the button names.
juce::Array<juce::File> PresetImageList::listAllPresetFiles()
{
    auto files = listEffectPresetFiles({});
    auto* main = getGenericAppComponent();
    if (main != nullptr && main->isMultiLayerDocument())
        files.addArray(listLayerPresetFiles({}));
    presetorder::sortNaturally(files);
    return files;
}

// This order fixes each preset's index. favouritesFirst later changes only where the items are
// placed, not these indexes.
void PresetImageList::orderPresetFiles(juce::Array<juce::File>& files)
{
    presetorder::sortNaturally(files);
}

bool PresetImageList::hasWorkImage() const
{
    auto* main = getGenericAppComponent();
    return main != nullptr && main->getWorkImage() != nullptr;
}

void PresetImageList::clearItems()
{
    // The open preview may show one of the buttons about to go.
    PresetImageListButton::closeHoverPreview();
    // Stops the running fades where they are, without jumping to their end values, before their
    // components are deleted.
    animator.cancelAllAnimations(false);
    // The lists and the border pointer are emptied before the components are deleted, so none is
    // left pointing at a deleted child.
    deleteButtons.clear();
    heartButtons.clear();
    layerBadges.clear();
    itemButtons.clear();
    selectionBorder = nullptr;
    // The scroller deletes the content, but a component does not delete its children.
    if (insideComponent != nullptr)
        insideComponent->deleteAllChildren();
    insideComponent = nullptr;
    imageListScroller.reset();
}

// Refills the four file lists from disk. The layer files go into the combined lists and are also
// kept apart, because isLayerPresetFile later needs to know which listing a file came from.
void PresetImageList::listFolders()
{
    presetFiles = listEffectPresetFiles({});
    thumbnailFiles = listEffectPresetThumbnails({});
    layerPresetFiles.clear();
    layerThumbnailFiles.clear();
    auto* main = getGenericAppComponent();
    if (main != nullptr && main->isMultiLayerDocument())
    {
        layerPresetFiles = listLayerPresetFiles({});
        layerThumbnailFiles = listLayerPresetThumbnails({});
        presetFiles.addArray(layerPresetFiles);
        thumbnailFiles.addArray(layerThumbnailFiles);
    }
    orderPresetFiles(presetFiles);
    presetorder::sortNaturally(thumbnailFiles);
}

// Rebuilds everything from disk, so pointers to items and indexes taken before the call are no
// longer valid. The items must be built before editMode is reset, since they read it for their
// first state.
void PresetImageList::buildGrid()
{
    clearItems();
    listFolders();

    imageListScroller = std::make_unique<SxScroller>("ImageListScroller");
    imageListScroller->setComponentID("scrollerComponent");
    // Dragging sideways scrolls the single-row strip only; the vertical list and the grid scroll
    // up and down.
    imageListScroller->horizontalDragScroll = !(verticalLayout || gridLayout);
    // Listening to nested children as well brings presses on the thumbnails to the grid's own
    // mouse methods, which is how a long press on an item is noticed.
    imageListScroller->addMouseListener(this, true);
    imageListScroller->setBounds(getLocalBounds());
    addAndMakeVisible(*imageListScroller);
    // The empty scroller stays in place, with no content and no selection border. editMode is not
    // reset on this path; deleteClicked does that itself after the last preset is gone.
    if (presetFiles.isEmpty())
        return;

    const int count = presetFiles.size();
    labelHeight = 39;
    // In the vertical list, a width of 312 with three columns gives 300 / 3 - 5 = 95. In the
    // strip, a height of 152 gives 100, and the 52 left over holds the margins and the name label.
    // layOutGrid replaces this value with its own.
    itemSize = verticalLayout ? (float) (getWidth() - 12) / (float) columnCount - 5.0f : (float) (getHeight() - 52);
    auto* content = new juce::Component("insideComponent");
    insideComponent = content;
    // The strip's width is exact: ten items of 100 need 1000 + 50 + 5 = 1055, a gap of 5 before
    // each item and one at the end. The vertical list's height is only a first value, which
    // layOutStrip corrects.
    if (verticalLayout)
        content->setSize(getWidth(), (int) ((float) count * itemSize * 2.0f));
    else
        content->setSize((int) ((float) count * itemSize) + 5 * count + 5, getHeight());
    content->setVisible(true);

    // From here there are two orders: placed says where an item goes, presetFiles which index it
    // bears.
    const auto placed = presetorder::favouritesFirst(presetFiles, favourites);
    if (gridLayout)
        layOutGrid(placed);
    else
        layOutStrip(placed);

    imageListScroller->setScrollBarThickness(10);
    imageListScroller->setViewedComponent(content, true);
    // The flag only passes the first state to the new items. Afterwards isInEditMode goes by the
    // alpha of the crosses.
    editMode = false;
    if (!gridLayout && !verticalLayout)
        centreStripIfNarrow();
}

// Places items from left to right and wraps when the next one would not fit. With width 312 and
// size 95 they sit at x = 5, 105 and 205; the next would reach 305 + 95 = 400, so it starts a new
// row at x = 5, 100 further down. The strip's content is wide enough for all its items, so they
// stay in one row.
void PresetImageList::layOutStrip(const juce::Array<juce::File>& placed)
{
    int x = 5, y = 5;
    for (const auto& preset : placed)
    {
        buildItem(presetFiles.indexOf(preset), x, y);
        x += (int) itemSize + 5;
        if ((float) x + itemSize > (float) insideComponent->getWidth())
        {
            y += (int) itemSize + 5;
            x = 5;
        }
    }
    imageListScroller->setScrollBarsShown(verticalLayout, !verticalLayout);
    if (verticalLayout)
        insideComponent->setSize(insideComponent->getWidth(), y + (int) itemSize + 5);
}

// Spreads the width left over evenly between and beside the columns. The column count must be at
// least 1, because it is used as a divisor below.
void PresetImageList::layOutGrid(const juce::Array<juce::File>& placed)
{
    const int width = getWidth();
    itemSize = (float) gridItemSizeFor(gridSize);
    const int columns = gridColumnsFor(width, gridSize);
    // For a width of 500 with four columns of 100 the gap is (500 - 400 - 10) / 5 = 18. Five gaps
    // and four items then fill 490, which is the content width set below and leaves 10 for the
    // scroll bar.
    int gap = juce::jmax(5, (width - (int) itemSize * columns - 10) / (columns + 1));
    if (gap < 6)
        gap = 5;
    const int rowHeight = gridRowHeightFor(gridSize);
    // The remainder gives the column and the quotient the row: with four columns item 5 goes to
    // column 1 of row 1, at x = 18 + 118 = 136.
    for (int n = 0; n < placed.size(); ++n)
        buildItem(presetFiles.indexOf(placed[n]), gap + ((int) itemSize + gap) * (n % columns),
                  rowHeight * (n / columns) + 5);
    // Rounds up so that a partly filled last row counts: nine items in four columns give (9 + 3) /
    // 4 = 3 rows.
    const int rows = (placed.size() + columns - 1) / columns;
    insideComponent->setSize(width - 10, rowHeight * rows + 5);
    imageListScroller->setScrollBarsShown(true, false);
}

// Narrows the scroller itself to the content: content 215 wide in a list of 400 puts it at x = 92.
// Wider content gets the full width and scrolls.
void PresetImageList::centreStripIfNarrow()
{
    if (insideComponent == nullptr || imageListScroller == nullptr)
        return;
    const int w = insideComponent->getWidth();
    if (w < getWidth())
        imageListScroller->setBounds((getWidth() - w) / 2, 0, w, getHeight());
    else
        imageListScroller->setBounds(getLocalBounds());
}

// Only the strip's position is adjusted. Item sizes were computed in buildGrid and stay as they
// are until it runs again.
void PresetImageList::resized()
{
    if (!gridLayout && !verticalLayout)
        centreStripIfNarrow();
}

// An index outside the list gives an empty file instead of an invalid access, which covers a
// button name that is not a valid index.
juce::File PresetImageList::presetAt(int index) const
{
    return juce::isPositiveAndBelow(index, presetFiles.size()) ? presetFiles[index] : juce::File();
}

// Paths are compared without regard to case. The result is null when no preview was rendered, and
// otherwise stays valid until that entry is erased, as each entry is allocated on its own.
const PresetRenderedCacheImage* PresetImageList::findPreview(const juce::String& path) const
{
    for (const auto& preview : renderedPreviews)
        if (preview->presetPath.equalsIgnoreCase(path))
            return preview.get();
    return nullptr;
}

// A picture file with the preset's name takes precedence. One that cannot be read is passed over,
// and the thumbnail embedded in the preset itself is the last resort, which may also be invalid.
juce::Image PresetImageList::imageForPreset(const juce::File& preset) const
{
    const auto name = preset.getFileNameWithoutExtension();
    for (const auto& thumbnail : thumbnailFiles)
        if (thumbnail.getFileNameWithoutExtension() == name)
            if (auto image = presetthumbnails::readThumbnailFile(thumbnail); image.isValid())
                return image;
    return presetthumbnails::readEmbeddedThumbnail(preset);
}

void PresetImageList::showPreviewOn(PresetImageListButton& button, const juce::Image& preview)
{
    // buildItem turned cached drawing on for the button; a button that shows a rendered preview
    // draws without the cache.
    button.setBufferedToImage(false);
    // The hover preview takes its picture from here, so it shows the rendered one too.
    button.normalImage = preview;
    button.setFittedImages(true, false, preview, 1.0f, {}, preview, 1.0f, {}, preview, 1.0f, {});
}

// Children are added from back to front: the shadow, the button, then the cross, heart and badge
// that lie over it. The scroll content owns them all; the member lists only point at them.
void PresetImageList::buildItem(int index, int x, int y)
{
    const auto preset = presetAt(index);
    const int side = (int) itemSize;

    auto* shadow = new SxImageComponent("shadow");
    shadow->setImage(chrome.shadow, juce::RectanglePlacement::stretchToFit);
    shadow->setBounds(x, y, side + 6, side + 6);
    shadow->setInterceptsMouseClicks(false, false);
    insideComponent->addAndMakeVisible(shadow);

    // The name is the index in presetFiles, not the place on screen. buttonClicked relies on it to
    // find the file.
    auto* button = new PresetImageListButton(juce::String(index), *this);
    button->presetFile = preset;
    button->normalImage = imageForPreset(preset);
    button->setFittedImages(true, true, button->normalImage, 0.9f, {}, button->normalImage, 1.0f, {},
                            button->normalImage, 1.0f, {});
    button->setBounds(x, y, side, side);
    button->addListener(this);
    button->setBufferedToImage(true);
    // A preview rendered earlier replaces the stored thumbnail, so rendered pictures survive a
    // rebuild of the grid.
    if (const auto* preview = findPreview(preset.getFullPathName()))
        showPreviewOn(*button, preview->image);

    if (!verticalLayout)
        addNameLabel(*button, preset);
    insideComponent->addAndMakeVisible(button);
    itemButtons.push_back(button);

    // A listing that is not empty has an item 0, so one border is made for each grid. Its place
    // here is provisional: thumbnailClicked and scrollToSelectedPreset move it to the selected
    // item, and it starts fully transparent.
    if (index == 0)
    {
        selectionBorder = new WhiteTurquoiseThickBorderComponent();
        selectionBorder->setName("borderImageComp");
        selectionBorder->setBounds(x, y, side, side);
        selectionBorder->setInterceptsMouseClicks(false, false);
        selectionBorder->setAlpha(0.0f);
        // Always owned by the content; a grid without selection border never shows it.
        insideComponent->addChildComponent(selectionBorder);
    }
    addItemButtons(*button, preset);
}

// Needs the button's final bounds, since the label is centred below them. For a button ending at y
// = 105 and a label height of 39 the centre is 105 + 19 = 124, so the label starts right at the
// button's lower edge.
void PresetImageList::addNameLabel(PresetImageListButton& button, const juce::File& preset)
{
    auto* label = new juce::Label("presetLabel", preset.getFileNameWithoutExtension());
    label->setFont(juce::Font(13.0f));
    label->setColour(juce::Label::textColourId, labelColour);
    label->setSize(85, labelHeight);
    label->setJustificationType(juce::Justification::centred);
    label->setMinimumHorizontalScale(1.0f);
    const auto area = button.getBounds();
    label->setCentrePosition(area.getCentreX(), area.getBottom() + (int) ((float) labelHeight * 0.5f));
    label->setInterceptsMouseClicks(false, false);
    insideComponent->addAndMakeVisible(label);
    button.nameLabel = label;
}

void PresetImageList::addItemButtons(PresetImageListButton& button, const juce::File& preset)
{
    const auto name = button.getName();
    const auto area = button.getBounds();
    const auto w = (float) area.getWidth();

    // The cross and the heart take over the button's name, and with it the index that leads a
    // click back to the preset.
    auto* cross = new SxImageButton(name);
    setButtonImage(*cross, chrome.cross);
    cross->setBounds(area.getX() + (int) (0.05f * w), area.getY() + 2, 29, 29);
    // A rebuild during edit mode, as after a deletion, starts with the crosses fully shown instead
    // of fading them in again. Clicks are refused while they are transparent, because alpha alone
    // does not stop a component from taking them.
    cross->setAlpha(editMode ? 1.0f : 0.0f);
    cross->setInterceptsMouseClicks(editMode, editMode);
    cross->setTooltip("Permanently deletes this preset");
    cross->addListener(this);
    insideComponent->addAndMakeVisible(cross);
    deleteButtons.add(cross);

    const bool favourite = std::find(favourites.begin(), favourites.end(), preset.getFileNameWithoutExtension())
                           != favourites.end();
    auto* heart = new SxImageButton(name);
    setButtonImage(*heart, favourite ? chrome.heartFilled : chrome.heartOutline);
    // leaveEditMode reads this property to decide which hearts stay visible.
    heart->getProperties().set("favourite", favourite);
    heart->setBounds(area.getX() + (int) (0.65f * w), area.getY() + 5, 23, 23);
    // Outside edit mode only a favourite's heart shows, as a mark that takes no clicks. In edit
    // mode all hearts show, unless the mode was started by the remove button, which offers
    // deletion only.
    heart->setAlpha(!editModeFromRemoveButton && (editMode || favourite) ? 1.0f : 0.0f);
    const bool heartTakesClicks = editMode && !editModeFromRemoveButton;
    heart->setInterceptsMouseClicks(heartTakesClicks, heartTakesClicks);
    heart->setTooltip("Moves this preset to the beginning");
    heart->addListener(this);
    insideComponent->addAndMakeVisible(heart);
    heartButtons.add(heart);

    if (isLayerPresetFile(preset))
    {
        auto* badge = new SxImageComponent(name);
        badge->setImage(chrome.layerBadge, juce::RectanglePlacement::stretchToFit);
        badge->setBounds(area.getX() + (int) (0.05f * w) + 2, area.getY() + 5, 23, 23);
        // The badge shares its corner with the cross, so the two are shown in turn: the badge
        // outside edit mode, the cross within it.
        badge->setAlpha(editMode ? 0.0f : 1.0f);
        badge->setInterceptsMouseClicks(false, false);
        insideComponent->addAndMakeVisible(badge);
        layerBadges.add(badge);
    }
}

bool PresetImageList::isLayerPresetFile(const juce::File& file) const
{
    // Either sign is enough: the extension, or having been listed from the layer preset folder.
    // The second also covers files there with another extension.
    return file.hasFileExtension(PresetFiles::layerExtension) || layerPresetFiles.contains(file);
}

// Keeps one entry per preset path, a newer picture replacing the older one. Buttons already built
// are updated at once; a preset without a button gets the picture when buildItem looks it up.
void PresetImageList::addRenderedPreview(const juce::String& presetPath, const SxImageRgbaBytes& image)
{
    juce::Image converted;
    createJuceImage(image, converted);
    auto* entry = const_cast<PresetRenderedCacheImage*>(findPreview(presetPath));
    if (entry == nullptr)
    {
        renderedPreviews.push_back(std::make_unique<PresetRenderedCacheImage>());
        entry = renderedPreviews.back().get();
        entry->presetPath = presetPath;
    }
    entry->image = converted;
    for (auto* button : itemButtons)
        if (button->presetFile == juce::File(presetPath))
            showPreviewOn(*button, converted);
}

// Writes only when the text differs from what is stored, which spares the disk. Without settings
// the favourites last only as long as this list.
void PresetImageList::saveFavourites()
{
    auto* main = getGenericAppComponent();
    auto* settings = main != nullptr ? main->getSettings() : nullptr;
    if (settings == nullptr)
        return;
    const auto stored = presetorder::joinFavourites(favourites);
    if (settings->getValue(favouritesKey) == stored)
        return;
    settings->setValue(favouritesKey, stored);
    settings->saveIfNeeded();
}

void PresetImageList::fade(juce::Component* c, float alpha)
{
    // The target bounds are the current ones, so the component stays in place and only its alpha
    // changes.
    animator.animateComponent(c, c->getBounds(), alpha, fadeMilliseconds, false, 1.0, 1.0);
}

// The alpha of the first cross is the actual state, the crosses being faded together. While they
// fade out the answer is still true, until the alpha has reached 0. An empty list is never in edit
// mode.
bool PresetImageList::isInEditMode() const
{
    return !deleteButtons.isEmpty() && deleteButtons.getFirst()->getAlpha() != 0.0f;
}

bool PresetImageList::isSelectionShown() const
{
    // Goes by alpha, not visibility, so a selection counts as shown even when showsSelectionBorder
    // keeps the border hidden.
    return selectionBorder != nullptr && selectionBorder->getAlpha() > 0.0f;
}

void PresetImageList::clearSelection()
{
    selectedPreset = juce::File();
    if (selectionBorder != nullptr)
        fade(selectionBorder, 0.0f);
}

// Forgets the rendered pictures and the selection. Buttons already built keep the picture they
// show until the grid is built again.
void PresetImageList::resetPreviews()
{
    if (isInEditMode())
        toggleEditMode();
    renderedPreviews.clear();
    clearSelection();
}

void PresetImageList::toggleEditMode()
{
    if (deleteButtons.isEmpty())
        return;
    // The press that toggles the mode must not count twice. When a thumbnail click leaves edit
    // mode, its release then reaches mouseUp while the crosses are still fading; without this flag
    // it would toggle again.
    suppressNextClick = true;
    if (deleteButtons.getFirst()->getAlpha() == 0.0f)
        enterEditMode();
    else
        leaveEditMode();
}

void PresetImageList::enterEditMode()
{
    // While the grid is the modal panel, a press elsewhere arrives as inputAttemptWhenModal, which
    // leaves edit mode.
    if (auto* services = getMainComponentServices())
        services->showModalPanel(this, false);
    for (auto* cross : deleteButtons)
    {
        fade(cross, 1.0f);
        cross->setInterceptsMouseClicks(true, true);
    }
    for (auto* badge : layerBadges)
        fade(badge, 0.0f);
    if (!editModeFromRemoveButton)
        for (auto* heart : heartButtons)
        {
            fade(heart, 1.0f);
            heart->setInterceptsMouseClicks(true, true);
        }
}

// Clicks are switched off at once while the fades still run, so a cross that is fading out can no
// longer delete anything.
void PresetImageList::leaveEditMode()
{
    if (auto* services = getMainComponentServices())
        services->hideModalPanel(this);
    for (auto* cross : deleteButtons)
    {
        fade(cross, 0.0f);
        cross->setInterceptsMouseClicks(false, false);
    }
    for (auto* badge : layerBadges)
        fade(badge, 1.0f);
    for (auto* heart : heartButtons)
    {
        heart->setInterceptsMouseClicks(false, false);
        // A favourite's filled heart stays as an indicator.
        if (!(bool) heart->getProperties()["favourite"])
            fade(heart, 0.0f);
    }
    // Reset only on leaving, so that rebuilds during the mode keep the hearts hidden.
    editModeFromRemoveButton = false;
    // The rebuild waits for a timer, because buildGrid would delete the components that are just
    // starting to fade. timerCallback then rebuilds only if a heart was changed.
    startTimer(rebuildTimer, rebuildMilliseconds);
}

// Crosses and hearts are of the same class and bear the same names, so membership in the two lists
// tells them apart.
void PresetImageList::buttonClicked(juce::Button* button)
{
    if (suppressNextClick)
        return;
    const int index = button->getName().getIntValue();
    if (auto* cross = dynamic_cast<SxImageButton*>(button); cross != nullptr && deleteButtons.contains(cross))
        deleteClicked(index);
    else if (cross != nullptr && heartButtons.contains(cross))
        heartClicked(*cross, index);
    else if (auto* item = dynamic_cast<PresetImageListButton*>(button))
        thumbnailClicked(*item);
}

// Deletes nothing while no work image is loaded. If the file cannot be deleted, the method stops
// before anything else is touched, so the favourites and the grid still match the disk.
void PresetImageList::deleteClicked(int index)
{
    if (!hasWorkImage())
        return;
    // A copy, because buildGrid refills presetFiles further down.
    const auto preset = presetAt(index);
    if (!preset.deleteFile())
        return;
    const auto name = preset.getFileNameWithoutExtension();
    favourites.erase(std::remove(favourites.begin(), favourites.end(), name), favourites.end());
    renderedPreviews.erase(std::remove_if(renderedPreviews.begin(), renderedPreviews.end(),
                                          [&](const auto& p) { return p->presetPath.equalsIgnoreCase(preset.getFullPathName()); }),
                           renderedPreviews.end());
    // The callback runs after the file is gone but before the grid is rebuilt, so presetFiles
    // still lists it at this point.
    if (callback != nullptr)
        callback->presetFilesChanged(preset);
    for (const auto& thumbnail : thumbnailFiles)
        if (thumbnail.getFileNameWithoutExtension() == name)
            thumbnail.deleteFile();
    // Makes the rebuilt grid come up in edit mode, so several presets can be deleted in a row.
    editMode = true;
    // A long-press timer still running from this press would otherwise toggle edit mode in the new
    // grid.
    pressPending = false;
    buildGrid();
    // The last preset is gone, so no cross is left from which to leave edit mode: the flag and the
    // modal state are released here.
    if (deleteButtons.isEmpty())
    {
        editMode = false;
        if (auto* services = getMainComponentServices())
            services->hideModalPanel(this);
    }
}

// Adds the preset to the favourites or takes it out. A name that cannot be stored changes nothing
// at all, not even the heart's picture.
void PresetImageList::heartClicked(SxImageButton& heart, int index)
{
    if (!hasWorkImage() || !isInEditMode())
        return;
    const auto name = presetAt(index).getFileNameWithoutExtension();
    const auto found = std::find(favourites.begin(), favourites.end(), name);
    // Read before the list changes: erasing or appending invalidates the iterator.
    const bool favourite = found == favourites.end();
    if (! favourite)
        favourites.erase(found);
    else if (presetorder::canBeFavourite(name))
        favourites.push_back(name);
    else
        return;
    heart.getProperties().set("favourite", favourite);
    setButtonImage(heart, favourite ? chrome.heartFilled : chrome.heartOutline);
    // The new order is applied only after edit mode is left, so the items do not move under the
    // pointer while several hearts are being clicked.
    rebuildPending = true;
    // The release of this same click also reaches mouseUp, which would take it for a click in edit
    // mode and leave the mode.
    ignoreNextMouseUp = true;
    saveFavourites();
    if (deleteButtons.isEmpty())
        if (auto* services = getMainComponentServices())
            services->hideModalPanel(this);
}

// A click during edit mode both leaves the mode and selects the preset.
void PresetImageList::thumbnailClicked(PresetImageListButton& button)
{
    if (isInEditMode())
        toggleEditMode();
    if (selectionBorder != nullptr)
    {
        selectionBorder->setTopLeftPosition(button.getPosition());
        selectionBorder->setVisible(showsSelectionBorder);
        selectionBorder->toFront(false);
        fade(selectionBorder, 1.0f);
    }
    // The file is remembered, not the index, because a rebuild may give the same preset another
    // index.
    selectedPreset = button.presetFile;
    if (callback != nullptr)
        callback->presetImageChosen(button.presetFile);
}

void PresetImageList::mouseDown(const juce::MouseEvent& e)
{
    // Each press starts afresh, so a suppression left from an earlier one cannot swallow this
    // click.
    suppressNextClick = false;
    pressPending = true;
    // The event may come from any nested child, so positions are converted to the grid's own
    // coordinates before they are compared.
    pressPosition = e.getEventRelativeTo(this).getMouseDownPosition();
    startTimer(longPressTimer, longPressMilliseconds);
}

// A move of (3, 4) counts as a distance of 5. Once the threshold is reached the press stays a
// drag, even if the pointer returns: the click is dropped and the long press no longer fires.
void PresetImageList::mouseDrag(const juce::MouseEvent& e)
{
    const auto moved = e.getEventRelativeTo(this).getPosition() - pressPosition;
    if (juce::roundToInt(moved.toFloat().getDistanceFromOrigin()) >= dragThreshold)
    {
        suppressNextClick = true;
        pressPending = false;
    }
}

void PresetImageList::mouseUp(const juce::MouseEvent&)
{
    if (ignoreNextMouseUp)
    {
        // pressPending is still set on this path, so the timer has to be stopped or it would act
        // as a long press after the release.
        stopTimer(longPressTimer);
        ignoreNextMouseUp = false;
        return;
    }
    pressPending = false;
    // The press was already used by a drag, a long press or a toggle; the flag is cleared for the
    // next one.
    if (suppressNextClick)
    {
        suppressNextClick = false;
        return;
    }
    // What is left is a plain click, and in edit mode that ends the mode. A release that ends a
    // scroll does not.
    const bool scrollerDragged = imageListScroller != nullptr && imageListScroller->isDragging();
    if (hasWorkImage() && isInEditMode() && !scrollerDragged)
        toggleEditMode();
}

void PresetImageList::inputAttemptWhenModal()
{
    toggleEditMode();
}

void PresetImageList::timerCallback(int timerID)
{
    // Stopped first, so that each timer fires once per start.
    stopTimer(timerID);
    if (timerID == longPressTimer && hasWorkImage() && pressPending)
    {
        // The pointer is still down when a long press fires, and its release would otherwise
        // select the thumbnail below it.
        suppressNextClick = true;
        pressPending = false;
        toggleEditMode();
    }
    else if (timerID == rebuildTimer && rebuildPending)
        buildGrid();
}

// Meant for use after a rebuild, when the border is new and transparent. Does nothing if no preset
// is selected or the selected file is no longer listed.
void PresetImageList::scrollToSelectedPreset()
{
    if (selectedPreset == juce::File() || selectionBorder == nullptr || imageListScroller == nullptr)
        return;
    const auto found = std::find_if(itemButtons.begin(), itemButtons.end(),
                                    [this](auto* b) { return b->presetFile == selectedPreset; });
    if (found == itemButtons.end())
        return;
    auto* button = *found;
    // A fade still running would go on changing the alpha set below.
    animator.cancelAnimation(selectionBorder, false);
    selectionBorder->setTopLeftPosition(button->getPosition());
    selectionBorder->setVisible(showsSelectionBorder);
    selectionBorder->setAlpha(1.0f);
    selectionBorder->toFront(false);
    auto& view = *imageListScroller;
    if (gridLayout)
    {
        // Centres the item, then keeps the view within the content. With a centre at 900, a view
        // of 300 and content of 1000, the wanted 750 becomes 700.
        const int y = button->getBounds().getCentreY() - view.getViewHeight() / 2;
        view.setViewPosition(view.getViewPositionX(),
                             juce::jlimit(0, juce::jmax(0, insideComponent->getHeight() - view.getViewHeight()), y));
    }
    else
    {
        // An item near the start cannot be centred: a centre at 55 in a view of 400 gives -145,
        // which becomes 0. The inner maximum keeps the upper limit from going below 0 when the
        // content is narrower than the view.
        const int x = button->getBounds().getCentreX() - view.getViewWidth() / 2;
        view.setViewPosition(juce::jlimit(0, juce::jmax(0, insideComponent->getWidth() - view.getViewWidth()), x),
                             view.getViewPositionY());
    }
}
