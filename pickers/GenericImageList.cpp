/*
 * Shows pictures from data blocks, a resource pack or an image store as clickable thumbnails and
 * tells one listener which was picked. A click arrives in buttonClicked, which opens, closes or
 * picks according to the button's name. A pick updates selectedIndex, the frame and the thumbnail
 * button, then reaches the listener through the async update. Sliding panels belong to the main
 * component only while shown: openPanel adds and animates them, and one-shot timers do the work
 * due at the end of each slide. Call-out boxes borrow their content, which has to be taken back
 * before the box goes.
 */
#include "GenericImageList.h"
#include "foundation/SxProgramDataFolder.h"

#include "SxImageListSettings.h"
#include "SxScroller.h"

#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxMainComponentServices.h"
#include "SxMenuButtons.h"
#include "SxPanelComponent.h"
#include "SxUiImages.h"
#include "SxWidgetRoutines.h"

#include "foundation/SxImageCodec.h"
#include "foundation/SxImageStore.h"
#include "foundation/SxResourcePack.h"

#include <unordered_map>

namespace
{
    // The toolkit's image cache cannot forget a key; a dropped key moves on to a new
    // generation instead, and the stale image leaves the cache once nobody shows it.
    std::unordered_map<juce::String, int>& cacheGenerations()
    {
        static std::unordered_map<juce::String, int> generations;
        return generations;
    }

    // A key never dropped hashes as itself. After one drop "leaf" is looked up as "leaf#1", after
    // two as "leaf#2", so the older images are no longer found.
    juce::int64 imageCacheHash(const juce::String& key)
    {
        const auto found = cacheGenerations().find(key);
        return found == cacheGenerations().end() ? key.hashCode64()
                                                 : (key + "#" + juce::String(found->second)).hashCode64();
    }

    void dropCachedImage(const juce::String& key)
    {
        // A key seen for the first time starts at 0 in the map, so its first drop gives generation
        // 1.
        ++cacheGenerations()[key];
    }
}

SxDeleteChildrenComponent::SxDeleteChildrenComponent(const juce::String& name) : juce::Component(name) {}

// Children added to this container must be heap objects that nobody else deletes.
SxDeleteChildrenComponent::~SxDeleteChildrenComponent()
{
    deleteAllChildren();
}

ImageListModalContainer::ImageListModalContainer(const juce::String& name, GenericImageList& ownerList)
    : SxDeleteChildrenComponent(name), owner(ownerList)
{
}

void ImageListModalContainer::modalPressedOutside()
{
    owner.dismissFromOutside();
}

//==============================================================================
GenericImageList::GenericImageList(bool isFullWindow, bool isCallOut, const juce::String& bounds, bool isEmbedded)
    : SxComponent("ImageListMainComponent"),
      fullWindow(isFullWindow),
      callOutMode(isCallOut),
      embeddedPanel(isEmbedded),
      boundsString(bounds)
{
    if (callOutMode && boundsString.isEmpty())
        boundsString = "0, 0, left + parent.width, top + parent.height";
}

// Timers, the pending report and the animator are stopped first, so none of them calls into a
// half-destroyed list. The sliding panel and call-out content are not children of the list while
// shown elsewhere, so deleteAllChildren would miss them. The box is released before destroyPanel
// so that the content has left it by then.
GenericImageList::~GenericImageList()
{
    stopTimer(openedTimer);
    stopTimer(closedTimer);
    stopTimer(reportTimer);
    stopTimer(modalEndTimer);
    cancelPendingUpdate();
    animator.removeChangeListener(this);
    animator.cancelAllAnimations(false);

    if (slideInMode)
    {
        releaseCallOutBox();
        destroyPanel();
    }

    deleteAllChildren();
}

juce::Component* GenericImageList::getMainComponent()
{
    auto* services = getMainComponentServices();
    return services != nullptr ? &services->getMainComponent() : nullptr;
}

juce::Component* GenericImageList::getEffectControlComponent()
{
    auto* main = getMainComponent();
    return main != nullptr ? findDescendantByName(*main, "effectControlComponent") : nullptr;
}

bool GenericImageList::isPanelOpen()
{
    return panelOpen;
}

bool GenericImageList::isAnimating() const
{
    return panel != nullptr && animator.isAnimating(panel);
}

juce::Component* GenericImageList::getContent() const
{
    return scroller != nullptr ? scroller->getViewedComponent() : nullptr;
}

void GenericImageList::clickThumbnailButton()
{
    if (thumbnailButton != nullptr)
        buttonClicked(thumbnailButton);
}

