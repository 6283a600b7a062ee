/*
 * Downloads a list of apps on a worker thread and hands the finished objects to the dialog. run
 * calls fetchApps, which reads the list for a count, then one numbered descriptor per app, and
 * fills in each icon from the cache folder or the network. The constructor copies the shared
 * settings, so they must be set before a loader is created. A request to stop is checked between
 * the steps, and a stopped run delivers nothing.
 */
#include "SxRecommendedAppsLoader.h"

#include "SxFeedFiles.h"
#include "SxOnlineServiceSettings.h"

namespace
{
    SxRecommendedAppsSettings programSettings()
    {
        SxRecommendedAppsSettings settings;
        settings.listAddress = makerServiceAddress("/style/js/recommendedapps.plist");
        settings.descriptorAddress = makerServiceAddress("/style/js/recommendedapp%d.plist");
        return settings;
    }

    // The body parsed as a plist; false when it is not one.
    bool readPlist(const SxHttpResponse& response, SxPropertySet& set)
    {
        // On either failure the set is left as the caller passed it; it is filled only after the
        // text has parsed.
        if (! response.isSuccess())
            return false;
        const auto xml = parsePlistText(response.getText());
        if (xml == nullptr)
            return false;
        set.restoreFromPlist(*xml);
        return true;
    }
}

SxRecommendedAppsSettings& getRecommendedAppsSettings()
{
    static SxRecommendedAppsSettings settings = programSettings();
    return settings;
}

void resetRecommendedAppsSettings()
{
    // Assigns into the one shared object, so references obtained earlier stay valid and see the
    // restored values.
    getRecommendedAppsSettings() = programSettings();
}

juce::File defaultRecommendedAppsCacheFolder(const juce::String& appName)
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Application Support")
        .getChildFile(juce::File::createLegalFileName(appName))
        .getChildFile("RecommendedApps");
}

SxRecommendedAppsLoader::SxRecommendedAppsLoader(SxProShareController& owner, const juce::String& id)
    : juce::Thread("SxRecommendedAppsLoader"), dialog(owner), applicationId(id), settings(getRecommendedAppsSettings())
{
    // An unset folder is replaced only in this loader's copy; the shared settings keep it unset.
    if (settings.iconCacheFolder == juce::File())
        settings.iconCacheFolder = defaultRecommendedAppsCacheFolder(getServiceAppName());
}

void SxRecommendedAppsLoader::run()
{
    auto apps = fetchApps();
    // A failed list tells the dialog nothing.
    if (! threadShouldExit() && ! apps.empty())
        dialog.receiveFetchedApps(std::move(apps));
}

std::vector<std::unique_ptr<SxCorvProRecommendedApp>> SxRecommendedAppsLoader::fetchApps()
{
    std::vector<std::unique_ptr<SxCorvProRecommendedApp>> result;
    const auto client = makeServiceClient();
    SxPropertySet list;
    if (! readPlist(client.get(settings.listAddress, {}), list))
        return result;

    // The count comes from the network: it never runs past the cap.
    const int count = juce::jlimit(0, juce::jmax(0, settings.maxApps), list.getIntValue("amountOfRecommendedApps", 0));
    // The icons come from the network or from files it filled: both through the bounded decoder.
    SxCorvProRecommendedApp::IconSources icons;
    icons.readCached = [](const juce::File& file) { return sxfeed::loadImageFile(file); };
    icons.fetch = [&client, this](const juce::String& address) {
        // Checked before each icon request, so that a stop does not have to wait for another
        // download.
        if (threadShouldExit())
            return juce::Image();
        const auto response = client.postForm(address, {});
        return response.isSuccess() ? sxfeed::decodeBoundedImage(response.body.getData(), response.body.getSize())
                                    : juce::Image();
    };
    // An announced 500 with a cap of 32 gives 32 rounds, and a negative count gives none.
    for (int i = 0; i < count && ! threadShouldExit(); ++i)
    {
        SxPropertySet descriptor;
        // An unreadable descriptor costs only its own app: if number 2 fails, the result can still
        // hold 0, 1 and 3.
        if (! readPlist(client.get(settings.descriptorAddress.replace("%d", juce::String(i)), {}), descriptor))
            continue;
        auto app = std::make_unique<SxCorvProRecommendedApp>();
        app->readFromPropertySet(descriptor);
        app->loadIcon(applicationId, settings.iconCacheFolder, icons);
        if (! app->iconCached)
            app->saveIcon(settings.iconCacheFolder);
        // Blocked apps use up places under the cap: with 32 read and 3 blocked, 29 are returned.
        if (app->isBlockedFor(applicationId))
            continue;
        result.push_back(std::move(app));
    }
    // After a stop this may be a partial list; run checks the thread again and drops it.
    return result;
}
