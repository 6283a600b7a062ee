/*
 * Keeps the news entries in step with a remote list and presents them through a badge and a
 * popover. startNewsUpdate loads the cache, then starts a thread that fills fetched and feedIds;
 * these vectors have no lock, so the controller leaves them alone until the thread is joined. The
 * thread's last step triggers handleAsyncUpdate, which joins it, rebuilds shown from the cache and
 * the fetched entries, and saves the new ones. The order of shown matters beyond display, since
 * the popover reports a row by its index.
 */
#include "SxNewsController.h"

#include "SxFeedFiles.h"
#include "SxOnlineServiceSettings.h"

#include "widgets/SxMainComponentServices.h"

#include <algorithm>

namespace
{
    constexpr int popoverWidth = 375;
    constexpr int popoverMaximumHeight = 450;
    constexpr int popoverRowHeight = 127;
    const juce::String cacheExtension { ".newsObject" };

    // Key of an entry in the seen list: the short name "12" gives "12Viewed".
    juce::String seenKeyOf(const SxNewsObject& entry) { return entry.getShortName() + "Viewed"; }
}

SxSetupNewsObjects::SxSetupNewsObjects(const juce::String& url, std::vector<std::unique_ptr<SxNewsObject>>* entries,
                                       std::vector<int>* ids, SxNewsController* owner)
    : juce::Thread({}), listURL(url), fetched(entries), feedIds(ids), controller(owner)
{
}

SxSetupNewsObjects::~SxSetupNewsObjects()
{
    // The fetch in progress aborts; the vectors it fills outlive it.
    stopThread(-1);
}

void SxSetupNewsObjects::run()
{
    newEntries = 0;
    if (const auto body = sxfeed::fetchBody(listURL, sxfeed::maxTextBytes))
    {
        delivered = true;
        for (const auto& line : juce::StringArray::fromLines(body->toString()))
        {
            if (threadShouldExit())
                break;
            if (line.trim().isNotEmpty())
                addListLine(line.trim());
        }
    }
    // Triggered even when the fetch failed, because the update also joins and drops this thread;
    // without it downloadThread would stay set and startNewsUpdate would keep returning early.
    controller->triggerAsyncUpdate();
}

void SxSetupNewsObjects::addListLine(const juce::String& line)
{
    // Only an all-digit short name may name a cache file; any other line is skipped.
    const auto name = newsCacheNameOf(line);
    if (name.isEmpty())
        return;
    const int id = name.getIntValue();
    // Recorded before the cache test, since removeStaleFiles deletes the files of ids missing from
    // feedIds, cached ones included.
    feedIds->push_back(id);
    if (controller->isNewsCached(name))
        return;

    ++newEntries;
    auto entry = std::make_unique<SxNewsObject>(line, controller->callback, controller);
    entry->loadFromUrl();
    if (threadShouldExit())
        return;
    entry->prepareForDisplay();
    // New entries reach the cache only in the later update, so a list naming 12 twice fetches it
    // twice; the second copy is dropped here when the first one's descriptor gave newsID 12.
    const bool duplicate = std::any_of(fetched->begin(), fetched->end(),
                                       [id](const auto& other) { return other->newsID == id; });
    if (entry->isDisplayable() && !duplicate)
        fetched->push_back(std::move(entry));
}

SxNewsController::SxNewsController(const juce::File& newsFolder) : folder(newsFolder)
{
    setInterceptsMouseClicks(false, false);
}

SxNewsController::~SxNewsController()
{
    cancelPendingUpdate();
    // The thread fills fetched and feedIds: it is joined before they go.
    stopDownload();
    popover.reset();
    closePanel();
}

void SxNewsController::stopDownload()
{
    if (downloadThread == nullptr)
        return;
    downloadThread->signalThreadShouldExit();
    downloadThread->stopThread(-1);
    // Read after the join, when the flag can no longer change.
    listWasDelivered = downloadThread->listDelivered();
    downloadThread.reset();
}

juce::Array<juce::File> SxNewsController::listCachedNews()
{
    return sxfeed::filesMatching(folder, "*" + cacheExtension);
}

void SxNewsController::loadCachedNews()
{
    for (const auto& file : listCachedNews())
    {
        const auto set = sxfeed::readPlistFile(file);
        if (!set)
            continue;
        auto entry = std::make_unique<SxNewsObject>(juce::String(), callback, this);
        entry->mayFetchImage = false;
        entry->restoreFromPropertySet(*set);
        // An entry whose address does not name a cache file by its id is not kept.
        if (entry->getCacheName().isEmpty())
            continue;
        entry->prepareForDisplay();
        if (entry->isDisplayable())
            shown.push_back(std::move(entry));
    }
}