void GenericImageList::refreshPanel()
{
    // With buildPanelOnOpen set, this pass is made without items and its panel is destroyed at
    // once; openPanel then builds the full one each time.
    buildPanel(buildPanelOnOpen);

    if (buildPanelOnOpen)
        destroyPanel();
}

void GenericImageList::reloadItems()
{
    // The drops need the names of the old listing, so they come before setThumbnailSource replaces
    // them.
    if (packName.isNotEmpty())
        for (int i = 0; i < itemCount && i < itemNames.size(); ++i)
            dropCachedImage(packName + itemNames[i]);

    destroyPanel();
    setThumbnailSource(packName, storeFileName);
    refreshPanel();
}

void GenericImageList::resetPanel()
{
    destroyPanel();
}

void GenericImageList::setThumbnailSource(const juce::String& pack, const juce::String& storeFile)
{
    packName = pack;
    storeFileName = storeFile;

    if (storeFileName.isEmpty())
    {
        itemNames = getResourcePackEntryNames(packName, false);
        // The smaller of the two counts is taken, so each index below itemCount has a name.
        itemCount = juce::jmin(getResourcePackEntryCount(packName), itemNames.size());
    }
    else
    {
        // The store checks the table name before it reaches SQL: a bad one lists nothing.
        itemNames = getImageStoreKeys(packName, storeFileName);
        itemCount = itemNames.size();
    }
}

void GenericImageList::setColumnCount(int n)
{
    columnCount = n;
    destroyPanel();
    refreshPanel();
}

// The check made before a picture is fetched. With a pack name set only the names count; otherwise
// the index needs a non-null data block of positive size.
bool GenericImageList::hasItem(int index) const
{
    if (index < 0 || index >= itemCount)
        return false;

    if (packName.isNotEmpty())
        return index < itemNames.size();

    return itemData != nullptr && itemDataSizes != nullptr && itemData[index] != nullptr && itemDataSizes[index] > 0;
}

//==============================================================================
juce::Image GenericImageList::getDataBlockImage(int index, bool cached) const
{
    if (itemData == nullptr || itemDataSizes == nullptr || index < 0 || index >= itemCount || itemData[index] == nullptr
        || itemDataSizes[index] <= 0)
        return {};

    // The items come from bundles and packs: the bounded decoder, cached under the data's
    // address as the toolkit's own memory cache keys it.
    const auto* data = itemData[index];
    const auto size = (size_t) itemDataSizes[index];
    // A block at the same address counts as the same picture for as long as the image stays
    // cached.
    const auto hash = (juce::int64) (juce::pointer_sized_int) data;
    if (cached)
        if (auto image = juce::ImageCache::getFromHashCode(hash); image.isValid())
            return image;
    auto image = SxImageCodec::decodePicture(data, size);
    // A failed decode is not cached, so the next request tries again and the caller gets an
    // invalid image.
    if (cached && image.isValid())
        juce::ImageCache::addImageToCache(image, hash);
    return image;
}

// Does not check the index itself: getThumbnail and getChoiceThumbnail call hasItem first. The
// name comes from itemNames, while the cache key is the caller's choice. A failed load is returned
// as an invalid image and not cached.
juce::Image GenericImageList::getSourceImage(int index, const juce::String& cacheKey)
{
    const auto hash = imageCacheHash(cacheKey);
    auto image = juce::ImageCache::getFromHashCode(hash);

    if (image.isValid())
        return image;

    const auto& name = itemNames[index];
    image = storeFileName.isEmpty() ? loadResourceJuceImage(packName, name)
                                    : loadStoredImage(name, packName, storeFileName);

    if (image.isValid())
        juce::ImageCache::addImageToCache(image, hash);

    return image;
}

juce::Image GenericImageList::getThumbnail(int index)
{
    if (! hasItem(index))
        return {};

    if (packName.isEmpty())
        return getDataBlockImage(index, true);

    return getSourceImage(index, packName + itemNames[index]);
}

// The flag matters for data blocks only; pack and store pictures go through the image cache either
// way.
juce::Image GenericImageList::getChoiceThumbnail(int index, bool cacheDataBlocks)
{
    if (! hasItem(index))
        return {};

    if (packName.isEmpty())
        return getDataBlockImage(index, cacheDataBlocks);

    return getSourceImage(index, itemNames[index]);
}

void GenericImageList::setThumbnailPicture(const juce::Image& picture)
{
    // One picture serves all three states, told apart by opacity: 0.8 normal, 0.9 under the mouse,
    // 1.0 pressed. It is stretched to the button without keeping its proportions.
    thumbnailButton->setImages(false, true, false, picture, 0.8f, {}, picture, 0.9f, {}, picture, 1.0f, {});
}

