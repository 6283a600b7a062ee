#pragma once
// One of the maker's other products as the remote list describes it, for the share dialog's
// "Recommended Apps" section. Its icon comes from a cache file named by the bundle id, or from
// its address; the fetch itself is handed in, since the network client lives above this layer.
#include "foundation/SxPropertySet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SxCorvProRecommendedApp : public juce::Button::Listener
{
public:
    // The whole answer to a request for the address, empty when it failed.
    using Fetch = std::function<juce::MemoryBlock(const juce::String& address)>;

    void readFromPropertySet(const SxPropertySet& set);

    // True when a blacklist entry contains the application identifier, ignoring case.
    bool isBlacklisted(const juce::String& applicationId) const;
    // The worker's own rule: the application identifier contains an entry, ignoring case.
    bool isBlockedFor(const juce::String& applicationId) const;

    // The cache file in the folder, or none when the bundle id is not a plain file name.
    juce::File getIconCacheFile(const juce::File& cacheFolder) const;
    // From the cache, else from IconURL through postFetch. Nothing for a blocked app.
    void loadIcon(const juce::String& applicationId, const juce::File& cacheFolder, const Fetch& postFetch);
    // Writes the icon into the cache; false when there is nothing to write or no legal name.
    bool saveIcon(const juce::File& cacheFolder) const;

    void buttonClicked(juce::Button*) override {}

    juce::String bundleID, productName;
    juce::Image icon;
    juce::String IconURL, itunesURL, DROIDURL, blacklistString;
    bool iconCached = false;
    juce::StringArray blacklist;
};
