#pragma once
// Where the online services send their requests and how long they may take. The program keeps
// the defaults; tests point the host at their own loopback server and trust its certificate.
#include "SxHttpsClient.h"

#include <functional>

// Set in the environment, its value (scheme, host and port) replaces the maker's host for every
// request of the process; the tests point it at loopback, so no program they start reaches
// another host. The client still speaks https only: any other value sends nothing at all.
inline constexpr const char* servicesHostVariable = "CORVELLA_SERVICES_HOST";

struct SxOnlineServiceSettings
{
    // Scheme and host (and port) of the maker's web services, without a trailing "/".
    juce::String makerHost;
    SxHttpLimits limits;
    juce::File extraTrustedCertificates;
    // The application's name as the requests report it; empty asks the main component.
    std::function<juce::String()> appName;
};

// The settings in use (message thread; set before requests run).
SxOnlineServiceSettings& getOnlineServiceSettings();
// Back to the program's own settings.
void resetOnlineServiceSettings();

// The maker's address for the path ("/style/...").
juce::String makerServiceAddress(const juce::String& path);
SxHttpsClient makeServiceClient();
juce::String getServiceAppName();