void GenericImageList::showChoice(int index, bool cacheDataBlocks)
{
    // A choice outside the list (a store without a match) keeps the picture shown so far.
    if (thumbnailButton != nullptr && hasItem(index))
        setThumbnailPicture(getChoiceThumbnail(index, cacheDataBlocks));
}

void GenericImageList::moveSelectionFrameTo(int index)
{
    // The frame sits 3 pixels up and left of the item's button. Without a matching button it is
    // parked at (-200, -200) rather than hidden, so a later valid index only has to move it back.
    if (selectionFrame == nullptr)
        return;

    if (index >= 0 && index < (int) itemButtons.size())
    {
        const auto& button = *itemButtons[(size_t) index];
        selectionFrame->setTopLeftPosition(button.getX() - 3, button.getY() - 3);
        selectionFrame->toFront(false);
    }
    else
    {
        selectionFrame->setTopLeftPosition(-200, -200);
    }
}

// Sets the choice from code without telling the listener. The index is stored unchecked, so -1 can
// stand for no choice; the users of selectedIndex test the range.
void GenericImageList::setSelectedIndex(int index)
{
    selectedIndex = index;
    moveSelectionFrameTo(index);
    showChoice(index, false);

    if (index < 0 || index >= (int) itemButtons.size())
        return;

    // The next opening shows the choice about one and a half rows below the top.
    int v = itemButtons[(size_t) index]->getY();
    // With itemSize 100 the lift is 150: a button at y 400 gives 250, one at 155 gives 5 and so 0,
    // and one at 120 is not above the lift and stays 120.
    const int lift = itemSize / 2 + itemSize;

    if (v > lift)
        v -= lift;

    if (v < 10)
        v = 0;

    savedViewPosition = { 0, v };
}

void GenericImageList::selectItemByName(const juce::String& name)
{
    // Store keys are compared with the full name and also with its bare file name: where '/'
    // separates folders, "images\Sky.jpg" also matches the key "sky".
    const bool fromStore = storeFileName.isNotEmpty();
    const auto wanted = fromStore ? juce::File::createFileWithoutCheckingPath(name.replaceCharacter('\\', '/'))
                                        .getFileNameWithoutExtension()
                                  : name;
    // Without a match a store ends with no choice, anything else with item 0. The loop runs to the
    // end, so the last of several matches wins.
    int index = fromStore ? -1 : 0;

    for (int i = 0; i < itemCount && i < itemNames.size(); ++i)
        if (itemNames[i].equalsIgnoreCase(name) || (fromStore && itemNames[i].equalsIgnoreCase(wanted)))
            index = i;

    setSelectedIndex(index);
}

//==============================================================================
void GenericImageList::buttonClicked(juce::Button* button)
{
    animator.removeChangeListener(this);
    // The thumbnail button's name holds the open or closed state, so renaming it changes what its
    // next click does. Names other than the three tested here are taken as item numbers.
    const auto name = button->getName();

    if (name == closedName)
        openPanel();
    else if (name == openedName)
        closePanel();
    else if (name == cancelName)
    {
        // An embedded list does not slide, so its owner is told and decides what closing means.
        if (embeddedPanel)
        {
            if (closeListener != nullptr)
                closeListener->controlChanged(button);
        }
        else
        {
            closePanel();
        }
    }
    else
    {
        itemClicked(*button);
    }
}

void GenericImageList::itemClicked(juce::Button& button)
{
    // Kept so that the next opening scrolls back to where the user picked.
    if (scroller != nullptr)
        savedViewPosition = scroller->getViewPosition();

    // An item button's name is its index as text, so makers of item buttons must keep to that.
    selectedIndex = button.getName().getIntValue();

    if (selectionFrame != nullptr)
    {
        selectionFrame->setTopLeftPosition(button.getX() - 3, button.getY() - 3);
        selectionFrame->toFront(false);
    }

    // Without a thumbnail button there is no picture to update and nothing to close, so the pick
    // is only reported.
    if (thumbnailButton == nullptr)
    {
        reportAsynchronously();
        return;
    }

    showChoice(selectedIndex, true);

    if (callOutMode)
    {
        reportAsynchronously();
        panelOpen = false;

        if (callOutBox != nullptr)
            callOutBox->dismiss();
    }
    else if (SxImageListSettings::shouldCloseImageList())
    {
        // The report waits 350 ms against the slide's 300, so the listener's work, which may be
        // slow, does not start during the slide.
        closePanel();
        startTimer(reportTimer, reportDelayMilliseconds);
        panelOpen = false;
    }
    else
    {
        reportAsynchronously();
    }
}

