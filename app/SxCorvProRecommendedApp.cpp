#include "SxCorvProRecommendedApp.h"

namespace
{
    // One legal file name: no separator, no "..", nothing the legal-name filter would change.
    bool isPlainFileName(const juce::String& name)
    {
        return name.isNotEmpty() && ! name.containsAnyOf("/\\") && ! name.contains("..")
               && juce::File::createLegalFileName(name) == name && name.trim() == name;
    }
}

void SxCorvProRecommendedApp::readFromPropertySet(const SxPropertySet& set)
{
    bundleID = set.getValue("bundleID", {});
    productName = set.getValue("productName", {});
    IconURL = set.getValue("IconURL", {});
    itunesURL = set.getValue("itunesURL", {});
    DROIDURL = set.getValue("DROIDURL", {});
    blacklistString = set.getValue("blacklistString", {});
    if (blacklistString.isEmpty())
        return;
    // An empty piece (a trailing comma) would be contained in every identifier and block all.
    for (const auto& piece : juce::StringArray::fromTokens(blacklistString, ",", {}))
        if (piece.trim().isNotEmpty())
            blacklist.add(piece.trim());
}

bool SxCorvProRecommendedApp::isBlacklisted(const juce::String& applicationId) const
{
    const auto id = applicationId.trim();
    for (const auto& entry : blacklist)
        if (entry.containsIgnoreCase(id))
            return true;
    return false;
}

bool SxCorvProRecommendedApp::isBlockedFor(const juce::String& applicationId) const
{
    for (const auto& entry : blacklist)
        if (applicationId.containsIgnoreCase(entry))
            return true;
    return false;
}

juce::File SxCorvProRecommendedApp::getIconCacheFile(const juce::File& cacheFolder) const
{
    // The id comes from the network: it may name one file in the cache folder and nothing else.
    if (! isPlainFileName(bundleID))
        return {};
    return cacheFolder.getChildFile(bundleID + ".png");
}

void SxCorvProRecommendedApp::loadIcon(const juce::String& applicationId, const juce::File& cacheFolder,
                                       const IconSources& sources)
{
    if (isBlacklisted(applicationId))
        return;
    if (icon.isNull() && IconURL.isNotEmpty() && sources.readCached)
    {
        const auto cacheFile = getIconCacheFile(cacheFolder);
        if (cacheFile.existsAsFile())
        {
            const auto cached = sources.readCached(cacheFile);
            if (cached.getWidth() > 0 && cached.getHeight() > 0)
            {
                icon = cached;
                iconCached = true;
                return;
            }
        }
    }
    if (icon.isNull() && IconURL.isNotEmpty() && sources.fetch)
        icon = sources.fetch(IconURL);
}

bool SxCorvProRecommendedApp::saveIcon(const juce::File& cacheFolder) const
{
    const auto cacheFile = getIconCacheFile(cacheFolder);
    if (icon.getWidth() < 1 || icon.getHeight() < 1 || cacheFile == juce::File())
        return false;
    if (! cacheFolder.createDirectory())
        return false;
    // A cache entry: written beside its place and renamed, so a reader never sees half a file.
    juce::TemporaryFile temporary(cacheFile);
    {
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream(icon, out))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
