/*
 * Keeps one process-wide settings object and derives service addresses, clients and the reported
 * application name from it.
 */
#include "SxOnlineServiceSettings.h"

#include "app/GenericAppComponent.h"
#include "app/MakerLinks.h"

namespace
{
    SxOnlineServiceSettings defaultSettings()
    {
        SxOnlineServiceSettings settings;
        const auto host = juce::SystemStats::getEnvironmentVariable(servicesHostVariable, {}).trim();
        settings.makerHost = host.isNotEmpty() ? host : makerlinks::webServicesHost;
        return settings;
    }
}

SxOnlineServiceSettings& getOnlineServiceSettings()
{
    // Built on the first call, so a later change of the environment variable takes effect only
    // through resetOnlineServiceSettings.
    static SxOnlineServiceSettings settings = defaultSettings();
    return settings;
}

void resetOnlineServiceSettings()
{
    getOnlineServiceSettings() = defaultSettings();
}

juce::String makerServiceAddress(const juce::String& path)
{
    // A trailing slash on the host is not doubled: "host/" and "/style" give "host/style".
    return getOnlineServiceSettings().makerHost.trimCharactersAtEnd("/") + path;
}

SxHttpsClient makeServiceClient()
{
    const auto& settings = getOnlineServiceSettings();
    return SxHttpsClient(settings.limits, settings.extraTrustedCertificates);
}

juce::String getServiceAppName()
{
    // A set appName function wins, even when it returns an empty string.
    if (const auto& appName = getOnlineServiceSettings().appName)
        return appName();

    auto* main = getGenericAppComponent();
    return main != nullptr ? main->getAppName() : juce::String();
}