void GenericImageList::handleAsyncUpdate()
{
    // Effects index their arrays with the report: an index outside the list is never told.
    if (listener != nullptr && selectedIndex >= 0 && selectedIndex < itemCount)
        listener->imageListItemSelected(this, selectedIndex);
}

void GenericImageList::changeListenerCallback(juce::ChangeBroadcaster*)
{
    handleAsyncUpdate();
}

bool GenericImageList::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key != juce::KeyPress::escapeKey)
        return false;

    // Going through buttonClicked gives Escape the same effect as a click on the close button. The
    // key is consumed even without such a button.
    if (closeButton != nullptr)
        buttonClicked(closeButton);

    return true;
}

void GenericImageList::controlChanged(juce::Component* control)
{
    // Two senders share this callback: the checkbox, whose state is saved as a setting, and the
    // call-out box, which is released once it reports closing.
    if (control != nullptr && control == autoCloseCheckbox)
        SxImageListSettings::setShouldCloseImageList(autoCloseCheckbox->isChecked());
    else if (control != nullptr && control == callOutBox)
        releaseCallOutBox();
}

//==============================================================================
juce::String GenericImageList::offscreenPanelBounds() const
{
    const auto* main = getMainComponent();
    const int mainWidth = main != nullptr ? main->getWidth() : 0;
    const int extra = fullWindow ? 0 : panelOverhang;

    if (fullWindow)
        return juce::String(mainWidth) + " + 1, 0, left + " + juce::String(mainWidth) + " + 0, top + "
               + juce::String(main != nullptr ? main->getHeight() : 0);

    // In a main component 1000 wide this gives x 1001 and width 256 + 50 = 306, one pixel out of
    // sight on the right.
    return juce::String(mainWidth) + " + 1, " + juce::String(panelTop) + ", left + " + juce::String(panelWidth) + " + "
           + juce::String(extra) + ", top + " + juce::String(openingHeight());
}

int GenericImageList::openingHeight() const
{
    auto* effectControls = getEffectControlComponent();
    return effectControls != nullptr ? effectControls->getHeight() : panelWidth;
}

void GenericImageList::openPanel()
{
    // Must come before the mode checks, because the call-out content is built here as well.
    if (buildPanelOnOpen)
        buildPanel(false);

    auto* main = getMainComponent();

    if (callOutMode)
    {
        openCallOut();
        return;
    }

    // A click during a slide is ignored; a second animation would otherwise start from a position
    // halfway.
    if (main == nullptr || panel == nullptr || isAnimating())
        return;

    const int extra = fullWindow ? 0 : panelOverhang;
    const int duration = fullWindow ? 0 : slideMilliseconds;

    main->addAndMakeVisible(panel);
    setBoundsExpression(*panel, offscreenPanelBounds());
    panel->addKeyListener(this);
    panel->setWantsKeyboardFocus(true);
    panel->grabKeyboardFocus();
    // The expression only sets the starting place. It is removed so that the animator alone moves
    // the panel during the slide.
    removeBoundsExpression(*panel);

    const auto from = panel->getBounds();
    // For a width of 1000: 1001 + 50 - 306 - 1 = 744, leaving 256 visible and 50 beyond the right
    // edge. That overhang keeps the edge covered if the panel runs up to 50 past its target. In a
    // full window, 1001 + 0 - 1000 - 1 = 0.
    const auto to = from.withX(from.getX() + extra - from.getWidth() - 1);
    animator.animateComponent(panel, to, 1.0f, duration, false, 0.5, 0.5, sxeasing::backOut);

    if (scroller != nullptr)
        scroller->setViewPosition(savedViewPosition);

    // A full window has duration 0 but still gets a 1 ms timer, because the lasting bounds are set
    // in timerCallback. A closedTimer left running would take the newly opened panel away again.
    startTimer(openedTimer, juce::jmax(1, duration));
    stopTimer(closedTimer);
    thumbnailButton->setName(openedName);

    if (! fullWindow)
        if (auto* services = getMainComponentServices())
            services->showModalPanel(panel, false);

    // The setting is shared, so it may have changed since the checkbox was built.
    if (autoCloseCheckbox != nullptr)
        autoCloseCheckbox->setChecked(SxImageListSettings::shouldCloseImageList());

    panelOpen = true;
}