void SxNewsController::startNewsUpdate()
{
    // A second call while a download runs does nothing, so the vectors below are not cleared under
    // the running thread.
    if (downloadThread != nullptr)
        return;
    if (cacheLoad)
        loadCachedNews();
    const auto url = getNewsListUrl();
    if (url.isEmpty())
        return;
    fetched.clear();
    feedIds.clear();
    listWasDelivered = false;
    downloadThread = std::make_unique<SxSetupNewsObjects>(url, &fetched, &feedIds, this);
    downloadThread->startThread();
}

void SxNewsController::closePanel()
{
    if (panel == nullptr)
        return;
    if (auto* services = getMainComponentServices())
        services->hideModalPanel(panel);
    // panel is null before the deletion starts, so a closePanel call made during it returns at
    // once.
    delete std::exchange(panel, nullptr);
}

bool SxNewsController::isNewsCached(const juce::String& shortName)
{
    return sxfeed::isLegalSingleName(shortName) && folder.getChildFile(shortName + cacheExtension).existsAsFile();
}

// An existing cache file is left as it is, so entries that came from the cache are not written
// again.
void SxNewsController::saveNewsObject(SxNewsObject& entry)
{
    const auto name = entry.getCacheName();
    if (name.isEmpty() || isNewsCached(name))
        return;
    SxPropertySet set;
    entry.writeToPropertySet(set);
    sxfeed::writePlistFile(folder.getChildFile(name + cacheExtension), set);
}

juce::String SxNewsController::getNewsListUrl()
{
    return makerServiceAddress("/news_inapp/desktop.newslist");
}

void SxNewsController::sortShown()
{
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a->newsID > b->newsID; });
}

void SxNewsController::removeStaleFiles()
{
    // Without a list the server delivered there is nothing to judge the cache by.
    if (!listWasDelivered)
        return;
    // With feedIds holding 12 and 15, "13.newsObject" is deleted and "12.newsObject" stays. The
    // pattern is wider than cacheExtension but does not match the seen list, "News.plist".
    for (const auto& file : sxfeed::filesMatching(folder, "*.news*"))
        if (std::find(feedIds.begin(), feedIds.end(), file.getFileNameWithoutExtension().getIntValue()) == feedIds.end())
            file.deleteFile();
}

int SxNewsController::countUnseen()
{
    const auto seen = sxfeed::readPlistFile(getSeenListFile());
    int unseen = 0;
    for (const auto& entry : shown)
        if (!seen || !seen->getBoolValue(seenKeyOf(*entry), false))
            ++unseen;
    return unseen;
}

void SxNewsController::reportBadge(int unseen)
{
    if (callback != nullptr)
        callback->updateNewsBadge((int) shown.size(), unseen);
}

void SxNewsController::handleAsyncUpdate()
{
    // The order matters: the join makes fetched, feedIds and listWasDelivered ready to read, shown
    // is emptied so that cached entries do not appear twice, and stale files go before the cache
    // is read so that their entries do not come back.
    stopDownload();
    shown.clear();
    removeStaleFiles();
    loadCachedNews();
    for (auto& entry : fetched)
        shown.push_back(std::move(entry));
    // The moves left null pointers behind.
    fetched.clear();
    sortShown();
    for (auto& entry : shown)
        saveNewsObject(*entry);
    reportBadge(countUnseen());
}

void SxNewsController::markShownSeen()
{
    // Starts from the stored list, so the keys of entries no longer shown remain; without a
    // readable list it starts empty.
    auto seen = sxfeed::readPlistFile(getSeenListFile()).value_or(SxPropertySet());
    for (const auto& entry : shown)
        seen.setBoolValue(seenKeyOf(*entry), true);
    sxfeed::writePlistFile(getSeenListFile(), seen);
}

void SxNewsController::openPopover(juce::Component& anchor)
{
    sortShown();
    // The previous popover's box is closed by now; it goes with the new one's arrival.
    popover = std::make_unique<SxNewsPopoverComboBox>("newsPopoverBox", popoverWidth, popoverMaximumHeight, 0);
    popover->callback = this;
    popover->setRowHeight(popoverRowHeight);
    // Rows are added in the order of shown, so row 2 stands for shown[2] when popoverItemSelected
    // gets its index.
    for (const auto& entry : shown)
        popover->addImageItem({}, entry->image);
    markShownSeen();
    popover->showPopover(&anchor);
}

void SxNewsController::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    if (control->getName() == "newsButton")
        openPopover(*control);
    else if (panel != nullptr && control == panel)
        reportBadge(0);
}

void SxNewsController::popoverItemSelected(SxPopoverComboBox*, int index)
{
    // An update may have rebuilt shown since the popover was filled.
    if (juce::isPositiveAndBelow(index, (int) shown.size()))
    {
        const auto& link = shown[(size_t) index]->navigateToURL;
        if (callback != nullptr && sxfeed::isHttpsLink(link))
            callback->openLink(link.trim());
    }
    // The entries were marked seen when the popover opened; the badge count drops to 0 only now.
    reportBadge(0);
}

void SxNewsController::popoverClosed(SxPopoverComboBox*)
{
    reportBadge(0);
}
