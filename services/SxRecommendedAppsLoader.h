#pragma once
// The worker that fetches the remote list of the maker's recommended apps for the share
// dialog: the list, each app's descriptor and its icon (from the cache when it is there). It
// hands its result to the dialog as its last act; the dialog joins it before reading.
#include "app/SxProShareController.h"

struct SxRecommendedAppsSettings
{
    // The list's address.
    juce::String listAddress;
    // The i-th app's descriptor: "%d" stands for i (from 0).
    juce::String descriptorAddress;
    // Where the icons are cached; none asks for the application's own folder.
    juce::File iconCacheFolder;
    // A list announcing more apps than this is read only this far.
    int maxApps = 32;
};

// The settings in use (set before the worker starts).
SxRecommendedAppsSettings& getRecommendedAppsSettings();
void resetRecommendedAppsSettings();
// The user application data folder + "Application Support" + the application's name +
// "RecommendedApps".
juce::File defaultRecommendedAppsCacheFolder(const juce::String& appName);

class SxRecommendedAppsLoader : public juce::Thread
{
public:
    // The application identifier decides which apps the blacklists keep out.
    SxRecommendedAppsLoader(SxProShareController& dialog, const juce::String& applicationId);

    void run() override;

    // The apps of the list, without handing them over (the run body's work).
    std::vector<std::unique_ptr<SxCorvProRecommendedApp>> fetchApps();

private:
    SxProShareController& dialog;
    juce::String applicationId;
    SxRecommendedAppsSettings settings;
};
