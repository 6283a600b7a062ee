#pragma once
// The online services pointed at a loopback server of the test's own, with short bounds so a
// dead or stalled server costs a second or two.
#include "LoopbackHttpsServer.h"

#include "SxOnlineServiceSettings.h"

#include <gtest/gtest.h>

namespace servicetest
{
    inline constexpr const char* testAppName = "Corvella Test";
    inline constexpr int testTotalTimeoutMs = 1500;

    struct OnlineServicesTest : ::testing::Test
    {
        void SetUp() override
        {
            auto& settings = getOnlineServiceSettings();
            settings.makerHost = server.getBaseAddress();
            settings.extraTrustedCertificates = server.caFile();
            settings.limits.connectTimeoutMs = 1000;
            settings.limits.totalTimeoutMs = testTotalTimeoutMs;
            settings.appName = [] { return juce::String(testAppName); };
        }

        void TearDown() override { resetOnlineServiceSettings(); }

        LoopbackHttpsServer server;
    };

    // Milliseconds the call took.
    template <typename Call>
    juce::int64 millisecondsTaken(Call&& call)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        call();
        return (juce::int64) (juce::Time::getMillisecondCounterHiRes() - start);
    }
}