void GenericImageList::openCallOut()
{
    auto* services = getMainComponentServices();

    if (services == nullptr || callOutContent == nullptr || thumbnailButton == nullptr)
        return;

    // The content can sit in one box only, so an earlier box gives it up before a new one is made.
    releaseCallOutBox();
    sizeCallOutContent();
    callOutContent->setVisible(true);
    auto& main = services->getMainComponent();
    // The button's bounds are relative to this list, while the box is placed in the main
    // component.
    const auto target = main.getLocalArea(this, thumbnailButton->getBounds());
    callOutBox = new SxCallOutBox(*callOutContent, target, &main, true);
    callOutBox->closeListener = this;
    services->showModalPanel(callOutBox, false);
}

void GenericImageList::releaseCallOutBox()
{
    if (callOutBox == nullptr)
        return;

    // The box may be telling us from inside its own event handling: take the content out
    // (the list keeps it) and let the box go from the message loop.
    auto* box = callOutBox;
    // Both links are cut before dismiss: if that leads back here, the null check above ends the
    // second run, and the box no longer has a listener to tell.
    callOutBox = nullptr;
    box->closeListener = nullptr;

    if (! box->isDismissed())
        box->dismiss();

    if (callOutContent != nullptr && callOutContent->getParentComponent() == box)
        box->removeChildComponent(callOutContent);

    deleteAsynchronously(box);
}

void GenericImageList::closePanel()
{
    if (panel == nullptr || isAnimating())
        return;

    auto* main = getMainComponent();
    // Reverses the opening: from 744 the panel moves by 1 + 256 to 1001, or in a full window from
    // 0 by 1 + 1000.
    const int distance = fullWindow && main != nullptr ? main->getWidth() : panelWidth;
    const int duration = fullWindow ? 0 : slideMilliseconds;

    removeBoundsExpression(*panel);
    const auto from = panel->getBounds();
    animator.animateComponent(panel, from.withX(from.getX() + 1 + distance), 1.0f, duration, false, 0.0, 0.0,
                              sxeasing::backIn);
    // Both timers are due together, and the order does not matter, as each step checks for a null
    // panel. A pending openedTimer has to stop, or it would put the panel back in its open place.
    startTimer(closedTimer, juce::jmax(1, duration));
    startTimer(modalEndTimer, juce::jmax(1, duration));
    stopTimer(openedTimer);

    if (thumbnailButton != nullptr)
        thumbnailButton->setName(closedName);

    panelOpen = false;
}

void GenericImageList::dismissFromOutside()
{
    closePanel();
}

void GenericImageList::detachPanel()
{
    if (panel == nullptr)
        return;

    // Recomputed from the current size of the main component, which may have changed while the
    // panel was open. Removing the child does not delete it, so the panel can be shown again.
    setBoundsExpression(*panel, offscreenPanelBounds());
    removeBoundsExpression(*panel);

    if (auto* parent = panel->getParentComponent())
        parent->removeChildComponent(panel);
}

void GenericImageList::timerCallback(int timerId)
{
    // These timers repeat until stopped, so stopping first makes each one a single shot.
    stopTimer(timerId);

    switch (timerId)
    {
        case openedTimer:
            if (panel == nullptr)
                break;

            if (fullWindow)
                setBoundsExpression(*panel, "0, 0, left + parent.width, top + parent.height");
            else
                // Follows later resizes of the main component; the height follows the effect
                // controls when the main component has them.
                setBoundsExpression(*panel, "parent.width - " + juce::String(panelWidth) + ", " + juce::String(panelTop)
                                                + ", left + " + juce::String(panelWidth) + " + "
                                                + juce::String(panelOverhang) + ", top + "
                                                + juce::String(openingHeight()));
            break;

        case closedTimer:
            detachPanel();
            break;

        case reportTimer:
            reportAsynchronously();
            break;

        case modalEndTimer:
            // Modal state ends before the panel may be destroyed below, since the service needs
            // the panel itself. Full-window panels were never made modal by openPanel.
            if (auto* services = getMainComponentServices(); services != nullptr && panel != nullptr && ! fullWindow)
                services->hideModalPanel(panel);

            if (buildPanelOnOpen)
                destroyPanel();
            break;

        default:
            break;
    }
}

//==============================================================================
juce::Array<juce::File> listJpegFilesInProgramFolder(const juce::String& subfolder)
{
    // The search includes sub-folders, and a folder that does not exist gives an empty array.
    const auto folder = SxProgramDataFolder::getFolder().getChildFile(subfolder);
    // Case-insensitive on the pattern: "*.JPG" also finds "photo.jpg".
    return folder.findChildFiles(juce::File::findFiles, true, "*.JPG;*.jpg");
}
