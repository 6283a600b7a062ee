#pragma once
// One of the maker's other products as the remote list describes it, for the share dialog's
// "Recommended Apps" section. Its icon comes from a cache file named by the bundle id, or from
// its address. Both are read and decoded by what is handed in: the network client and its
// bounded decoder live above this layer, and this class decodes nothing itself.
#include "foundation/SxPropertySet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SxCorvProRecommendedApp : public juce::Button::Listener
{
public:
    // Each gives an empty image when it fails or refuses the picture.
    struct IconSources
    {
        // The picture in the cache file.
        std::function<juce::Image(const juce::File& cacheFile)> readCached;
        // The picture that a request for the address answers with.
        std::function<juce::Image(const juce::String& address)> fetch;
    };

    void readFromPropertySet(const SxPropertySet& set);

    // True when a blacklist entry contains the application identifier, ignoring case.
    bool isBlacklisted(const juce::String& applicationId) const;
    // The worker's own rule: the application identifier contains an entry, ignoring case.
    bool isBlockedFor(const juce::String& applicationId) const;

    // The cache file in the folder, or none when the bundle id is not a plain file name.
    juce::File getIconCacheFile(const juce::File& cacheFolder) const;
    // From the cache, else from IconURL. Nothing for a blocked app.
    void loadIcon(const juce::String& applicationId, const juce::File& cacheFolder, const IconSources& sources);
    // Writes the icon into the cache; false when there is nothing to write or no legal name.
    bool saveIcon(const juce::File& cacheFolder) const;

    void buttonClicked(juce::Button*) override {}

    juce::String bundleID, productName;
    juce::Image icon;
    juce::String IconURL, itunesURL, DROIDURL, blacklistString;
    bool iconCached = false;
    juce::StringArray blacklist;
};
