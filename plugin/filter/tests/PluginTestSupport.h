#pragma once
// Runs the plug-in's code inside the test with an application played in the test itself: its
// start reads the request as the application would and hands back what the case wants.
#include "plugin/filter/FilterPlugin.h"
#include "plugin/testhost/PluginTestHost.h"
#include "plugin/testhost/TemporaryHome.h"

#include <functional>
#include <memory>

namespace plugintest
{
    // What the played application does once started.
    enum class AppBehaviour { apply, quitWithoutApplying, applyWrongSize, writeDamagedResult, staysRunning };

    class PlayedApplication : public ApplicationProcess
    {
    public:
        AppBehaviour behaviour = AppBehaviour::apply;
        bool failToStart = false;
        juce::String actionText { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actionData EffectName=\"Ink\"/>" };

        // What the last start found in the hand-over files.
        std::optional<HostExchangeRequest> request;
        juce::String actionDataFileText;
        bool flagPresentAtStart = false;
        int requestFileMode = 0, flagFileMode = 0;   // permission bits
        int starts = 0, ends = 0;

        bool start(const juce::File& program, const juce::StringArray& arguments) override;
        juce::String startError() const override { return "No such file or directory"; }
        bool hasShownUp() override { return started; }
        bool isRunning() override { return running; }
        void end() override;
        void forget() override { started = false; }

        // Ends a running application as if the user had quit it.
        void quit() { running = false; }

    private:
        bool started = false, running = false;
    };

    // Counts the time the start-up wait would spend.
    class CountingClock : public LaunchClock
    {
    public:
        int pauses = 0;
        int64_t elapsedMs = 0;
        void pause(int milliseconds) override
        {
            ++pauses;
            elapsedMs += milliseconds;
        }
    };

    // A plug-in in the test and a host around it.
    class PluginInTest
    {
    public:
        PluginInTest();
        ~PluginInTest();

        PlayedApplication application;
        CountingClock clock;
        PluginTestHost& host() { return *testHost; }
        // The plug-in's own allocations fail from now on (the host's do not).
        void setAllocationsFail(bool fail);

    private:
        std::unique_ptr<FilterPlugin> plugin;
        std::unique_ptr<PluginTestHost> testHost;
    };
}
